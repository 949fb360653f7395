#include "OrvikEngine/Rules/RuleIds.h"
#include "OrvikEngine/Rules/RuleSets.h"

namespace orvik::AppleRules
{

using RuleSetSupport::literalRule;
using RuleSetSupport::reviewedAs;

// Where macOS and Apple's own apps keep data in the user's Library.
const std::vector<PathRule> &all()
{
    static const std::vector<PathRule> rules = {
        reviewedAs(literalRule({
                       .id = RuleIds::kAppleMobileDeviceBackups,
                       .matcher = RuleMatcher::homePrefix("Library/Application Support/MobileSync/Backup"),
                       .category = StorageCategory::deviceBackups,
                       .displayName = "iPhone & iPad Backups",
                       .owner = "Apple Devices",
                       .risk = RiskLevel::review,
                       .confidence = Confidence::high,
                       .explanation = "Local device backups stored on this Mac.",
                       .whyLarge = "A backup can contain most of a device's settings and local data, and multiple "
                                   "backups may be present.",
                   }),
            {ReviewRecipes::RuleRecipe::deviceBackup},
            ItemNaming::folder),
        literalRule({
            .id = RuleIds::kAppleMobileSoftwareUpdates,
            .matcher = RuleMatcher::homePrefix("Library/iTunes/iPhone Software Updates"),
            .category = StorageCategory::deviceBackups,
            .displayName = "Device Software Updates",
            .owner = "Apple Devices",
            .risk = RiskLevel::rebuildable,
            .confidence = Confidence::high,
            .explanation = "Downloaded iPhone or iPad system-update packages.",
            .whyLarge = "Complete device software images are several gigabytes each.",
        }),
        literalRule({
            .id = RuleIds::kAppleMessagesAttachments,
            .matcher = RuleMatcher::homePrefix("Library/Messages/Attachments"),
            .category = StorageCategory::messagesAndMail,
            .displayName = "Messages Attachments",
            .owner = "Messages",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Photos, videos, and files stored by Messages on this Mac.",
            .whyLarge = "Conversation media accumulates over time, especially videos and shared photo libraries.",
        }),
        literalRule({
            .id = RuleIds::kAppleMessagesData,
            .matcher = RuleMatcher::homePrefix("Library/Messages"),
            .category = StorageCategory::messagesAndMail,
            .displayName = "Messages Data",
            .owner = "Messages",
            .risk = RiskLevel::expected,
            .confidence = Confidence::high,
            .explanation = "Local databases and supporting data used by Messages.",
            .whyLarge = "Long conversation histories and synced data can grow gradually.",
        }),
        literalRule({
            .id = RuleIds::kAppleMailData,
            .matcher = RuleMatcher::homePrefix("Library/Mail"),
            .category = StorageCategory::messagesAndMail,
            .displayName = "Mail Data",
            .owner = "Mail",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Messages and attachments kept locally by Mail.",
            .whyLarge =
                "Multiple accounts, long histories, and downloaded attachments can require substantial local storage.",
        }),
        literalRule({
            .id = RuleIds::kAppleIcloudMobileDocuments,
            .matcher = RuleMatcher::homePrefix("Library/Mobile Documents"),
            .category = StorageCategory::cloudData,
            .displayName = "iCloud Local Data",
            .owner = "iCloud",
            .risk = RiskLevel::expected,
            .confidence = Confidence::high,
            .explanation = "Local working copies and support data for apps that use iCloud.",
            .whyLarge = "Cloud files may remain downloaded locally for availability and performance.",
        }),
        literalRule({
            .id = RuleIds::kAppleSafariCaches,
            .matcher = RuleMatcher::homePrefix("Library/Caches/com.apple.Safari"),
            .category = StorageCategory::cachesAndLogs,
            .displayName = "Safari Caches",
            .owner = "Safari",
            .risk = RiskLevel::rebuildable,
            .confidence = Confidence::high,
            .explanation = "Temporary website data used to make browsing faster.",
            .whyLarge = "Media-heavy sites and long browsing histories can grow the cache.",
        }),
        literalRule({
            .id = RuleIds::kAppleUserLogs,
            .matcher = RuleMatcher::homePrefix("Library/Logs"),
            .category = StorageCategory::cachesAndLogs,
            .displayName = "Application Logs",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Diagnostic records written by applications for troubleshooting.",
            .whyLarge = "A frequently running or malfunctioning app can produce many log files over time.",
        }),
        literalRule({
            .id = RuleIds::kAppleWebkitData,
            .matcher = RuleMatcher::homePrefix("Library/WebKit"),
            .category = StorageCategory::applicationData,
            .displayName = "Web Content Used by Apps",
            .owner = "Apps with web content",
            .risk = RiskLevel::review,
            .confidence = Confidence::medium,
            .explanation = "Website data kept by apps that display web pages inside the app.",
            .whyLarge = "Apps can save downloaded page data, images, sign-in state, and offline content here.",
        }),
        literalRule({
            .id = RuleIds::kAppleHttpStorage,
            .matcher = RuleMatcher::homePrefix("Library/HTTPStorages"),
            .category = StorageCategory::applicationData,
            .displayName = "Website Data Used by Apps",
            .owner = "Apps with online features",
            .risk = RiskLevel::review,
            .confidence = Confidence::medium,
            .explanation = "Downloaded website data and connection storage kept by apps.",
            .whyLarge = "Apps that load a lot of online content can build up local website data.",
        }),
        literalRule({
            .id = RuleIds::kApplePreferences,
            .matcher = RuleMatcher::homePrefix("Library/Preferences"),
            .category = StorageCategory::applicationData,
            .displayName = "App Settings",
            .risk = RiskLevel::expected,
            .confidence = Confidence::medium,
            .explanation = "Small files that remember how apps are configured.",
            .whyLarge = "This area normally stays small, but many installed apps leave settings behind.",
        }),
        literalRule({
            .id = RuleIds::kAppleSavedApplicationState,
            .matcher = RuleMatcher::homePrefix("Library/Saved Application State"),
            .category = StorageCategory::applicationData,
            .displayName = "Saved App Windows",
            .risk = RiskLevel::rebuildable,
            .confidence = Confidence::medium,
            .explanation = "Files that help apps restore their windows after reopening.",
            .whyLarge = "Many apps can keep separate window-restoration data.",
        }),
        literalRule({
            .id = RuleIds::kAppleMetadataIndexes,
            .matcher = RuleMatcher::homePrefix("Library/Metadata"),
            .category = StorageCategory::systemManaged,
            .displayName = "Search & App Indexes",
            .owner = "macOS and Applications",
            .risk = RiskLevel::rebuildable,
            .confidence = Confidence::medium,
            .explanation = "Indexes that help macOS and apps find information quickly.",
            .whyLarge = "Indexes grow as more files, mail, photos, and app data become searchable.",
        }),
        literalRule({
            .id = RuleIds::kAppleAutosaveInformation,
            .matcher = RuleMatcher::homePrefix("Library/Autosave Information"),
            .category = StorageCategory::applicationData,
            .displayName = "Unsaved Work Recovery",
            .risk = RiskLevel::expected,
            .confidence = Confidence::medium,
            .explanation = "Recovery copies that can help apps restore work after a crash or restart.",
            .whyLarge = "Apps may keep recovery data for several open or recently edited documents.",
        }),
    };
    return rules;
}

} // namespace orvik::AppleRules
