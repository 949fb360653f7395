#include "OrvikEngine/Rules/RuleIds.h"
#include "OrvikEngine/Rules/RuleSets.h"

namespace orvik::CloudAndOfficeRules
{

using RuleSetSupport::literalRule;

// Office suites, cloud-sync clients and chat apps.
const std::vector<PathRule> &all()
{
    static const std::vector<PathRule> rules = {
        literalRule({
            .id = RuleIds::kMicrosoftOutlookData,
            .matcher = RuleMatcher::homePrefix("Library/Group Containers/UBF8T346G9.Office/Outlook"),
            .category = StorageCategory::applicationData,
            .displayName = "Microsoft Outlook",
            .owner = "Microsoft Outlook",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Local mail databases, search indexes, and attachments owned by Outlook.",
            .whyLarge = "Large mailboxes and downloaded attachments can create a substantial local database.",
        }),
        literalRule({
            .id = RuleIds::kMicrosoftOfficeShared,
            .matcher = RuleMatcher::homePrefix("Library/Group Containers/UBF8T346G9.Office"),
            .category = StorageCategory::applicationData,
            .displayName = "Microsoft Office Data",
            .owner = "Microsoft Office",
            .risk = RiskLevel::expected,
            .confidence = Confidence::high,
            .explanation = "Shared settings, databases, and support files used by Microsoft Office applications.",
            .whyLarge = "Several Office applications may share local databases, templates, and document support data.",
        }),
        literalRule({
            .id = RuleIds::kCloudDropboxSupport,
            .matcher = RuleMatcher::homePrefix("Library/Application Support/Dropbox"),
            .category = StorageCategory::cloudData,
            .displayName = "Dropbox Data",
            .owner = "Dropbox",
            .risk = RiskLevel::expected,
            .confidence = Confidence::high,
            .explanation = "Local indexes, settings, and working data used by Dropbox.",
            .whyLarge = "Local indexes and files selected for offline use can grow with the Dropbox account.",
        }),
        literalRule({
            .id = RuleIds::kCloudGoogleDriveSupport,
            .matcher = RuleMatcher::homePrefix("Library/Application Support/Google/DriveFS"),
            .category = StorageCategory::cloudData,
            .displayName = "Google Drive Data",
            .owner = "Google Drive",
            .risk = RiskLevel::expected,
            .confidence = Confidence::high,
            .explanation = "Local cache, indexes, and working data used by Google Drive for desktop.",
            .whyLarge = "Offline files and streamed-file caches can retain substantial local data.",
        }),
        literalRule({
            .id = RuleIds::kCloudOnedriveSupport,
            .matcher = RuleMatcher::homePrefix("Library/Group Containers/UBF8T346G9.OneDriveStandaloneSuite"),
            .category = StorageCategory::cloudData,
            .displayName = "OneDrive Data",
            .owner = "Microsoft OneDrive",
            .risk = RiskLevel::expected,
            .confidence = Confidence::high,
            .explanation = "Local indexes, settings, and working data used by OneDrive.",
            .whyLarge = "Files kept available offline and synchronization databases consume local storage.",
        }),
        literalRule({
            .id = RuleIds::kOfficeSlackData,
            .matcher = RuleMatcher::homePrefix("Library/Containers/com.tinyspeck.slackmacgap"),
            .category = StorageCategory::applicationData,
            .displayName = "Slack Data",
            .owner = "Slack",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Local application data, cached media, and databases used by Slack.",
            .whyLarge = "Busy workspaces and shared media can accumulate local working data.",
        }),
    };
    return rules;
}

} // namespace orvik::CloudAndOfficeRules
