// What a scan delivers: observations, totals, issues, progress, stops and failures. Running
// several walkers at once is tested in FileSystemScannerWalkersTest.cpp.
#include "OrvikInfrastructure/Posix/FileSystemScanner.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "OrvikApplication/JoiningThread.h"
#include "OrvikApplication/Stopping/StopSource.h"
#include "OrvikInfrastructure/Posix/ModificationTime.h"
#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "ScanHarness.h"
#include "Support/PrintTo.h"
#include "Support/TempTree.h"

namespace orvik
{
namespace
{

using namespace std::chrono_literals;
using testing::identityOf;
using testing::issueLine;
using testing::issueLines;
using testing::kListingCall;
using testing::kLocationNotReadable;
using testing::kMetadataUnreadable;
using testing::kNotExamined;
using testing::kStatusCall;
using testing::requestFor;
using testing::rootAt;
using testing::runScan;
using testing::scanInto;
using testing::ScanRun;
using testing::ScopedEnvironment;
using testing::statusOf;
using testing::TempTree;

constexpr std::string_view kAreaNotAvailable = "This scan area was not available.";
constexpr std::string_view kNotAFolder = "This location is not an available folder.";
constexpr std::string_view kAreaNotEnumerated = "macOS did not allow this scan area to be enumerated.";
constexpr std::string_view kFileChanged = "A file changed while the scan was running.";
constexpr std::string_view kBuildingExplanation = "Building your explanation";

std::int64_t allocatedOf(const std::string &path)
{
    return static_cast<std::int64_t>(statusOf(path).st_blocks) * 512;
}

TimePoint modifiedOf(const std::string &path)
{
    const struct stat status = statusOf(path);
    const struct timespec &modified = posix::modificationTime(status);
    // Seconds and nanoseconds apart: their sum in nanoseconds overflows after 2262 even where the
    // clock's ticks are coarser.
    return TimePoint(std::chrono::seconds(modified.tv_sec))
        + std::chrono::duration_cast<TimePoint::duration>(std::chrono::nanoseconds(modified.tv_nsec));
}

std::string parentOf(const std::string &path)
{
    return path.substr(0, path.rfind('/'));
}

StorageObservation directoryAt(const std::string &path, const std::string &root)
{
    return StorageObservation(
        path, root, 0, 0, StorageEntryKind::directory, std::nullopt, std::nullopt, identityOf(path));
}

TEST(FileSystemScannerTest, ObservesEveryEntryBelowTheRootInPreOrder)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    tree.makeFile("area/.hidden", 10);
    tree.makeFile("area/a/f", 100);
    tree.makeFile("area/a/sub/g", 5000);
    tree.makeFile("area/a/sub/h", 1);
    tree.makeFile("area/b", 0);
    tree.makeDirectory("area/empty");
    tree.makeFifo("area/a/pipe");
    tree.makeSocket("area/socket");

    const ScanRun run = runScan(requestFor({rootAt(root, false, "Area")}));

    ASSERT_FALSE(run.observations.empty());
    EXPECT_EQ(run.observations.front(), directoryAt(root, root));
    const std::vector<std::string> paths = run.paths();
    const std::set<std::string> expected = {root,
        root + "/.hidden",
        root + "/a",
        root + "/a/f",
        root + "/a/sub",
        root + "/a/sub/g",
        root + "/a/sub/h",
        root + "/a/pipe",
        root + "/b",
        root + "/empty",
        root + "/socket"};
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()), expected);
    EXPECT_EQ(paths.size(), expected.size());
    // Pre-order: every entry follows its folder, and a folder's contents follow it without a gap.
    for (std::size_t index = 1; index < paths.size(); ++index) {
        SCOPED_TRACE(paths[index]);
        const std::string parent = parentOf(paths[index]);
        const auto folder = std::find(paths.begin(), paths.end(), parent);
        ASSERT_NE(folder, paths.end());
        for (auto between = folder + 1; between != paths.begin() + static_cast<std::ptrdiff_t>(index); ++between) {
            EXPECT_EQ(between->rfind(parent + "/", 0), 0U) << *between;
        }
    }

    const std::string volume = run.find(root + "/a/f")->volumeIdentifier().value_or("");
    EXPECT_FALSE(volume.empty());
    for (const std::string relative : {"/.hidden", "/a/f", "/a/sub/g", "/a/sub/h", "/b"}) {
        const std::string path = root + relative;
        SCOPED_TRACE(path);
        ASSERT_NE(run.find(path), nullptr);
        EXPECT_EQ(*run.find(path),
            StorageObservation(path,
                root,
                statusOf(path).st_size,
                allocatedOf(path),
                StorageEntryKind::file,
                modifiedOf(path),
                volume,
                identityOf(path)));
    }
    for (const std::string relative : {"/a/pipe", "/socket"}) {
        const std::string path = root + relative;
        SCOPED_TRACE(path);
        ASSERT_NE(run.find(path), nullptr);
        EXPECT_EQ(*run.find(path),
            StorageObservation(
                path, root, 0, allocatedOf(path), StorageEntryKind::other, modifiedOf(path), volume, std::nullopt));
    }
    for (const std::string relative : {"/a", "/a/sub", "/empty"}) {
        SCOPED_TRACE(relative);
        ASSERT_NE(run.find(root + relative), nullptr);
        EXPECT_EQ(*run.find(root + relative), directoryAt(root + relative, root));
    }

    std::int64_t measured = 0;
    for (const std::string relative : {"/.hidden", "/a/f", "/a/sub/g", "/a/sub/h", "/b", "/a/pipe", "/socket"}) {
        measured += allocatedOf(root + relative);
    }
    const ScanSummary &summary = run.summary;
    EXPECT_EQ(summary.roots, requestFor({rootAt(root, false, "Area")}).roots);
    EXPECT_EQ(summary.filesObserved, 7);
    EXPECT_EQ(summary.directoriesObserved, 3);
    EXPECT_EQ(summary.symbolicLinksSkipped, 0);
    EXPECT_EQ(summary.logicalBytes, 5111);
    EXPECT_EQ(summary.measuredBytes, measured);
    EXPECT_TRUE(summary.issues.empty());
    EXPECT_TRUE(summary.issueCounts.empty());
    EXPECT_GE(summary.duration, 0.0);

    ASSERT_GE(run.progress.size(), 2U);
    EXPECT_EQ(run.progress.front().filesObserved + run.progress.front().directoriesObserved, 1);
    EXPECT_EQ(run.progress.front().currentArea, "Area");
    EXPECT_EQ(run.progress.back(), (ScanProgress{7, 3, measured, std::string(kBuildingExplanation)}));
}

TEST(FileSystemScannerTest, CountsSymbolicLinksAndNeverFollowsThem)
{
    const TempTree tree;
    tree.makeFile("big/1", 4096);
    tree.makeFile("big/2", 4096);
    const std::string root = tree.makeDirectory("area");
    tree.makeFile("area/file", 10);
    tree.makeSymlink("area/toFolder", tree.path("big"));
    tree.makeSymlink("area/toFile", tree.path("area/file"));
    tree.makeSymlink("area/loop", "loop");
    tree.makeSymlink("area/dangling", tree.path("nothing"));
    tree.makeSymlink("area/up", "..");

    const ScanRun run = runScan(requestFor({rootAt(root)}));

    EXPECT_EQ(run.paths(), (std::vector<std::string>{root, root + "/file"}));
    EXPECT_EQ(run.summary.symbolicLinksSkipped, 5);
    EXPECT_EQ(run.summary.filesObserved, 1);
    EXPECT_EQ(run.summary.directoriesObserved, 0);
    EXPECT_EQ(run.summary.logicalBytes, 10);
    EXPECT_TRUE(run.summary.issues.empty());
}

// The system's root folder is walked like any other folder (the walk of a whole volume starts
// there), its entries named "/usr", never "//usr". Only its first entries are looked at.
TEST(FileSystemScannerTest, WalksTheSystemsRootFolder)
{
    for (const char *root : {"/", "//"}) {
        SCOPED_TRACE(root);
        StopSource source;
        ScanRun run;
        std::size_t seen = 0;
        EXPECT_THROW(scanInto(
                         run,
                         requestFor({rootAt(root)}),
                         source.token(),
                         [&](const StorageObservation &) {
                             if (++seen == 20) {
                                 source.requestStop();
                             }
                         },
                         1),
            ScanCancelled);
        ASSERT_GE(run.observations.size(), 2U);
        EXPECT_EQ(run.observations.front().path(), root);
        EXPECT_EQ(run.observations.front().kind(), StorageEntryKind::directory);
        for (std::size_t index = 1; index < run.observations.size(); ++index) {
            const std::string &path = run.observations[index].path();
            EXPECT_TRUE(path.starts_with('/') && !path.starts_with("//")) << path;
        }
    }
}

// Each file tells how many hard links it has, wherever they are; on a file system that cannot
// share blocks (the test's own: ext4 or tmpfs) no block map is read, however large the file.
TEST(FileSystemScannerTest, TellsEachFilesHardLinksAndReadsNoBlockMapsWhereNothingIsShared)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    tree.makeDirectory("outside");
    tree.makeFile("area/linked", 4096);
    ASSERT_EQ(::link(tree.path("area/linked").c_str(), tree.path("area/second").c_str()), 0);
    ASSERT_EQ(::link(tree.path("area/linked").c_str(), tree.path("outside/third").c_str()), 0);
    tree.makeFile("area/plain", 10);
    tree.makeFile("area/large", 3 * 1024 * 1024);

    const ScanRun run = runScan(requestFor({rootAt(root)}));

    struct Expected {
        std::string name;
        std::uint32_t links;
    };
    const Expected expected[] = {{"linked", 3}, {"second", 3}, {"plain", 1}, {"large", 1}};
    for (const Expected &file : expected) {
        SCOPED_TRACE(file.name);
        const auto found =
            std::find_if(run.observations.begin(), run.observations.end(), [&](const StorageObservation &o) {
                return o.path() == root + "/" + file.name;
            });
        ASSERT_NE(found, run.observations.end());
        EXPECT_EQ(found->sharing().linkCount, file.links);
        EXPECT_FALSE(found->sharing().blocksRead);
        EXPECT_FALSE(found->sharing().notChecked);
    }
}

TEST(FileSystemScannerTest, ReportsEveryRootThatCannotBeWalked)
{
    const TempTree tree;
    const ScopedEnvironment home("HOME", "/nonexistent-home");
    tree.makeFile("file", 10);
    tree.makeFile("real/area/inside", 10);
    tree.makeSymlink("linkedArea", tree.path("real/area"));
    tree.makeSymlink("linkedParent", tree.path("real"));
    const std::string pipe = tree.makeFifo("pipe");
    const std::string socket = tree.makeSocket("socket");
    struct Case {
        const char *name;
        std::string path;
        bool isOptional;
        std::optional<ScanIssueKind> kind;
        std::string_view message;
    };
    const Case cases[] = {
        {"missing, optional", tree.path("missing"), true, std::nullopt, {}},
        {"missing, required", tree.path("missing"), false, ScanIssueKind::unavailableRoot, kAreaNotAvailable},
        {"below a missing folder", tree.path("missing/area"), true, std::nullopt, {}},
        {"below a file", tree.path("file/area"), true, ScanIssueKind::unavailableRoot, kAreaNotAvailable},
        {"regular file", tree.path("file"), true, ScanIssueKind::unavailableRoot, kNotAFolder},
        {"pipe (must not block)", pipe, true, ScanIssueKind::unavailableRoot, kNotAFolder},
    // Looked up with O_PATH, a socket is found not to be a folder; without it, the open that a
    // socket refuses ends the lookup.
#if defined(ORVIK_HAVE_O_PATH)
        {"socket", socket, true, ScanIssueKind::unavailableRoot, kNotAFolder},
#else
        {"socket", socket, true, ScanIssueKind::unavailableRoot, kAreaNotAvailable},
#endif
        {"linked root", tree.path("linkedArea"), true, ScanIssueKind::unavailableRoot, kAreaNotAvailable},
        {"linked parent", tree.path("linkedParent/area"), true, ScanIssueKind::unavailableRoot, kAreaNotAvailable},
        {"relative", "relative/area", true, ScanIssueKind::unavailableRoot, kAreaNotAvailable},
        {"dot-dot", tree.path("real/../real/area"), true, ScanIssueKind::unavailableRoot, kAreaNotAvailable},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const ScanRun run = runScan(requestFor({rootAt(test.path, test.isOptional)}));
        EXPECT_TRUE(run.observations.empty());
        std::vector<std::string> expected;
        IssueCounts counts;
        if (test.kind) {
            expected.push_back(issueLine(*test.kind, test.path, test.message));
            counts[*test.kind] = 1;
        }
        EXPECT_EQ(issueLines(run.summary), expected);
        EXPECT_EQ(run.summary.issueCounts, counts);
        // A missing optional root is no issue, but the summary says it was not there.
        EXPECT_EQ(run.summary.absentRoots, test.kind ? std::vector<std::string>{} : std::vector{test.path});
        EXPECT_EQ(run.progress, (std::vector<ScanProgress>{{0, 0, 0, std::string(kBuildingExplanation)}}));
    }
}

TEST(FileSystemScannerTest, WritesTheHomeFolderAsTildeInIssuesReadingItAfresh)
{
    const TempTree tree;
    tree.makeFile("home", 1);
    const ScanRequest request =
        requestFor({rootAt(tree.path("home")), rootAt(tree.path("home/missing")), rootAt(tree.path("homeless"))});
    {
        const ScopedEnvironment home("HOME", tree.path("home"));
        EXPECT_EQ(issueLines(runScan(request).summary),
            (std::vector<std::string>{issueLine(ScanIssueKind::unavailableRoot, "~", kNotAFolder),
                issueLine(ScanIssueKind::unavailableRoot, "~/missing", kAreaNotAvailable),
                issueLine(ScanIssueKind::unavailableRoot, tree.path("homeless"), kAreaNotAvailable)}));
    }
    const ScopedEnvironment home("HOME", tree.path("elsewhere"));
    EXPECT_EQ(runScan(request).summary.issues.front().path, tree.path("home"));
}

TEST(FileSystemScannerTest, AnEmptyRequestStillReportsTheFinalProgress)
{
    const ScanRun run = runScan(requestFor({}));
    EXPECT_TRUE(run.observations.empty());
    EXPECT_EQ(run.progress, (std::vector<ScanProgress>{{0, 0, 0, std::string(kBuildingExplanation)}}));
    EXPECT_EQ(run.summary.roots, std::vector<ScanRoot>{});
    EXPECT_EQ(run.summary.filesObserved + run.summary.directoriesObserved + run.summary.symbolicLinksSkipped, 0);
    EXPECT_EQ(run.summary.measuredBytes + run.summary.logicalBytes, 0);
    EXPECT_TRUE(run.summary.issueCounts.empty());
    EXPECT_GE(run.summary.duration, 0.0);
}

TEST(FileSystemScannerTest, MapsSystemErrorsToIssuesAndWalksOn)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    tree.makeFile("area/x", 10);
    tree.makeFile("area/d/inner", 10);
    tree.makeFile("area/keep", 10);
    using posix::Call;
    struct Case {
        Call call;
        std::string_view name;
        int error;
        ScanIssueKind kind;
        std::string path;
        std::string_view message;
        std::vector<std::string> observed; // relative to the root; "" is the root itself
    };
    const std::vector<std::string> withoutX{"", "/d", "/d/inner", "/keep"};
    const std::vector<std::string> withoutInner{"", "/d", "/keep", "/x"};
    const Case cases[] = {
        {kStatusCall, "x", ENOENT, ScanIssueKind::transientFileChange, root + "/x", kFileChanged, withoutX},
        {kStatusCall, "x", EACCES, ScanIssueKind::permissionDenied, root + "/x", kMetadataUnreadable, withoutX},
        {kStatusCall, "x", EPERM, ScanIssueKind::permissionDenied, root + "/x", kMetadataUnreadable, withoutX},
        {kStatusCall, "x", EIO, ScanIssueKind::metadataUnavailable, root + "/x", kMetadataUnreadable, withoutX},
        {Call::openAt, "d", EACCES, ScanIssueKind::permissionDenied, root + "/d", kLocationNotReadable, withoutInner},
        {Call::openAt, "d", EPERM, ScanIssueKind::permissionDenied, root + "/d", kLocationNotReadable, withoutInner},
        {Call::openAt, "d", EIO, ScanIssueKind::metadataUnavailable, root + "/d", kNotExamined, withoutInner},
        {Call::openAt, "d", ENOENT, ScanIssueKind::metadataUnavailable, root + "/d", kNotExamined, withoutInner},
        {Call::openAt, "area", EACCES, ScanIssueKind::permissionDenied, root, kAreaNotAvailable, {}},
        {Call::openAt, "area", ELOOP, ScanIssueKind::unavailableRoot, root, kAreaNotAvailable, {}},
        {Call::openAt, ".", EACCES, ScanIssueKind::permissionDenied, root, kAreaNotEnumerated, {""}},
        {Call::openAt, ".", EMFILE, ScanIssueKind::metadataUnavailable, root, kNotExamined, {""}},
        {kListingCall, "", EIO, ScanIssueKind::metadataUnavailable, root, kNotExamined, {""}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(std::string(test.name) + " errno " + std::to_string(test.error));
        const posix::ScopedFaultInjection fault([&test](Call call, std::string_view name) {
            return call == test.call && name == test.name ? test.error : 0;
        });
        const ScanRun run = runScan(requestFor({rootAt(root, true)}));
        EXPECT_EQ(issueLines(run.summary), (std::vector<std::string>{issueLine(test.kind, test.path, test.message)}));
        std::vector<std::string> observed = run.paths();
        for (auto &path : observed) {
            path.erase(0, root.size());
        }
        std::sort(observed.begin(), observed.end());
        EXPECT_EQ(observed, test.observed);
    }
}

// A folder the system would not open, and a root that is a link, are told in the profile's words:
// a Linux report never says macOS refused something.
TEST(FileSystemScannerTest, WordsRefusedFoldersAndLinkedRootsForTheProfile)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    tree.makeFile("area/d/inner", 10);
    const std::string link = tree.makeSymlink("link", root);
    using posix::Call;
    struct Case {
        Profile profile;
        std::string root;
        std::string_view folder; // the name whose openAt is refused; empty for none
        ScanIssueKind kind;
        std::string path;
        std::string_view message;
    };
    const Case cases[] = {
        {Profile::macOS, root, "d", ScanIssueKind::permissionDenied, root + "/d", kLocationNotReadable},
        {Profile::linuxOS,
            root,
            "d",
            ScanIssueKind::permissionDenied,
            root + "/d",
            "You do not have permission to read this location."},
        {Profile::macOS, root, ".", ScanIssueKind::permissionDenied, root, kAreaNotEnumerated},
        {Profile::linuxOS,
            root,
            ".",
            ScanIssueKind::permissionDenied,
            root,
            "You do not have permission to list this scan area."},
        {Profile::macOS, link, "", ScanIssueKind::unavailableRoot, link, kAreaNotAvailable},
        {Profile::linuxOS,
            link,
            "",
            ScanIssueKind::unavailableRoot,
            link,
            "This location is a symbolic link; a check never follows links."},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(std::string(toRawValue(test.profile)) + " " + test.root + " " + std::string(test.folder));
        const posix::ScopedFaultInjection fault([&test](Call call, std::string_view name) {
            return call == Call::openAt && !test.folder.empty() && name == test.folder ? EACCES : 0;
        });
        const ScanRun run = runScan(requestFor({rootAt(test.root, true)}), test.profile);
        EXPECT_EQ(issueLines(run.summary), (std::vector<std::string>{issueLine(test.kind, test.path, test.message)}));
    }
}

TEST(FileSystemScannerTest, KeepsTheFirst250IssuesAndCountsThemAll)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    for (int index = 0; index < 400; ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "area/locked-%03d", index);
        tree.makeDirectory(name);
    }
    const posix::ScopedFaultInjection locked([](posix::Call call, std::string_view name) {
        return call == posix::Call::openAt && name.starts_with("locked-") ? EACCES : 0;
    });

    const ScanRun run = runScan(requestFor({rootAt(root)}));

    EXPECT_EQ(run.summary.directoriesObserved, 400);
    EXPECT_EQ(run.summary.issueCounts, (IssueCounts{{ScanIssueKind::permissionDenied, 400}}));
    EXPECT_EQ(run.summary.issueCount(), 400);
    ASSERT_EQ(run.summary.issues.size(), 250U);
    // The ones kept are the first recorded, in walk order.
    for (std::size_t index = 0; index < 250; ++index) {
        EXPECT_EQ(run.summary.issues[index],
            (ScanIssue{ScanIssueKind::permissionDenied,
                run.observations[index + 1].path(),
                std::string(kLocationNotReadable)}));
    }
}

TEST(FileSystemScannerTest, ReportsProgressAtMostEveryFifthOfASecond)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    for (int index = 0; index < 150; ++index) {
        tree.makeFile("area/f" + std::to_string(index), 1);
    }
    ScanRun run;
    // A slow consumer spreads the 151 entries over about half a second.
    scanInto(run, requestFor({rootAt(root, false, "Slow area")}), {}, [](const StorageObservation &) {
        std::this_thread::sleep_for(3ms);
    });

    ASSERT_GE(run.progress.size(), 3U);
    EXPECT_EQ(run.progress.front(), (ScanProgress{1, 0, allocatedOf(run.observations[1].path()), "Slow area"}));
    for (std::size_t index = 1; index + 1 < run.progress.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_GE(run.progressTimes[index] - run.progressTimes[index - 1], 200ms);
        EXPECT_EQ(run.progress[index].currentArea, "Slow area");
        EXPECT_GT(run.progress[index].filesObserved, run.progress[index - 1].filesObserved);
    }
    EXPECT_LT(run.progress.size(), 10U);
    EXPECT_EQ(
        run.progress.back(), (ScanProgress{150, 0, run.summary.measuredBytes, std::string(kBuildingExplanation)}));
}

TEST(FileSystemScannerTest, HandsOverObservationsWhileASlowWalkIsStillGoing)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    for (int index = 0; index < 20; ++index) {
        tree.makeFile("area/f" + std::to_string(index), 1);
    }
    // A slow file system: every entry takes 30 ms to measure.
    std::atomic<int> measured{0};
    const posix::ScopedFaultInjection slow([&](posix::Call call, std::string_view name) {
        if (call == kStatusCall && !name.empty()) {
            std::this_thread::sleep_for(30ms);
            ++measured;
        }
        return 0;
    });
    int measuredAtFirstFile = -1;
    ScanRun run;
    scanInto(run, requestFor({rootAt(root)}), {}, [&](const StorageObservation &observation) {
        if (measuredAtFirstFile < 0 && observation.kind() == StorageEntryKind::file) {
            measuredAtFirstFile = measured.load();
        }
    });

    EXPECT_EQ(run.summary.filesObserved, 20);
    EXPECT_EQ(run.observations.size(), 21U);
    EXPECT_GE(measuredAtFirstFile, 1);
    EXPECT_LT(measuredAtFirstFile, 20);
}

TEST(FileSystemScannerTest, AStopDuringTheThirdRootDeliversTheFirstTwoAndNoSummary)
{
    const TempTree tree;
    ScanRequest request;
    for (const std::string name : {"one", "two", "three"}) {
        request.roots.push_back(rootAt(tree.makeDirectory(name), false, name));
        for (int index = 0; index < 300; ++index) {
            tree.makeFile(name + "/f" + std::to_string(index), 1);
        }
    }
    StopSource source;
    std::atomic<bool> thirdRootSeen{false};
    // The stop comes from another thread, as it does from the app's Stop button.
    JoiningThread stopper([&] {
        thirdRootSeen.wait(false);
        source.requestStop();
    });
    ScanRun run;
    EXPECT_THROW(scanInto(run,
                     request,
                     source.token(),
                     [&](const StorageObservation &observation) {
                         if (observation.rootPath() == request.roots[2].path && !thirdRootSeen) {
                             thirdRootSeen = true;
                             thirdRootSeen.notify_one();
                             while (!source.stopRequested()) {
                                 std::this_thread::yield();
                             }
                         }
                     }),
        ScanCancelled);
    thirdRootSeen = true; // lets the stopper end even when the scan went wrong
    thirdRootSeen.notify_one();

    ASSERT_EQ(run.observations.size(), 2U * 301U + 1U);
    for (std::size_t index = 0; index < 602; ++index) {
        EXPECT_NE(run.observations[index].rootPath(), request.roots[2].path);
    }
    EXPECT_EQ(run.observations.back().path(), request.roots[2].path);
    for (const auto &progress : run.progress) {
        EXPECT_NE(progress.currentArea, kBuildingExplanation);
    }
}

TEST(FileSystemScannerTest, PassesOverTheFoldersMeasuredAlready)
{
    const TempTree tree;
    tree.makeFile("area/kept/file", 4096);
    tree.makeFile("area/measured/deep/file", 8192);
    tree.makeFile("area/measured-not/file", 4096);
    tree.makeFile("area/lone-file", 4096);
    ScanRequest request = requestFor({rootAt(tree.path("area"))});
    // A folder, and paths that name no folder: a file, a missing one.
    request.passedOver = {tree.path("area/measured"), tree.path("area/lone-file"), tree.path("area/missing")};

    const ScanRun run = runScan(request);

    std::vector<std::string> paths;
    for (const StorageObservation &observation : run.observations) {
        paths.push_back(observation.path().substr(tree.root().size()));
    }
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths,
        (std::vector<std::string>{"/area",
            "/area/kept",
            "/area/kept/file",
            "/area/lone-file",
            "/area/measured-not",
            "/area/measured-not/file"}));
    EXPECT_EQ(run.summary.filesObserved, 3);
    EXPECT_TRUE(run.summary.issues.empty());
}

TEST(FileSystemScannerTest, AStopBeforeTheStartDeliversNothing)
{
    const TempTree tree;
    tree.makeFile("area/f", 1);
    StopSource source;
    source.requestStop();
    ScanRun run;
    EXPECT_THROW(scanInto(run, requestFor({rootAt(tree.path("area"))}), source.token()), ScanCancelled);
    EXPECT_TRUE(run.observations.empty());
    EXPECT_TRUE(run.progress.empty());
}

TEST(FileSystemScannerTest, ACallbackThatThrowsEndsTheScanWithItsOwnError)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    for (int index = 0; index < 3000; ++index) {
        tree.makeFile("area/f" + std::to_string(index), 1);
    }
    for (const bool fromProgress : {false, true}) {
        SCOPED_TRACE(fromProgress ? "progress" : "observation");
        int observations = 0;
        try {
            // One walker, so that the callback sees the entries one at a time, in walk order.
            const FileSystemScanner reader(Profile::macOS, FileSystemScanner::Options{1});
            testing::CallbackSink sink([&](const StorageObservation &) {
                if (++observations == 5 && !fromProgress) {
                    throw std::runtime_error("from the callback");
                }
            });
            (void)reader.scan(
                requestFor({rootAt(root)}),
                [&]() -> ObservationSink & {
                    return sink;
                },
                [&](const ScanProgress &) {
                    if (fromProgress) {
                        throw std::runtime_error("from the callback");
                    }
                },
                {});
            ADD_FAILURE() << "the scan did not throw";
        } catch (const ScanCancelled &) {
            ADD_FAILURE() << "a callback's error became a stop";
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), "from the callback");
        }
        EXPECT_EQ(observations, fromProgress ? 2 : 5);
    }
}

TEST(FileSystemScannerTest, WalksAFolderChainFarBeyondPathMaxWithTheDefaultDescriptorLimit)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    constexpr int kDepth = 5000;
    const std::string deepest = testing::makeFolderChain(root, kDepth, "leaf");
    struct Cleanup {
        std::string root;
        ~Cleanup() { testing::removeFolderChain(root, kDepth, "leaf"); }
    } cleanup{root};

    struct rlimit saved = {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit lowered = saved;
    lowered.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 1024);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    ScanRun run;
    try {
        run = runScan(requestFor({rootAt(root)}));
    } catch (...) {
        ::setrlimit(RLIMIT_NOFILE, &saved);
        throw;
    }
    ::setrlimit(RLIMIT_NOFILE, &saved);

    EXPECT_EQ(run.summary.directoriesObserved, kDepth);
    EXPECT_EQ(run.summary.filesObserved, 1);
    EXPECT_TRUE(run.summary.issues.empty()) << issueLines(run.summary).front();
    ASSERT_EQ(run.observations.size(), static_cast<std::size_t>(kDepth) + 2U);
    EXPECT_EQ(run.observations.back().path(), deepest + "/leaf");
    EXPECT_EQ(run.observations[kDepth].path(), deepest);
}

TEST(FileSystemScannerTest, ADeepWalkFindsItsWayBackWhenDotDotCannotBeUsed)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    constexpr int kDepth = 300;
    testing::makeFolderChain(root, kDepth, nullptr);
    tree.makeFile("area/last", 1);
    struct Cleanup {
        std::string root;
        ~Cleanup() { testing::removeFolderChain(root, kDepth, nullptr); }
    } cleanup{root};
    const posix::ScopedFaultInjection noDotDot([](posix::Call call, std::string_view name) {
        return call == posix::Call::openAt && name == ".." ? EIO : 0;
    });

    const ScanRun run = runScan(requestFor({rootAt(root)}));

    EXPECT_EQ(run.summary.directoriesObserved, kDepth);
    EXPECT_EQ(run.summary.filesObserved, 1);
    EXPECT_TRUE(run.summary.issues.empty());
    EXPECT_NE(run.find(root + "/last"), nullptr);
}

TEST(FileSystemScannerTest, MeasuresANameThatIsNotUtf8LikeAnyOther)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    const std::string name = "caf\xe9-\xff\xfe";
    tree.makeFile("area/" + name, 10);
    tree.makeFile("area/" + name + "-folder/inside", 20);

    const ScanRun run = runScan(requestFor({rootAt(root)}));

    ASSERT_NE(run.find(root + "/" + name), nullptr);
    EXPECT_EQ(run.find(root + "/" + name)->logicalBytes(), 10);
    EXPECT_NE(run.find(root + "/" + name + "-folder/inside"), nullptr);
    EXPECT_EQ(run.summary.filesObserved, 2);
    EXPECT_EQ(run.summary.logicalBytes, 30);
}

TEST(FileSystemScannerTest, SumsSaturateInsteadOfOverflowing)
{
    // tmpfs takes files of the largest size; most disk file systems refuse them.
    const ScopedEnvironment temporary("TMPDIR", "/dev/shm");
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    try {
        tree.makeSparseFile("area/a", kMax);
        tree.makeSparseFile("area/b", kMax);
    } catch (const std::exception &error) {
        GTEST_SKIP() << "no file system here takes sparse files of the largest size: " << error.what();
    }

    const ScanRun run = runScan(requestFor({rootAt(root)}));

    EXPECT_EQ(run.summary.filesObserved, 2);
    EXPECT_EQ(run.summary.logicalBytes, kMax);
    EXPECT_EQ(run.find(root + "/a")->logicalBytes(), kMax);
    EXPECT_GE(run.summary.measuredBytes, 0);
}

// The year 2300 is beyond a clock of nanosecond ticks (libstdc++'s system_clock) but within one of
// microsecond ticks (libc++'s): left out by the first, kept, to the tick, by the second.
TEST(FileSystemScannerTest, LeavesOutATimeStampTheClockCannotHold)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    const std::string future = tree.makeFile("area/future", 1);
    const std::string now = tree.makeFile("area/now", 1);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {10'413'792'000, 5}}; // the year 2300
    ASSERT_EQ(::utimensat(AT_FDCWD, future.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    if (posix::modificationTime(statusOf(future)).tv_sec != times[1].tv_sec) {
        GTEST_SKIP() << "this file system does not keep time stamps that far ahead";
    }

    const ScanRun run = runScan(requestFor({rootAt(root)}));

    constexpr bool kClockHoldsIt =
        std::chrono::duration_cast<std::chrono::seconds>(TimePoint::duration::max()).count() > 10'413'792'000;
    if constexpr (kClockHoldsIt) {
        EXPECT_EQ(run.find(future)->modificationDate(), modifiedOf(future));
    } else {
        EXPECT_EQ(run.find(future)->modificationDate(), std::nullopt);
    }
    EXPECT_EQ(run.find(now)->modificationDate(), modifiedOf(now));
}

TEST(FileSystemScannerTest, GivesTheSameResultWithoutStatxAndThroughInterruptedCalls)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    tree.makeFile("area/a/f", 100);
    tree.makeFile("area/b", 5000);
    tree.makeSymlink("area/link", "a");
    const ScanRequest request = requestFor({rootAt(root)});
    const ScanRun clean = runScan(request);

    const auto withoutVolumes = [](const ScanRun &run) {
        std::map<std::string, StorageObservation> result;
        for (const auto &observation : run.observations) {
            StorageObservation copy = observation;
            copy.assign(copy.path(),
                copy.rootPath(),
                copy.logicalBytes(),
                copy.allocatedBytes(),
                copy.kind(),
                copy.modificationDate(),
                std::nullopt,
                copy.identity());
            result.emplace(copy.path(), copy);
        }
        return result;
    };
    {
        SCOPED_TRACE("statx missing");
        const posix::ScopedFaultInjection noStatx([](posix::Call call, std::string_view) {
            return call == posix::Call::extendedStatusAt ? ENOSYS : 0;
        });
        const ScanRun run = runScan(request);
        EXPECT_EQ(withoutVolumes(run), withoutVolumes(clean));
        EXPECT_EQ(run.summary.issueCounts, clean.summary.issueCounts);
        EXPECT_EQ(run.summary.measuredBytes, clean.summary.measuredBytes);
        EXPECT_EQ(run.summary.symbolicLinksSkipped, 1);
        ASSERT_TRUE(run.find(root + "/b")->volumeIdentifier().has_value());
        EXPECT_EQ(run.find(root + "/b")->volumeIdentifier(), run.find(root + "/a/f")->volumeIdentifier());
    }
    {
        SCOPED_TRACE("interrupted calls");
        std::atomic<int> interruptions{0};
        const posix::ScopedFaultInjection interrupted([&](posix::Call call, std::string_view) {
            // Every other call of every kind but close is interrupted once.
            return call != posix::Call::close && (interruptions++ % 2 == 0) ? EINTR : 0;
        });
        const ScanRun run = runScan(request);
        EXPECT_EQ(run.observations, clean.observations);
        EXPECT_EQ(run.summary.issueCounts, clean.summary.issueCounts);
        EXPECT_GT(interruptions.load(), 10);
    }
}

} // namespace
} // namespace orvik
