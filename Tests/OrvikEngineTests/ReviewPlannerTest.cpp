/*
 * Runs made-up file observations through a classification engine loaded with the macOS catalog and
 * checks the review advice that comes back. The first table pins which folder is put up for review
 * and how it is named, the second which recipe of texts and links goes with it, and a third test
 * pins some longer texts word for word. The last test leaves the engine out and gives hand-built
 * classifications to the planner, to pin how the starting folder is read from evidence. All the
 * tests share one home folder, which the home-relative paths and expected results spell out in
 * full.
 */
#include "OrvikEngine/ReviewPlanner.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "OrvikEngine/ClassificationEngine.h"
#include "OrvikEngine/DetectorCatalog.h"
#include "OrvikEngine/DocumentationSites.h"
#include "OrvikEngine/ReviewRecipes.h"
#include "PrintTo.h"
#include "RecordBuilders.h"

namespace orvik
{
namespace
{

using testing::ClassificationBuilder;
using testing::directoryObservation;
using testing::fileObservation;

// The tables below write this folder out literally in their paths, so changing it here alone would
// stop the home-relative rules from matching those rows.
constexpr std::string_view kHome = "/Users/ann";
// Serves as both input and expected review path in one row: observing the location itself leaves
// no item below it to single out, so no review name is expected.
constexpr std::string_view kDevices = "/Users/ann/Library/Developer/CoreSimulator/Devices";
constexpr std::string_view kArchives = "/Users/ann/Library/Developer/Xcode/Archives";

// Joins the two parts as they are and adds no separator, so the slash between them has to come
// from the arguments; the callers here start each path with one. It returns an owning string
// because the joined text exists nowhere else.
std::string page(std::string_view host, std::string_view path)
{
    return std::string(host) + std::string(path);
}

// One observed path with the review item it should lead to. The views point at string literals or
// the constants above, which outlive the table.
struct ItemCase {
    std::string_view path;
    // The scan root handed over with the observation. It matters for paths that no known location
    // covers: with root /Users/ann/Library, the path Weird/a/b below it is reviewed as
    // /Users/ann/Library/Weird, the first folder under the root.
    std::string_view root;
    std::string_view reviewPath;
    // An empty optional is a real expectation, namely that the engine gives no name. It applies
    // where the review path is a whole location and not one item inside it.
    std::optional<std::string_view> reviewName;
    ReviewKind kind;
    std::string_view summary; // empty: not compared
};

// Pins how far up from an observed path the review folder lies. In DerivedData and Backup it is
// the first component below the location. Under Archives a path inside a bundle stops at the
// .xcarchive folder, one level deeper, while a bare date folder or a loose notes.txt stands for
// itself. Items found this way carry a name, and single-location rules such as the Safari cache do
// not.
TEST(ReviewPlannerTest, ReviewPathAndNameTellItemsApart)
{
    // A device folder counts as one only if its name is a complete identifier, in upper or lower
    // case. 6F1C2A9E-0B3D-4C55-9A7E-1D2F3A4B5C6D is named by its first group, "Test device ·
    // 6F1C2A9E". With the last digit gone the final group has 11 digits instead of 12, so the same
    // folder becomes a support file, keeps its full name and changes kind from simulatorDevice to
    // persistentData.
    const ItemCase cases[] = {
        {"/Users/ann/Library/Developer/CoreSimulator/Devices/6F1C2A9E-0B3D-4C55-9A7E-1D2F3A4B5C6D/data/x",
            "/",
            "/Users/ann/Library/Developer/CoreSimulator/Devices/6F1C2A9E-0B3D-4C55-9A7E-1D2F3A4B5C6D",
            "Test device · 6F1C2A9E",
            ReviewKind::simulatorDevice,
            "Apps and saved files inside one test iPhone or iPad."},
        {"/Users/ann/Library/Developer/XCTestDevices/6f1c2a9e-0b3d-4c55-9a7e-1d2f3a4b5c6d",
            "/",
            "/Users/ann/Library/Developer/XCTestDevices/6f1c2a9e-0b3d-4c55-9a7e-1d2f3a4b5c6d",
            "Test device · 6f1c2a9e",
            ReviewKind::simulatorDevice,
            ""},
        {"/Users/ann/Library/Developer/CoreSimulator/Devices/device_set.plist",
            "/",
            "/Users/ann/Library/Developer/CoreSimulator/Devices/device_set.plist",
            "Simulator support file · device_set.plist",
            ReviewKind::persistentData,
            "Supporting simulator files, not an identified test device."},
        {"/Users/ann/Library/Developer/CoreSimulator/Devices/6F1C2A9E-0B3D-4C55-9A7E-1D2F3A4B5C6",
            "/",
            "/Users/ann/Library/Developer/CoreSimulator/Devices/6F1C2A9E-0B3D-4C55-9A7E-1D2F3A4B5C6",
            "Simulator support file · 6F1C2A9E-0B3D-4C55-9A7E-1D2F3A4B5C6",
            ReviewKind::persistentData,
            ""},
        {kDevices,
            "/",
            kDevices,
            std::nullopt,
            ReviewKind::persistentData,
            "Copies of iPhones and iPads on your Mac that Xcode uses for testing."},
        {"/Users/ann/Library/Developer/Xcode/Archives/2024-05-01/App 1.0.xcarchive/Info.plist",
            "/",
            "/Users/ann/Library/Developer/Xcode/Archives/2024-05-01/App 1.0.xcarchive",
            "App 1.0.xcarchive",
            ReviewKind::archive,
            ""},
        {"/Users/ann/Library/Developer/Xcode/Archives/2024-05-01",
            "/",
            "/Users/ann/Library/Developer/Xcode/Archives/2024-05-01",
            "2024-05-01",
            ReviewKind::archive,
            ""},
        {"/Users/ann/Library/Developer/Xcode/Archives/notes.txt",
            "/",
            "/Users/ann/Library/Developer/Xcode/Archives/notes.txt",
            "notes.txt",
            ReviewKind::archive,
            ""},
        {kArchives, "/", kArchives, std::nullopt, ReviewKind::archive, ""},
        {"/Users/ann/Library/Developer/Xcode/DerivedData/App-abc/Build/x.o",
            "/",
            "/Users/ann/Library/Developer/Xcode/DerivedData/App-abc",
            "App-abc",
            ReviewKind::buildFiles,
            ""},
        // "." and ".." in an observed path never name a review folder outside the item.
        {"/Users/ann/Library/Developer/Xcode/DerivedData/Old/../App-abc/./x.o",
            "/",
            "/Users/ann/Library/Developer/Xcode/DerivedData/App-abc",
            "App-abc",
            ReviewKind::buildFiles,
            ""},
        {"/Users/ann/Library/Application Support/MobileSync/Backup/00008030-001A/Manifest.db",
            "/",
            "/Users/ann/Library/Application Support/MobileSync/Backup/00008030-001A",
            "00008030-001A",
            ReviewKind::backup,
            "A saved copy of an iPhone or iPad."},
        {"/Users/ann/Parallels/Windows 11.pvm/disk.hdd",
            "/",
            "/Users/ann/Parallels/Windows 11.pvm",
            "Windows 11.pvm",
            ReviewKind::persistentData,
            "Virtual computers and disk images created by Parallels Desktop."},
        {"/Library/Developer/CoreSimulator/Profiles/Runtimes/iOS 17.0.simruntime/x",
            "/",
            "/Library/Developer/CoreSimulator/Profiles/Runtimes/iOS 17.0.simruntime",
            "iOS 17.0.simruntime",
            ReviewKind::simulatorRuntime,
            ""},
        // Rules that stand for one location review that location.
        {"/Users/ann/Library/Caches/com.apple.Safari/x/y",
            "/",
            "/Users/ann/Library/Caches/com.apple.Safari",
            std::nullopt,
            ReviewKind::persistentData,
            "Temporary website data used to make browsing faster."},
        {"/Users/ann/Library/Weird/a/b",
            "/Users/ann/Library",
            "/Users/ann/Library/Weird",
            std::nullopt,
            ReviewKind::unknown,
            ""},
    };
    // One const engine serves all rows, so no row depends on a setup made by an earlier one. It
    // gets the same home folder that the paths above begin with.
    const ClassificationEngine engine(CatalogProfile::of(Profile::macOS), kHome, {});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // Each row is observed as a file, even those that name a folder such as Archives itself,
        // so the expected results rest on the path and root and not on the entry kind.
        const auto result = engine.classify(fileObservation(std::string(c.path), 1, std::nullopt, std::string(c.root)));
        // For the row with dots, Old/.. cancels out and the single dot drops away, which leaves
        // DerivedData/App-abc/x.o. The first component below DerivedData is then App-abc, and the
        // expected path holds neither Old nor any dots.
        EXPECT_EQ(result.reviewPath, Text(c.reviewPath));
        // Presence is compared first, so a name that is missing or unexpected is reported as a
        // failure. The condition after it then keeps the dereference away from an empty optional,
        // because EXPECT lets the test run on.
        EXPECT_EQ(result.reviewName.has_value(), c.reviewName.has_value());
        if (result.reviewName && c.reviewName) {
            EXPECT_EQ(*result.reviewName, *c.reviewName);
        }
        // ASSERT and not EXPECT, since the lines after it dereference the guidance. A failure here
        // ends the whole test, so later rows are not run.
        ASSERT_TRUE(result.guidance.has_value());
        EXPECT_EQ(result.guidance->kind, c.kind);
        // The result repeats the next step of its guidance, and the two must agree. The wording
        // itself is compared with fixed text in the recipe test.
        EXPECT_EQ(result.nextStep, result.guidance->nextStep);
        if (!c.summary.empty()) {
            EXPECT_EQ(result.guidance->summary, c.summary);
        }
    }
}

// One observed path with the recipe it should select. Of the fallback steps the table holds just
// the number; a few of their texts are compared in a later test.
struct RecipeCase {
    std::string_view path;
    StorageEntryKind kind;
    ReviewKind guidanceKind;
    std::string_view nextStep;
    std::string_view fallbackTitle;
    std::size_t fallbackSteps;
    // Owns its text, unlike the views above it, because page() returns a temporary string and a
    // view of that would dangle once the table is built. An empty optional means that no link may
    // be present.
    std::optional<std::string> sourceURL;
};

// The review kind alone does not decide the recipe. Under persistentData, virtual machine and
// container paths get "Open … and match this device" with 2 fallback steps, while caches and logs
// get "Inspect this location" with 3. In the same way, archive covers both the Organizer advice
// and the installer advice.
TEST(ReviewPlannerTest, RecipesByRuleThenCategory)
{
    namespace Sites = DocumentationSites;
    constexpr auto F = StorageEntryKind::file;
    // Rows of one recipe may differ in a single detail, which is why near-identical ones stand
    // side by side. The two generatedMedia rows share every text and differ in the link. A .vdi
    // file in its app's own folder names that app, while x.qcow2 in Downloads can only say "the
    // owning app". /opt/x matches no known location and gets the same inspection advice as the
    // logs, but with kind unknown.
    const RecipeCase cases[] = {
        {"/Users/ann/Library/Developer/CoreSimulator/Devices/6F1C2A9E-0B3D-4C55-9A7E-1D2F3A4B5C6D/x",
            F,
            ReviewKind::simulatorDevice,
            "Need anything saved inside this device? Keep it. Otherwise, find the matching device in Xcode’s Devices "
            "and "
            "Simulators window.",
            "Not showing in Xcode?",
            5,
            page(Sites::kAppleDeveloper, "/documentation/safari-developer-tools/adding-additional-simulators")},
        {"/Library/Developer/CoreSimulator/Images/x.dmg",
            F,
            ReviewKind::simulatorRuntime,
            "Review installed versions in Xcode Settings → Components.",
            "Version missing from the app?",
            2,
            page(
                Sites::kAppleDeveloper, "/documentation/xcode/downloading-and-installing-additional-xcode-components")},
        {"/Users/ann/Library/Android/sdk/x",
            F,
            ReviewKind::simulatorRuntime,
            "Review installed versions in Android Studio’s SDK Manager.",
            "Version missing from the app?",
            2,
            page(Sites::kAndroidDeveloper, "/studio/intro/update")},
        {"/Users/ann/Library/Developer/Xcode/DerivedData/App/x",
            F,
            ReviewKind::buildFiles,
            "If you can build this project again, quit Xcode and review this project’s folder in Finder.",
            "How to make room",
            4,
            page(Sites::kAppleDeveloper, "/documentation/xcode-release-notes/xcode-26-release-notes")},
        {"/Users/ann/.gradle/jdks/x",
            F,
            ReviewKind::downloads,
            "Review old downloads using Gradle’s storage controls. Keep versions still needed by your projects.",
            "No storage control available?",
            3,
            page(Sites::kGradle, "/current/userguide/directory_layout.html")},
        {"/Users/ann/.npm/_cacache/x",
            F,
            ReviewKind::downloads,
            "Review old downloads using npm’s storage controls. Keep versions still needed by your projects.",
            "No storage control available?",
            3,
            page(Sites::kNpm, "/cli/commands/npm-cache")},
        {"/Users/ann/Library/Caches/Homebrew/x",
            F,
            ReviewKind::downloads,
            "Review old downloads using Homebrew’s storage controls. Keep versions still needed by your projects.",
            "No storage control available?",
            3,
            page(Sites::kHomebrew, "/Manpage")},
        {"/Users/ann/Library/Caches/org.swift.swiftpm/x",
            F,
            ReviewKind::downloads,
            "Review old downloads using Swift Package Manager’s storage controls. Keep versions still needed by your "
            "projects.",
            "No storage control available?",
            3,
            std::nullopt},
        {"/Users/ann/Library/Caches/com.apple.FinalCut/x",
            F,
            ReviewKind::generatedMedia,
            "Confirm your originals open, then use the editor’s media or generated-file controls.",
            "Before removing generated files",
            2,
            page(Sites::kAppleSupport, "/guide/final-cut-pro/manage-render-files-ver68a8c250/mac")},
        {"/Users/ann/Library/Application Support/Adobe/Common/Media Cache Files/x",
            F,
            ReviewKind::generatedMedia,
            "Confirm your originals open, then use the editor’s media or generated-file controls.",
            "Before removing generated files",
            2,
            page(Sites::kAdobeHelp, "/premiere/desktop/troubleshooting/media-issues/manage-media-cache.html")},
        {"/Users/ann/Library/Application Support/MobileSync/Backup/x",
            F,
            ReviewKind::backup,
            "Connect your device, then in Finder choose Manage Backups and match the backup before deleting it.",
            "Backup not listed?",
            2,
            page(Sites::kAppleSupport, "/108809")},
        {"/Users/ann/Library/Developer/Xcode/Archives/x",
            F,
            ReviewKind::archive,
            "Match the app and version in Xcode’s Organizer before removing an old archive.",
            "How to review",
            0,
            std::nullopt},
        {"/Users/ann/VirtualBox VMs/x/x.vdi",
            F,
            ReviewKind::persistentData,
            "Open VirtualBox and match this device or project before removing it.",
            "The app does not list it?",
            2,
            std::nullopt},
        {"/Users/ann/Downloads/x.qcow2",
            F,
            ReviewKind::persistentData,
            "Open the owning app and match this device or project before removing it.",
            "The app does not list it?",
            2,
            std::nullopt},
        {"/Users/ann/.docker/x",
            F,
            ReviewKind::persistentData,
            "Open Docker and match this device or project before removing it.",
            "The app does not list it?",
            2,
            page(Sites::kDocker, "/desktop/settings-and-maintenance/backup-and-restore/")},
        {"/Users/ann/.android/avd/x",
            F,
            ReviewKind::persistentData,
            "Open Android Studio and match this device or project before removing it.",
            "The app does not list it?",
            2,
            std::nullopt},
        // A generic container whose folder name mentions Docker gets the Docker recipe too.
        {"/Users/ann/Library/Containers/com.docker.helper/x",
            F,
            ReviewKind::persistentData,
            "Open the owning app and match this device or project before removing it.",
            "The app does not list it?",
            2,
            page(Sites::kDocker, "/desktop/settings-and-maintenance/backup-and-restore/")},
        {"/Users/ann/Library/Mobile Documents/x",
            F,
            ReviewKind::cloudFiles,
            "For synced files, use the provider’s Remove Download or online-only option, not Delete.",
            "No Remove Download option?",
            2,
            page(Sites::kAppleSupport, "/guide/mac-help/work-with-folders-and-files-in-icloud-drive-mchl1a02d711/mac")},
        {"/Users/ann/Library/CloudStorage/Box/x",
            F,
            ReviewKind::cloudFiles,
            "For synced files, use the provider’s Remove Download or online-only option, not Delete.",
            "No Remove Download option?",
            2,
            page(Sites::kAppleSupport, "/guide/mac-help/work-with-folders-and-files-in-icloud-drive-mchl1a02d711/mac")},
        {"/Users/ann/Downloads/x.pkg",
            F,
            ReviewKind::archive,
            "Inspect this file. If it is only an installer for an app already installed, confirm you can download it "
            "again.",
            "If you choose to remove it",
            2,
            std::nullopt},
        {"/private/var/vm/x",
            F,
            ReviewKind::system,
            "Leave these files to macOS. Review your personal app data for space instead.",
            "How to review",
            0,
            std::nullopt},
        {"/Users/ann/Library/Caches/com.apple.Safari/x",
            F,
            ReviewKind::persistentData,
            "Inspect this location to identify what you recognize. Use Safari’s storage controls for items you no "
            "longer "
            "need.",
            "Still unsure?",
            3,
            std::nullopt},
        {"/Users/ann/Library/Logs/x",
            F,
            ReviewKind::persistentData,
            "Inspect this location to identify what you recognize. Use the owning app’s storage controls for items you "
            "no longer need.",
            "Still unsure?",
            3,
            std::nullopt},
        {"/opt/x",
            F,
            ReviewKind::unknown,
            "Inspect this location to identify what you recognize. Use the owning app’s storage controls for items you "
            "no longer need.",
            "Still unsure?",
            3,
            std::nullopt},
    };
    const ClassificationEngine engine(CatalogProfile::of(Profile::macOS), kHome, {});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // The root is "/" for all rows, so differences between recipes come from the path alone.
        const auto result = engine.classify(fileObservation(std::string(c.path), 1, std::nullopt, "/"));
        // Stops the test before the reference below is bound to an empty optional.
        ASSERT_TRUE(result.guidance.has_value());
        // Refers into result, which lives until the end of the loop pass, so the reference stays
        // valid for all the checks below.
        const ReviewGuidance &guidance = *result.guidance;
        EXPECT_EQ(guidance.kind, c.guidanceKind);
        EXPECT_EQ(guidance.nextStep, c.nextStep);
        // Compared with the expected text separately from the guidance, so a result that carries
        // another recipe's step fails even when the guidance is right.
        EXPECT_EQ(result.nextStep, c.nextStep);
        EXPECT_EQ(guidance.fallbackTitle, c.fallbackTitle);
        // Zero is a valid count: the Organizer and system recipes have the title "How to review"
        // but no steps under it.
        EXPECT_EQ(guidance.fallbackSteps.size(), c.fallbackSteps);
        // Checks both directions, so a link that turns up where none is expected fails as well as
        // one that is lost.
        EXPECT_EQ(guidance.sourceURL.has_value(), c.sourceURL.has_value());
        if (guidance.sourceURL && c.sourceURL) {
            EXPECT_EQ(*guidance.sourceURL, *c.sourceURL);
        }
    }
}

TEST(ReviewPlannerTest, RecipeTextsAreTheFixedOnes)
{
    // A few exact texts per recipe beyond the next steps.
    const ClassificationEngine engine(CatalogProfile::of(Profile::macOS), kHome, {});
    // Returns the guidance by value, which is needed because the classification it comes from is a
    // temporary that ends with the return statement. The optional is dereferenced without a check,
    // so a path passed in here must be one that gets guidance.
    const auto guidanceFor = [&](std::string_view path) {
        return *engine.classify(fileObservation(std::string(path), 1)).guidance;
    };
    // The folder name is a full identifier, which selects the device recipe; a shortened one would
    // be treated as a support file and get other texts.
    const auto device = guidanceFor("/Users/ann/Library/Developer/XCTestDevices/6F1C2A9E-0B3D-4C55-9A7E-1D2F3A4B5C6D");
    EXPECT_EQ(device.consequence, "You lose this device’s apps, accounts, databases, and test files.");
    // The warning is expected as the last step. back() needs a list that is not empty, and the
    // recipe table expects five steps for a simulator device.
    EXPECT_EQ(device.fallbackSteps.back(),
        "Manual removal and restore are not validated for this device. Do not move it while simulator services "
        "may be running; quitting Xcode alone may not stop them. Use Apple’s support guidance to resolve the "
        "mismatch before removal.");
    // The summary belongs to the location and the recovery text to the recipe. The .gradle row of
    // the recipe table shares its next step wording with other package stores, with only the
    // tool's name changed.
    const auto downloads = guidanceFor("/Users/ann/.gradle/caches/x");
    EXPECT_EQ(
        downloads.summary, "Downloaded code packages and temporary build files used by Android and Java projects.");
    EXPECT_EQ(downloads.recovery,
        "Check network access, credentials, and availability of required versions first. Offline copies may be "
        "valuable.");
    // No particular virtual machine bundle is named here, yet the warning about losing a whole
    // computer's files has to appear for anything below this folder.
    const auto environments = guidanceFor("/Users/ann/Parallels/x");
    EXPECT_EQ(environments.consequence,
        "This can contain an entire computer’s files or a project’s only database, not just downloaded software.");
    // A .zip in Downloads gets the installer and archive wording, not the Organizer wording that
    // Xcode archives receive.
    const auto archive = guidanceFor("/Users/ann/Downloads/x.zip");
    EXPECT_EQ(archive.summary, "Downloaded installers, disk images, and compressed archives.");
    EXPECT_EQ(archive.consequence,
        "An archive may be your only copy. A file extension does not establish whether it is an expendable "
        "installer.");
    const auto inspection = guidanceFor("/Users/ann/Library/Logs/x");
    // The position matters: advice to keep unknown files has to come first, ahead of the other
    // fallback steps.
    EXPECT_EQ(inspection.fallbackSteps.front(),
        "Keep files you cannot identify. Being old, large, or in a folder called Cache does not prove they are "
        "unnecessary.");
    const auto cloud = guidanceFor("/Users/ann/Library/Mobile Documents/x");
    EXPECT_EQ(
        cloud.recovery, "Check that upload has finished and the online copy opens. Recovery periods vary by provider.");
    // The path lies inside one project's folder, App, and the summary speaks of that single
    // project.
    const auto build = guidanceFor("/Users/ann/Library/Developer/Xcode/DerivedData/App/x");
    EXPECT_EQ(build.summary, "Working copies Xcode made while building this project.");
}

// Calls the planner directly with evidence lists written by hand, so the order and mix of evidence
// can be chosen freely instead of depending on what the catalog's rules produce.
TEST(ReviewPlannerTest, ReviewBaseReadsTheFirstPlaceEvidence)
{
    // Carries a name for the failure trace, because the rows have no observed path that could tell
    // them apart.
    struct Case {
        const char *name;
        // Held by value: each builder expression is converted while the table is set up, so the
        // row does not depend on the temporary builder afterwards.
        Classification classification;
        std::string_view expected;
    };
    // In the "below home" row the file type comes first but names no place, so it is passed over.
    // The storage family is then the first place, and its leading ~ becomes /Users/ann, giving
    // /Users/ann/Library/Caches/x. The later path /elsewhere is not looked at. With nothing but a
    // file type in the list, the root is the answer, just as with an empty list.
    const Case cases[] = {
        // Without place evidence the root is reviewed.
        {"no evidence", ClassificationBuilder("x.y", StorageCategory::developerTools), "/Volumes/Data"},
        {"file type only",
            ClassificationBuilder("x.y", StorageCategory::systemManaged).evidence(EvidenceKind::fileType, ".dmg"),
            "/Volumes/Data"},
        // A "~" evidence value names a folder below the home folder; the first place evidence counts.
        {"below home",
            ClassificationBuilder("x.y", StorageCategory::systemManaged)
                .evidence(EvidenceKind::fileType, ".dmg")
                .evidence(EvidenceKind::storageFamily, "~/Library/Caches/x")
                .evidence(EvidenceKind::path, "/elsewhere"),
            "/Users/ann/Library/Caches/x"},
        // "~" alone is the home folder itself, not a folder named "~"; "~x" is no abbreviation.
        {"home itself",
            ClassificationBuilder("unknown.~", StorageCategory::unclassified).evidence(EvidenceKind::path, "~"),
            "/Users/ann"},
        {"tilde name",
            ClassificationBuilder("x.y", StorageCategory::unclassified).evidence(EvidenceKind::path, "~x/y"),
            "~x/y"},
        {"absolute",
            ClassificationBuilder("x.y", StorageCategory::systemManaged).evidence(EvidenceKind::path, "/var/log/x"),
            "/var/log/x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The root lies outside the home folder and shares no prefix with the evidence values, so
        // a result of /Volumes/Data can only mean that the fallback was taken.
        EXPECT_EQ(ReviewPlanner::reviewBase(c.classification, "/Volumes/Data", kHome), c.expected);
    }
}

} // namespace
} // namespace orvik
