#include "WindowPlacement.h"

#include <algorithm>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QWindow>

#include "Preferences.h"

namespace lumidor
{

namespace
{

constexpr int kVisibleCorner = 64;

void save(const QWindow &window)
{
    const bool maximized = window.windowStates().testFlag(Qt::WindowMaximized);
    // A maximized or full-screen window keeps the normal geometry stored before.
    const QRect geometry = maximized || window.windowStates().testFlag(Qt::WindowFullScreen)
        ? Preferences().windowGeometry()
        : window.geometry();
    if (geometry.isValid()) {
        Preferences().setWindowPlacement(geometry, maximized);
    }
}

} // namespace

QRect restoredGeometry(const QRect &stored, const QSize &minimum, const QRect &current, const QList<QRect> &screens)
{
    if (!stored.isValid()) {
        return {};
    }
    QRect result(stored.topLeft(), stored.size().expandedTo(minimum));
    const bool onScreen = std::any_of(screens.begin(), screens.end(), [&](const QRect &screen) {
        const QRect shared = screen.intersected(result);
        return shared.width() >= kVisibleCorner && shared.height() >= kVisibleCorner;
    });
    if (!onScreen) {
        result.moveTopLeft(current.topLeft());
    }
    return result;
}

void rememberPlacement(QWindow &window)
{
    const Preferences preferences;
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens()) {
        screens << screen->availableGeometry();
    }
    const QRect geometry =
        restoredGeometry(preferences.windowGeometry(), window.minimumSize(), window.geometry(), screens);
    if (geometry.isValid()) {
        window.setGeometry(geometry);
    }
    if (preferences.windowMaximized()) {
        window.showMaximized();
    }
    QObject::connect(&window, &QWindow::visibleChanged, &window, [&window](bool visible) {
        if (!visible) {
            save(window);
        }
    });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &window, [&window] {
        if (window.isVisible()) {
            save(window);
        }
    });
}

} // namespace lumidor
