// `lumidor-window`: the window. `lumidor` without arguments replaces itself with this program
// (after making sure there is a display), so it runs with the arguments and environment the user
// started `lumidor` with.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include "CommandLine.h"
#include "FileManager.h"
#include "LumidorApp.h"
#include "OrvikInfrastructure/Posix/ProcessPreparation.h"
#include "Presentation/AppModel.h"
#include "Presentation/CheckHistoryModel.h"
#include "Presentation/MainWindow.h"
#include "Presentation/PlatformWords.h"
#include "Presentation/Support.h"
#include "Presentation/WindowPlacement.h"
#include "ProfileSetting.h"
#include "Startup.h"

Q_IMPORT_QML_PLUGIN(LumidorPlugin)

namespace
{

// The window: the one app model, the support commands and the main window. Returns when the last
// window closes or the user quits; a running check is stopped first.
int runWindow(int argc, char **argv, lumidor::LumidorApp &app, const std::optional<std::string> &profileProblem)
{
    // Started on its own without a display, Qt would abort with a long message; say plainly what
    // is wrong instead.
    if (!lumidor::hasDisplay()) {
        std::cerr << lumidor::kNoDisplayMessage;
        return lumidor::kExitFailure;
    }
    QGuiApplication gui(argc, argv);
    // The window belongs to lumidor.desktop, although this program has another name (Wayland
    // would otherwise name the window after this program's file).
    QGuiApplication::setDesktopFileName(QStringLiteral("lumidor"));
    lumidor::setUpWindowApplication();

    // The window's words follow the profile; on Linux the desktop names its file manager.
    lumidor::PlatformWords words(app.profile(), qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    // The revealer verifies the location, then asks the desktop's file manager to show it.
    app.setFileManagerCall([](const std::string &path) {
        return lumidor::showInFileManager(path);
    });
    lumidor::AppModel model(app.scanUseCase(), app.defaultRequest(), app.locationRevealer(), words.failurePrefix());
    model.setHomePath(app.homePath());
    lumidor::SupportContact support(lumidor::SupportContact::systemOpener(), [&words] {
        return words.supportDetails();
    });

    // Each new report is compared with the last check and kept in the history.
    lumidor::CheckHistoryModel history(app.history(), app.homePath());
    history.follow(model);

    QQmlApplicationEngine engine;
    const QString notice = profileProblem ? words.profileNotice(*profileProblem) : QString();
    QQuickWindow *window = lumidor::loadMainWindow(engine, model, support, words, notice, &history);
    if (window == nullptr) {
        return 1;
    }
    // The window opens where it was when it last closed.
    lumidor::rememberPlacement(*window);
    const int status = QGuiApplication::exec();
    // Quitting during a check: the walk notices a stop within milliseconds. If it ever does not
    // (a file system that hangs a call), do not wait for it: nothing is left to save.
    if (!model.shutDown(std::chrono::seconds(2))) {
        std::_Exit(status);
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    orvik::prepareProcessForChecks();
    // The window takes its profile from LUMIDOR_PROFILE alone; a value that is not a profile is
    // named in a notice and the default profile is explained.
    const lumidor::ProfileSetting setting = lumidor::chooseProfile(std::nullopt, std::getenv("LUMIDOR_PROFILE"));
    const std::optional<std::string> systemRoot = lumidor::chooseSystemRoot(std::getenv("LUMIDOR_SYSTEM_ROOT"));
    if (!systemRoot) {
        std::cerr << lumidor::kSystemRootProblem;
        return lumidor::kExitUsage;
    }
    lumidor::LumidorApp app(setting.profile, *systemRoot);
    return runWindow(argc, argv, app, setting.problem);
}
