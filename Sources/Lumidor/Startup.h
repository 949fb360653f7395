#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lumidor
{

// What `lumidor` and the window's program read before anything is built, and how `lumidor`
// without arguments hands over to the window's program. Nothing here loads a library of the
// window: the display is looked for with a plain socket connection.

// LUMIDOR_SYSTEM_ROOT, given its value (null when unset): the folder whose system locations are
// explained, "/" when the variable is unset or empty; absent when the value does not name an
// existing folder by its absolute path (kSystemRootProblem says so).
[[nodiscard]] std::optional<std::string> chooseSystemRoot(const char *environmentValue);
inline constexpr const char *kSystemRootProblem =
    "lumidor: LUMIDOR_SYSTEM_ROOT must name an existing folder by its absolute path\n";

// Whether there is a display to open the window on: the display server named by WAYLAND_DISPLAY
// or DISPLAY answers, or QT_QPA_PLATFORM names a display plug-in whose server answers or that
// needs none (offscreen). A DISPLAY that names a server that is not there counts as no display:
// Qt would abort on it. Always true where the window needs no display server (macOS).
[[nodiscard]] bool hasDisplay();
inline constexpr const char *kNoDisplayMessage = "lumidor: there is no display to open the window on.\n"
                                                 "Run `lumidor report` for a report in the terminal, or "
                                                 "`lumidor --help`.\n";

// Where the window's program may be, in the order tried, for the running `lumidor` at `self`:
// beside it (a build folder) and where an installation puts it relative to it. Only when `self`
// is unknown (empty) the configured installation folder: a `lumidor` that knows where it is never
// starts the window of another installation.
[[nodiscard]] std::vector<std::string> windowProgramCandidates(const std::string &self);

// The running program's own file with links resolved: /proc/self/exe, else `argv0` when it names
// a path or a program found on PATH; empty when neither tells.
[[nodiscard]] std::string ownProgramPath(const char *argv0);

// Replaces this process with the window's program, which gets `argv` (argv[0] included) and the
// environment unchanged. Returns only when the program could not be started, after saying why on
// `err`; the result is the exit status.
int startWindowProgram(char **argv, std::ostream &err);

} // namespace lumidor
