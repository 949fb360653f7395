#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "CommandLine.h"
#include "LumidorApp.h"
#include "OrvikApplication/Stopping/StopSource.h"
#include "OrvikApplication/Stopping/StopToken.h"
#include "OrvikInfrastructure/Posix/ProcessPreparation.h"
#include "Presentation/PresentationSupport.h"
#include "Startup.h"

#include <pthread.h>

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
                    m_stop.requestStop();
                } else {
                    std::_Exit(lumidor::kExitInterrupted);
                }
            }
        }).detach();
    }

    [[nodiscard]] orvik::StopToken token() const noexcept { return m_stop.token(); }

private:
    sigset_t m_signals{};
    orvik::StopSource m_stop;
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

} // namespace

int main(int argc, char **argv)
{
    orvik::prepareProcessForChecks();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Stay interruptible the ordinary way unless a check is going to run.
    const bool runsCheck = !arguments.empty() && arguments.front() == "report";
    static std::optional<InterruptWatcher> watcher;
    if (runsCheck) {
        watcher.emplace();
    }

    const std::optional<std::string> systemRoot = lumidor::chooseSystemRoot(std::getenv("LUMIDOR_SYSTEM_ROOT"));
    if (!systemRoot) {
        std::cerr << lumidor::kSystemRootProblem;
        return lumidor::kExitUsage;
    }
    if (arguments.empty()) {
        // The window runs in a program of its own, so that the commands never load the window's
        // libraries. Without a display it is not started at all.
        if (!lumidor::hasDisplay()) {
            std::cerr << lumidor::kNoDisplayMessage;
            return lumidor::kExitFailure;
        }
        return lumidor::startWindowProgram(argv, std::cerr);
    }
    // Put together only for a command that runs: help, the version and usage errors need none of it.
    std::optional<lumidor::LumidorApp> app;
    const auto compose = [&](orvik::Profile profile) -> lumidor::CommandLineServices {
        app.emplace(profile, *systemRoot);
        return {
            app->scanUseCase(),
            app->explainUseCase(),
            app->defaultRequest(),
            &lumidor::LumidorApp::inspect,
            app->homePath(),
            app->profile(),
            workingDirectory(),
            watcher ? watcher->token() : orvik::StopToken{},
            ::isatty(STDERR_FILENO) == 1,
            // The Linux report folds small items away; the macOS report lists them as it always has.
            profile == orvik::Profile::linuxOS ? lumidor::kSmallItemBytes : 0,
            &app->history(),
        };
    };
    return lumidor::runCommandLine(arguments, std::getenv("LUMIDOR_PROFILE"), compose, std::cout, std::cerr);
}
