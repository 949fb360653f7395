/*
 * Supplies the identifier strings that tie a Linux rule to what reports print, as compile-time
 * string_view constants over literals, so they cost nothing to copy and stay valid for the whole
 * run. The constants are grouped by the rule set that uses them, and a set's source file passes
 * them in when it builds its rules. Each value has three dot-separated parts: "linux", an area,
 * and a hyphenated name. The area does not name the set: two sets share "linux.developer", and the
 * apps set uses both "linux.apps" and "linux.caches".
 */
#pragma once

#include <string_view>

// The ids of the Linux catalogue's rules. Ids are written to reports as the classification's
// ruleID, so a change here changes what every report says; other parts of the program name these
// ids through the constants only.
namespace orvik::LinuxRuleIds
{

// The system set (LinuxSystemRules.cpp).
inline constexpr std::string_view kAptPartialDownloads = "linux.system.apt-partial-downloads";
// Belongs to /var/cache/apt/archives, the parent of the folder behind the id above. Keeping two
// ids lets a report tell finished package files, which a command can clear, from a download that
// is still running or was interrupted.
inline constexpr std::string_view kAptArchives = "linux.system.apt-archives";
inline constexpr std::string_view kAptLists = "linux.system.apt-lists";
// This id and the next two go to rules built by one helper with the same explanation and advice,
// so the id, path, names and command are what tell the three package managers apart.
inline constexpr std::string_view kDpkgDatabase = "linux.system.dpkg-database";
inline constexpr std::string_view kRpmDatabase = "linux.system.rpm-database";
inline constexpr std::string_view kPacmanDatabase = "linux.system.pacman-database";
inline constexpr std::string_view kJournal = "linux.system.journal";
inline constexpr std::string_view kCoreDumps = "linux.system.core-dumps";
// Modules and boot files have separate ids because they sit in unrelated folders, /usr/lib/modules
// and /boot, although both rules show the same kernel command and the same fallback steps.
inline constexpr std::string_view kKernelModules = "linux.system.kernel-modules";
inline constexpr std::string_view kBoot = "linux.system.boot";
inline constexpr std::string_view kKeptTemporaryFiles = "linux.system.kept-temporary-files";
// The two swap ids differ only by the path they stand for, /swapfile here and /swap.img for the
// next. Both rules carry the display name "Swap File", so in a report the id is what shows which
// rule matched.
inline constexpr std::string_view kSwapFile = "linux.system.swap-file";
inline constexpr std::string_view kSwapImage = "linux.system.swap-image";
inline constexpr std::string_view kSnapperSnapshots = "linux.system.snapper-snapshots";
inline constexpr std::string_view kTimeshiftSnapshots = "linux.system.timeshift-snapshots";

// The virtual-machine set (LinuxVirtualMachineRules.cpp).
inline constexpr std::string_view kDockerDesktopDisk = "linux.virtualization.docker-desktop-disk";
inline constexpr std::string_view kLibvirtSystemImages = "linux.virtualization.libvirt-system-images";
inline constexpr std::string_view kLibvirtUserImages = "linux.virtualization.libvirt-user-images";
inline constexpr std::string_view kGnomeBoxes = "linux.virtualization.gnome-boxes";
// An inner capital in a product name does not become a hyphen: kVirtualBox is "virtualbox", while
// kGnomeBoxes is "gnome-boxes". The value therefore cannot be worked out from the constant's name
// and has to be read here.
inline constexpr std::string_view kVirtualBox = "linux.virtualization.virtualbox";

// The developer set (LinuxDeveloperRules.cpp).
inline constexpr std::string_view kDockerEngine = "linux.developer.docker-engine";
inline constexpr std::string_view kDockerRootless = "linux.developer.docker-rootless";
inline constexpr std::string_view kDockerHome = "linux.developer.docker-home";
inline constexpr std::string_view kPodmanSystem = "linux.developer.podman-system";
inline constexpr std::string_view kPodmanUser = "linux.developer.podman-user";
inline constexpr std::string_view kCargoRegistry = "linux.developer.cargo-registry";
inline constexpr std::string_view kCargoGit = "linux.developer.cargo-git";
inline constexpr std::string_view kRustupToolchains = "linux.developer.rustup-toolchains";
inline constexpr std::string_view kNpmCache = "linux.developer.npm-cache";
inline constexpr std::string_view kCargoHome = "linux.developer.cargo-home";
inline constexpr std::string_view kRustupHome = "linux.developer.rustup-home";
inline constexpr std::string_view kNpmHome = "linux.developer.npm-home";
inline constexpr std::string_view kYarnCache = "linux.developer.yarn-cache";
inline constexpr std::string_view kYarnBerryCache = "linux.developer.yarn-berry-cache";
inline constexpr std::string_view kPnpmStore = "linux.developer.pnpm-store";
inline constexpr std::string_view kPipCache = "linux.developer.pip-cache";
inline constexpr std::string_view kUvCache = "linux.developer.uv-cache";
// Compare whole ids, not fragments. A search for "conda-packages" also hits "miniconda-packages"
// and "anaconda-packages", because both end in the same letters.
inline constexpr std::string_view kCondaPackages = "linux.developer.conda-packages";
inline constexpr std::string_view kMinicondaPackages = "linux.developer.miniconda-packages";
inline constexpr std::string_view kAnacondaPackages = "linux.developer.anaconda-packages";
inline constexpr std::string_view kMavenRepository = "linux.developer.maven-repository";
inline constexpr std::string_view kGradleCaches = "linux.developer.gradle-caches";
inline constexpr std::string_view kGradleWrapperDownloads = "linux.developer.gradle-wrapper-downloads";
inline constexpr std::string_view kGradleJdks = "linux.developer.gradle-jdks";
inline constexpr std::string_view kGoBuildCache = "linux.developer.go-build-cache";
inline constexpr std::string_view kGoModules = "linux.developer.go-modules";
inline constexpr std::string_view kAndroidVirtualDevices = "linux.developer.android-virtual-devices";
inline constexpr std::string_view kAndroidSdk = "linux.developer.android-sdk";
inline constexpr std::string_view kJetBrainsCaches = "linux.developer.jetbrains-caches";
inline constexpr std::string_view kJetBrainsData = "linux.developer.jetbrains-data";
inline constexpr std::string_view kVscodeExtensions = "linux.developer.vscode-extensions";
inline constexpr std::string_view kVscodeServer = "linux.developer.vscode-server";
inline constexpr std::string_view kHuggingFaceCache = "linux.developer.huggingface-cache";
inline constexpr std::string_view kOllamaServiceModels = "linux.developer.ollama-service-models";
inline constexpr std::string_view kOllamaModels = "linux.developer.ollama-models";
inline constexpr std::string_view kHomebrewCellar = "linux.developer.homebrew-cellar";
inline constexpr std::string_view kHomebrewOther = "linux.developer.homebrew-other";
inline constexpr std::string_view kHomebrewDownloads = "linux.developer.homebrew-downloads";

// The version-manager set (LinuxVersionManagerRules.cpp).
inline constexpr std::string_view kPyenvVersions = "linux.developer.pyenv-versions";
// The ids in this section keep the "linux.developer" area of the section above, so a new name has
// to differ from the names in both. Two constants with equal values would still compile.
inline constexpr std::string_view kPyenvDownloads = "linux.developer.pyenv-downloads";
inline constexpr std::string_view kPyenvHome = "linux.developer.pyenv-home";
inline constexpr std::string_view kNvmVersions = "linux.developer.nvm-versions";
inline constexpr std::string_view kNvmDownloads = "linux.developer.nvm-downloads";
inline constexpr std::string_view kNvmHome = "linux.developer.nvm-home";
inline constexpr std::string_view kRbenvVersions = "linux.developer.rbenv-versions";
inline constexpr std::string_view kRbenvHome = "linux.developer.rbenv-home";
inline constexpr std::string_view kAsdfInstalls = "linux.developer.asdf-installs";
inline constexpr std::string_view kAsdfDownloads = "linux.developer.asdf-downloads";
inline constexpr std::string_view kAsdfHome = "linux.developer.asdf-home";
inline constexpr std::string_view kSdkmanCandidates = "linux.developer.sdkman-candidates";
inline constexpr std::string_view kSdkmanDownloads = "linux.developer.sdkman-downloads";
inline constexpr std::string_view kSdkmanHome = "linux.developer.sdkman-home";
inline constexpr std::string_view kMiseInstalls = "linux.developer.mise-installs";
inline constexpr std::string_view kMiseCache = "linux.developer.mise-cache";
inline constexpr std::string_view kMiseData = "linux.developer.mise-data";

// The apps set (LinuxAppRules.cpp).
inline constexpr std::string_view kTrash = "linux.apps.trash";
// This id and the next use the "linux.caches" area although they stand among "linux.apps" ids.
// Code that selects by the prefix "linux.apps." gets the other ids of this section but not these
// two.
inline constexpr std::string_view kThumbnails = "linux.caches.thumbnails";
inline constexpr std::string_view kSearchIndex = "linux.caches.search-index";
inline constexpr std::string_view kFlatpakUser = "linux.apps.flatpak-user";
inline constexpr std::string_view kFlatpakSystem = "linux.apps.flatpak-system";
inline constexpr std::string_view kFlatpakAppData = "linux.apps.flatpak-app-data";
inline constexpr std::string_view kSnapPackages = "linux.apps.snap-packages";
inline constexpr std::string_view kSnapSnapshots = "linux.apps.snap-snapshots";
inline constexpr std::string_view kSnapMounts = "linux.apps.snap-mounts";
inline constexpr std::string_view kSnapUserData = "linux.apps.snap-user-data";
inline constexpr std::string_view kSteamCompatibilityData = "linux.apps.steam-compatibility-data";
inline constexpr std::string_view kSteamShaderCache = "linux.apps.steam-shader-cache";
inline constexpr std::string_view kSteamLibrary = "linux.apps.steam-library";
inline constexpr std::string_view kSteamOther = "linux.apps.steam-other";

} // namespace orvik::LinuxRuleIds
