#pragma once

#include <QObject>
#include <QRect>
#include <QSettings>
#include <QtQml/qqmlregistration.h>

namespace lumidor
{

// The preferences the application keeps in the per-user preferences store: the reading scale
// chosen in the Text size menu, whether the development-support invitation is hidden, and where
// the main window was when it last closed (WindowPlacement keeps that one). Every
// window reads the same instance, so a change shows everywhere at once.
class Preferences : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(double readingScale READ readingScale WRITE setReadingScale NOTIFY readingScaleChanged)
    Q_PROPERTY(double effectiveReadingScale READ effectiveReadingScale NOTIFY readingScaleChanged)
    Q_PROPERTY(bool hideDevelopmentSupportInvitation READ hideDevelopmentSupportInvitation WRITE
            setHideDevelopmentSupportInvitation NOTIFY hideDevelopmentSupportInvitationChanged)

public:
    static constexpr auto kReadingScaleKey = "readingScale";
    static constexpr auto kHideInvitationKey = "hideDevelopmentSupportInvitation";
    static constexpr auto kWindowGeometryKey = "windowGeometry";
    static constexpr auto kWindowMaximizedKey = "windowMaximized";

    // Every instance reads and writes the same store; the QML engine makes its own.
    explicit Preferences(QObject *parent = nullptr);

    // The stored value as it is (1.0 when absent or not a number).
    [[nodiscard]] double readingScale() const;
    void setReadingScale(double scale);
    [[nodiscard]] double effectiveReadingScale() const { return effective(readingScale()); }
    [[nodiscard]] bool hideDevelopmentSupportInvitation() const;
    void setHideDevelopmentSupportInvitation(bool hide);
    // The main window's last position and size (an empty rectangle when none is stored), and
    // whether it was maximized.
    [[nodiscard]] QRect windowGeometry() const;
    [[nodiscard]] bool windowMaximized() const;
    void setWindowPlacement(const QRect &geometry, bool maximized);

    // A stored scale made usable: not a number counts as 1.0, the rest is clamped to 1.0…2.0.
    [[nodiscard]] static double effective(double stored) noexcept;

signals:
    void readingScaleChanged();
    void hideDevelopmentSupportInvitationChanged();

private:
    QSettings m_settings;
};

} // namespace lumidor
