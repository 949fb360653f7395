/*
 * Checks what a classification says on Linux about storage that no catalogue rule claims. A path
 * inside a known area, such as the user's cache or the system's log folder, is reduced to the
 * folder or file directly inside that area, and this item supplies the id, name, evidence and
 * review path. Paths outside the areas must end in an "unknown." result with a name that suits
 * Linux. Some tests go through the engine, others ask the areas directly; the areas answer with a
 * pointer into a cache of the calling thread, so a result that must outlast the next call is
 * copied.
 */
#include "OrvikEngine/LinuxAreas.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "OrvikApplication/Text/UnicodeText.h"
#include "OrvikEngine/CatalogProfile.h"
#include "OrvikEngine/ClassificationCache.h"
#include "OrvikEngine/ClassificationEngine.h"
#include "PrintTo.h"
#include "RecordBuilders.h"

namespace orvik
{
namespace
{

using testing::directoryObservation;
using testing::fileObservation;
using Evidence = std::vector<StorageEvidence>;

// Evidence and ids write this folder as "~", while review paths spell it out. The expected values
// below depend on it in both forms.
constexpr std::string_view kHome = "/home/ann";

// The sample names are made up, so that no catalogue rule claims them.
ClassificationEngine linuxEngine(std::string_view home = kHome, std::string_view systemRoot = "/")
{
    // An empty home leaves only the system areas in force, and a system root other than "/" moves
    // those areas below it. The home folder is not affected by the root.
    return ClassificationEngine(CatalogProfile::of(Profile::linuxOS), home, {}, systemRoot);
}

StorageObservation observation(std::string_view path, StorageEntryKind kind, std::string_view root = "/")
{
    // Whatever is not a directory becomes a file here, so a symbolic link cannot be tested through
    // this helper. The root is where the observation starts, which is separate from the engine's
    // system root.
    return kind == StorageEntryKind::directory ? directoryObservation(std::string(path), std::string(root))
                                               : fileObservation(std::string(path), 1, std::nullopt, std::string(root));
}

// Words that belong to the macOS profile only.
constexpr std::string_view kMacWords[] = {"Mac", "Finder", "Homebrew", "Xcode", "Library", "iCloud", "Apple"};

// Every text of `classification` a user reads, for the words that must not reach a Linux user.
void expectNoMacWords(const Classification &classification)
{
    // Holds views, not copies; they stay valid because the classification passed in outlives the
    // call.
    std::vector<std::string_view> texts{classification.displayName.view(),
        classification.explanation.view(),
        classification.whyLarge.view(),
        classification.nextStep.view()};
    if (classification.owner) {
        texts.push_back(classification.owner->view());
    }
    // A fatal check leaves only this helper, so the calling test carries on with its next lines.
    // It also means that a classification passed in here must have guidance, unidentified entries
    // included.
    ASSERT_TRUE(classification.guidance.has_value());
    const ReviewGuidance &guidance = *classification.guidance;
    // The next step inside the guidance is not listed: the first area test requires it to equal
    // the classification's own next step, which is already among the texts.
    for (const Text *text : {&guidance.summary, &guidance.consequence, &guidance.recovery, &guidance.fallbackTitle}) {
        texts.push_back(text->view());
    }
    for (const Text &step : guidance.fallbackSteps) {
        texts.push_back(step.view());
    }
    for (const std::string_view text : texts) {
        for (const std::string_view word : kMacWords) {
            // The search respects case and finds parts of words. "Unidentified program libraries"
            // passes although "Library" is barred, but a text with "Machine" would fail because it
            // contains "Mac".
            EXPECT_EQ(text.find(word), std::string_view::npos) << word << " in: " << text;
        }
    }
}

// One expected classification. The fields describe the item, not the observed path: a file deep
// inside a folder expects the same values as the folder itself.
struct AreaCase {
    std::string_view path;
    StorageEntryKind kind;
    // Built from the area's prefix and the item's name in lower case, so Example_Notes in the
    // share area gives linux.generic.share.example_notes.
    std::string_view ruleID;
    StorageCategory category;
    RiskLevel risk;
    std::string_view displayName;
    // Set only when the item is a folder, whose name is taken for that of a program. A file
    // directly inside an area names no owner.
    std::optional<std::string_view> owner;
    // The single piece of evidence expected: a storage family for a folder, a path for a file. It
    // keeps the spelling on disk and shortens only the home folder.
    StorageEvidence evidence;
    std::string_view reviewPath;
};

// Covers the six areas with folders and, for most of them, loose files. A folder gets a readable
// name plus a word for its area, such as "Example Editor Cache", while a file keeps its name
// unchanged.
TEST(LinuxAreasTest, TheFolderOrFileDirectlyInsideAnAreaIsTheItem)
{
    using enum StorageEntryKind;
    using enum StorageCategory;
    using enum RiskLevel;
    using enum EvidenceKind;
    // The bare names in the rows are enumerators brought in by the using lines: path in the
    // evidence is EvidenceKind::path, not the field of the same name. In the first row,
    // shaders/x.bin is cut off and example-editor remains as the item, so the second row, which
    // observes that folder itself, expects the same result.
    const AreaCase cases[] = {
        {"/home/ann/.cache/example-editor/shaders/x.bin",
            file,
            "linux.generic.cache.example-editor",
            cachesAndLogs,
            rebuildable,
            "Example Editor Cache",
            "Example Editor",
            {storageFamily, "~/.cache/example-editor"},
            "/home/ann/.cache/example-editor"},
        {"/home/ann/.cache/example-editor",
            directory,
            "linux.generic.cache.example-editor",
            cachesAndLogs,
            rebuildable,
            "Example Editor Cache",
            "Example Editor",
            {storageFamily, "~/.cache/example-editor"},
            "/home/ann/.cache/example-editor"},
        {"/home/ann/.cache/Example-Blob.bin",
            file,
            "linux.generic.cache.example-blob.bin",
            cachesAndLogs,
            rebuildable,
            "Example-Blob.bin",
            std::nullopt,
            {path, "~/.cache/Example-Blob.bin"},
            "/home/ann/.cache/Example-Blob.bin"},
        {"/home/ann/.local/share/Example_Notes/db/notes.sqlite",
            file,
            "linux.generic.share.example_notes",
            applicationData,
            review,
            "Example Notes Data",
            "Example Notes",
            {storageFamily, "~/.local/share/Example_Notes"},
            "/home/ann/.local/share/Example_Notes"},
        {"/home/ann/.local/share/example-recent.xbel",
            file,
            "linux.generic.share.example-recent.xbel",
            applicationData,
            review,
            "example-recent.xbel",
            std::nullopt,
            {path, "~/.local/share/example-recent.xbel"},
            "/home/ann/.local/share/example-recent.xbel"},
        {"/home/ann/.config/org.example.Sketcher/settings.ini",
            file,
            "linux.generic.config.org.example.sketcher",
            applicationData,
            review,
            "Sketcher Settings",
            "Sketcher",
            {storageFamily, "~/.config/org.example.Sketcher"},
            "/home/ann/.config/org.example.Sketcher"},
        {"/home/ann/.config/example.conf",
            file,
            "linux.generic.config.example.conf",
            applicationData,
            review,
            "example.conf",
            std::nullopt,
            {path, "~/.config/example.conf"},
            "/home/ann/.config/example.conf"},
        {"/var/log/example-daemon/current.log",
            file,
            "linux.generic.log.example-daemon",
            cachesAndLogs,
            review,
            "Example Daemon Logs",
            "Example Daemon",
            {storageFamily, "/var/log/example-daemon"},
            "/var/log/example-daemon"},
        // A rotated copy is its log's item.
        {"/var/log/example-daemon.log.2.gz",
            file,
            "linux.generic.log.example-daemon.log",
            cachesAndLogs,
            review,
            "example-daemon.log",
            std::nullopt,
            {path, "/var/log/example-daemon.log"},
            "/var/log/example-daemon.log"},
        {"/var/cache/example-tool/index/x",
            file,
            "linux.generic.var-cache.example-tool",
            cachesAndLogs,
            rebuildable,
            "Example Tool System Cache",
            "Example Tool",
            {storageFamily, "/var/cache/example-tool"},
            "/var/cache/example-tool"},
        {"/var/lib/example-service/db/x",
            file,
            "linux.generic.var-lib.example-service",
            systemManaged,
            expected,
            "Example Service System Data",
            "Example Service",
            {storageFamily, "/var/lib/example-service"},
            "/var/lib/example-service"},
        {"/var/lib/example.state",
            file,
            "linux.generic.var-lib.example.state",
            systemManaged,
            expected,
            "example.state",
            std::nullopt,
            {path, "/var/lib/example.state"},
            "/var/lib/example.state"},
    };
    const ClassificationEngine engine = linuxEngine();
    // Collects the distinct next steps as copies, because each result is gone after its round. The
    // twelve rows must shrink to seven texts: files and folders of one area share theirs, except
    // in the log area, where a text log has its own.
    std::set<std::string> nextSteps;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const auto result = engine.classify(observation(c.path, c.kind));
        EXPECT_EQ(result.ruleID, c.ruleID);
        EXPECT_EQ(result.category, c.category);
        EXPECT_EQ(result.risk, c.risk);
        EXPECT_EQ(result.displayName, c.displayName);
        // Presence is compared first, so that the texts are read only when both sides have one. A
        // missing or surplus owner fails here and not in the block below.
        EXPECT_EQ(result.owner.has_value(), c.owner.has_value());
        if (result.owner && c.owner) {
            EXPECT_EQ(*result.owner, *c.owner);
        }
        EXPECT_EQ(result.confidence, Confidence::medium);
        // An item counts as having a known owner even where the owner field is empty, as for a
        // loose file: the level comes from being in an area.
        EXPECT_EQ(result.level, ExplanationLevel::ownerKnown);
        EXPECT_EQ(result.evidence, Evidence{c.evidence});
        // The review path leads to the item and keeps its spelling, so Example_Notes stays as it
        // is here although the id has it in lower case.
        EXPECT_EQ(result.reviewPath, Text(c.reviewPath));
        EXPECT_EQ(result.reviewName, std::nullopt);
        // The area's own guidance: its summary is the item's explanation, and it gives no command.
        ASSERT_TRUE(result.guidance.has_value());
        // The two texts must stay the same, so a change to an area's summary has to reach the
        // explanation as well.
        EXPECT_EQ(result.guidance->summary, result.explanation);
        EXPECT_EQ(result.nextStep, result.guidance->nextStep);
        EXPECT_FALSE(result.nextStep.empty());
        EXPECT_FALSE(result.guidance->fallbackSteps.empty());
        EXPECT_EQ(result.guidance->command, std::nullopt);
        EXPECT_EQ(result.guidance->sourceURL, std::nullopt);
        expectNoMacWords(result);
        nextSteps.insert(result.nextStep.str());
    }
    // Six areas and the text logs of /var/log, each with guidance of its own.
    EXPECT_EQ(nextSteps.size(), 7U);
}

// For files directly in the log folder the name alone decides: first the marks of rotation are
// taken off, then what is left is looked at. The areas are asked directly, so the kind in the
// table, including the symbolic link, reaches them unchanged.
TEST(LinuxAreasTest, FilesInTheLogFolderAreToldApartByName)
{
    // The outcomes differ in wording, risk and owner. Login records are the only ones rated as
    // expected, and only they and folders have an owner.
    enum class Expected { textLog, loginRecord, otherFile, folder };
    struct Case {
        std::string_view name;
        StorageEntryKind kind;
        Expected expected;
        std::string_view item; // the name the item is known by: the log's own for a rotated copy
    };
    using enum StorageEntryKind;
    // secure-20240105.gz loses .gz and then the eight-digit date, leaving secure. messages-2024
    // keeps its ending, as four digits are no such date. dmesg.0 is a copy of dmesg, but Xorg.0
    // stays whole because Xorg is not known as a log, and in Xorg.0.log the number is not at the
    // end.
    const Case cases[] = {
        {"syslog", file, Expected::textLog, "syslog"},
        {"kern.log", file, Expected::textLog, "kern.log"},
        {"Xorg.0.log", file, Expected::textLog, "Xorg.0.log"},
        {"mail.err", file, Expected::textLog, "mail.err"},
        {"dmesg", file, Expected::textLog, "dmesg"},
        {"syslog.1", file, Expected::textLog, "syslog"},
        {"kern.log.2.gz", file, Expected::textLog, "kern.log"},
        {"auth.log.10.zst", file, Expected::textLog, "auth.log"},
        {"messages-20240105", file, Expected::textLog, "messages"},
        {"secure-20240105.gz", file, Expected::textLog, "secure"},
        {"syslog.gz", file, Expected::textLog, "syslog"},
        {"Xorg.0.log.old", file, Expected::textLog, "Xorg.0.log"},
        {"dmesg.0", file, Expected::textLog, "dmesg"},
        {"syslog.1", symbolicLink, Expected::textLog, "syslog"},
        // The login records and their rotated copies.
        {"wtmp", file, Expected::loginRecord, "wtmp"},
        {"btmp.1", file, Expected::loginRecord, "btmp"},
        {"wtmp-20240101.gz", file, Expected::loginRecord, "wtmp"},
        {"lastlog", file, Expected::loginRecord, "lastlog"},
        {"faillog", file, Expected::loginRecord, "faillog"},
        // Neither: a name logrotate does not give, or not a text log.
        {".log", file, Expected::otherFile, ".log"},
        {"messages-2024", file, Expected::otherFile, "messages-2024"},
        {"Xorg.0", file, Expected::otherFile, "Xorg.0"},
        {"wtmpx", file, Expected::otherFile, "wtmpx"},
        {"cloud-init-output", file, Expected::otherFile, "cloud-init-output"},
        // A folder is a service's, whatever its name.
        {"syslog.1", directory, Expected::folder, "syslog.1"},
    };
    const LinuxAreas areas(ClassificationCache::newOwner(), kHome, "/");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/var/log/" + std::string(c.name);
        // The pointer is good only until the areas store another result, so it is used up within
        // the round and no second call comes in between.
        const Classification *result = areas.classify(path, c.kind);
        ASSERT_NE(result, nullptr);
        // The id is in lower case but the review path is not: Xorg.0.log gives an id ending in
        // xorg.0.log and a path ending in Xorg.0.log. For syslog.1 both name syslog, the log that
        // the copy belongs to.
        EXPECT_EQ(result->ruleID, "linux.generic.log." + UnicodeText::lowercased(c.item));
        EXPECT_EQ(result->reviewPath, Text("/var/log/" + std::string(c.item)));
        const std::string_view explanation = result->explanation.view();
        switch (c.expected) {
        case Expected::textLog:
            EXPECT_EQ(result->displayName, c.item);
            // The full wording is pinned, so an edit to this text must be repeated here. It speaks
            // of the older copies as well, since the log and its copies are one item.
            EXPECT_EQ(explanation,
                "A text log that the system or one of its services keeps adding to, together with the older copies "
                "logrotate keeps of it. logrotate starts a fresh log on a schedule, compresses older copies and "
                "removes the oldest.");
            // The next step fits the log that is still written to, and its old copies.
            EXPECT_NE(result->nextStep.view().find("still being written to"), std::string_view::npos);
            EXPECT_NE(result->nextStep.view().find("Leave the older copies to logrotate"), std::string_view::npos);
            break;
        case Expected::loginRecord:
            // A login record has a descriptive name with the file's own name in brackets. For
            // btmp.1 the brackets must hold btmp, without the number.
            EXPECT_NE(result->displayName.view().find("(" + std::string(c.item) + ")"), std::string_view::npos)
                << result->displayName;
            EXPECT_NE(explanation.find("which the system keeps"), std::string_view::npos) << explanation;
            EXPECT_EQ(result->risk, RiskLevel::expected);
            EXPECT_EQ(result->owner, Text("The login system"));
            break;
        case Expected::otherFile:
            EXPECT_EQ(result->displayName, c.item);
            EXPECT_EQ(explanation, "A file in the system’s log folder. Its name does not say which service writes it.");
            break;
        case Expected::folder:
            // The number stays because rotation marks are taken off files only; a folder name is
            // just made readable, here with a capital first letter.
            EXPECT_EQ(result->displayName, "Syslog.1 Logs");
            break;
        }
        if (c.expected != Expected::loginRecord) {
            EXPECT_EQ(result->risk, RiskLevel::review);
            // Compares two truth values: an owner must be there for a folder and must be missing
            // for a text log or any other file.
            EXPECT_EQ(result->owner.has_value(), c.expected == Expected::folder);
        }
        EXPECT_EQ(result->category, StorageCategory::cachesAndLogs);
    }
}

// Every rotated copy of a log, wherever it comes in the walk, gives the same classification: one
// item for the log, however many copies there are.
TEST(LinuxAreasTest, ALogAndItsRotatedCopiesAreOneItem)
{
    const LinuxAreas areas(ClassificationCache::newOwner(), kHome, "/");
    // Copied at once, because the calls in the loop replace the cached result. Starting from a
    // compressed copy shows that the log itself need not be seen first.
    const Classification first = *areas.classify("/var/log/dpkg.log.3.gz", StorageEntryKind::file);
    for (const char *name : {"dpkg.log", "dpkg.log.1", "dpkg.log.2.gz", "dpkg.log-20241201", "dpkg.log.3.gz"}) {
        SCOPED_TRACE(name);
        // Another item in between, so that a copy is never just the last one made again.
        ASSERT_NE(areas.classify("/var/log/other-" + std::string(name), StorageEntryKind::file), nullptr);
        // Compares the whole classification, so nothing of the observed copy, such as its number
        // or date, may show in the result.
        EXPECT_EQ(*areas.classify("/var/log/" + std::string(name), StorageEntryKind::file), first);
    }
}

// Files of one kind must point to one and the same guidance object instead of each carrying its
// own. Folders are left out, and so is any claim about their guidance.
TEST(LinuxAreasTest, FilesOfOneKindShareOneGuidance)
{
    const LinuxAreas areas(ClassificationCache::newOwner(), kHome, "/");
    // A copy: the result lives in the calling thread's cache only until the next store.
    const auto classify = [&](std::string_view path) {
        // The deduced return type is a plain value, so the caller receives a copy that stays valid
        // when the second path of a pair is classified.
        return *areas.classify(path, StorageEntryKind::file);
    };
    struct Case {
        std::string_view first;
        std::string_view second;
    };
    // Each pair holds two files of one kind: other files in the log folder, text logs, login
    // records, cache files and files of the system data area. Except for the login records, the
    // two names belong to different items.
    const Case cases[] = {
        {"/var/log/trace-1.dat", "/var/log/trace-2.dat"},
        {"/var/log/kern.log", "/var/log/syslog.2.gz"},
        {"/var/log/wtmp", "/var/log/wtmp.1"},
        {"/home/ann/.cache/a.bin", "/home/ann/.cache/b.bin"},
        {"/var/lib/a.state", "/var/lib/b.state"},
    };
    // Keeps addresses only and never reads through them. The final count relies on each guidance
    // object living on after its round, since a freed address could be used again.
    std::set<const ReviewGuidance *> bodies;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        const Classification first = classify(c.first);
        const Classification second = classify(c.second);
        ASSERT_TRUE(first.guidance && second.guidance);
        // Compares addresses, not contents: two equal but separate guidance objects would fail
        // here.
        EXPECT_EQ(&*first.guidance, &*second.guidance);
        // As the guidance is shared, its summary cannot mention a single file; this check holds
        // the explanation to the same general wording.
        EXPECT_EQ(first.guidance->summary, first.explanation);
        bodies.insert(&*first.guidance);
    }
    // Five pairs must give five addresses, so sharing does not reach across kinds, not even among
    // the three kinds of file in the log folder.
    EXPECT_EQ(bodies.size(), std::size(cases));
}

// Fixes how a folder name becomes a readable one, first through the naming function and then
// through the engine, where the same name must appear with the word for its area.
TEST(LinuxAreasTest, FolderNamesReadAsNames)
{
    struct Case {
        std::string_view name;
        std::string_view friendly;
    };
    // The rules work in sequence: org.example.Tool.exe first loses .exe, then gives its last
    // piece, Tool. com.example has too few pieces to count as an id and stays whole. A version is
    // split off only when it has a dot, so python3.11 becomes "Python 3.11" but tracker3 just
    // "Tracker3". Special names match by exact case, so apt gives "APT" while Apt stays.
    const Case cases[] = {
        {"google-chrome", "Google Chrome"},
        {"mesa_shader_cache", "Mesa Shader Cache"},
        {"JetBrains", "JetBrains"},
        {"example-App_tool", "Example App Tool"},
        {"sea-of-thieves", "Sea of Thieves"},
        {"of-mice-and-men", "Of Mice and Men"},
        // Reverse-DNS ids give their last piece; a generic last piece keeps the one before it.
        {"org.gnome.Maps", "Maps"},
        {"io.github.some_user.Viewer", "Viewer"},
        {"com.example.Sketch-Pad-Pro", "Sketch Pad Pro"},
        {"com.example.Client", "Example Client"},
        {"org.example.desktop", "Example Desktop"},
        {"com.example", "Com.example"},
        {"example.org.Tool", "example.org.Tool"},
        {"org..example.Tool", "org..example.Tool"},
        // Common system folders go by their programs' own names.
        {"apt", "APT"},
        {"postgresql", "PostgreSQL"},
        {"polkit-1", "polkit"},
        {"man-db", "man-db"},
        {"xml-core", "XML Catalogs"},
        {"NetworkManager", "NetworkManager"},
        {"systemd", "systemd"},
        {"dbus", "D-Bus"},
        {"Apt", "Apt"},
        // Versions and numbers.
        {"gstreamer-1.0", "Gstreamer 1.0"},
        {"python3.11", "Python 3.11"},
        {"IntelliJIdea2023.3", "IntelliJIdea 2023.3"},
        {"tracker3", "Tracker3"},
        {"x86_64-linux-gnu", "x86_64 Linux Gnu"},
        {"backup-2024-01-05", "Backup 2024-01-05"},
        // Hidden, dotted and odd names.
        {".hidden-tool", "Hidden Tool"},
        {"trailing..", "Trailing"},
        {"my--odd__name-", "My Odd Name"},
        {"...", "..."},
        // A last piece that only tells the kind of file is dropped.
        {"notepad.exe", "Notepad"},
        {"org.example.Tool.exe", "Tool"},
        {"shells.state", "Shells"},
        {"sources.list.d", "Sources.list"},
        {".exe", "Exe"},
        {"___", "___"},
        {" ", " "},
        {"", ""},
        // Letters outside ASCII keep their case; bytes that are not UTF-8 stay as they are.
        {"éditeur-de-texte", "éditeur de texte"},
        {"Café_Notes", "Café Notes"},
        {"日本語-アプリ", "日本語 アプリ"},
        {"ab\xff-cd", "ab\xff cd"},
    };
    const LinuxAreas areas(ClassificationCache::newOwner(), kHome, "/");
    const ClassificationEngine engine = linuxEngine();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(areas.friendlyName(c.name, {}), c.friendly);
        // An area's item is named the same way.
        if (!c.name.empty()) {
            // The added /x makes the name a folder; as a file directly in the area it would keep
            // its raw name. The empty name is skipped because it leaves no folder to name.
            const auto result = engine.classify(fileObservation("/home/ann/.config/" + std::string(c.name) + "/x", 1));
            EXPECT_EQ(result.displayName, std::string(c.friendly) + " Settings");
        }
    }
}

// The other side of the area tests: a path must lie strictly inside an area to give an item, and
// the area's folder must match as whole path components from the right starting point.
TEST(LinuxAreasTest, AreaFoldersTheHomeFolderAndNeighboursAreNotItems)
{
    // First come the area folders and their parents, then near misses: .cachex and logs merely
    // begin like an area's name, annie begins like the home folder's, and /srv/var/log has the
    // right ending in the wrong place.
    const std::string_view paths[] = {
        "/home/ann",
        "/home/ann/.cache",
        "/home/ann/.local",
        "/home/ann/.local/share",
        "/home/ann/.config",
        "/var",
        "/var/log",
        "/var/cache",
        "/var/lib",
        "/home/ann/.cachex/example-editor/x",
        "/home/ann/.local/state/example-editor/x",
        "/home/ann/Documents/example.txt",
        "/home/annie/.cache/example-editor/x",
        "/var/logs/example-daemon/x",
        "/srv/var/log/example-daemon/x",
    };
    const ClassificationEngine engine = linuxEngine();
    for (const std::string_view path : paths) {
        SCOPED_TRACE(path);
        const auto result = engine.classify(observation(path, StorageEntryKind::directory));
        // Unclaimed paths still get a classification; the prefix of the id and the level mark it
        // as unidentified.
        EXPECT_TRUE(result.ruleID.view().starts_with("unknown.")) << result.ruleID;
        EXPECT_EQ(result.level, ExplanationLevel::unknown);
    }
}

// Covers a system that is mounted somewhere else: its areas are looked for below the given root,
// and evidence and review paths keep that root so that they lead to the real place.
TEST(LinuxAreasTest, SystemAreasAreReadBelowTheSystemRoot)
{
    // The root ends in a slash on purpose for the expected paths below, which must have a single
    // slash between rescue and var.
    const ClassificationEngine engine = linuxEngine(kHome, "/mnt/rescue/");
    const auto log = engine.classify(fileObservation("/mnt/rescue/var/log/example-daemon/x.log", 1));
    EXPECT_EQ(log.ruleID, "linux.generic.log.example-daemon");
    EXPECT_EQ(log.evidence, (Evidence{{EvidenceKind::storageFamily, "/mnt/rescue/var/log/example-daemon"}}));
    EXPECT_EQ(log.reviewPath, Text("/mnt/rescue/var/log/example-daemon"));

    const auto data = engine.classify(fileObservation("/mnt/rescue/var/lib/example-service/x", 1));
    EXPECT_EQ(data.ruleID, "linux.generic.var-lib.example-service");
    EXPECT_EQ(data.reviewPath, Text("/mnt/rescue/var/lib/example-service"));

    // The running system's folders are not the explained system's; the home folder stays where it is.
    EXPECT_TRUE(
        engine.classify(fileObservation("/var/log/example-daemon/x.log", 1)).ruleID.view().starts_with("unknown."));
    EXPECT_EQ(engine.classify(fileObservation("/home/ann/.cache/example-editor/x", 1)).ruleID,
        "linux.generic.cache.example-editor");

    // Without a home folder only the system areas apply.
    const ClassificationEngine homeless = linuxEngine("", "/");
    // With no home folder, a path under /home is just a path outside the areas, even though .cache
    // appears in it.
    EXPECT_TRUE(homeless.classify(fileObservation("/home/ann/.cache/example-editor/x", 1))
                    .ruleID.view()
                    .starts_with("unknown."));
    EXPECT_EQ(homeless.classify(fileObservation("/var/cache/example-tool/x", 1)).ruleID,
        "linux.generic.var-cache.example-tool");
}

// Here one path can lie in two areas at once, the home cache and the system data folder. The home
// areas must win, or a service's cache would be rated as system data to be left alone.
TEST(LinuxAreasTest, AHomeFolderInsideASystemAreaIsTriedFirst)
{
    // A service account's home folder often lies in /var/lib.
    const ClassificationEngine engine = linuxEngine("/var/lib/example-service");
    const auto cache = engine.classify(fileObservation("/var/lib/example-service/.cache/example-editor/x", 1));
    EXPECT_EQ(cache.ruleID, "linux.generic.cache.example-editor");
    // The "~" shows that the home area answered, while the review path still gives the full
    // location below /var/lib.
    EXPECT_EQ(cache.evidence, (Evidence{{EvidenceKind::storageFamily, "~/.cache/example-editor"}}));
    EXPECT_EQ(cache.reviewPath, Text("/var/lib/example-service/.cache/example-editor"));
    // Inside the home folder but in none of its areas, so the path falls through to the system
    // area, where the home folder itself is the item.
    EXPECT_EQ(engine.classify(fileObservation("/var/lib/example-service/db/x", 1)).ruleID,
        "linux.generic.var-lib.example-service");
}

// Three items share the name example-item and differ only in area or in being a file or a folder.
// The folder and the file in the cache area even share their id form, so a remembered result must
// be told apart by more than name or id.
TEST(LinuxAreasTest, RememberedResultsKeepAreasAndFilesApart)
{
    const ClassificationEngine engine = linuxEngine();
    // The trailing x makes example-item a folder here, while the next path observes example-item
    // itself as a file.
    const auto cacheFolder = fileObservation("/home/ann/.cache/example-item/x", 1);
    const auto cacheFile = fileObservation("/home/ann/.cache/example-item", 1);
    const auto settings = fileObservation("/home/ann/.config/example-item/x", 1);
    // The second round asks again once results can have been remembered. A mix-up between the
    // entries would show as the name of a neighbour.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(engine.classify(cacheFolder).displayName, "Example Item Cache");
        EXPECT_EQ(engine.classify(cacheFile).displayName, "example-item");
        EXPECT_EQ(engine.classify(settings).displayName, "Example Item Settings");
    }
}

// Covers the fallback for paths without a rule or an area item: the id names the place, and the
// display name says in Linux terms what usually lies there.
TEST(LinuxAreasTest, UnidentifiedEntriesAreNamedForLinux)
{
    struct Case {
        std::string_view path;
        // Where the observation starts. It need not show in the id: a root inside the home folder
        // still gives an id that begins with "~".
        std::string_view root;
        std::string_view ruleID;
        std::string_view displayName;
    };
    // The depth of the id depends on the place. /usr/bin/example stops at /usr/bin, whereas below
    // /usr/lib the next folder is kept, giving /usr/lib/example-lib and a name made from it. Ids
    // are in lower case, so Documents becomes ~/documents.
    const Case cases[] = {
        {"/usr/lib", "/usr", "unknown./usr/lib", "Unidentified program libraries and data"},
        {"/usr/lib/example-lib/x.so", "/usr", "unknown./usr/lib/example-lib", "Unidentified Example Lib files"},
        {"/usr/share", "/usr", "unknown./usr/share", "Unidentified shared app data"},
        {"/usr/bin/example", "/usr", "unknown./usr/bin", "Unidentified programs"},
        {"/media/disk/opt/example-vendor/bin/x",
            "/media/disk",
            "unknown./media/disk/opt/example-vendor",
            "Unidentified Example Vendor files"},
        {"/var", "/var", "unknown./var", "Unidentified system logs, caches, and data"},
        {"/var/spool/x", "/var", "unknown./var/spool", "Unidentified print and mail queues"},
        {"/var/mail/x", "/var", "unknown./var/mail", "Unidentified mail"},
        {"/srv/tmp/x", "/srv", "unknown./srv/tmp", "Unidentified temporary files"},
        {"/home/ann/.cache", "/home/ann", "unknown.~/.cache", "Unidentified app caches"},
        {"/home/ann/.local/bin/x", "/home/ann", "unknown.~/.local", "Unidentified app data and programs"},
        {"/home/ann/.var/example-folder/x", "/home/ann", "unknown.~/.var", "Unidentified Flatpak app data"},
        {"/home/ann/.example-apps/lib/org.example.Tool/x",
            "/home/ann/.example-apps",
            "unknown.~/.example-apps/lib/org.example.tool",
            "Unidentified Tool files"},
        {"/media/disk/snap/example-snap/x",
            "/media/disk",
            "unknown./media/disk/snap/example-snap",
            "Unidentified Example Snap files"},
        {"/home/ann/Documents/x", "/home/ann", "unknown.~/documents", "Unidentified documents"},
        {"/home/ann/.example-tool/x", "/home/ann", "unknown.~/.example-tool", "Unidentified Example Tool files"},
    };
    const ClassificationEngine engine = linuxEngine();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // Entries are passed as files throughout, even where the path is a known folder such as
        // /usr/lib; the expected names follow from the path.
        const auto result = engine.classify(fileObservation(std::string(c.path), 1, std::nullopt, std::string(c.root)));
        EXPECT_EQ(result.ruleID, c.ruleID);
        EXPECT_EQ(result.displayName, c.displayName);
        EXPECT_EQ(result.category, StorageCategory::unclassified);
        // Also requires guidance to be present, so an unidentified entry may not come back without
        // it.
        expectNoMacWords(result);
    }
}

} // namespace
} // namespace orvik
