#include "OrvikEngine/Rules/Linux/LinuxRuleIds.h"
#include "OrvikEngine/Rules/Linux/LinuxRuleSets.h"
#include "OrvikEngine/Rules/RuleSets.h"

namespace orvik::LinuxVersionManagerRules
{
namespace
{

using RuleSetSupport::LiteralReview;
using RuleSetSupport::LiteralRule;
using RuleSetSupport::literalRule;

// What a version manager says about one of its folders.
struct Folder {
    std::string_view id;
    std::string_view folder; // below the home folder
    std::string_view displayName;
    std::string_view owner;
    std::string_view explanation;
    std::string_view whyLarge;
    std::string_view nextStep;
    std::string_view command; // empty: none
    std::string_view itemCommand = {}; // for one version folder; empty: none
};

// The versions a manager installed, one folder each (or one folder per tool): each is an item.
PathRule installedVersions(const Folder &folder)
{
    return literalRule(
        LiteralRule{
            .id = folder.id,
            .matcher = RuleMatcher::homePrefix(folder.folder),
            .category = StorageCategory::developerTools,
            .displayName = folder.displayName,
            .owner = folder.owner,
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = folder.explanation,
            .whyLarge = folder.whyLarge,
        },
        LiteralReview{
            .kind = ReviewKind::simulatorRuntime,
            .consequence = "Projects and scripts that ask for a removed version stop working until it is installed "
                           "again, and packages installed into that version are gone with it.",
            .recovery = "The version manager installs a version again, often by building it from source, as long as "
                        "that release can still be downloaded; packages installed into it must be installed again.",
            .nextStep = folder.nextStep,
            .fallbackTitle = "Before removing a version",
            .fallbackSteps = {"Keep the versions your projects ask for in their version files, such as "
                              ".python-version, .nvmrc, .ruby-version or .tool-versions.",
                "Remove versions with the version manager, not by deleting folders, so its records and shims stay "
                "correct."},
            .command = folder.command,
            .naming = ItemNaming::folder,
            .itemCommand = folder.itemCommand,
        });
}

// Source archives and other downloads a manager keeps so that it need not fetch them again.
PathRule downloads(const Folder &folder)
{
    return literalRule(
        LiteralRule{
            .id = folder.id,
            .matcher = RuleMatcher::homePrefix(folder.folder),
            .category = StorageCategory::developerTools,
            .displayName = folder.displayName,
            .owner = folder.owner,
            .risk = RiskLevel::rebuildable,
            .confidence = Confidence::high,
            .explanation = folder.explanation,
            .whyLarge = folder.whyLarge,
        },
        LiteralReview{
            .kind = ReviewKind::downloads,
            .consequence = "Installing a version again downloads it again, and fails without a network connection.",
            .recovery = "The version manager downloads what it needs again, as long as it is still offered.",
            .nextStep = folder.nextStep,
            .fallbackTitle = "Before removing downloads",
            .fallbackSteps = {"Wait until no install is running: a download in progress lands here."},
            .command = folder.command,
        });
}

// The rest of a manager's folder: the tool itself, its plug-ins and settings.
PathRule toolHome(const Folder &folder)
{
    return literalRule(
        LiteralRule{
            .id = folder.id,
            .matcher = RuleMatcher::homePrefix(folder.folder),
            .category = StorageCategory::developerTools,
            .displayName = folder.displayName,
            .owner = folder.owner,
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = folder.explanation,
            .whyLarge = folder.whyLarge,
        },
        LiteralReview{
            .kind = ReviewKind::persistentData,
            .consequence = "The version manager stops working, and your shell may fail to find the programs it "
                           "provides.",
            .recovery = "Installing the version manager again brings the tool back; the versions it had installed "
                        "must be installed again too.",
            .nextStep = folder.nextStep,
            .fallbackTitle = "No longer using it?",
            .fallbackSteps = {"Remove the lines your shell’s start-up file (such as .bashrc) runs for it before you "
                              "remove the folder, then follow the tool’s own uninstall instructions."},
            .command = folder.command,
        });
}

constexpr std::string_view kVersionsWhyLarge =
    "Each version is a complete installation with its own standard library and the packages installed into it; "
    "versions installed for one project stay until you remove them.";
constexpr std::string_view kHomeWhyLarge = "The tool itself is small; its plug-ins and build leftovers can add up.";

} // namespace

// The language version managers: pyenv, nvm, rbenv, asdf, SDKMAN! and mise. Within each, the
// installed versions and downloads come before the rest of the tool's folder.
const std::vector<PathRule> &all()
{
    static const std::vector<PathRule> rules = {
        installedVersions({
            .id = LinuxRuleIds::kPyenvVersions,
            .folder = ".pyenv/versions",
            .displayName = "Python Versions (pyenv)",
            .owner = "pyenv",
            .explanation = "Python versions pyenv built and installed, one folder per version or virtual "
                           "environment.",
            .whyLarge = kVersionsWhyLarge,
            .nextStep = "Run the command to list the installed versions and see which one is in use, then remove "
                        "ones you no longer use with pyenv uninstall followed by the version.",
            .command = "pyenv versions",
            .itemCommand = "pyenv uninstall",
        }),
        downloads({
            .id = LinuxRuleIds::kPyenvDownloads,
            .folder = ".pyenv/cache",
            .displayName = "Python Source Downloads (pyenv)",
            .owner = "pyenv",
            .explanation = "Source archives pyenv keeps so that it can build a Python version again without "
                           "downloading it.",
            .whyLarge = "pyenv keeps an archive for every version it built while this folder exists.",
            .nextStep = "These archives are only kept to save a download: remove the ones you no longer need; pyenv "
                        "downloads a version again when you install it.",
            .command = {},
        }),
        toolHome({
            .id = LinuxRuleIds::kPyenvHome,
            .folder = ".pyenv",
            .displayName = "pyenv",
            .owner = "pyenv",
            .explanation = "pyenv itself: its scripts, plug-ins and the shims that choose a Python version.",
            .whyLarge = kHomeWhyLarge,
            .nextStep = "Keep this while you use pyenv. The installed Python versions are listed as items of their "
                        "own.",
            .command = "pyenv versions",
        }),
        installedVersions({
            .id = LinuxRuleIds::kNvmVersions,
            .folder = ".nvm/versions/node",
            .displayName = "Node.js Versions (nvm)",
            .owner = "nvm",
            .explanation = "Node.js versions nvm installed, one folder per version, each with its own global npm "
                           "packages.",
            .whyLarge = kVersionsWhyLarge,
            .nextStep = "Run the command to list the installed versions and see which one is in use, then remove "
                        "ones you no longer use with nvm uninstall followed by the version.",
            .command = "nvm ls",
            .itemCommand = "nvm uninstall",
        }),
        downloads({
            .id = LinuxRuleIds::kNvmDownloads,
            .folder = ".nvm/.cache",
            .displayName = "Node.js Downloads (nvm)",
            .owner = "nvm",
            .explanation = "Archives nvm downloaded to install Node.js versions.",
            .whyLarge = "nvm keeps the archive of every version it installed.",
            .nextStep = "Run the command to empty nvm’s download cache; installed versions stay.",
            .command = "nvm cache clear",
        }),
        toolHome({
            .id = LinuxRuleIds::kNvmHome,
            .folder = ".nvm",
            .displayName = "nvm",
            .owner = "nvm",
            .explanation = "nvm itself: the script that installs Node.js versions and switches between them.",
            .whyLarge = kHomeWhyLarge,
            .nextStep = "Keep this while you use nvm. The installed Node.js versions are listed as items of their "
                        "own.",
            .command = "nvm ls",
        }),
        installedVersions({
            .id = LinuxRuleIds::kRbenvVersions,
            .folder = ".rbenv/versions",
            .displayName = "Ruby Versions (rbenv)",
            .owner = "rbenv",
            .explanation = "Ruby versions installed for rbenv, one folder per version, each with its own gems.",
            .whyLarge = kVersionsWhyLarge,
            .nextStep = "Run the command to list the installed versions and see which one is in use, then remove "
                        "ones you no longer use with rbenv uninstall followed by the version.",
            .command = "rbenv versions",
            .itemCommand = "rbenv uninstall",
        }),
        toolHome({
            .id = LinuxRuleIds::kRbenvHome,
            .folder = ".rbenv",
            .displayName = "rbenv",
            .owner = "rbenv",
            .explanation = "rbenv itself: its scripts, plug-ins such as ruby-build, and the shims that choose a Ruby "
                           "version.",
            .whyLarge = kHomeWhyLarge,
            .nextStep = "Keep this while you use rbenv. The installed Ruby versions are listed as items of their "
                        "own.",
            .command = "rbenv versions",
        }),
        installedVersions({
            .id = LinuxRuleIds::kAsdfInstalls,
            .folder = ".asdf/installs",
            .displayName = "Tool Versions (asdf)",
            .owner = "asdf",
            .explanation = "Versions of languages and tools asdf installed, one folder per tool with a folder per "
                           "version inside.",
            .whyLarge = kVersionsWhyLarge,
            .nextStep = "Run the command to list the installed versions of every tool, then remove ones you no "
                        "longer use with asdf uninstall followed by the tool and the version.",
            .command = "asdf list",
        }),
        downloads({
            .id = LinuxRuleIds::kAsdfDownloads,
            .folder = ".asdf/downloads",
            .displayName = "Tool Downloads (asdf)",
            .owner = "asdf",
            .explanation = "Archives and sources asdf’s plug-ins downloaded to install versions.",
            .whyLarge = "Some plug-ins keep what they downloaded after the install.",
            .nextStep = "These downloads are only kept to save a download: remove the ones you no longer need; asdf "
                        "downloads a version again when you install it.",
            .command = {},
        }),
        toolHome({
            .id = LinuxRuleIds::kAsdfHome,
            .folder = ".asdf",
            .displayName = "asdf",
            .owner = "asdf",
            .explanation = "asdf itself, its plug-ins and the shims that choose a version of each tool.",
            .whyLarge = kHomeWhyLarge,
            .nextStep = "Keep this while you use asdf. The installed versions are listed as items of their own.",
            .command = "asdf list",
        }),
        installedVersions({
            .id = LinuxRuleIds::kSdkmanCandidates,
            .folder = ".sdkman/candidates",
            .displayName = "SDKs (SDKMAN!)",
            .owner = "SDKMAN!",
            .explanation = "Java development kits and other SDKs SDKMAN! installed, one folder per SDK with a "
                           "folder per version inside.",
            .whyLarge = kVersionsWhyLarge,
            .nextStep = "Run the command to see the SDKs SDKMAN! offers, and sdk list followed by an SDK’s name to "
                        "see its installed versions; remove ones you no longer use with sdk uninstall followed by "
                        "the SDK and the version.",
            .command = "sdk list",
        }),
        downloads({
            .id = LinuxRuleIds::kSdkmanDownloads,
            .folder = ".sdkman/archives",
            .displayName = "SDK Downloads (SDKMAN!)",
            .owner = "SDKMAN!",
            .explanation = "Archives SDKMAN! downloaded to install SDK versions.",
            .whyLarge = "SDKMAN! keeps the archive of every version it installed.",
            .nextStep = "sdk flush removes the downloaded archives and SDKMAN!’s other temporary files; installed "
                        "versions stay.",
            .command = {},
        }),
        toolHome({
            .id = LinuxRuleIds::kSdkmanHome,
            .folder = ".sdkman",
            .displayName = "SDKMAN!",
            .owner = "SDKMAN!",
            .explanation = "SDKMAN! itself, its settings and temporary files.",
            .whyLarge = kHomeWhyLarge,
            .nextStep = "Keep this while you use SDKMAN!. The installed SDKs are listed as items of their own.",
            .command = "sdk list",
        }),
        installedVersions({
            .id = LinuxRuleIds::kMiseInstalls,
            .folder = ".local/share/mise/installs",
            .displayName = "Tool Versions (mise)",
            .owner = "mise",
            .explanation = "Versions of languages and tools mise installed, one folder per tool with a folder per "
                           "version inside.",
            .whyLarge = kVersionsWhyLarge,
            .nextStep = "Run the command to list the installed versions of every tool, then remove ones you no "
                        "longer use with mise uninstall followed by the tool and the version.",
            .command = "mise ls",
        }),
        downloads({
            .id = LinuxRuleIds::kMiseCache,
            .folder = ".cache/mise",
            .displayName = "mise Cache",
            .owner = "mise",
            .explanation = "Downloads and lists of available versions that mise keeps so it need not fetch them "
                           "again.",
            .whyLarge = "mise keeps downloads of the versions it installed until its cache is cleared.",
            .nextStep = "Run the command to empty mise’s cache; installed versions stay.",
            .command = "mise cache clear",
        }),
        toolHome({
            .id = LinuxRuleIds::kMiseData,
            .folder = ".local/share/mise",
            .displayName = "mise",
            .owner = "mise",
            .explanation = "mise’s plug-ins, the shims that choose a version of each tool, and its other data.",
            .whyLarge = kHomeWhyLarge,
            .nextStep = "Keep this while you use mise. The installed versions are listed as items of their own.",
            .command = "mise ls",
        }),
    };
    return rules;
}

} // namespace orvik::LinuxVersionManagerRules
