/*
 * Tests the engine that explains a file by its path: what it is, which app owns it and why it may
 * be large. Exact catalogue rules are tried with their fixed texts, generic app areas such as
 * caches and containers take their name from the folder below them, and the rest is reported as
 * unidentified under an anchor folder near the scan root. The home folder and the installed apps
 * given to the constructor shape the results. The last tests check that results remembered by one
 * engine do not reach another and that threads may share an engine.
 */
#include "OrvikEngine/ClassificationEngine.h"

#include <thread>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "PrintTo.h"
#include "RecordBuilders.h"

namespace orvik
{
namespace
{

using testing::directoryObservation;
using testing::fileObservation;
using Evidence = std::vector<StorageEvidence>;

// Written without a trailing slash, the form in which the engine reports its home path.
constexpr std::string_view kHome = "/Users/ann";

StorageEvidence evidence(EvidenceKind kind, std::string_view value)
{
    return StorageEvidence{kind, Text(value)};
}

// One installed app. The lookup key is in lower case while the identifier in the record keeps its
// capital N, so tests can tell matching from display.
ClassificationEngine::AppIdentities notesPro()
{
    return {{"com.example.notes", AppIdentity{"com.example.Notes", "Notes Pro", std::nullopt}}};
}

// The catalogue is always chosen: an engine of a home folder alone does not compile.
static_assert(
    !std::is_constructible_v<ClassificationEngine, std::string_view, const ClassificationEngine::AppIdentities &>);

TEST(ClassificationEngineTest, CatalogueRulesGiveTheirTextsLevelAndEvidence)
{
    // The home folder is passed with a trailing slash, and the next check expects it without one.
    // Matching and the "~" form both depend on that single spelling.
    const ClassificationEngine engine(CatalogProfile::of(Profile::macOS), "/Users/ann/", {});
    EXPECT_EQ(engine.homePath(), kHome);

    const auto brew = engine.classify(fileObservation("/Users/ann/Library/Caches/Homebrew/downloads/x.tar.gz", 10));
    EXPECT_EQ(brew.ruleID, "developer.homebrew.caches");
    // The evidence names the folder of the rule, not the file that was classified, so all files
    // below it carry the same evidence.
    EXPECT_EQ(brew.evidence, (Evidence{evidence(EvidenceKind::path, "~/Library/Caches/Homebrew")}));
    EXPECT_EQ(brew.level, ExplanationLevel::known);
    EXPECT_EQ(brew.confidence, Confidence::high);
    EXPECT_EQ(brew.category, StorageCategory::developerTools);
    EXPECT_EQ(brew.displayName, "Homebrew Downloads");
    EXPECT_EQ(brew.owner, Text("Homebrew"));
    EXPECT_EQ(brew.explanation, "Downloaded package files retained by Homebrew.");
    EXPECT_EQ(brew.whyLarge, "Package archives can accumulate across upgrades and installations.");

    // This rule goes by file type within a place, so it gives two pieces of evidence in a fixed
    // order: the ending, then the path of the file. The review path is the file itself rather than
    // a folder.
    const auto setup = engine.classify(fileObservation("/Users/ann/Downloads/Setup.dmg", 10));
    EXPECT_EQ(setup.ruleID, "packages.installers-and-archives");
    EXPECT_EQ(setup.evidence,
        (Evidence{evidence(EvidenceKind::fileType, ".dmg"), evidence(EvidenceKind::path, "~/Downloads/Setup.dmg")}));
    EXPECT_EQ(setup.reviewPath, Text("/Users/ann/Downloads/Setup.dmg"));

    // A folder whose name ends in ".dmg" is not an installer file. It must fall through to the
    // unidentified result, whatever its name suggests.
    const auto folder = engine.classify(directoryObservation("/Users/ann/Downloads/Old.dmg", "/Users/ann/Downloads"));
    EXPECT_NE(folder.ruleID, "packages.installers-and-archives");
    EXPECT_EQ(folder.category, StorageCategory::unclassified);

    // The doubled slash and the "." step must not hide the file from the rule for
    // "~/Library/Logs".
    const auto logs = engine.classify(fileObservation("/Users/ann/Library//Logs/./x.log", 1));
    EXPECT_EQ(logs.ruleID, "apple.user-logs");
    EXPECT_EQ(logs.evidence, (Evidence{evidence(EvidenceKind::path, "~/Library/Logs")}));

    // A catalogue rule can also claim less than full knowledge: here the owner is known, but not
    // the exact purpose.
    const auto preferences = engine.classify(fileObservation("/Users/ann/Library/Preferences/x.plist", 1));
    EXPECT_EQ(preferences.ruleID, "apple.preferences");
    EXPECT_EQ(preferences.level, ExplanationLevel::ownerKnown);

    // Outside the home folder the evidence keeps the absolute path, with no "~".
    const auto system = engine.classify(fileObservation("/private/var/db/x", 1));
    EXPECT_EQ(system.evidence, (Evidence{evidence(EvidenceKind::path, "/private/var/db")}));
}

struct AreaCase {
    std::string_view path;
    // The scan root of the observation. Unidentified entries are anchored relative to it, so the
    // same path under another root can get another rule ID.
    std::string_view root;
    std::string_view ruleID;
    std::string_view displayName;
    // No value means the result must name no owner, even where the display name contains the
    // folder's name.
    std::optional<std::string_view> owner;
    std::string_view explanation; // empty: not compared
    // The folder comes first, and a bundle identifier follows where one was matched. The check of
    // the review path relies on this order.
    Evidence evidence;
};

TEST(ClassificationEngineTest, GenericAreasAndUnidentifiedEntries)
{
    using enum EvidenceKind;
    // A generic rule ID joins the area and the folder name in lower case, and the evidence keeps
    // the original spelling. For an app group the "group." prefix is ignored when looking up the
    // app but stays in ID and evidence. An unknown app in Application Support gets a readable
    // name, so "my_tool-cache" becomes "my tool cache" and "com.example.Writer" becomes "Writer".
    // An unidentified file is anchored at the first folder below its root: "~/Library/Weird/a/b"
    // yields "~/Library/Weird".
    const AreaCase cases[] = {
        {"/Users/ann/Library/CloudStorage/OneDrive-Personal/Doc.docx",
            "/Users/ann/Library",
            "generic.cloud-storage.onedrive-personal",
            "Microsoft OneDrive",
            "Microsoft OneDrive",
            "Cloud files that are also kept on this Mac.",
            {evidence(storageFamily, "~/Library/CloudStorage/OneDrive-Personal")}},
        {"/Users/ann/Library/CloudStorage/Dropbox/a.txt",
            "/Users/ann/Library",
            "generic.cloud-storage.dropbox",
            "Cloud Storage",
            std::nullopt,
            "",
            {evidence(storageFamily, "~/Library/CloudStorage/Dropbox")}},
        {"/Users/ann/Library/CloudStorage/Box-Box/x",
            "/Users/ann/Library",
            "generic.cloud-storage.box-box",
            "Box Box",
            "Box Box",
            "",
            {evidence(storageFamily, "~/Library/CloudStorage/Box-Box")}},
        {"/Users/ann/Library/CloudStorage",
            "/Users/ann/Library",
            "unknown.~/library/cloudstorage",
            "Unidentified CloudStorage files",
            std::nullopt,
            "",
            {evidence(path, "~/Library/CloudStorage")}},
        {"/Users/ann/Library/Containers/com.example.Notes/Data/x",
            "/Users/ann/Library",
            "generic.containers.com.example.notes",
            "Notes Pro",
            "Notes Pro",
            "Files kept by Notes Pro.",
            {evidence(storageFamily, "~/Library/Containers/com.example.Notes"),
                evidence(bundleIdentifier, "com.example.Notes")}},
        {"/Users/ann/Library/Containers/com.example.Other/Data/x",
            "/Users/ann/Library",
            "generic.containers.com.example.other",
            "Application Container Data",
            std::nullopt,
            "Files an app keeps in its own private folder.",
            {evidence(storageFamily, "~/Library/Containers/com.example.Other")}},
        {"/Users/ann/Library/Group Containers/group.com.example.notes/x",
            "/Users/ann/Library",
            "generic.group-containers.group.com.example.notes",
            "Notes Pro",
            "Notes Pro",
            "Files kept by Notes Pro.",
            {evidence(storageFamily, "~/Library/Group Containers/group.com.example.notes"),
                evidence(bundleIdentifier, "group.com.example.notes")}},
        {"/Users/ann/Library/Application Support/com.example.notes/x",
            "/Users/ann/Library",
            "generic.application-support.com.example.notes",
            "Notes Pro",
            "Notes Pro",
            "Files kept by Notes Pro so it can remember your work and settings.",
            {evidence(storageFamily, "~/Library/Application Support/com.example.notes")}},
        {"/Users/ann/Library/Application Support/my_tool-cache/x",
            "/Users/ann/Library",
            "generic.application-support.my_tool-cache",
            "my tool cache Data",
            std::nullopt,
            "Files kept by my tool cache so it can remember your work and settings.",
            {evidence(storageFamily, "~/Library/Application Support/my_tool-cache")}},
        {"/Users/ann/Library/Application Support/com.example.Writer/x",
            "/Users/ann/Library",
            "generic.application-support.com.example.writer",
            "Writer Data",
            std::nullopt,
            "",
            {evidence(storageFamily, "~/Library/Application Support/com.example.Writer")}},
        {"/Users/ann/Library/Caches/com.example.Player/x",
            "/Users/ann/Library",
            "generic.cache.com.example.player",
            "Temporary Files from an Unidentified App",
            std::nullopt,
            "This is stored where apps normally keep temporary copies, but the app that created it could not be "
            "confirmed.",
            {evidence(storageFamily, "~/Library/Caches/com.example.Player")}},
        {"/Users/ann/Library/Caches/com.example.notes/x",
            "/Users/ann/Library",
            "generic.cache.com.example.notes",
            "Notes Pro Temporary Files",
            "Notes Pro",
            "Temporary copies made by Notes Pro so it can work faster.",
            {evidence(storageFamily, "~/Library/Caches/com.example.notes")}},
        {"/Library/Application Support/Vendor/x",
            "/Library",
            "generic.shared-application-support.vendor",
            "Vendor shared files",
            std::nullopt,
            "Files installed for every user by Vendor or a related app.",
            {evidence(storageFamily, "/Library/Application Support/Vendor")}},
        {"/Library/Application Support/Dropbox/x",
            "/Library",
            "generic.shared-application-support.dropbox",
            "Dropbox shared files",
            std::nullopt,
            "",
            {evidence(storageFamily, "/Library/Application Support/Dropbox")}},
        {"/Users/ann/Library/Weird/a/b",
            "/Users/ann/Library",
            "unknown.~/library/weird",
            "Unidentified Weird files",
            std::nullopt,
            "These files are in weird files, but no reliable storage standard identifies their exact purpose.",
            {evidence(path, "~/Library/Weird")}},
        {"/Users/ann/Library",
            "/Users/ann/Library",
            "unknown.~/library",
            "Unidentified hidden app files",
            std::nullopt,
            "",
            {evidence(path, "~/Library")}},
        {"/Library",
            "/Library",
            "unknown./library",
            "Unidentified shared app files",
            std::nullopt,
            "",
            {evidence(path, "/Library")}},
        {"/Library/Receipts/x.bom",
            "/Library",
            "unknown./library/receipts",
            "Unidentified installation records",
            std::nullopt,
            "These files are in installation records, but no reliable storage standard identifies their "
            "exact purpose.",
            {evidence(path, "/Library/Receipts")}},
        // Below the root's app areas the anchor keeps two levels.
        {"/Library/Containers/com.example.Tool/x/y",
            "/Library",
            "unknown./library/containers/com.example.tool",
            "Unidentified Tool files",
            std::nullopt,
            "",
            {evidence(path, "/Library/Containers/com.example.Tool")}},
        {"/Library/Caches",
            "/Library",
            "system.library-caches",
            "Shared Application Caches",
            std::nullopt,
            "",
            {evidence(path, "/Library/Caches")}},
        // Below the root "/" the anchor is the first folder too; the root itself names its own files.
        {"/srv/data/x", "/", "unknown./srv", "Unidentified srv files", std::nullopt, "", {evidence(path, "/srv")}},
        {"/", "/", "unknown./", "Unidentified top-level files", std::nullopt, "", {evidence(path, "/")}},
        // A path outside its root is anchored at the root.
        {"/tmp/x/y",
            "/Users/ann/Library",
            "unknown.~/library",
            "Unidentified hidden app files",
            std::nullopt,
            "",
            {evidence(path, "~/Library")}},
        // Another user's Library is not this user's hidden app files.
        {"/Users/annie/Library/x",
            "/Users/annie/Library",
            "unknown./users/annie/library/x",
            "Unidentified x files",
            std::nullopt,
            "",
            {evidence(path, "/Users/annie/Library/x")}},
        {"/Users/annie/Library",
            "/Users/annie/Library",
            "unknown./users/annie/library",
            "Unidentified shared app files",
            std::nullopt,
            "",
            {evidence(path, "/Users/annie/Library")}},
    };
    // One engine serves the whole table, so rows also show that earlier results do not disturb
    // later ones.
    const ClassificationEngine engine(CatalogProfile::of(Profile::macOS), kHome, notesPro());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const auto result = engine.classify(fileObservation(std::string(c.path), 1, std::nullopt, std::string(c.root)));
        EXPECT_EQ(result.ruleID, c.ruleID);
        EXPECT_EQ(result.displayName, c.displayName);
        EXPECT_EQ(result.owner.has_value(), c.owner.has_value());
        // The check above records a mismatch without ending the test, so both sides are tested
        // again before they are dereferenced.
        if (result.owner && c.owner) {
            EXPECT_EQ(*result.owner, *c.owner);
        }
        if (!c.explanation.empty()) {
            EXPECT_EQ(result.explanation, c.explanation);
        }
        EXPECT_EQ(result.evidence, c.evidence);
        // The review folder is the place the evidence names.
        ASSERT_TRUE(result.reviewPath.has_value());
        // The first piece of evidence is the folder in every row; the bundle identifier, where
        // present, comes second.
        const std::string_view named = result.evidence.front().value.view();
        // Undoes the abbreviation: "~/Library/Weird" becomes "/Users/ann" plus "/Library/Weird".
        // Absolute evidence such as "/srv" is compared as it stands.
        EXPECT_EQ(*result.reviewPath,
            named.starts_with("~") ? std::string(kHome) + std::string(named.substr(1)) : std::string(named));
    }
}

TEST(ClassificationEngineTest, AreaClassificationsCarryTheirFixedValues)
{
    struct Case {
        std::string_view path;
        StorageCategory category;
        RiskLevel risk;
    };
    // The area alone decides category and risk. Caches can be rebuilt, app data needs a look
    // first, and cloud files are expected.
    const Case cases[] = {
        {"/Users/ann/Library/CloudStorage/Box/x", StorageCategory::cloudData, RiskLevel::expected},
        {"/Users/ann/Library/Containers/a.b/x", StorageCategory::applicationData, RiskLevel::review},
        {"/Users/ann/Library/Group Containers/a.b/x", StorageCategory::applicationData, RiskLevel::review},
        {"/Users/ann/Library/Application Support/a.b/x", StorageCategory::applicationData, RiskLevel::review},
        {"/Users/ann/Library/Caches/a.b/x", StorageCategory::cachesAndLogs, RiskLevel::rebuildable},
        {"/Library/Application Support/a.b/x", StorageCategory::applicationData, RiskLevel::review},
    };
    // No installed apps are given, so the values below cannot come from an identified app. The
    // level is still "owner known", because it belongs to the area.
    const ClassificationEngine engine(CatalogProfile::of(Profile::macOS), kHome, {});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const auto result = engine.classify(fileObservation(std::string(c.path), 1));
        EXPECT_EQ(result.category, c.category);
        EXPECT_EQ(result.risk, c.risk);
        EXPECT_EQ(result.confidence, Confidence::medium);
        EXPECT_EQ(result.level, ExplanationLevel::ownerKnown);
    }
    // No rule or area covers this folder, so risk, confidence and level all drop to their lowest
    // statement, and the text says that the location was not recognized.
    const auto unknown = engine.classify(fileObservation("/opt/x", 1, std::nullopt, "/opt"));
    EXPECT_EQ(unknown.risk, RiskLevel::unknown);
    EXPECT_EQ(unknown.confidence, Confidence::low);
    EXPECT_EQ(unknown.level, ExplanationLevel::unknown);
    EXPECT_EQ(unknown.whyLarge,
        "This location may contain files from an app or tool the current rule set does not recognize yet.");
}

TEST(ClassificationEngineTest, FolderNamesAndIdentifiersAreLowerCasedAsUnicode)
{
    // The key mixes upper and lower case, including an accented capital. The engine has to bring
    // keys to the same lower case as folder names, or the container below would not be matched.
    const ClassificationEngine engine(CatalogProfile::of(Profile::macOS),
        kHome,
        {{"com.Exemple.ÉDITEUR", AppIdentity{"com.exemple.Éditeur", "Éditeur", std::nullopt}}});

    // Lowering only ASCII letters would leave "É" and "Ü" as they are and give a different rule
    // ID.
    const auto cache = engine.classify(fileObservation("/Users/ann/Library/Caches/ÉCLAIR Ünïcode/x", 1));
    EXPECT_EQ(cache.ruleID, "generic.cache.éclair ünïcode");

    // Keys and folder names meet in lower case.
    const auto container = engine.classify(fileObservation("/Users/ann/Library/Containers/COM.EXEMPLE.ÉDITEUR/x", 1));
    // The ID is in lower case, whereas the display name comes unchanged from the app's record.
    EXPECT_EQ(container.ruleID, "generic.containers.com.exemple.éditeur");
    EXPECT_EQ(container.displayName, "Éditeur");

    // Bytes that are not UTF-8 stay as they are.
    const auto invalid = engine.classify(fileObservation("/Users/ann/Library/Caches/AB\xff\xc3(CD/x", 1));
    // 0xff cannot occur in UTF-8, and 0xc3 opens a two-byte sequence that "(" cannot complete.
    // Both bytes stay in place while the letters around them are still lowered.
    EXPECT_EQ(invalid.ruleID, "generic.cache.ab\xff\xc3(cd");
}

TEST(ClassificationEngineTest, KeysDifferingOnlyInCaseKeepTheFirstInSortedOrder)
{
    // Both keys become "com.example.app" in lower case, so only one record can be kept. In byte
    // order "A" comes before "a", which makes "com.example.App" the first and "Upper" the expected
    // name.
    const ClassificationEngine engine(CatalogProfile::of(Profile::macOS),
        kHome,
        {{"com.example.App", AppIdentity{"com.example.App", "Upper", std::nullopt}},
            {"com.example.app", AppIdentity{"com.example.app", "Lower", std::nullopt}}});
    // The folder is spelled exactly like the second key, and the first one still wins. An exact
    // match gets no preference.
    const auto result = engine.classify(fileObservation("/Users/ann/Library/Containers/com.example.app/x", 1));
    EXPECT_EQ(result.displayName, "Upper");
}

TEST(ClassificationEngineTest, WithoutAHomeFolderOnlySharedAreasApply)
{
    // An empty home folder must not act as a prefix of every path. Rules below the home folder
    // drop out, while those for "/Library" keep working.
    const ClassificationEngine engine(CatalogProfile::of(Profile::macOS), "", {});
    EXPECT_EQ(engine.classify(fileObservation("/Library/Developer/Xcode/x", 1)).ruleID, "developer.shared-library");
    EXPECT_EQ(engine.classify(fileObservation("/Library/Application Support/Vendor/x", 1)).ruleID,
        "generic.shared-application-support.vendor");
    // Neither a rule nor a generic area applies here, so the entry is anchored at the first folder
    // below the given root.
    EXPECT_EQ(engine.classify(fileObservation("/Library/Messages/x", 1, std::nullopt, "/Library")).ruleID,
        "unknown./library/messages");
}

TEST(ClassificationEngineTest, TheHomeFolderAsAnchorIsReviewedAsItself)
{
    const ClassificationEngine engine(CatalogProfile::of(Profile::macOS), kHome, {});
    // Path and root are both the home folder, so the anchor is the home folder itself. It is shown
    // as a bare "~", and the review path has to turn that back into "/Users/ann" without adding a
    // slash.
    const auto result = engine.classify(directoryObservation("/Users/ann", "/Users/ann"));
    EXPECT_EQ(result.evidence, (Evidence{evidence(EvidenceKind::path, "~")}));
    EXPECT_EQ(result.reviewPath, Text("/Users/ann"));
}

TEST(ClassificationEngineTest, EnginesNeverShareRememberedResults)
{
    // The container depends on the installed apps and the other path on the home folder, so each
    // would reveal a result carried over from an engine with different settings.
    const auto container = fileObservation("/Users/ann/Library/Containers/com.example.Notes/x", 1);
    const auto weird = fileObservation("/Users/ann/Library/Weird/x", 1, std::nullopt, "/Users/ann/Library");
    // One engine after another, typically at the same address.
    for (const bool installed : {true, false, true}) {
        // Each engine ends with its round, so the next one may occupy the same memory. Results
        // remembered by address alone would then show "Notes Pro" in the second round, where no
        // app is installed.
        const ClassificationEngine engine(
            CatalogProfile::of(Profile::macOS), kHome, installed ? notesPro() : ClassificationEngine::AppIdentities{});
        EXPECT_EQ(engine.classify(container).displayName, installed ? "Notes Pro" : "Application Container Data");
    }
    // Engines in use side by side.
    const ClassificationEngine ann(CatalogProfile::of(Profile::macOS), kHome, notesPro());
    const ClassificationEngine bob(CatalogProfile::of(Profile::macOS), "/Users/bob", notesPro());
    // The second round asks again after both engines have answered, so remembered results are
    // covered as well as fresh ones.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ann.classify(weird).ruleID, "unknown.~/library/weird");
        // For this engine the other user's home is an ordinary folder, so the same observation
        // keeps its absolute path in the ID.
        EXPECT_EQ(bob.classify(weird).ruleID, "unknown./users/ann/library/weird");
    }
}

TEST(ClassificationEngineTest, IsDeterministicAndSafeToShareBetweenThreads)
{
    const ClassificationEngine engine(CatalogProfile::of(Profile::macOS), kHome, notesPro());
    // The list mixes a developer folder, a container, a download, an unidentified folder and a
    // shared area, so the threads switch between different kinds of result.
    const std::vector<StorageObservation> observations = {
        fileObservation("/Users/ann/Library/Developer/Xcode/DerivedData/App-abc/x.o", 1),
        fileObservation("/Users/ann/Library/Containers/com.example.Notes/Data/x", 1),
        fileObservation("/Users/ann/Downloads/Setup.zip", 1),
        fileObservation("/Users/ann/Library/Weird/x", 1, std::nullopt, "/Users/ann/Library"),
        fileObservation("/Library/Application Support/Vendor/x", 1),
    };
    std::vector<Classification> expected;
    for (const auto &observation : observations) {
        // The expected results come from a single thread before the others start, and the second
        // call must repeat the first exactly.
        expected.push_back(engine.classify(observation));
        EXPECT_EQ(engine.classify(observation), expected.back());
    }
    // The threads use a copy, which must give the same answers as the engine it was made from.
    const ClassificationEngine copy = engine;
    std::vector<std::thread> threads;
    // One counter per thread, so no two threads write to the same element. The counts are read
    // only after all threads are joined.
    std::vector<int> mismatches(4, 0);
    for (std::size_t t = 0; t < mismatches.size(); ++t) {
        // The index is captured by value because the loop changes it while the threads run. The
        // vectors and the engine are captured by reference and outlive the threads.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                for (std::size_t i = 0; i < observations.size(); ++i) {
                    // Mismatches are counted here and checked once at the end, instead of
                    // reporting from up to 4 x 200 x 5 = 4000 comparisons.
                    mismatches[t] += copy.classify(observations[i]) == expected[i] ? 0 : 1;
                }
            }
        });
    }
    for (auto &thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

} // namespace
} // namespace orvik
