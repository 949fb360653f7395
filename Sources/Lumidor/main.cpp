#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

#include "CommandLine.h"
#include "LumidorApp.h"
#include "Platform/FileManager.h"
#include "Presentation/AppModel.h"
#include "Presentation/MainWindow.h"
#include "Presentation/PlatformWords.h"
#include "Presentation/Support.h"
#include "ProfileSetting.h"

#include <pthread.h>

Q_IMPORT_QML_PLUGIN(LumidorPlugin)

namespace
{

// The interrupt key stops a running check like the window's Stop button: the first one asks the
// check to stop (the partial report is still printed), a second one ends the program at once.
// SIGINT is blocked in every thread and taken by one waiting thread, so the stop request runs
// in ordinary code rather than in a signal handler.
class InterruptWatcher
{
public:
    InterruptWatcher()
    {
        sigemptyset(&m_signals);
        sigaddset(&m_signals, SIGINT);
        pthread_sigmask(SIG_BLOCK, &m_signals, nullptr);
        std::thread([this] {
            int received = 0;
            int count = 0;
            while (sigwait(&m_signals, &received) == 0) {
                if (++count == 1) {
                    m_stop.request_stop();
                } else {
                    std::_Exit(lumidor::kExitInterrupted);
                }
            }
        }).detach();
    }

    [[nodiscard]] std::stop_token token() const noexcept { return m_stop.get_token(); }

private:
    sigset_t m_signals{};
    std::stop_source m_stop;
};

std::string workingDirectory()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return "/";
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// The window: the one app model, the support commands and the main window. Returns when the last
// window closes or the user quits; a running check is stopped first.
int runWindow(int argc, char **argv, lumidor::LumidorApp &app, const std::optional<std::string> &profileProblem)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without a display Qt aborts with a long message; say plainly what is wrong instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::cerr << "lumidor: there is no display to open the window on.\n"
                     "Run `lumidor report` for a report in the terminal, or `lumidor --help`.\n";
        return lumidor::kExitFailure;
    }
#endif
    QGuiApplication gui(argc, argv);
    lumidor::setUpWindowApplication();

    // The window's words follow the profile; on Linux the desktop names its file manager.
    lumidor::PlatformWords words(app.profile(), qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    // The revealer verifies the location, then asks the desktop's file manager to show it.
    app.setFileManagerCall(&lumidor::showInFileManager);
    lumidor::AppModel model(app.scanUseCase(), app.defaultRequest(), app.locationRevealer());
    model.setFailurePrefix(words.failurePrefix());
    lumidor::SupportContact support(lumidor::SupportContact::systemOpener(), [&words] {
        return words.supportDetails();
    });

    QQmlApplicationEngine engine;
    const QString notice = profileProblem ? words.profileNotice(*profileProblem) : QString();
    if (lumidor::loadMainWindow(engine, model, support, words, notice) == nullptr) {
        return 1;
    }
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
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Stay interruptible the ordinary way unless a check is going to run.
    const bool runsCheck = !arguments.empty() && arguments.front() == "report";
    static std::optional<InterruptWatcher> watcher;
    if (runsCheck) {
        watcher.emplace();
    }

    // The profile is chosen once, before anything is built from it.
    const lumidor::ProfileSetting setting = lumidor::chooseProfile(arguments, std::getenv("LUMIDOR_PROFILE"));
    if (setting.problem && !arguments.empty()) {
        std::cerr << "lumidor: " << *setting.problem << "\n";
        return lumidor::kExitUsage;
    }
    std::string systemRoot = "/";
    if (const char *root = std::getenv("LUMIDOR_SYSTEM_ROOT"); root != nullptr && *root != '\0') {
        struct stat info {
        };
        if (*root != '/' || ::stat(root, &info) != 0 || !S_ISDIR(info.st_mode)) {
            std::cerr << "lumidor: LUMIDOR_SYSTEM_ROOT must name an existing folder by its absolute path\n";
            return lumidor::kExitUsage;
        }
        systemRoot = root;
    }
    lumidor::LumidorApp app(setting.profile, systemRoot);
    if (arguments.empty()) {
        return runWindow(argc, argv, app, setting.problem);
    }
    const lumidor::CommandLineServices services{
        app.scanUseCase(),
        app.explainUseCase(),
        app.defaultRequest(),
        &lumidor::LumidorApp::inspect,
        app.homePath(),
        app.profile(),
        workingDirectory(),
        watcher ? watcher->token() : std::stop_token{},
        ::isatty(STDERR_FILENO) == 1,
    };
    return lumidor::runCommandLine(arguments, services, std::cout, std::cerr);
}
