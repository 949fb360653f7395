/*
 * Holds the fixed texts that identify a classification, in two forms: whole ids, used as they
 * stand, and prefixes ending in a dot, to which a folder's name is appended. The constants are
 * views of string literals, so they have the static storage that literalRule demands of the ids it
 * is given. Being inline constexpr, each has one definition however many sources include the
 * header. No two constants hold the same text, and a new one has to keep it so, or two rules could
 * not be told apart in a report.
 */
#pragma once

#include <string_view>

// The ids of the catalogue's rules and the id prefixes of the classifications the engine makes
// itself. Ids are written to reports as the classification's ruleID, so a change here changes what
// every report says. Rules and the engine name ids through these constants only.
namespace orvik::RuleIds
{

// The Apple set (AppleRules.cpp).
inline constexpr std::string_view kAppleMobileDeviceBackups = "apple.mobile-device-backups";
inline constexpr std::string_view kAppleMobileSoftwareUpdates = "apple.mobile-software-updates";
inline constexpr std::string_view kAppleMessagesAttachments = "apple.messages.attachments";
inline constexpr std::string_view kAppleMessagesData = "apple.messages.data";
inline constexpr std::string_view kAppleMailData = "apple.mail.data";
inline constexpr std::string_view kAppleIcloudMobileDocuments = "apple.icloud.mobile-documents";
inline constexpr std::string_view kAppleSafariCaches = "apple.safari.caches";
inline constexpr std::string_view kAppleUserLogs = "apple.user-logs";
inline constexpr std::string_view kAppleWebkitData = "apple.webkit-data";
inline constexpr std::string_view kAppleHttpStorage = "apple.http-storage";
inline constexpr std::string_view kApplePreferences = "apple.preferences";
inline constexpr std::string_view kAppleSavedApplicationState = "apple.saved-application-state";
inline constexpr std::string_view kAppleMetadataIndexes = "apple.metadata-indexes";
inline constexpr std::string_view kAppleAutosaveInformation = "apple.autosave-information";

// The developer set (DeveloperRules.cpp).
inline constexpr std::string_view kDeveloperXcodeRuntimes = "developer.xcode.runtimes";
inline constexpr std::string_view kDeveloperXcodeRuntimeImages = "developer.xcode.runtime-images";
inline constexpr std::string_view kDeveloperXcodeDerivedData = "developer.xcode.derived-data";
inline constexpr std::string_view kDeveloperXcodeArchives = "developer.xcode.archives";
inline constexpr std::string_view kDeveloperXcodeDeviceSupport = "developer.xcode.device-support";
// This id and the next two share the beginning "developer.xcode.simulator-" and differ only in the
// last word. The word before the hyphen is not a level of its own, so these ids have to be
// compared whole and not cut at the dots to find a common simulator group.
inline constexpr std::string_view kDeveloperXcodeSimulatorDevices = "developer.xcode.simulator-devices";
inline constexpr std::string_view kDeveloperXcodeSimulatorCaches = "developer.xcode.simulator-caches";
inline constexpr std::string_view kDeveloperXcodeSimulatorData = "developer.xcode.simulator-data";
inline constexpr std::string_view kDeveloperXcodeTestDevices = "developer.xcode.test-devices";
inline constexpr std::string_view kDeveloperXcodeOther = "developer.xcode.other";
inline constexpr std::string_view kDeveloperDockerGroupData = "developer.docker.group-data";
inline constexpr std::string_view kDeveloperDockerContainerData = "developer.docker.container-data";
inline constexpr std::string_view kDeveloperGradleCaches = "developer.gradle.caches";
inline constexpr std::string_view kDeveloperAndroidSdk = "developer.android.sdk";
inline constexpr std::string_view kDeveloperAndroidVirtualDevices = "developer.android.virtual-devices";
inline constexpr std::string_view kDeveloperHomebrewCellar = "developer.homebrew.cellar";
inline constexpr std::string_view kDeveloperHomebrewIntelCellar = "developer.homebrew.intel-cellar";
inline constexpr std::string_view kDeveloperHomebrewCaches = "developer.homebrew.caches";
inline constexpr std::string_view kDeveloperSwiftPackageManager = "developer.swift-package-manager";
// The constant's name does not show whether a dot or a hyphen follows the tool's name.
// kDeveloperGradleCaches is "developer.gradle.caches", while this id and the next two begin with
// "developer.gradle-". A search for "developer.gradle." would therefore find the caches and miss
// the wrapper downloads, the downloaded JDKs and the remaining Gradle data. The same split exists
// between "developer.android.sdk" and "developer.android-other".
inline constexpr std::string_view kDeveloperGradleWrapperDownloads = "developer.gradle-wrapper-downloads";
inline constexpr std::string_view kDeveloperGradleDownloadedJdks = "developer.gradle-downloaded-jdks";
inline constexpr std::string_view kDeveloperGradleOther = "developer.gradle-other";
inline constexpr std::string_view kDeveloperAndroidOther = "developer.android-other";
inline constexpr std::string_view kDeveloperNpmCache = "developer.npm-cache";
inline constexpr std::string_view kDeveloperNpmOther = "developer.npm-other";
inline constexpr std::string_view kDeveloperDockerHome = "developer.docker-home";
inline constexpr std::string_view kDeveloperHomebrewCaskroom = "developer.homebrew.caskroom";
inline constexpr std::string_view kDeveloperHomebrewOther = "developer.homebrew.other";
inline constexpr std::string_view kDeveloperHomebrewIntelOther = "developer.homebrew.intel-other";
inline constexpr std::string_view kDeveloperCocoapodsCache = "developer.cocoapods-cache";
inline constexpr std::string_view kDeveloperUserLibraryOther = "developer.user-library-other";
// The developer group ends here with 32 ids, the number of rules RuleSets.h notes for
// DeveloperRules. The other groups of whole ids agree with their noted counts in the same way,
// which gives a quick check after a rule is added or removed.
inline constexpr std::string_view kDeveloperSharedLibrary = "developer.shared-library";

// The creative set (CreativeRules.cpp).
inline constexpr std::string_view kCreativeAdobeCaches = "creative.adobe.caches";
inline constexpr std::string_view kCreativeAdobeCommonMediaCache = "creative.adobe.common-media-cache";
inline constexpr std::string_view kCreativeAdobeApplicationSupport = "creative.adobe.application-support";
inline constexpr std::string_view kCreativeFinalCutCaches = "creative.final-cut.caches";
inline constexpr std::string_view kCreativeLogicSupport = "creative.logic.support";
inline constexpr std::string_view kCreativeGaragebandSupport = "creative.garageband.support";
inline constexpr std::string_view kCreativeAppleAudioLoops = "creative.apple-audio-loops";

// The productivity set (ProductivityRules.cpp).
inline constexpr std::string_view kProductivityVscodeData = "productivity.vscode.data";
// A hyphen stands here where the data id above has a dot, so "productivity.vscode." matches that
// id but not this one.
inline constexpr std::string_view kProductivityVscodeExtensions = "productivity.vscode-extensions";
inline constexpr std::string_view kProductivityCursorData = "productivity.cursor.data";
inline constexpr std::string_view kProductivityJetbrainsCaches = "productivity.jetbrains.caches";
inline constexpr std::string_view kProductivityJetbrainsSupport = "productivity.jetbrains.support";
inline constexpr std::string_view kProductivityChromeData = "productivity.chrome.data";
inline constexpr std::string_view kProductivityFirefoxData = "productivity.firefox.data";
inline constexpr std::string_view kProductivityNotionData = "productivity.notion.data";
// The first segment says "creative" although the rule stands in the productivity set, where its
// category is creativeData. The set a rule belongs to can't be read from its id, and moving the
// rule to another set needs no change to this text.
inline constexpr std::string_view kCreativeFigmaData = "creative.figma.data";

// The cloud-and-office set (CloudAndOfficeRules.cpp).
inline constexpr std::string_view kMicrosoftOutlookData = "microsoft.outlook.data";
// Ids of this one set start with three different segments: "microsoft", "cloud" and "office".
// Selecting the set by a single leading word would lose some of its rules.
inline constexpr std::string_view kMicrosoftOfficeShared = "microsoft.office.shared";
inline constexpr std::string_view kCloudDropboxSupport = "cloud.dropbox.support";
inline constexpr std::string_view kCloudGoogleDriveSupport = "cloud.google-drive.support";
inline constexpr std::string_view kCloudOnedriveSupport = "cloud.onedrive.support";
inline constexpr std::string_view kOfficeSlackData = "office.slack.data";

// The virtual-machine set (VirtualMachineRules.cpp).
inline constexpr std::string_view kVirtualizationParallels = "virtualization.parallels";
inline constexpr std::string_view kVirtualizationVmware = "virtualization.vmware";
inline constexpr std::string_view kVirtualizationUtm = "virtualization.utm";
inline constexpr std::string_view kVirtualizationVirtualbox = "virtualization.virtualbox";
// Unlike its four neighbours this id names no product, because its rule matches file extensions
// and can apply to disk images of several programs.
inline constexpr std::string_view kVirtualizationDiskImages = "virtualization.disk-images";

// The system set (SystemRules.cpp).
inline constexpr std::string_view kSystemVirtualMemory = "system.virtual-memory";
inline constexpr std::string_view kSystemLogs = "system.logs";
inline constexpr std::string_view kSystemTemporaryCaches = "system.temporary-caches";
inline constexpr std::string_view kSystemDatabases = "system.databases";
inline constexpr std::string_view kSystemRuntimeOther = "system.runtime-other";
inline constexpr std::string_view kSystemLibraryCaches = "system.library-caches";
inline constexpr std::string_view kSystemUpdateFiles = "system.update-files";
inline constexpr std::string_view kSystemSharedFrameworks = "system.shared-frameworks";
inline constexpr std::string_view kSystemSharedFonts = "system.shared-fonts";
inline constexpr std::string_view kSystemSharedAudio = "system.shared-audio";
inline constexpr std::string_view kSystemBackgroundAppHelpers = "system.background-app-helpers";
inline constexpr std::string_view kSystemBackgroundServiceHelpers = "system.background-service-helpers";
inline constexpr std::string_view kSystemJavaTools = "system.java-tools";
// The one id in the system group that starts with "packages" and not with "system", so a filter on
// "system." leaves it out.
inline constexpr std::string_view kPackagesInstallersAndArchives = "packages.installers-and-archives";

// Classifications the engine makes for folders no rule names: the prefix followed by the
// lower-cased name of the app folder (generic areas) or the home abbreviation of the folder the
// entry is anchored to (unidentified entries).
inline constexpr std::string_view kGenericCloudStoragePrefix = "generic.cloud-storage.";
// The closing dot is part of the prefix, so the name is appended directly. A container folder
// called com.example.App gives "generic.containers.com.example.app". Since the name can bring dots
// of its own, it has to be recovered by removing the whole prefix; cutting at the last dot would
// leave only "app".
inline constexpr std::string_view kGenericContainersPrefix = "generic.containers.";
inline constexpr std::string_view kGenericGroupContainersPrefix = "generic.group-containers.";
inline constexpr std::string_view kGenericApplicationSupportPrefix = "generic.application-support.";
// The text has the singular "cache" although the constant's name has the plural; code that spells
// the prefix by hand from the name would not match.
inline constexpr std::string_view kGenericCachesPrefix = "generic.cache.";
inline constexpr std::string_view kGenericSharedApplicationSupportPrefix = "generic.shared-application-support.";
// The Linux profile's areas (LinuxAreas): the prefix followed by the lower-cased name of the
// folder or file directly inside the area.
inline constexpr std::string_view kLinuxGenericCachePrefix = "linux.generic.cache.";
inline constexpr std::string_view kLinuxGenericSharePrefix = "linux.generic.share.";
inline constexpr std::string_view kLinuxGenericConfigPrefix = "linux.generic.config.";
inline constexpr std::string_view kLinuxGenericLogPrefix = "linux.generic.log.";
// The var- part keeps this area apart from "linux.generic.cache.": a folder foo gives
// "linux.generic.cache.foo" in one area and "linux.generic.var-cache.foo" in the other, so equal
// folder names do not collide.
inline constexpr std::string_view kLinuxGenericVarCachePrefix = "linux.generic.var-cache.";
inline constexpr std::string_view kLinuxGenericVarLibPrefix = "linux.generic.var-lib.";
// What follows this prefix is a folder's abbreviated path and not a single lower-cased name, so
// the rest of the id can contain slashes and capitals.
inline constexpr std::string_view kUnknownPrefix = "unknown.";

} // namespace orvik::RuleIds
