#pragma once

#include <QString>

class QQmlApplicationEngine;
class QQuickWindow;

namespace lumidor
{

class AppModel;
class CheckHistoryModel;
class PlatformWords;
class SupportContact;

// How every program that shows the main window starts it: the application itself, the screenshots
// tool and the responsiveness benchmark set up the same window the same way.

// Names the application (its preferences are kept under these names), selects the Basic style and
// loads the icon font. Call once, after the QGuiApplication is created and before any window.
void setUpWindowApplication();

// Builds the main window on `engine` for `model`, `support` and the profile's `words`, which must
// outlive the window. A non-empty `profileNotice` is shown until the user dismisses it. With a
// `history`, the window tells what changed since the last check and offers the history's setting
// and "Forget history". Returns null when the window could not be built (the engine has said why).
[[nodiscard]] QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine,
    AppModel &model,
    SupportContact &support,
    PlatformWords &words,
    const QString &profileNotice = {},
    CheckHistoryModel *history = nullptr);

} // namespace lumidor
