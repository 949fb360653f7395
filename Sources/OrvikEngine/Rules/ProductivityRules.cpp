/*
 * Supplies nine rules that recognise, under the user's home folder, the data of code editors, web
 * browsers, Notion and Figma. Each entry pairs an id with a path prefix, a category, a risk level
 * and the texts that explain the folder. All entries go through the one-argument literalRule, so
 * they carry no review of their own and their review pointer stays null. The list comes into being
 * on the first call of all(), and later calls hand back the same constant vector, so a rule is
 * changed here in the source and not at run time.
 */
#include "OrvikEngine/Rules/RuleIds.h"
#include "OrvikEngine/Rules/RuleSets.h"

namespace orvik::ProductivityRules
{

using RuleSetSupport::literalRule;

// Editors, browsers and productivity apps.
const std::vector<PathRule> &all()
{
    // The entries use designated initializers, so their fields must follow the declaration order
    // of LiteralRule, and a field left out takes its default. Only the Visual Studio Code
    // extensions rule sets nextStep; for the others the empty default goes through optionalText
    // and becomes std::nullopt. That one text is written as two adjacent literals, which are
    // joined into a single literal and so still have static storage. A text assembled in a
    // temporary std::string would not do: the rule refers to the characters and would outlive
    // them.
    static const std::vector<PathRule> rules = {
        literalRule({
            .id = RuleIds::kProductivityVscodeData,
            .matcher = RuleMatcher::homePrefix("Library/Application Support/Code"),
            .category = StorageCategory::developerTools,
            .displayName = "Visual Studio Code Data",
            .owner = "Visual Studio Code",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Editor settings, workspace state, extensions, and files Visual Studio Code keeps locally.",
            .whyLarge = "Extensions, workspace history, and local editor databases grow across projects.",
        }),
        literalRule({
            .id = RuleIds::kProductivityVscodeExtensions,
            .matcher = RuleMatcher::homePrefix(".vscode/extensions"),
            .category = StorageCategory::developerTools,
            .displayName = "Visual Studio Code Extensions",
            .owner = "Visual Studio Code",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Extra language and development tools installed in Visual Studio Code.",
            .whyLarge = "Each extension ships code and may keep multiple installed versions.",
            .nextStep = "Open Visual Studio Code → Extensions and uninstall extensions there. Use Finder only to "
                        "confirm where they are stored.",
        }),
        literalRule({
            .id = RuleIds::kProductivityCursorData,
            .matcher = RuleMatcher::homePrefix("Library/Application Support/Cursor"),
            .category = StorageCategory::developerTools,
            .displayName = "Cursor Editor Data",
            .owner = "Cursor",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Editor settings, extensions, workspace state, and local working data used by Cursor.",
            .whyLarge = "Extensions and workspace history grow as more projects are opened.",
        }),
        literalRule({
            .id = RuleIds::kProductivityJetbrainsCaches,
            .matcher = RuleMatcher::homePrefix("Library/Caches/JetBrains"),
            .category = StorageCategory::developerTools,
            .displayName = "JetBrains IDE Caches",
            .owner = "JetBrains IDEs",
            .risk = RiskLevel::rebuildable,
            .confidence = Confidence::high,
            .explanation = "Search indexes and generated files that make JetBrains editors faster.",
            .whyLarge = "Each IDE version and project can create its own indexes and local history.",
        }),
        literalRule({
            .id = RuleIds::kProductivityJetbrainsSupport,
            .matcher = RuleMatcher::homePrefix("Library/Application Support/JetBrains"),
            .category = StorageCategory::developerTools,
            .displayName = "JetBrains IDE Settings & Plug-ins",
            .owner = "JetBrains IDEs",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Editor settings, installed plug-ins, and local IDE support files.",
            .whyLarge = "Several IDE versions can keep separate plug-ins and settings.",
        }),
        literalRule({
            .id = RuleIds::kProductivityChromeData,
            .matcher = RuleMatcher::homePrefix("Library/Application Support/Google/Chrome"),
            .category = StorageCategory::applicationData,
            .displayName = "Google Chrome Data",
            .owner = "Google Chrome",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Browser profiles, extensions, website data, and local Chrome settings.",
            .whyLarge = "Multiple profiles, extensions, offline websites, and browsing data can grow over time.",
        }),
        literalRule({
            .id = RuleIds::kProductivityFirefoxData,
            .matcher = RuleMatcher::homePrefix("Library/Application Support/Firefox"),
            .category = StorageCategory::applicationData,
            .displayName = "Firefox Data",
            .owner = "Firefox",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Browser profiles, extensions, website data, and local Firefox settings.",
            .whyLarge = "Multiple profiles, extensions, and offline website data can grow over time.",
        }),
        literalRule({
            .id = RuleIds::kProductivityNotionData,
            .matcher = RuleMatcher::homePrefix("Library/Application Support/Notion"),
            .category = StorageCategory::applicationData,
            .displayName = "Notion Data",
            .owner = "Notion",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Local workspace data, downloaded images, and files used by Notion.",
            .whyLarge = "Large workspaces and media-rich pages can keep substantial local copies.",
        }),
        literalRule({
            .id = RuleIds::kCreativeFigmaData,
            .matcher = RuleMatcher::homePrefix("Library/Application Support/Figma"),
            .category = StorageCategory::creativeData,
            .displayName = "Figma Data",
            .owner = "Figma",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Local design previews, settings, and working data used by Figma.",
            .whyLarge = "Large design files, previews, and many team projects can build up local data.",
        }),
    };
    // The reference stays good as long as the static vector lives, so callers can keep it without
    // copying the list. Order matters once prefixes overlap, and at present no prefix here is the
    // beginning of another: the two JetBrains entries, for example, part ways at Library/Caches
    // and Library/Application Support. A narrower rule, say for one folder below
    // Library/Application Support/Google/Chrome, has to stand ahead of the Chrome entry, or the
    // broader rule would be tried first. The rule count noted beside the declaration in RuleSets.h
    // has to follow each added or removed entry.
    return rules;
}

} // namespace orvik::ProductivityRules
