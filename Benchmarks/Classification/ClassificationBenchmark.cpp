// What one classification costs on the scan path: the catalogue match, the generic areas or the
// unidentified fallback, the review planner's guidance and the finished record (built and
// destroyed once per entry, as the scan does).
//
// The sample is a fixed, generated mix of paths like those a check of a developer's Mac meets,
// in folder-sized bursts as a depth-first walk reports them:
// every catalogue location below the home folder and the absolute areas, per-item folders
// (simulator devices, build folders, archives, backups), installers and disk images, app folders
// in the generic areas (some of them installed apps), and unidentified entries.
//
// Run: ClassificationBenchmark --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "OrvikDomain/StorageObservation.h"
#include "OrvikEngine/ClassificationEngine.h"

#include <benchmark/benchmark.h>

namespace
{

using orvik::AppIdentity;
using orvik::ClassificationEngine;
using orvik::StorageEntryKind;
using orvik::StorageObservation;

// The generated paths and the home folder given to the engine both come from this one value; if
// they differed, the paths below the home folder would no longer lie in the home the engine knows.
constexpr std::string_view kHome = "/Users/someone";
// A lower bound: sampleEntries() checks the size only between bursts, so the last burst can carry
// the sample up to 63 entries past it.
constexpr std::size_t kSampleSize = 120'000;

// Every random choice in the sample draws from this one fixed-seed generator, so the paths depend
// on the order of the draws. Adding, removing or moving a draw changes all the entries after it,
// and timings from before and after are then taken on different samples.
class PathMix
{
public:
    PathMix()
        : m_random(20240501)
    {
    }

    // The distribution includes both ends, hence count - 1: pick(4) gives 0 to 3. The count must
    // be at least 1, because 0 would wrap around to the largest size_t.
    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random); }
    bool chance(double probability) { return std::bernoulli_distribution(probability)(m_random); }
    // Handed out by reference so that a distribution used elsewhere advances the same state; a
    // copy would repeat the same numbers on each call.
    std::mt19937_64 &random() { return m_random; }

    // A short file name with a common extension.
    std::string fileName()
    {
        static constexpr std::array extensions{
            ".plist", ".db", ".sqlite", ".json", ".log", ".png", ".o", ".swiftmodule", ".jar", ".js", "", ".cache"};
        return "item" + std::to_string(pick(5000)) + std::string(extensions[pick(extensions.size())]);
    }

    // Zero to three nested folders followed by a file name.
    std::string tail()
    {
        static constexpr std::array folders{"Data", "Library", "Caches", "v2", "Resources", "tmp", "index", "blobs"};
        std::string result;
        // Gives 0 to 3 folders: a depth of 2 makes something like "/v2/tmp/item17.db", a depth of
        // 0 just "/item17.db".
        const std::size_t depth = pick(4);
        for (std::size_t i = 0; i < depth; ++i) {
            result += '/';
            result += folders[pick(folders.size())];
        }
        // The result starts with a slash at any depth, so callers append it directly to a folder
        // that has no trailing slash.
        result += '/';
        result += fileName();
        return result;
    }

    std::string uuid()
    {
        static constexpr char hex[] = "0123456789ABCDEF";
        std::string result;
        for (std::size_t i = 0; i < 36; ++i) {
            // Dashes at these positions split the 36 characters into groups of 8, 4, 4, 4 and 12;
            // only the other 32 positions draw from the generator.
            result += (i == 8 || i == 13 || i == 18 || i == 23) ? '-' : hex[pick(16)];
        }
        return result;
    }

private:
    std::mt19937_64 m_random;
};

// Written relative to the home folder, without a leading slash, because sampleEntries() puts the
// home folder in front and derives the scan root from the first component. The array size is
// deduced, so a new line is picked up by itself, but it also shifts which location each draw
// selects.
constexpr std::array kHomeLocations{
    "Library/Application Support/MobileSync/Backup/00008030-001A2B3C",
    "Library/iTunes/iPhone Software Updates",
    "Library/Messages/Attachments/4f/15",
    "Library/Messages",
    "Library/Mail/V10/4D2C1E2A/INBOX.mbox",
    "Library/Mobile Documents/com~apple~CloudDocs",
    "Library/Caches/com.apple.Safari/WebKitCache",
    "Library/Logs/DiagnosticReports",
    "Library/WebKit/com.apple.news",
    "Library/HTTPStorages/com.spotify.client",
    "Library/Preferences",
    "Library/Saved Application State/com.apple.Terminal.savedState",
    "Library/Metadata/CoreSpotlight",
    "Library/Autosave Information",
    "Library/Developer/Xcode/iOS DeviceSupport/17.2 (21C62)",
    "Library/Developer/CoreSimulator/Caches/dyld",
    "Library/Developer/CoreSimulator/Temp",
    "Library/Developer/Xcode/UserData",
    "Library/Group Containers/group.com.docker/Data/vms/0",
    "Library/Containers/com.docker.docker/Data",
    ".gradle/caches/modules-2/files-2.1",
    "Library/Android/sdk/system-images/android-34",
    ".android/avd/Pixel_7.avd",
    "Library/Caches/Homebrew/downloads",
    "Library/Caches/org.swift.swiftpm/repositories",
    ".gradle/wrapper/dists/gradle-8.5-bin",
    ".gradle/jdks/temurin-17",
    ".gradle/daemon/8.5",
    ".android/cache",
    ".npm/_cacache/content-v2/sha512",
    ".npm/_logs",
    ".docker/buildx",
    "Library/Caches/CocoaPods/Pods/Release",
    "Library/Developer/Toolchains",
    "Library/Caches/Adobe/Photoshop",
    "Library/Application Support/Adobe/Common/Media Cache Files",
    "Library/Application Support/Adobe/Lightroom",
    "Library/Caches/com.apple.FinalCut",
    "Library/Application Support/Logic/Sampler Instruments",
    "Library/Application Support/GarageBand",
    "Library/Application Support/Code/User/workspaceStorage",
    ".vscode/extensions/ms-python.python-2024.0.1",
    "Library/Application Support/Cursor/User",
    "Library/Caches/JetBrains/IntelliJIdea2023.3/index",
    "Library/Application Support/JetBrains/IntelliJIdea2023.3/plugins",
    "Library/Application Support/Google/Chrome/Default/Service Worker",
    "Library/Application Support/Firefox/Profiles/abc.default",
    "Library/Application Support/Notion/Partitions",
    "Library/Application Support/Figma/DesktopProfile",
    "Library/Group Containers/UBF8T346G9.Office/Outlook/Outlook 15 Profiles",
    "Library/Group Containers/UBF8T346G9.Office/User Content",
    "Library/Application Support/Dropbox/instance1",
    "Library/Application Support/Google/DriveFS/123456",
    "Library/Group Containers/UBF8T346G9.OneDriveStandaloneSuite/logs",
    "Library/Containers/com.tinyspeck.slackmacgap/Data/Library",
    "Library/Containers/com.utmapp.UTM/Data/Documents",
};

// Each entry needs its leading slash: the scan root is cut out at the second one.
constexpr std::array kAbsoluteLocations{
    "/Library/Developer/CoreSimulator/Images",
    "/opt/homebrew/Cellar/python@3.12/3.12.1/lib",
    "/usr/local/Homebrew/Cellar/wget/1.21.4",
    "/opt/homebrew/Caskroom/firefox/121.0",
    "/opt/homebrew/lib",
    "/opt/homebrew/share/man",
    "/usr/local/Homebrew/Library/Taps",
    "/Library/Developer/CommandLineTools/SDKs",
    "/Library/Audio/Apple Loops/Apple",
    "/private/var/vm",
    "/private/var/log/asl",
    "/private/var/folders/zz/zyxvpxvq6csfxvn_n0000000000000/T",
    "/private/var/db/diagnostics",
    "/private/var/tmp",
    "/Library/Caches/com.apple.iconservices.store",
    "/Library/Updates",
    "/Library/Frameworks/Python.framework/Versions",
    "/Library/Fonts",
    "/Library/Audio/Plug-Ins/Components",
    "/Library/LaunchAgents",
    "/Library/LaunchDaemons",
    "/Library/Java/JavaVirtualMachines/temurin-17.jdk",
};

// The order matters: installedApps() registers the entries at even positions as installed, so
// inserting a line in the middle swaps installed and not installed for everything after it.
constexpr std::array kAppFolders{
    "com.apple.mail",
    "com.apple.Notes",
    "com.spotify.client",
    "com.microsoft.teams2",
    "com.hnc.Discord",
    "org.mozilla.thunderbird",
    "com.apple.Music",
    "com.apple.photoanalysisd",
    "com.apple.Safari",
    "us.zoom.xos",
    "com.readdle.PDFExpert",
    "com.apple.iWork.Pages",
    "com.getdropbox.dropbox",
    "com.culturedcode.ThingsMac",
    "com.apple.podcasts",
    "net.whatsapp.WhatsApp",
    "com.apple.TV",
    "com.bitwarden.desktop",
    "com.apple.weather",
    "com.raycast.macos",
};
// None of these is registered by installedApps(), and "group" comes first, in the middle or not at
// all, so the names differ in shape as well as in content.
constexpr std::array kGroupFolders{
    "group.com.apple.notes",
    "243LU875E5.groups.com.apple.podcasts",
    "group.net.whatsapp.WhatsApp.shared",
    "UBF8T346G9.ms",
    "group.com.apple.calendar",
    "K36BKF7T3D.group.com.apple.configurator",
};
// Used below both the user's and the shared Application Support folder, so the same name turns up
// under two different roots.
constexpr std::array kSupportFolders{
    "Slack",
    "discord",
    "com.apple.TCC",
    "CrashReporter",
    "Microsoft",
    "1Password",
    "Zoom",
    "Spotify",
    "com.apple.sharedfilelist",
    "Knowledge",
    "my_tool-cache",
    "AddressBook",
};
constexpr std::array kCloudFolders{"OneDrive-Personal", "Dropbox", "GoogleDrive-someone@example.com", "Box-Box"};
// Being listed here does not make an entry unidentified; the engine decides that, and
// classifyGroup() sorts entries by its answer rather than by the table they came from.
constexpr std::array kUnknownFolders{
    "Weird",
    "Daemon Containers",
    "Biome",
    "Trial",
    "Sharing",
    "IntelligencePlatform",
    "Accounts",
    "Cookies",
};
constexpr std::array kSharedUnknown{"Receipts", "PrivilegedHelperTools", "Apple", "Bluetooth", "Keychains", "Printers"};

ClassificationEngine::AppIdentities installedApps()
{
    ClassificationEngine::AppIdentities apps;
    // Steps by two, so 10 of the 20 app folders belong to an installed app and the other 10 have
    // no identity to be found.
    for (std::size_t i = 0; i < kAppFolders.size(); i += 2) {
        std::string identifier(kAppFolders[i]);
        std::string key;
        for (const char c : identifier) {
            // Only the key is lowered, and only for ASCII letters; the identity keeps its
            // spelling. "com.hnc.Discord" at position 4 is stored under "com.hnc.discord" with the
            // name "App 4".
            key += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        }
        apps.emplace(key, AppIdentity{identifier, "App " + std::to_string(i), std::nullopt});
    }
    // A larger installed base, as on a real machine.
    for (int i = 0; i < 300; ++i) {
        // Already in lower case, so it serves as its own key. No generated path contains these
        // identifiers; they only enlarge the table, to 310 apps in all.
        const std::string identifier = "com.vendor" + std::to_string(i) + ".app";
        apps.emplace(identifier, AppIdentity{identifier, "Vendor App " + std::to_string(i), std::nullopt});
    }
    return apps;
}

// One scanned entry as the scanner reports it.
struct Entry {
    std::string path;
    // The scan root the entry was reached from; in the whole sample it is a leading part of path.
    std::string root;
    StorageEntryKind kind;
};

// The sample: a random mix of folders, each contributing a burst of entries below it, as a
// depth-first walk reports a folder's contents together.
std::vector<Entry> sampleEntries()
{
    PathMix mix;
    const std::string home(kHome);
    const std::string library = home + "/Library";
    std::vector<Entry> entries;
    // The last burst starts below kSampleSize and adds at most 64 entries, so the extra 256 are
    // enough to avoid a reallocation.
    entries.reserve(kSampleSize + 256);
    // Adds one folder's entries. The geometric draw averages 0.92 / 0.08 = 11.5 and is cut off at
    // 63; with the 1 added, a burst holds about 12 entries on average and is never empty.
    const auto burst = [&](const std::string &folder, const std::string &root) {
        // 1 to 64 entries, most folders small.
        const std::size_t count =
            1 + std::min<std::size_t>(63, std::geometric_distribution<std::size_t>(0.08)(mix.random()));
        for (std::size_t i = 0; i < count; ++i) {
            // Each entry gets a tail of its own, so a burst shares its folder but not the levels
            // below. The braces evaluate from left to right, which fixes that tail() draws before
            // chance().
            entries.push_back(Entry{
                folder + mix.tail(), root, mix.chance(0.15) ? StorageEntryKind::directory : StorageEntryKind::file});
        }
    };
    while (entries.size() < kSampleSize) {
        // The limits below are cumulative, so the branches get 28, 12, 12, 3, 30 and 15 of 100
        // rolls. These are shares of rolls, not of entries: the installer branch adds one entry
        // where the others add about 12, which leaves it near 0.25% of the sample.
        const std::size_t roll = mix.pick(100);
        if (roll < 28) { // catalogue locations below the home folder
            const std::string location(kHomeLocations[mix.pick(kHomeLocations.size())]);
            // Locations in Library share one root; the others get their first component. For
            // ".gradle/caches/modules-2/files-2.1" the slash is at 7, so the root is the home
            // folder plus "/.gradle".
            const std::string root =
                location.starts_with("Library") ? library : home + "/" + location.substr(0, location.find('/'));
            burst(home + "/" + location, root);
        } else if (roll < 40) { // per-item developer folders and virtual machines
            switch (mix.pick(6)) {
            case 0:
                // A new identifier is drawn for each burst, so practically every burst is a device
                // folder of its own, while the 40 project names in the next case come round again.
                burst(library + "/Developer/CoreSimulator/Devices/" + mix.uuid() + "/data/Containers/Data/Application",
                    library);
                break;
            case 1:
                burst(library + "/Developer/Xcode/DerivedData/Project" + std::to_string(mix.pick(40))
                        + "-bqzyvgkdhtcjxw/Build/Intermediates.noindex",
                    library);
                break;
            case 2:
                // The digits combine to months 01 to 09 and days 10 to 18, so the folder name is a
                // real date for every draw.
                burst(library + "/Developer/Xcode/Archives/2024-0" + std::to_string(1 + mix.pick(9)) + "-1"
                        + std::to_string(mix.pick(9)) + "/App " + std::to_string(mix.pick(5)) + ".xcarchive",
                    library);
                break;
            case 3:
                burst(library + "/Developer/XCTestDevices/" + mix.uuid(), library);
                break;
            case 4:
                burst("/Library/Developer/CoreSimulator/Profiles/Runtimes/iOS 17." + std::to_string(mix.pick(4))
                        + ".simruntime/Contents/Resources/RuntimeRoot",
                    "/Library/Developer");
                break;
            default:
                burst(home + "/Parallels/Windows " + std::to_string(mix.pick(3)) + ".pvm", home + "/Parallels");
                break;
            }
        } else if (roll < 52) { // absolute areas
            const std::string location(kAbsoluteLocations[mix.pick(kAbsoluteLocations.size())]);
            // The search starts at 1 to pass the leading slash: "/opt/homebrew/lib" gives 4 and
            // the root "/opt". From 0 it would find the first slash and leave the root empty.
            burst(location, location.substr(0, location.find('/', 1)));
        } else if (roll < 55) { // installers, archives and disk images
            static constexpr std::array files{
                "Setup.dmg", "Installer.pkg", "Archive.zip", "Xcode_15.xip", "disk.qcow2"};
            // Added directly instead of through burst(), which would append a tail and turn the
            // installer into a folder with something inside it.
            entries.push_back(Entry{library + "/Application Support/Vendor Updater/" + files[mix.pick(files.size())],
                library,
                StorageEntryKind::file});
        } else if (roll < 85) { // app folders in the generic areas
            // Cases 0 and 1 share a body, which gives Containers twice the weight of each other
            // area: about 10 of 100 rolls against 5.
            switch (mix.pick(6)) {
            case 0:
            case 1:
                burst(library + "/Containers/" + kAppFolders[mix.pick(kAppFolders.size())] + "/Data/Library", library);
                break;
            case 2:
                burst(library + "/Group Containers/" + kGroupFolders[mix.pick(kGroupFolders.size())], library);
                break;
            case 3:
                burst(library + "/Application Support/" + kSupportFolders[mix.pick(kSupportFolders.size())], library);
                break;
            case 4:
                burst(library + "/Caches/" + kAppFolders[mix.pick(kAppFolders.size())], library);
                break;
            default:
                if (mix.chance(0.5)) {
                    burst(library + "/CloudStorage/" + kCloudFolders[mix.pick(kCloudFolders.size())], library);
                } else {
                    burst("/Library/Application Support/"
                            + std::string(kSupportFolders[mix.pick(kSupportFolders.size())]),
                        "/Library");
                }
                break;
            }
        } else { // unidentified entries
            if (mix.chance(0.6)) {
                burst(library + "/" + kUnknownFolders[mix.pick(kUnknownFolders.size())], library);
            } else {
                burst("/Library/" + std::string(kSharedUnknown[mix.pick(kSharedUnknown.size())]), "/Library");
            }
        }
    }
    return entries;
}

const std::vector<Entry> &sample()
{
    // Built once, on the first call, and shared by all benchmarks. It never changes afterwards, so
    // pointers to its entries stay valid until the program ends. Both benchmarks call it before
    // their timed loop, which keeps the generation out of the figures.
    static const std::vector<Entry> entries = sampleEntries();
    return entries;
}

// As the scanner does: one observation refilled in place per entry, then classified. The refill
// is part of the measured time, so the figure is an upper bound for classify alone.
void classifyEntries(benchmark::State &state, const std::vector<const Entry *> &entries)
{
    // The library may call a benchmark function several times while it looks for a suitable
    // iteration count, so the engine is rebuilt for each of those calls, but outside the timed
    // loop.
    const ClassificationEngine engine(orvik::CatalogProfile::of(orvik::Profile::macOS), kHome, installedApps());
    StorageObservation observation;
    // The loop reads an entry before it checks for the end, so the list must hold at least one.
    std::size_t next = 0;
    for (auto _ : state) {
        const Entry &entry = *entries[next];
        // Sizes and optional values are the same for every entry, so differences in cost come from
        // the path, the root and the kind.
        observation.assign(entry.path, entry.root, 4096, 4096, entry.kind, std::nullopt, std::nullopt, std::nullopt);
        // Keeps the compiler from dropping the unused result. The temporary is destroyed at the
        // end of this statement, so the destruction is timed too.
        benchmark::DoNotOptimize(engine.classify(observation));
        // Cycles through the list for as many iterations as the library asks for; a run shorter
        // than the list measures only its beginning.
        if (++next == entries.size()) {
            next = 0;
        }
    }
    // One iteration is one classification, so the reported items per second are paths per second.
    state.SetItemsProcessed(state.iterations());
    state.counters["paths"] = static_cast<double>(entries.size());
}

void classifyMix(benchmark::State &state)
{
    std::vector<const Entry *> entries;
    for (const auto &entry : sample()) {
        // Pointers keep the sample's order without copying it, so entries of one burst are still
        // classified one after another.
        entries.push_back(&entry);
    }
    classifyEntries(state, entries);
}
BENCHMARK(classifyMix)->Name("ClassificationEngine/classify/mixedPaths");

// The same sample split by what decides the classification, to show where the time goes.
void classifyGroup(benchmark::State &state)
{
    // Used only for sorting the entries. classifyEntries() builds its own engine from the same
    // arguments, and the two must stay alike, or the groups would not match what is timed.
    const ClassificationEngine engine(orvik::CatalogProfile::of(orvik::Profile::macOS), kHome, installedApps());
    std::vector<const Entry *> group;
    for (const auto &entry : sample()) {
        const StorageObservation observation(
            entry.path, entry.root, 4096, 4096, entry.kind, std::nullopt, std::nullopt, std::nullopt);
        const auto classification = engine.classify(observation);
        // A view into the classification, which therefore has to be a named variable that outlives
        // it.
        const std::string_view id = classification.ruleID.view();
        // The group number comes from the rule id's prefix: 1 for "generic.", 2 for "unknown.",
        // and 0 for every other id. The label below and the range at registration use the same
        // numbers and have to change with them.
        const long actual = id.starts_with("generic.") ? 1 : id.starts_with("unknown.") ? 2 : 0;
        if (actual == state.range(0)) {
            group.push_back(&entry);
        }
    }
    state.SetLabel(state.range(0) == 0 ? "catalogue rules" : state.range(0) == 1 ? "generic areas" : "unidentified");
    classifyEntries(state, group);
}
// Both ends are included, so the function runs for groups 0, 1 and 2.
BENCHMARK(classifyGroup)->Name("ClassificationEngine/classify/byOutcome")->DenseRange(0, 2);

} // namespace

// Expands to main(), which reads the --benchmark_ options and runs what was registered above; it
// has to stand outside the unnamed namespace to be the program's entry point.
BENCHMARK_MAIN();
