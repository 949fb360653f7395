#include "Startup.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

#include "CommandLine.h"
#include "OrvikDomain/LexicalPath.h"
#include "Platform/DisplayConnection.h"
#include "Presentation/TerminalText.h"

namespace lumidor
{

namespace
{

constexpr std::string_view kWindowProgram = LUMIDOR_WINDOW_PROGRAM;
constexpr std::string_view kRelativeDir = LUMIDOR_WINDOW_RELATIVE_DIR;
constexpr std::string_view kInstalledDir = LUMIDOR_WINDOW_INSTALLED_DIR;

std::string_view environment(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool xAnswers()
{
    return xDisplayAnswers(environment("DISPLAY"));
}

bool waylandAnswers()
{
    return waylandDisplayAnswers(environment("WAYLAND_DISPLAY"), environment("XDG_RUNTIME_DIR"));
}

std::string resolved(const std::string &path)
{
    char *real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
        return {};
    }
    std::string result(real);
    std::free(real);
    return result;
}

bool isExecutableFile(const std::string &path)
{
    struct stat info {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::optional<std::string> chooseSystemRoot(const char *environmentValue)
{
    if (environmentValue == nullptr || *environmentValue == '\0') {
        return "/";
    }
    struct stat info {
    };
    if (*environmentValue != '/' || ::stat(environmentValue, &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return environmentValue;
}

bool hasDisplay()
{
#if defined(__APPLE__)
    return true;
#else
    // QT_QPA_PLATFORM chooses the display plug-ins Qt tries, in order ("wayland;xcb"); one that
    // needs no display server (offscreen, a frame buffer) always counts.
    std::string_view platforms = environment("QT_QPA_PLATFORM");
    if (platforms.empty()) {
        return waylandAnswers() || xAnswers();
    }
    while (!platforms.empty()) {
        const auto semicolon = platforms.find(';');
        const std::string_view platform = platforms.substr(0, platforms.find_first_of(":;"));
        platforms = semicolon == std::string_view::npos ? std::string_view() : platforms.substr(semicolon + 1);
        if (platform == "xcb" ? xAnswers() : platform.starts_with("wayland") ? waylandAnswers() : !platform.empty()) {
            return true;
        }
    }
    return false;
#endif
}

std::vector<std::string> windowProgramCandidates(const std::string &self)
{
    const std::string name(kWindowProgram);
    if (self.empty()) {
        return {std::string(kInstalledDir) + "/" + name};
    }
    const auto slash = self.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : self.substr(0, slash);
    std::vector<std::string> candidates{folder + "/" + name};
    if (!kRelativeDir.empty()) {
        const std::string installed =
            orvik::LexicalPath::normalize(folder + "/" + std::string(kRelativeDir) + "/" + name);
        if (installed != candidates.front()) {
            candidates.push_back(installed);
        }
    }
    return candidates;
}

std::string ownProgramPath(const char *argv0)
{
    if (std::string self = resolved("/proc/self/exe"); !self.empty()) {
        return self;
    }
    if (argv0 == nullptr || *argv0 == '\0') {
        return {};
    }
    const std::string given(argv0);
    if (given.find('/') != std::string::npos) {
        return resolved(given);
    }
    const char *path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "";
    while (!folders.empty()) {
        const auto colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + given;
        if (isExecutableFile(candidate)) {
            return resolved(candidate);
        }
    }
    return {};
}

int startWindowProgram(char **argv, std::ostream &err)
{
    const std::vector<std::string> candidates = windowProgramCandidates(ownProgramPath(argv[0]));
    for (const std::string &candidate : candidates) {
        ::execv(candidate.c_str(), argv);
        const int error = errno;
        if (error != ENOENT && error != ENOTDIR) {
            err << problemLine("cannot start the window's program " + candidate + ": " + std::strerror(error));
            return kExitFailure;
        }
    }
    TerminalText message;
    message << "lumidor: cannot open the window: its program " << kWindowProgram << " is missing (looked for";
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        message << (index == 0 ? " " : " and ") << candidates[index];
    }
    message << ").\nRun `lumidor report` for a report in the terminal, or install Lumidor again.\n";
    err << message.text();
    return kExitFailure;
}

} // namespace lumidor
