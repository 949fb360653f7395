#include "OrvikEngine/DocumentationSites.h"
#include "OrvikEngine/Rules/Linux/LinuxRuleIds.h"
#include "OrvikEngine/Rules/Linux/LinuxRuleSets.h"
#include "OrvikEngine/Rules/RuleSets.h"

namespace orvik::LinuxAppRules
{
namespace
{

using RuleSetSupport::literalRule;

// Flatpak installations, for one user or for the whole system.
constexpr std::string_view kFlatpakWhyLarge =
    "Each runtime is a large shared set of libraries, and runtimes no app uses any more stay until you remove them.";
constexpr std::string_view kFlatpakConsequence =
    "Removed apps and runtimes have to be installed again before you can use them.";
constexpr std::string_view kFlatpakRecovery =
    "flatpak install downloads them again from their source, as long as they are still offered.";
constexpr std::string_view kFlatpakFallbackTitle = "Before uninstalling";
constexpr std::string_view kFlatpakKeepsData =
    "Uninstalling an app keeps its data in ~/.var/app; add --delete-data only if you want that removed too.";
constexpr std::string_view kFlatpakHandsOff = "Remove apps with flatpak or your software center, not by deleting "
                                              "folders here.";
constexpr std::string_view kFlatpakUninstallPage = "/bookworm/flatpak/flatpak-uninstall.1.en.html";

} // namespace

// The Trash, desktop caches, app bundles (Flatpak, snap) with the data they keep, and Steam. The
// Steam library's specific folders stand before the library, and the library before the rest of
// Steam's folder.
const std::vector<PathRule> &all()
{
    static const std::vector<PathRule> rules = {
        literalRule(
            {
                .id = LinuxRuleIds::kTrash,
                .matcher = RuleMatcher::homePrefix(".local/share/Trash"),
                .category = StorageCategory::applicationData,
                .displayName = "Trash",
                .owner = "Your desktop",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Files you moved to the Trash from the drive of your home folder, kept until you empty "
                               "it.",
                .whyLarge = "Moving files to the Trash frees no space; they take it until the Trash is emptied.",
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = "Emptying the Trash deletes its files for good.",
                .recovery = "Once the Trash is emptied, files come back only from a backup.",
                .nextStep = "Open the Trash in your file manager, restore anything you still need, then empty it.",
                .fallbackTitle = "Trash on other drives",
                .fallbackSteps = {"Files you trashed on other drives, such as USB sticks, stay in a hidden .Trash "
                                  "folder on that drive and are not counted here.",
                    "gio trash --empty empties the Trash from a terminal."},
                .command = "gio trash --list",
                .sourceHost = DocumentationSites::kFreedesktopSpecifications,
                .sourcePath = "/trash/latest/",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kThumbnails,
                .matcher = RuleMatcher::homePrefix(".cache/thumbnails"),
                .category = StorageCategory::cachesAndLogs,
                .displayName = "Thumbnails",
                .owner = "File managers and image viewers",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Small previews of your pictures, videos and documents, shared by file managers and "
                               "image viewers.",
                .whyLarge = "A preview is kept for every file ever shown, in up to four sizes, often including files "
                            "deleted since.",
            },
            {
                .kind = ReviewKind::generatedMedia,
                .consequence = "Folders with many pictures show plain icons until the previews are made again.",
                .recovery = "Previews are made again when the files are shown.",
                .nextStep = "Close file managers and image viewers, then remove the folder’s contents; the thumbnail "
                            "standard keeps them in your cache folder because they can be made again.",
                .fallbackTitle = "Before removing previews",
                .fallbackSteps = {"The fail folder only records files that could not be previewed; removing it makes "
                                  "apps try them again."},
                .sourceHost = DocumentationSites::kFreedesktopSpecifications,
                .sourcePath = "/thumbnail/latest/directory.html",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kSearchIndex,
                .matcher = RuleMatcher::homePrefix(".cache/tracker3"),
                .category = StorageCategory::cachesAndLogs,
                .displayName = "Desktop Search Index",
                .owner = "GNOME LocalSearch (Tracker)",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "The index GNOME’s desktop search keeps of your files, so that searches find them "
                               "quickly.",
                .whyLarge = "It grows with the number of files indexed and the text and details read from them.",
            },
            {
                .kind = ReviewKind::generatedMedia,
                .consequence = "Searches find less until the index is built again, and rebuilding keeps the computer "
                               "busy for a while.",
                .recovery = "The search service builds the index again automatically.",
                .nextStep = "Choose which folders are indexed in GNOME Settings → Search. To rebuild the index, use "
                            "the reset command rather than deleting files.",
                .fallbackTitle = "Resetting the index",
                .fallbackSteps = {"Newer GNOME versions call the command localsearch reset --filesystem; older ones "
                                  "call it tracker3 reset --filesystem."},
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kFlatpakUser,
                .matcher = RuleMatcher::homePrefix(".local/share/flatpak"),
                .category = StorageCategory::packagesAndArchives,
                .displayName = "Flatpak Apps & Runtimes (Yours)",
                .owner = "Flatpak",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Apps you installed with Flatpak for your account only, and the runtimes they need.",
                .whyLarge = kFlatpakWhyLarge,
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = kFlatpakConsequence,
                .recovery = kFlatpakRecovery,
                .nextStep = "Run the command to remove runtimes and extensions that no app you installed needs. "
                            "Uninstall apps you no longer use with flatpak uninstall or your software center.",
                .fallbackTitle = kFlatpakFallbackTitle,
                .fallbackSteps = {kFlatpakKeepsData, kFlatpakHandsOff},
                .command = "flatpak uninstall --user --unused",
                .sourceHost = DocumentationSites::kDebianManpages,
                .sourcePath = kFlatpakUninstallPage,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kFlatpakSystem,
                .matcher = RuleMatcher::absolutePrefix("/var/lib/flatpak"),
                .category = StorageCategory::packagesAndArchives,
                .displayName = "Flatpak Apps & Runtimes",
                .owner = "Flatpak",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Apps installed with Flatpak for every user of this computer, and the runtimes they "
                               "need.",
                .whyLarge = kFlatpakWhyLarge,
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = kFlatpakConsequence,
                .recovery = kFlatpakRecovery,
                .nextStep = "Run the command to remove runtimes and extensions that no installed app needs. Changing "
                            "apps installed for every user may ask for an administrator password.",
                .fallbackTitle = kFlatpakFallbackTitle,
                .fallbackSteps = {kFlatpakKeepsData, kFlatpakHandsOff},
                .command = "flatpak uninstall --unused",
                .sourceHost = DocumentationSites::kDebianManpages,
                .sourcePath = kFlatpakUninstallPage,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kFlatpakAppData,
                .matcher = RuleMatcher::homePrefix(".var/app"),
                .category = StorageCategory::applicationData,
                .displayName = "Flatpak App Data",
                .owner = "Flatpak apps",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Settings, saved data and caches of each Flatpak app, one folder per app.",
                .whyLarge = "Each app keeps its own caches and data here, and the folder stays after the app is "
                            "uninstalled.",
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = "The app loses its settings and anything it saved here, which can include your work or "
                               "game saves.",
                .recovery = "Only a backup brings the data back; a reinstalled app starts empty.",
                .nextStep = "The folder’s name tells which app it belongs to. For an app you use, clear its cache from "
                            "inside the app; flatpak uninstall --delete-data removes an app together with this data.",
                .fallbackTitle = "Before removing app data",
                .fallbackSteps = {"Inside each app’s folder, cache holds what the app can make again; config and data "
                                  "hold what it keeps.",
                    "Keep folders of apps you still use unless you know what they hold."},
                .sourceHost = DocumentationSites::kFlathubDocs,
                .sourcePath = "/docs/for-users/uninstallation",
                .naming = ItemNaming::folder,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kSnapPackages,
                .matcher = RuleMatcher::absolutePrefix("/var/lib/snapd/snaps"),
                .category = StorageCategory::packagesAndArchives,
                .displayName = "Snap Packages",
                .owner = "snapd",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "The package files of installed snaps, including earlier revisions kept so you can go "
                               "back to them.",
                .whyLarge = "snapd keeps earlier revisions of each snap after it updates, and each revision is a "
                            "complete package file.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "You can no longer go back to a removed revision with snap revert.",
                .recovery = "The current revision can be installed again from the Snap Store; an earlier one may no "
                            "longer be offered.",
                .nextStep = "Run the command to see every revision; earlier ones are marked disabled. sudo snap remove "
                            "with the snap’s name and --revision= removes one; that needs administrator rights.",
                .fallbackTitle = "Before removing revisions",
                .fallbackSteps = {"How many revisions snapd keeps is the refresh.retain system option; changing it "
                                  "needs administrator rights.",
                    "Never delete files here by hand; snapd mounts them to run the apps."},
                .command = "snap list --all",
                .sourceHost = DocumentationSites::kSnapcraft,
                .sourcePath = "/docs/revisions",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kSnapSnapshots,
                .matcher = RuleMatcher::absolutePrefix("/var/lib/snapd/snapshots"),
                .category = StorageCategory::applicationData,
                .displayName = "Snap Snapshots",
                .owner = "snapd",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Saved copies of snap apps’ data and settings, made with snap save or automatically "
                               "when a snap is removed.",
                .whyLarge = "A snapshot holds all the data the app kept, which can be a lot for databases or "
                            "container tools.",
            },
            {
                .kind = ReviewKind::backup,
                .consequence = "You can no longer restore the app’s data from that snapshot.",
                .recovery = "A forgotten snapshot cannot be restored.",
                .nextStep =
                    "This folder may open only with administrator rights. Run the command to list the snapshots "
                    "with their sizes, and remove one you do not need with snap forget followed by its set number.",
                .fallbackTitle = "Before forgetting a snapshot",
                .fallbackSteps = {"Automatic snapshots are removed on their own after a while.",
                    "snap remove --purge removes a snap without taking a snapshot of its data."},
                .command = "snap saved",
                .sourceHost = DocumentationSites::kSnapcraft,
                .sourcePath = "/docs/snapshots",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kSnapMounts,
                .matcher = RuleMatcher::absolutePrefix("/snap"),
                .category = StorageCategory::packagesAndArchives,
                .displayName = "Installed Snaps",
                .owner = "snapd",
                .risk = RiskLevel::expected,
                .confidence = Confidence::high,
                .explanation = "Where snapd makes each installed snap available to run; the files come from the "
                               "package files in /var/lib/snapd/snaps.",
                .whyLarge = "The space is taken by the package files in /var/lib/snapd/snaps, listed separately; this "
                            "folder itself holds little.",
            },
            {
                .kind = ReviewKind::system,
                .consequence = "Nothing here can be removed directly; the folders are read-only views of the installed "
                               "snaps.",
                .recovery = "Install a snap again with snap install if it no longer starts.",
                .nextStep = "Manage snaps with the snap command or your software center; the command lists them.",
                .fallbackTitle = "Making room",
                .fallbackSteps = {"Remove snaps you no longer use with snap remove; earlier revisions are listed under "
                                  "Snap Packages."},
                .command = "snap list",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kSnapUserData,
                .matcher = RuleMatcher::homePrefix("snap"),
                .category = StorageCategory::applicationData,
                .displayName = "Snap App Data",
                .owner = "Snap apps",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Data and settings each snap app keeps for your account, one folder per app.",
                .whyLarge = "Apps keep caches and saved data here, some of it separately for each revision.",
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = "The app loses its settings and anything it saved here.",
                .recovery = "A snapshot made with snap save can bring the data back; otherwise only a backup can.",
                .nextStep = "Remove an app you no longer use with snap remove; it saves a snapshot of this data first "
                            "unless you add --purge.",
                .fallbackTitle = "Before removing app data",
                .fallbackSteps = {"Each app’s common folder is shared by all its revisions; numbered folders belong "
                                  "to single revisions."},
                .sourceHost = DocumentationSites::kSnapcraft,
                .sourcePath = "/docs/snapshots",
                .naming = ItemNaming::folder,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kSteamCompatibilityData,
                .matcher = RuleMatcher::homePrefix(".local/share/Steam/steamapps/compatdata"),
                .category = StorageCategory::applicationData,
                .displayName = "Steam Proton Prefixes",
                .owner = "Steam",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "The Windows environments Proton creates to run Windows games, one folder per game, "
                               "named by the game’s Steam number.",
                .whyLarge = "Each prefix holds a Windows folder tree with the game’s settings and often its saved "
                            "games; folders can stay after a game is uninstalled.",
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = "Saved games kept inside the prefix can be lost, along with the game’s settings.",
                .recovery = "Steam creates an empty prefix when the game next starts; saved games come back only from "
                            "Steam Cloud or a backup.",
                .nextStep = "Find the game by the folder’s number, which is the number in its Steam store address. "
                            "Keep prefixes of games you still play.",
                .fallbackTitle = "Before removing a prefix",
                .fallbackSteps = {"Copy saved games out of the prefix first if the game does not use Steam Cloud.",
                    "Quit Steam first."},
                .naming = ItemNaming::folder,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kSteamShaderCache,
                .matcher = RuleMatcher::homePrefix(".local/share/Steam/steamapps/shadercache"),
                .category = StorageCategory::cachesAndLogs,
                .displayName = "Steam Shader Caches",
                .owner = "Steam",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Graphics shaders Steam prepared or downloaded so games start and run more smoothly, "
                               "one folder per game.",
                .whyLarge = "Shaders are kept for each game you have played, and folders can stay after a game is "
                            "uninstalled.",
            },
            {
                .kind = ReviewKind::generatedMedia,
                .consequence = "Games may stutter or take longer to start while shaders are prepared again.",
                .recovery = "Steam downloads or prepares the shaders again.",
                .nextStep = "Quit Steam before removing a game’s folder here.",
                .fallbackTitle = "Before removing shaders",
                .fallbackSteps = {"Find the game by the folder’s number, which is the number in its Steam store "
                                  "address."},
                .naming = ItemNaming::folder,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kSteamLibrary,
                .matcher = RuleMatcher::homePrefix(".local/share/Steam/steamapps"),
                .category = StorageCategory::applicationData,
                .displayName = "Steam Games",
                .owner = "Steam",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Games installed by Steam, with their downloads and workshop content.",
                .whyLarge = "A single game can take from a few to over a hundred gigabytes.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "Removed games must be downloaded again, and mods or files you added to a game’s "
                               "folder are lost.",
                .recovery = "Steam downloads uninstalled games again from your library.",
                .nextStep = "Uninstall games you no longer play from your Steam library rather than deleting folders.",
                .fallbackTitle = "Before uninstalling",
                .fallbackSteps = {"Some games keep saved games in their own folder; copy them first if they are not "
                                  "in Steam Cloud."},
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kSteamOther,
                .matcher = RuleMatcher::homePrefix(".local/share/Steam"),
                .category = StorageCategory::applicationData,
                .displayName = "Other Steam Files",
                .owner = "Steam",
                .risk = RiskLevel::review,
                .confidence = Confidence::medium,
                .explanation = "Steam itself, with its settings, logs and cached data.",
                .whyLarge = "Steam’s own files, caches and logs grow over time.",
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = "Steam may stop working or lose your settings.",
                .recovery = "Reinstalling Steam brings it back; settings that were not synced are lost.",
                .nextStep = "Leave these files to Steam. Clear Download Cache in Steam’s settings removes its cached "
                            "downloads.",
                .fallbackTitle = "Still large?",
                .fallbackSteps = {"Installed games are listed separately under Steam Games."},
            }),
    };
    return rules;
}

} // namespace orvik::LinuxAppRules
