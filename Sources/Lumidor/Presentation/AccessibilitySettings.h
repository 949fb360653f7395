#pragma once

#include <optional>

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace lumidor
{

// The platform settings the presentation follows: increased contrast, reduced transparency,
// reduced motion and a dark appearance.
//
// Each is read once at start-up from the platform where it offers one
// (Platform/SystemDisplayPreferences.h: on Linux desktops the settings portal, on macOS the
// workspace's accessibility flags), the appearance otherwise from the palette, and may be forced for tests and
// screenshots through the environment:
//   LUMIDOR_INCREASE_CONTRAST=1|0  LUMIDOR_REDUCE_TRANSPARENCY=1|0  LUMIDOR_REDUCE_MOTION=1|0
//   LUMIDOR_APPEARANCE=light|dark
class AccessibilitySettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool increasedContrast READ increasedContrast WRITE setIncreasedContrast NOTIFY changed)
    Q_PROPERTY(bool reducedTransparency READ reducedTransparency WRITE setReducedTransparency NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(bool darkAppearance READ darkAppearance WRITE setDarkAppearance NOTIFY changed)

public:
    // Reads the settings; the QML engine makes its own instance.
    explicit AccessibilitySettings(QObject *parent = nullptr);

    // Reads the platform and the environment again.
    void refresh();

    [[nodiscard]] bool increasedContrast() const noexcept { return m_increasedContrast; }
    [[nodiscard]] bool reducedTransparency() const noexcept { return m_reducedTransparency; }
    [[nodiscard]] bool reduceMotion() const noexcept { return m_reduceMotion; }
    [[nodiscard]] bool darkAppearance() const noexcept { return m_darkAppearance; }
    void setIncreasedContrast(bool on);
    void setReducedTransparency(bool on);
    void setReduceMotion(bool on);
    void setDarkAppearance(bool on);

    // "1", "true", "yes", "on" → true; "0", "false", "no", "off" → false; anything else: absent.
    [[nodiscard]] static std::optional<bool> parseSwitch(const QByteArray &value);

signals:
    void changed();

private:
    bool m_increasedContrast = false;
    bool m_reducedTransparency = false;
    bool m_reduceMotion = false;
    bool m_darkAppearance = false;
};

} // namespace lumidor
