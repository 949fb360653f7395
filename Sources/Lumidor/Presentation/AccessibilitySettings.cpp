#include "AccessibilitySettings.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <QVariant>

#ifdef LUMIDOR_HAS_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

namespace lumidor
{

namespace
{

#ifdef LUMIDOR_HAS_DBUS
// One value of the desktop's settings portal, or an invalid variant when there is no session bus,
// no portal, or no such key. Short timeout: the settings are a nicety, never worth a slow start.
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
#endif

std::optional<bool> environmentSwitch(const char *name)
{
    return AccessibilitySettings::parseSwitch(qgetenv(name));
}

} // namespace

AccessibilitySettings::AccessibilitySettings(QObject *parent)
    : QObject(parent)
{
    refresh();
}

void AccessibilitySettings::refresh()
{
    bool contrast = false;
    bool transparency = false;
    bool motion = false;
    bool dark = false;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr) {
        dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    }
#ifdef LUMIDOR_HAS_DBUS
    if (const QVariant scheme =
            portalSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"));
        scheme.isValid()) {
        dark = scheme.toUInt() == 1; // 1: prefers dark, 2: prefers light, 0: no preference
    }
    if (const QVariant animations =
            portalSetting(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"));
        animations.isValid()) {
        motion = !animations.toBool();
    }
    if (const QVariant highContrast =
            portalSetting(QStringLiteral("org.gnome.desktop.a11y.interface"), QStringLiteral("high-contrast"));
        highContrast.isValid()) {
        contrast = highContrast.toBool();
    }
#endif
    contrast = environmentSwitch("LUMIDOR_INCREASE_CONTRAST").value_or(contrast);
    transparency = environmentSwitch("LUMIDOR_REDUCE_TRANSPARENCY").value_or(transparency);
    motion = environmentSwitch("LUMIDOR_REDUCE_MOTION").value_or(motion);
    const QByteArray appearance = qgetenv("LUMIDOR_APPEARANCE").toLower();
    if (appearance == "dark" || appearance == "light") {
        dark = appearance == "dark";
    }
    m_increasedContrast = contrast;
    m_reducedTransparency = transparency;
    m_reduceMotion = motion;
    m_darkAppearance = dark;
    emit changed();
}

void AccessibilitySettings::setIncreasedContrast(bool on)
{
    if (std::exchange(m_increasedContrast, on) != on) {
        emit changed();
    }
}

void AccessibilitySettings::setReducedTransparency(bool on)
{
    if (std::exchange(m_reducedTransparency, on) != on) {
        emit changed();
    }
}

void AccessibilitySettings::setReduceMotion(bool on)
{
    if (std::exchange(m_reduceMotion, on) != on) {
        emit changed();
    }
}

void AccessibilitySettings::setDarkAppearance(bool on)
{
    if (std::exchange(m_darkAppearance, on) != on) {
        emit changed();
    }
}

std::optional<bool> AccessibilitySettings::parseSwitch(const QByteArray &value)
{
    const QByteArray text = value.trimmed().toLower();
    if (text == "1" || text == "true" || text == "yes" || text == "on") {
        return true;
    }
    if (text == "0" || text == "false" || text == "no" || text == "off") {
        return false;
    }
    return std::nullopt;
}

} // namespace lumidor
