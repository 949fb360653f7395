#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "OrvikDomain/RawValue.h"

namespace orvik
{

// The platform whose storage is being explained. Everything that depends on it (where a check
// looks, how locations are recognised and explained, the words that name the computer, its file
// manager and its system) is chosen once, from the profile, where the program is put together.
// The raw values are the names users type, "macos" and "linux" (the cases are not named so:
// `linux` is a predefined macro in GNU language modes and to the Qt meta-object compiler).
enum class Profile { macOS, linuxOS };

inline constexpr std::array kAllProfiles{Profile::macOS, Profile::linuxOS};

constexpr std::string_view toRawValue(Profile profile) noexcept
{
    switch (profile) {
    case Profile::macOS:
        return "macos";
    case Profile::linuxOS:
        return "linux";
    }
    return {};
}

template<>
struct EnumCases<Profile> {
    static constexpr auto kValues = kAllProfiles;
};

// The operating system's name as users read it.
constexpr std::string_view systemName(Profile profile) noexcept
{
    switch (profile) {
    case Profile::macOS:
        return "macOS";
    case Profile::linuxOS:
        return "Linux";
    }
    return {};
}

// The valid profile names for messages: "macos or linux".
inline constexpr std::string_view kProfileChoices = "macos or linux";

} // namespace orvik
