#pragma once

#include <string_view>

// The documentation sites that review guidance links to. Each host (scheme and host, without a
// trailing "/") is a build setting: the CMake cache variable of the same name. A page address is
// the host followed by the page path.
#if !defined(ORVIK_DOCS_HOST_APPLE_DEVELOPER) || !defined(ORVIK_DOCS_HOST_APPLE_SUPPORT)                               \
    || !defined(ORVIK_DOCS_HOST_ANDROID_DEVELOPER) || !defined(ORVIK_DOCS_HOST_ADOBE_HELP)                             \
    || !defined(ORVIK_DOCS_HOST_DOCKER) || !defined(ORVIK_DOCS_HOST_GRADLE) || !defined(ORVIK_DOCS_HOST_NPM)           \
    || !defined(ORVIK_DOCS_HOST_HOMEBREW) || !defined(ORVIK_DOCS_HOST_DEBIAN_MANPAGES)
|| !defined(ORVIK_DOCS_HOST_FREEDESKTOP_SPECIFICATIONS) || !defined(ORVIK_DOCS_HOST_FLATHUB_DOCS)
    || !defined(ORVIK_DOCS_HOST_SNAPCRAFT) || !defined(ORVIK_DOCS_HOST_PODMAN) || !defined(ORVIK_DOCS_HOST_RUST_DOCS)
    || !defined(ORVIK_DOCS_HOST_RUSTUP) || !defined(ORVIK_DOCS_HOST_YARN_CLASSIC) || !defined(ORVIK_DOCS_HOST_YARN)
    || !defined(ORVIK_DOCS_HOST_PNPM) || !defined(ORVIK_DOCS_HOST_PIP) || !defined(ORVIK_DOCS_HOST_ASTRAL)
    || !defined(ORVIK_DOCS_HOST_CONDA) || !defined(ORVIK_DOCS_HOST_MAVEN) || !defined(ORVIK_DOCS_HOST_GO)
    || !defined(ORVIK_DOCS_HOST_JETBRAINS) || !defined(ORVIK_DOCS_HOST_VISUAL_STUDIO_CODE)
    || !defined(ORVIK_DOCS_HOST_HUGGING_FACE)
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
    inline constexpr std::string_view kDebianManpages = ORVIK_DOCS_HOST_DEBIAN_MANPAGES;
    inline constexpr std::string_view kFreedesktopSpecifications = ORVIK_DOCS_HOST_FREEDESKTOP_SPECIFICATIONS;
    inline constexpr std::string_view kFlathubDocs = ORVIK_DOCS_HOST_FLATHUB_DOCS;
    inline constexpr std::string_view kSnapcraft = ORVIK_DOCS_HOST_SNAPCRAFT;
    inline constexpr std::string_view kPodman = ORVIK_DOCS_HOST_PODMAN;
    inline constexpr std::string_view kRustDocs = ORVIK_DOCS_HOST_RUST_DOCS;
    inline constexpr std::string_view kRustup = ORVIK_DOCS_HOST_RUSTUP;
    inline constexpr std::string_view kYarnClassic = ORVIK_DOCS_HOST_YARN_CLASSIC;
    inline constexpr std::string_view kYarn = ORVIK_DOCS_HOST_YARN;
    inline constexpr std::string_view kPnpm = ORVIK_DOCS_HOST_PNPM;
    inline constexpr std::string_view kPip = ORVIK_DOCS_HOST_PIP;
    inline constexpr std::string_view kAstral = ORVIK_DOCS_HOST_ASTRAL;
    inline constexpr std::string_view kConda = ORVIK_DOCS_HOST_CONDA;
    inline constexpr std::string_view kMaven = ORVIK_DOCS_HOST_MAVEN;
    inline constexpr std::string_view kGo = ORVIK_DOCS_HOST_GO;
    inline constexpr std::string_view kJetBrains = ORVIK_DOCS_HOST_JETBRAINS;
    inline constexpr std::string_view kVisualStudioCode = ORVIK_DOCS_HOST_VISUAL_STUDIO_CODE;
    inline constexpr std::string_view kHuggingFace = ORVIK_DOCS_HOST_HUGGING_FACE;

} // namespace orvik::DocumentationSites
