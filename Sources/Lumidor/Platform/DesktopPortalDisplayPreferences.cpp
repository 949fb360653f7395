// The display preferences of a freedesktop system, from the settings portal
// (org.freedesktop.portal.Settings) on the session bus.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>
#include <QVariant>

#include "SystemDisplayPreferences.h"

namespace lumidor
{

namespace
{

// One value of the portal, or an invalid variant when there is no session bus, no portal, or no
// such key. Short timeout: the settings are a nicety, never worth a slow start.
QVariant portalSetting(const QString &group, const QString &key)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return {};
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"),
        QStringLiteral("Read"));
    call << group << key;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 300);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    // The answer is a variant holding a variant.
    QVariant value = reply.arguments().constFirst();
    while (value.canConvert<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

} // namespace

SystemDisplayPreferences readSystemDisplayPreferences()
{
    SystemDisplayPreferences preferences;
    if (const QVariant scheme =
            portalSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"));
        scheme.isValid()) {
        preferences.darkAppearance = scheme.toUInt() == 1; // 1: prefers dark, 2: prefers light, 0: no preference
    }
    if (const QVariant animations =
            portalSetting(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"));
        animations.isValid()) {
        preferences.reduceMotion = !animations.toBool();
    }
    if (const QVariant highContrast =
            portalSetting(QStringLiteral("org.gnome.desktop.a11y.interface"), QStringLiteral("high-contrast"));
        highContrast.isValid()) {
        preferences.increasedContrast = highContrast.toBool();
    }
    return preferences;
}

} // namespace lumidor
