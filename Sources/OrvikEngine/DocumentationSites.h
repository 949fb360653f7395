#pragma once

#include <string_view>

// The documentation sites that review guidance links to. Each host (scheme and host, without a
// trailing "/") is a build setting: the CMake cache variable of the same name. A page address is
// the host followed by the page path.
#if !defined(ORVIK_DOCS_HOST_APPLE_DEVELOPER) || !defined(ORVIK_DOCS_HOST_APPLE_SUPPORT)                               \
    || !defined(ORVIK_DOCS_HOST_ANDROID_DEVELOPER) || !defined(ORVIK_DOCS_HOST_ADOBE_HELP)                             \
    || !defined(ORVIK_DOCS_HOST_DOCKER) || !defined(ORVIK_DOCS_HOST_GRADLE) || !defined(ORVIK_DOCS_HOST_NPM)           \
    || !defined(ORVIK_DOCS_HOST_HOMEBREW)
#error "The documentation hosts are defined by the OrvikEngine target; link it to use this header."
#endif

namespace orvik::DocumentationSites
{

inline constexpr std::string_view kAppleDeveloper = ORVIK_DOCS_HOST_APPLE_DEVELOPER;
inline constexpr std::string_view kAppleSupport = ORVIK_DOCS_HOST_APPLE_SUPPORT;
inline constexpr std::string_view kAndroidDeveloper = ORVIK_DOCS_HOST_ANDROID_DEVELOPER;
inline constexpr std::string_view kAdobeHelp = ORVIK_DOCS_HOST_ADOBE_HELP;
inline constexpr std::string_view kDocker = ORVIK_DOCS_HOST_DOCKER;
inline constexpr std::string_view kGradle = ORVIK_DOCS_HOST_GRADLE;
inline constexpr std::string_view kNpm = ORVIK_DOCS_HOST_NPM;
inline constexpr std::string_view kHomebrew = ORVIK_DOCS_HOST_HOMEBREW;

} // namespace orvik::DocumentationSites
