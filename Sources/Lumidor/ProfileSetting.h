#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "OrvikDomain/Profile.h"

namespace lumidor
{

// The profile of the platform this program was built for: what a run explains when nothing else
// is chosen. Nothing below the composition root has a profile of its own; each is handed one.
#if defined(__APPLE__)
inline constexpr orvik::Profile kBuildProfile = orvik::Profile::macOS;
#else
inline constexpr orvik::Profile kBuildProfile = orvik::Profile::linuxOS;
#endif

// Which profile a run explains: `--profile NAME` (or `--profile=NAME`) among the arguments of
// `report` and `explain`, else the LUMIDOR_PROFILE environment variable, else the platform the
// program was built for.
struct ProfileSetting {
    orvik::Profile profile = kBuildProfile;
    // Why the setting was not used, in one line: an unknown name, an empty variable or a missing
    // value. The command line refuses to run then (usage error); the window says so and explains
    // the default profile.
    std::optional<std::string> problem;
};

// `arguments` are the program's arguments without its name; `environmentValue` is the
// variable's value, or null when it is not set. Only the arguments of a command are read: the
// window takes its profile from the variable alone, and other arguments (help, the version, an
// unknown command) explain nothing, so the variable is not read for them.
[[nodiscard]] ProfileSetting chooseProfile(const std::vector<std::string> &arguments, const char *environmentValue);

} // namespace lumidor
