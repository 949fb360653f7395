// Scanner tests that need the system's cooperation (another user, mounts); each runs the scan in
// a child process so that what it changes ends with the child.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "ScanHarness.h"
#include "Support/TempTree.h"

#include <sched.h>

namespace orvik
{
namespace
{

using testing::describe;
using testing::issueLine;
using testing::lines;
using testing::requestFor;
using testing::rootAt;
using testing::runInChild;
using testing::runScan;
using testing::TempTree;

constexpr std::string_view kOtherVolume =
    "A different mounted volume was skipped to prevent accidental cross-volume scanning.";

bool contains(const std::vector<std::string> &all, const std::string &line)
{
    return std::find(all.begin(), all.end(), line) != all.end();
}

bool containsPrefix(const std::vector<std::string> &all, const std::string &prefix)
{
    return std::any_of(all.begin(), all.end(), [&](const std::string &line) {
        return line.starts_with(prefix);
    });
}

TEST(FileSystemScannerSystemTest, RecordsWhatAnUnprivilegedUserMayNotReadAndWalksOn)
{
    const TempTree tree;
    tree.setMode("", 0755);
    tree.makeFile("area/closed/secret", 10);
    tree.makeFile("area/listOnly/inside", 10);
    tree.makeFile("area/open/visible", 10);
    tree.makeFile("gate/area/file", 10);
    tree.makeFile("lockedRoot/x", 10);
    tree.setMode("area/closed", 0);
    tree.setMode("area/listOnly", 0444);
    tree.setMode("gate", 0711);
    tree.setMode("lockedRoot", 0);

    const std::string output = runInChild([&] {
        if (!testing::dropPrivileges()) {
            return std::string("skip: cannot become another user: ") + std::strerror(errno);
        }
        return describe(runScan(
            requestFor({rootAt(tree.path("area")), rootAt(tree.path("gate/area")), rootAt(tree.path("lockedRoot"))})));
    });
    if (output.starts_with("skip:")) {
        GTEST_SKIP() << output;
    }
    const std::vector<std::string> result = lines(output);
    SCOPED_TRACE(output);
    EXPECT_TRUE(contains(result, "observation " + tree.path("area/closed")));
    EXPECT_TRUE(contains(result,
        "issue "
            + issueLine(ScanIssueKind::permissionDenied,
                tree.path("area/closed"),
                "macOS did not allow this location to be read.")));
    EXPECT_TRUE(contains(result, "observation " + tree.path("area/listOnly")));
    EXPECT_TRUE(contains(result,
        "issue "
            + issueLine(ScanIssueKind::permissionDenied,
                tree.path("area/listOnly/inside"),
                "Metadata for this item could not be read.")));
    EXPECT_TRUE(contains(result, "observation " + tree.path("area/open/visible")));
    EXPECT_FALSE(containsPrefix(result, "observation " + tree.path("area/closed/")));
    EXPECT_FALSE(containsPrefix(result, "observation " + tree.path("area/listOnly/")));
    const auto issues = std::count_if(result.begin(), result.end(), [](const std::string &line) {
        return line.starts_with("issue ");
    });
#if defined(ORVIK_HAVE_O_PATH)
    // A folder that may be passed through but not listed does not stop a root below it.
    EXPECT_TRUE(contains(result, "observation " + tree.path("gate/area/file")));
    // A root that opens but cannot be listed is still observed, then reported.
    EXPECT_TRUE(contains(result, "observation " + tree.path("lockedRoot")));
    EXPECT_TRUE(contains(result,
        "issue "
            + issueLine(ScanIssueKind::permissionDenied,
                tree.path("lockedRoot"),
                "macOS did not allow this scan area to be enumerated.")));
    EXPECT_TRUE(contains(result, "files 2"));
    EXPECT_EQ(issues, 3);
#else
    // Without O_PATH the folders on the way to a root, and the root itself, are opened for reading
    // here: a folder that may only be passed through, and a root that may not be read, make the
    // root unavailable.
    for (const char *unavailable : {"gate/area", "lockedRoot"}) {
        EXPECT_TRUE(contains(result,
            "issue "
                + issueLine(
                    ScanIssueKind::permissionDenied, tree.path(unavailable), "This scan area was not available.")));
    }
    EXPECT_FALSE(containsPrefix(result, "observation " + tree.path("gate/")));
    EXPECT_FALSE(containsPrefix(result, "observation " + tree.path("lockedRoot")));
    EXPECT_TRUE(contains(result, "files 1"));
    EXPECT_EQ(issues, 4);
#endif
}

// A tmpfs mounted below the root, and a folder bind-mounted inside itself (same device, other
// mount: only the mount tells the boundary, and walking it would never end).
TEST(FileSystemScannerSystemTest, StopsAtOtherVolumesAndNeverWalksACycle)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    tree.makeFile("area/plain/f", 10);
    tree.makeDirectory("area/mounted");
    tree.makeFile("area/a/b/keep", 1);
    tree.makeDirectory("area/a/b/loop");

    const std::string output = runInChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return std::string("skip: no mount namespace here: ") + std::strerror(errno);
        }
        if (::mount("tmpfs", tree.path("area/mounted").c_str(), "tmpfs", 0, "size=1m") != 0
            || ::mount(tree.path("area/a").c_str(), tree.path("area/a/b/loop").c_str(), nullptr, MS_BIND, nullptr)
                != 0) {
            return std::string("skip: cannot mount here: ") + std::strerror(errno);
        }
        tree.makeFile("area/mounted/inside", 10);
        return describe(runScan(requestFor({rootAt(root)}, true)), true) + "---\n"
            + describe(runScan(requestFor({rootAt(root)}, false)), true);
    });
    if (output.starts_with("skip:")) {
        GTEST_SKIP() << output;
    }
    SCOPED_TRACE(output);
    const std::size_t split = output.find("---\n");
    ASSERT_NE(split, std::string::npos);
    const std::vector<std::string> staying = lines(output.substr(0, split));
    const std::vector<std::string> crossing = lines(output.substr(split + 4));

    EXPECT_EQ(std::count_if(staying.begin(),
                  staying.end(),
                  [](const std::string &line) {
                      return line.starts_with("issue ");
                  }),
        2);
    EXPECT_TRUE(
        contains(staying, "issue " + issueLine(ScanIssueKind::volumeBoundarySkipped, root + "/mounted", kOtherVolume)));
    EXPECT_FALSE(containsPrefix(staying, "observation " + root + "/mounted"));
    EXPECT_FALSE(containsPrefix(staying, "observation " + root + "/a/b/loop/"));
    EXPECT_TRUE(containsPrefix(staying, "observation " + root + "/plain/f @"));
#if defined(ORVIK_HAVE_STATX)
    // The mount id tells the bind mount's boundary.
    EXPECT_TRUE(contains(
        staying, "issue " + issueLine(ScanIssueKind::volumeBoundarySkipped, root + "/a/b/loop", kOtherVolume)));
    EXPECT_FALSE(containsPrefix(staying, "observation " + root + "/a/b/loop"));
    EXPECT_TRUE(contains(staying, "directories 3")); // plain, a, a/b
#else
    // Without mount ids a bind mount keeps the device of its source: it is not another volume, but
    // a folder that is one of its own ancestors, observed and not entered.
    EXPECT_TRUE(contains(staying, "observation " + root + "/a/b/loop @-"));
    EXPECT_TRUE(contains(staying,
        "issue "
            + issueLine(
                ScanIssueKind::metadataUnavailable, root + "/a/b/loop", "This location could not be examined.")));
    EXPECT_TRUE(contains(staying, "directories 4")); // plain, a, a/b, a/b/loop
#endif

    EXPECT_TRUE(containsPrefix(crossing, "observation " + root + "/mounted/inside @"));
    EXPECT_TRUE(contains(crossing, "observation " + root + "/a/b/loop @-"));
    EXPECT_FALSE(containsPrefix(crossing, "observation " + root + "/a/b/loop/"));
    EXPECT_TRUE(contains(crossing,
        "issue "
            + issueLine(
                ScanIssueKind::metadataUnavailable, root + "/a/b/loop", "This location could not be examined.")));
    EXPECT_TRUE(contains(crossing, "directories 5")); // plain, mounted, a, a/b, a/b/loop
    // Entries of different volumes carry different volume texts.
    const auto volumeOf = [&](const std::string &path) {
        for (const auto &line : crossing) {
            if (line.starts_with("observation " + path + " @")) {
                return line.substr(line.find(" @") + 2);
            }
        }
        return std::string();
    };
    EXPECT_NE(volumeOf(root + "/mounted/inside"), volumeOf(root + "/plain/f"));
    EXPECT_EQ(volumeOf(root + "/a/b/keep"), volumeOf(root + "/plain/f"));
}

} // namespace
} // namespace orvik
