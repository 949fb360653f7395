#include "Preferences.h"

#include <cmath>

namespace lumidor
{

Preferences::Preferences(QObject *parent)
    : QObject(parent)
{
}

double Preferences::readingScale() const
{
    bool ok = false;
    const double value = m_settings.value(kReadingScaleKey, 1.0).toDouble(&ok);
    return ok ? value : 1.0;
}

void Preferences::setReadingScale(double scale)
{
    const double previous = readingScale();
    m_settings.setValue(kReadingScaleKey, scale);
    if (previous != scale) {
        emit readingScaleChanged();
    }
}

bool Preferences::hideDevelopmentSupportInvitation() const
{
    return m_settings.value(kHideInvitationKey, false).toBool();
}

void Preferences::setHideDevelopmentSupportInvitation(bool hide)
{
    const bool previous = hideDevelopmentSupportInvitation();
    m_settings.setValue(kHideInvitationKey, hide);
    if (previous != hide) {
        emit hideDevelopmentSupportInvitationChanged();
    }
}

QRect Preferences::windowGeometry() const
{
    return m_settings.value(kWindowGeometryKey).toRect();
}

bool Preferences::windowMaximized() const
{
    return m_settings.value(kWindowMaximizedKey, false).toBool();
}

void Preferences::setWindowPlacement(const QRect &geometry, bool maximized)
{
    m_settings.setValue(kWindowGeometryKey, geometry);
    m_settings.setValue(kWindowMaximizedKey, maximized);
}

double Preferences::effective(double stored) noexcept
{
    if (std::isnan(stored) || stored < 1.0) {
        return 1.0;
    }
    return stored > 2.0 ? 2.0 : stored;
}

} // namespace lumidor
