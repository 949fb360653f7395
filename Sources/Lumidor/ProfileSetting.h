#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// Which profile a run explains: the value of `--profile` (the commands' option, parsed with their
// other options), else the LUMIDOR_PROFILE environment variable, else the platform the program
// was built for.
struct ProfileSetting {
    orvik::Profile profile = kBuildProfile;
    // Why the setting was not used, in one line: an unknown name or an empty variable. The
    // command line refuses to run then (usage error); the window says so and explains the
    // default profile.
    std::optional<std::string> problem;
};

// `option` is the name given to `--profile`, absent when the option was not given (the window has
// no options); `environmentValue` is the variable's value, or null when it is not set. The
// variable is read only when the option is absent.
[[nodiscard]] ProfileSetting chooseProfile(std::optional<std::string_view> option, const char *environmentValue);

} // namespace lumidor
