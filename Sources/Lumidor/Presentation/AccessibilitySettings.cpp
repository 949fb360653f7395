#include "AccessibilitySettings.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <QVariant>

#include "Platform/SystemDisplayPreferences.h"

namespace lumidor
{

namespace
{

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
    const SystemDisplayPreferences system = readSystemDisplayPreferences();
    contrast = system.increasedContrast.value_or(contrast);
    transparency = system.reducedTransparency.value_or(transparency);
    motion = system.reduceMotion.value_or(motion);
    dark = system.darkAppearance.value_or(dark);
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
