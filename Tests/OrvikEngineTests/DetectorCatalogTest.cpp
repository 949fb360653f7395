/*
 * Pins down which rule of the macOS detector catalogue claims a path, and that the lookup routes
 * agree on it. Sample paths run through a plain scan in catalogue order, through the index built
 * over the same rules, and through a classification engine made for the macOS profile, and must
 * come out with the same rule id. Because the first match wins, order is part of the behaviour:
 * further tests compare the catalogue with its sets, position by position, and check that a rule
 * still wins for its own location. Adding, removing or moving a rule therefore usually means
 * changing the counts, positions or samples here too.
 */
#include "OrvikEngine/DetectorCatalog.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "OrvikEngine/ClassificationEngine.h"
#include "OrvikEngine/Rules/RuleSets.h"
#include "PrintTo.h"

namespace orvik
{
namespace
{

// The sample paths below spell this folder out, so the two must change together. It is handed to
// the scan, the index and the engine as the home folder, and rules with a home prefix match only
// below it.
constexpr std::string_view kHome = "/Users/ann";

// One row of the sample table: a path, the kind of entry found there, and the id expected to win.
// The kind belongs to the input because it can decide the outcome: a .dmg in Downloads is an
// installer as a file but is claimed by no rule as a directory.
struct Case {
    std::string_view path;
    StorageEntryKind kind;
    // The empty rows mark the limits of matching. MessagesArchive does not count as inside
    // Messages, since a prefix ends at a whole path component; library/logs fails because prefixes
    // respect case, while Setup.DMG passes because extensions do not; archive.zip.part counts by
    // its last extension only; and a bare .zip has no name before the dot.
    std::string_view ruleID; // empty: no rule accepts the path
};

constexpr auto F = StorageEntryKind::file;
constexpr auto D = StorageEntryKind::directory;
constexpr auto P = StorageEntryKind::package;

// Sample paths of every rule, with the overlapping prefixes where catalogue order decides.
constexpr Case kSamples[] = {
    {"/Users/ann/Library/Application Support/MobileSync/Backup/00008030-001A/Manifest.db",
        F,
        "apple.mobile-device-backups"},
    {"/Users/ann/Library/iTunes/iPhone Software Updates/iPhone_17.0_Restore.ipsw", F, "apple.mobile-software-updates"},
    {"/Users/ann/Library/Messages/Attachments/ab/01/IMG_0001.heic", F, "apple.messages.attachments"},
    {"/Users/ann/Library/Messages/Attachments", D, "apple.messages.attachments"},
    {"/Users/ann/Library/Messages/chat.db", F, "apple.messages.data"},
    {"/Users/ann/Library/Messages", D, "apple.messages.data"},
    {"/Users/ann/Library/MessagesArchive/x", F, ""},
    {"/Users/ann/Library/Mail/V10/MailData/Envelope Index", F, "apple.mail.data"},
    {"/Users/ann/Library/Mobile Documents/com~apple~CloudDocs/Report.pages", P, "apple.icloud.mobile-documents"},
    {"/Users/ann/Library/Caches/com.apple.Safari/WebKitCache/Records/x", F, "apple.safari.caches"},
    {"/Users/ann/Library/Caches/com.apple.SafariTechnologyPreview/x", F, ""},
    {"/Users/ann/Library/Logs/DiagnosticReports/x.ips", F, "apple.user-logs"},
    {"/Users/ann/Library/LogsOld/x.log", F, ""},
    {"/Users/ann/library/logs/x.log", F, ""},
    {"/Users/ann/Library/WebKit/com.example.app/WebsiteData/x", F, "apple.webkit-data"},
    {"/Users/ann/Library/HTTPStorages/com.example.app/httpstorages.sqlite", F, "apple.http-storage"},
    {"/Users/ann/Library/Preferences/com.apple.finder.plist", F, "apple.preferences"},
    {"/Users/ann/Library/Saved Application State/com.apple.Terminal.savedState/data.data",
        F,
        "apple.saved-application-state"},
    {"/Users/ann/Library/Metadata/CoreSpotlight/index", F, "apple.metadata-indexes"},
    {"/Users/ann/Library/Autosave Information/Untitled.rtf", F, "apple.autosave-information"},
    {"/Library/Developer/CoreSimulator/Profiles/Runtimes/iOS 17.0.simruntime/Contents/Info.plist",
        F,
        "developer.xcode.runtimes"},
    {"/Library/Developer/CoreSimulator/Images/iOS_21A328.dmg", F, "developer.xcode.runtime-images"},
    {"/Users/ann/Library/Developer/Xcode/DerivedData/App-abc/Build/x.o", F, "developer.xcode.derived-data"},
    {"/Users/ann/Library/Developer/Xcode/Archives/2024-05-01/App 1.0.xcarchive/Info.plist",
        F,
        "developer.xcode.archives"},
    {"/Users/ann/Library/Developer/Xcode/iOS DeviceSupport/17.0 (21A329)/Symbols/x",
        F,
        "developer.xcode.device-support"},
    {"/Users/ann/Library/Developer/CoreSimulator/Devices/6F1C2A9E-0B3D-4C55-9A7E-1D2F3A4B5C6D/data/x",
        F,
        "developer.xcode.simulator-devices"},
    {"/Users/ann/Library/Developer/CoreSimulator/Caches/dyld/x", F, "developer.xcode.simulator-caches"},
    {"/Users/ann/Library/Developer/CoreSimulator/Temp/x", F, "developer.xcode.simulator-data"},
    {"/Users/ann/Library/Developer/XCTestDevices/6F1C2A9E-0B3D-4C55-9A7E-1D2F3A4B5C6D/data/x",
        F,
        "developer.xcode.test-devices"},
    {"/Users/ann/Library/Developer/Xcode/UserData/x.plist", F, "developer.xcode.other"},
    {"/Users/ann/Library/Group Containers/group.com.docker/Data/vms/0/data/Docker.raw",
        F,
        "developer.docker.group-data"},
    {"/Users/ann/Library/Containers/com.docker.docker/Data/x", F, "developer.docker.container-data"},
    {"/Users/ann/.gradle/caches/modules-2/files-2.1/x.jar", F, "developer.gradle.caches"},
    {"/Users/ann/Library/Android/sdk/platforms/android-34/android.jar", F, "developer.android.sdk"},
    {"/Users/ann/.android/avd/Pixel_7.avd/userdata.img", F, "developer.android.virtual-devices"},
    {"/opt/homebrew/Cellar/wget/1.21/bin/wget", F, "developer.homebrew.cellar"},
    {"/usr/local/Homebrew/Cellar/wget/1.21/bin/wget", F, "developer.homebrew.intel-cellar"},
    {"/Users/ann/Library/Caches/Homebrew/downloads/x.tar.gz", F, "developer.homebrew.caches"},
    {"/Users/ann/Library/Caches/Homebrew/wget.tar.gz", F, "developer.homebrew.caches"},
    {"/Users/ann/Library/Caches/Homebrew/Cask/Firefox.dmg", F, "developer.homebrew.caches"},
    {"/Users/ann/Library/Caches/org.swift.swiftpm/repositories/x", F, "developer.swift-package-manager"},
    {"/Users/ann/.gradle/wrapper/dists/gradle-8.5-bin/gradle-8.5-bin.zip", F, "developer.gradle-wrapper-downloads"},
    {"/Users/ann/.gradle/jdks/x", D, "developer.gradle-downloaded-jdks"},
    {"/Users/ann/.gradle/daemon", D, "developer.gradle-other"},
    {"/Users/ann/.android/adbkey", F, "developer.android-other"},
    {"/Users/ann/.npm/_cacache/content-v2/sha512/x", F, "developer.npm-cache"},
    {"/Users/ann/.npm/_logs/x.log", F, "developer.npm-other"},
    {"/Users/ann/.docker/config.json", F, "developer.docker-home"},
    {"/opt/homebrew/Caskroom/firefox/120.0/Firefox.app", P, "developer.homebrew.caskroom"},
    {"/opt/homebrew/lib/libx.dylib", F, "developer.homebrew.other"},
    {"/usr/local/Homebrew/Library/Taps/x", F, "developer.homebrew.intel-other"},
    {"/Users/ann/Library/Caches/CocoaPods/Pods/Release/x", F, "developer.cocoapods-cache"},
    {"/Users/ann/Library/Developer/Toolchains/x", F, "developer.user-library-other"},
    {"/Library/Developer/CommandLineTools/usr/bin/clang", F, "developer.shared-library"},
    {"/Users/ann/Library/Caches/Adobe/x", F, "creative.adobe.caches"},
    {"/Users/ann/Library/Application Support/Adobe/Common/Media Cache Files/x.cfa",
        F,
        "creative.adobe.common-media-cache"},
    {"/Users/ann/Library/Application Support/Adobe/Common/Media Cache/x", F, "creative.adobe.application-support"},
    {"/Users/ann/Library/Caches/com.apple.FinalCut/x", F, "creative.final-cut.caches"},
    {"/Users/ann/Library/Application Support/Logic/x", F, "creative.logic.support"},
    {"/Users/ann/Library/Application Support/GarageBand/x", F, "creative.garageband.support"},
    {"/Library/Audio/Apple Loops/x.caf", F, "creative.apple-audio-loops"},
    {"/Users/ann/Library/Application Support/Code/User/settings.json", F, "productivity.vscode.data"},
    {"/Users/ann/.vscode/extensions/ms-python/x", F, "productivity.vscode-extensions"},
    {"/Users/ann/Library/Application Support/Cursor/x", F, "productivity.cursor.data"},
    {"/Users/ann/Library/Caches/JetBrains/IntelliJIdea2023.3/x", F, "productivity.jetbrains.caches"},
    {"/Users/ann/Library/Application Support/JetBrains/x", F, "productivity.jetbrains.support"},
    {"/Users/ann/Library/Application Support/Google/Chrome/Default/History", F, "productivity.chrome.data"},
    {"/Users/ann/Library/Application Support/Firefox/Profiles/x", F, "productivity.firefox.data"},
    {"/Users/ann/Library/Application Support/Notion/x", F, "productivity.notion.data"},
    {"/Users/ann/Library/Application Support/Figma/x", F, "creative.figma.data"},
    {"/Users/ann/Library/Group Containers/UBF8T346G9.Office/Outlook/x", F, "microsoft.outlook.data"},
    {"/Users/ann/Library/Group Containers/UBF8T346G9.Office/x", F, "microsoft.office.shared"},
    {"/Users/ann/Library/Application Support/Dropbox/x", F, "cloud.dropbox.support"},
    {"/Users/ann/Library/Application Support/Google/DriveFS/x", F, "cloud.google-drive.support"},
    {"/Users/ann/Library/Group Containers/UBF8T346G9.OneDriveStandaloneSuite/x", F, "cloud.onedrive.support"},
    {"/Users/ann/Library/Containers/com.tinyspeck.slackmacgap/Data/x", F, "office.slack.data"},
    {"/Users/ann/Parallels/Windows 11.pvm", P, "virtualization.parallels"},
    {"/Users/ann/Virtual Machines.localized/Ubuntu.vmwarevm/disk.vmdk", F, "virtualization.vmware"},
    {"/Users/ann/Library/Containers/com.utmapp.UTM/Data/Documents/x.utm", P, "virtualization.utm"},
    {"/Users/ann/VirtualBox VMs/Ubuntu/Ubuntu.vdi", F, "virtualization.virtualbox"},
    {"/Users/ann/Downloads/disk.QCOW2", F, "virtualization.disk-images"},
    {"/Users/ann/Documents/Windows.pvm", P, "virtualization.disk-images"},
    {"/private/var/vm/swapfile0", F, "system.virtual-memory"},
    {"/private/var/log/system.log", F, "system.logs"},
    {"/private/var/folders/xy/abc/T/x.dmg", F, "system.temporary-caches"},
    {"/private/var/db/x", F, "system.databases"},
    {"/private/var/tmp/x", F, "system.runtime-other"},
    {"/Library/Caches/com.apple.x/y", F, "system.library-caches"},
    {"/Library/Updates/x", F, "system.update-files"},
    {"/Library/Frameworks/x.framework/x", F, "system.shared-frameworks"},
    {"/Library/Fonts/x.ttf", F, "system.shared-fonts"},
    {"/Library/Audio/Plug-Ins/x", F, "system.shared-audio"},
    {"/Library/LaunchAgents/x.plist", F, "system.background-app-helpers"},
    {"/Library/LaunchDaemons/x.plist", F, "system.background-service-helpers"},
    {"/Library/Java/JavaVirtualMachines/x", F, "system.java-tools"},
    {"/Users/ann/Downloads/Setup.dmg", F, "packages.installers-and-archives"},
    {"/Users/ann/Downloads/Setup.DMG", F, "packages.installers-and-archives"},
    {"/Users/ann/Downloads/Old.dmg", D, ""},
    {"/Users/ann/Downloads/.zip", F, ""},
    {"/Users/ann/archive.zip.part", F, ""},
    {"/Users/ann", D, ""},
    {"/", D, ""},
};

// Guards the catalogue's make-up: total size, unique ids, and the exact sequence in which the sets
// are joined. Results carry rule ids, so two rules with one id could not be told apart.
TEST(DetectorCatalogTest, HoldsTheSevenSetsInCatalogueOrderWithUniqueIds)
{
    // Taken by reference; the id views collected below point into these rules and stay valid for
    // as long as the rules do.
    const auto &rules = DetectorCatalog::rules();
    // Fatal, unlike the checks after it: the walk further down indexes the catalogue by position,
    // which makes sense only when the size is the expected one.
    ASSERT_EQ(rules.size(), 87U);
    std::set<std::string_view> ids;
    for (const auto &rule : rules) {
        // insert reports false in its second member when the id is already in the set, so a
        // duplicate is named at its second appearance.
        EXPECT_TRUE(ids.insert(rule.id.view()).second) << "duplicate id " << rule.id;
    }
    // The sets in their catalogue order: the developer set second, the system set last.
    std::size_t position = 0;
    // Pointers let the loop visit the sets without copying them. The braces need one common
    // pointer type, so each all() has to return the same container type.
    for (const auto *set : {&AppleRules::all(),
             &DeveloperRules::all(),
             &CreativeRules::all(),
             &ProductivityRules::all(),
             &CloudAndOfficeRules::all(),
             &VirtualMachineRules::all(),
             &SystemRules::all()}) {
        for (const auto &rule : *set) {
            // The position keeps running across set borders. With 14 Apple rules, the first
            // developer rule is expected at index 14, and with 32 developer rules the first
            // creative one at index 46.
            EXPECT_EQ(rules[position++].id, rule.id);
        }
    }
    // Catches catalogue entries left over after the last set, which the loop itself would not
    // notice.
    EXPECT_EQ(position, rules.size());
    EXPECT_EQ(AppleRules::all().size(), 14U);
    EXPECT_EQ(DeveloperRules::all().size(), 32U);
    // The three pinned sizes add up to 60, which leaves 27 of the 87 rules for the four sets
    // between the developer and the system set.
    EXPECT_EQ(SystemRules::all().size(), 14U);
}

// Two pairs of rules describe the same content in two places, so their texts and ratings must stay
// equal. An edit to one rule of a pair has to be made to the other as well.
TEST(DetectorCatalogTest, HomebrewPairsDifferOnlyInIdAndMatcher)
{
    // The pairs are found by index, not by id: the zero-based 29 is catalogue position 30. A rule
    // inserted ahead of them shifts the pairs, and the numbers in the loop must then move along.
    const auto &rules = DetectorCatalog::rules();
    // Catalogue positions 30 and 31, 42 and 43.
    for (const auto &[first, second] : {std::pair<std::size_t, std::size_t>{29, 30}, {41, 42}}) {
        // Works on a copy of the second rule. Once its id and matcher are replaced by those of the
        // first, whatever still makes the two unequal is an unwanted difference.
        PathRule copy = rules[second];
        copy.id = rules[first].id;
        copy.matcher = rules[first].matcher;
        EXPECT_EQ(copy, rules[first]) << rules[second].id;
    }
}

// The main check of the catalogue: one expected id for each sample, reached in three ways. The
// plain scan is the reference, the index must agree with it, and the engine must give the same id
// in its finished classification.
TEST(DetectorCatalogTest, SamplePathsAreClaimedByTheFirstMatchingRule)
{
    const auto &rules = DetectorCatalog::rules();
    const CatalogIndex index(rules, kHome);
    const ClassificationEngine engine(CatalogProfile::of(Profile::macOS), kHome, {});
    // Collects the ids that the table expects, so that the loop at the end can look for rules
    // without a sample. The views point into the constant table and stay valid.
    std::set<std::string_view> covered;
    for (const auto &sample : kSamples) {
        SCOPED_TRACE(sample.path);
        const auto plain = DetectorCatalog::firstMatchInOrder(rules, sample.path, kHome, sample.kind);
        // An empty expected id means that the scan must find nothing. A mismatch ends the whole
        // test, so later samples are not reported until this one is right.
        ASSERT_EQ(plain.has_value(), !sample.ruleID.empty());

        // The index narrows the candidates only: it answers exactly what the plain scan answers.
        const auto indexed = index.firstMatch(sample.path, sample.kind);
        ASSERT_EQ(indexed.has_value(), plain.has_value());
        if (!plain) {
            // Samples without a rule end here, since there is no match to read from. What the
            // engine makes of them is not checked.
            continue;
        }
        // A match carries the rule's index in the catalogue, not the rule itself.
        // Messages/Attachments lies inside Messages, which apple.messages.data also claims, so
        // this sample holds only while the attachments rule stands earlier.
        EXPECT_EQ(rules[plain->rule].id, sample.ruleID);
        EXPECT_EQ(indexed->rule, plain->rule);
        EXPECT_EQ(indexed->matched, plain->matched);

        const StorageObservation observation(
            std::string(sample.path), "/", 1, std::nullopt, sample.kind, std::nullopt, std::nullopt, std::nullopt);
        // The engine gets the same home folder as the scan. This check ties the bare rule lookup
        // to the result that callers of the engine receive.
        EXPECT_EQ(engine.classify(observation).ruleID, sample.ruleID);
        covered.insert(sample.ruleID);
    }
    for (const auto &rule : rules) {
        // The reverse direction: a rule that no sample names fails here, so a new rule needs at
        // least one row in the table.
        EXPECT_TRUE(covered.contains(rule.id.view())) << "no sample for " << rule.id;
    }
}

// Needs no table: it derives the test paths from the matchers themselves, so a newly added rule is
// covered at once. A rule fails when an earlier one already takes the very place it was written
// for.
TEST(DetectorCatalogTest, NoRuleIsShadowedByAnEarlierOne)
{
    // Each rule must win for at least its own location (or each of its extensions).
    const auto &rules = DetectorCatalog::rules();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const RuleMatcher &matcher = rules[i].matcher;
        // Holds strings rather than views because the paths are put together here. A prefix rule
        // adds one entry, an extension rule one for each extension.
        std::vector<std::pair<std::string, StorageEntryKind>> own;
        // A new matcher kind needs a case of its own here, because a rule whose list stays empty
        // passes without being checked.
        switch (matcher.kind()) {
        case RuleMatcher::Kind::homePrefix:
            // The prefix is stored relative to the home folder and without a leading slash, so
            // both are added. The location itself is tried as a directory, which a prefix rule
            // must accept just as it accepts what lies inside.
            own.emplace_back(std::string(kHome) + "/" + matcher.prefix(), StorageEntryKind::directory);
            break;
        case RuleMatcher::Kind::absolutePrefix:
            own.emplace_back(matcher.prefix(), StorageEntryKind::directory);
            break;
        case RuleMatcher::Kind::fileExtensions:
            // Extensions are tried one by one, since an earlier rule might take just one of them
            // and leave the others. They are stored without the dot, and Downloads serves as a
            // folder that no prefix rule may claim.
            for (const auto &extension : matcher.extensions()) {
                own.emplace_back("/Users/ann/Downloads/sample." + extension, StorageEntryKind::file);
            }
            break;
        }
        for (const auto &[path, kind] : own) {
            const auto match = DetectorCatalog::firstMatchInOrder(rules, path, kHome, kind);
            ASSERT_TRUE(match.has_value()) << path;
            // Comparing ids is enough to identify the rule, because the first test makes sure that
            // they are unique.
            EXPECT_EQ(rules[match->rule].id, rules[i].id) << path << " is taken by an earlier rule";
        }
    }
}

} // namespace
} // namespace orvik
