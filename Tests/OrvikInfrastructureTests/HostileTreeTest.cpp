// The scanner on trees built to trip it: a very wide folder, folders that change between being
// listed and being opened, special files that must never be opened, names that are hard to
// print, and folders that become unreadable while the walk is under way.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "OrvikInfrastructure/Posix/FileSystemScanner.h"
#include "OrvikInfrastructure/Posix/ObservedFileAccess.h"
#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "ScanHarness.h"
#include "Support/PrintTo.h"
#include "Support/TempTree.h"

#include <poll.h>
#include <signal.h>

namespace orvik
{
namespace
{

using testing::describe;
using testing::identityOf;
using testing::issueLine;
using testing::issueLines;
using testing::lines;
using testing::requestFor;
using testing::rootAt;
using testing::runInChild;
using testing::runScan;
using testing::ScanRun;
using testing::TempTree;

using testing::kLocationNotReadable;
using testing::kMetadataUnreadable;
using testing::kNotExamined;

TEST(HostileTreeTest, WalksAFolderOfAHundredThousandEntriesAndLosesNone)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("wide");
    constexpr int kEntries = 100000;
    // Added up from the same sizes the files are given. Sizes run from 0 to 6 in turn, which makes
    // 299995 bytes for 100000 files.
    std::int64_t expectedBytes = 0;
    {
        const int folder = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        for (int index = 0; index < kEntries; ++index) {
            const std::string name = "e" + std::to_string(index);
            // Opening relative to the folder descriptor spares resolving the full path 100000
            // times. O_EXCL makes a name that already exists an error, so the number of files is
            // exact.
            const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0) << name;
            const int size = index % 7;
            // Sets the length without writing data, which is enough for a check of logical sizes.
            ASSERT_EQ(::ftruncate(fd, size), 0);
            expectedBytes += size;
            ::close(fd);
        }
        ::close(folder);
    }

    const ScanRun run = runScan(requestFor({rootAt(root)}));

    EXPECT_TRUE(run.summary.issues.empty());
    EXPECT_EQ(run.summary.filesObserved, kEntries);
    EXPECT_EQ(run.summary.logicalBytes, expectedBytes);
    // One more than the files, because the root folder is observed too.
    ASSERT_EQ(run.observations.size(), std::size_t{kEntries} + 1);
    // The totals alone could hide an entry lost and another reported twice. Distinct paths rule
    // that out.
    std::set<std::string> distinct;
    for (const auto &observation : run.observations) {
        distinct.insert(observation.path());
    }
    EXPECT_EQ(distinct.size(), std::size_t{kEntries} + 1);
}

// The folder is changed at the last moment: when the walk is about to open it, after its parent
// was listed and the folder itself measured.
TEST(HostileTreeTest, AFolderSwappedForALinkOrDeletedAfterTheListingIsNeverFollowed)
{
    struct Case {
        const char *name;
        bool putLinkInItsPlace;
    };
    const Case cases[] = {{"swapped for a link out of the root", true}, {"deleted", false}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets a fresh tree, since the hook rearranges the one it runs on.
        const TempTree tree;
        const std::string root = tree.makeDirectory("area");
        tree.makeFile("area/sub/a", 10);
        tree.makeFile("area/sub/b", 20);
        tree.makeFile("area/z", 5);
        tree.makeFile("outside/secret", 1000);
        bool changed = false;
        // The hook runs just before the scanner's own call, which is the moment between listing
        // and opening that the test needs. The changed flag keeps the swap from happening twice if
        // the name is opened again.
        const posix::ScopedFaultInjection change([&](posix::Call call, std::string_view name) {
            if (call == posix::Call::openAt && name == "sub" && !changed) {
                changed = true;
                // Renaming takes the folder and its files out of the scanned root in one step. For
                // the walk that is the same as a deletion, because the name no longer exists.
                EXPECT_EQ(std::rename(tree.path("area/sub").c_str(), tree.path("moved").c_str()), 0);
                if (test.putLinkInItsPlace) {
                    tree.makeSymlink("area/sub", tree.path("outside"));
                }
            }
            // Zero injects no error, so the real call goes on and meets the changed tree.
            return 0;
        });

        const ScanRun run = runScan(requestFor({rootAt(root)}));

        // Without this the test could pass although the swap never took place.
        EXPECT_TRUE(changed);
        // Both cases must give this one issue: the folder is reported as not examined, whether a
        // link or nothing stands in its place.
        EXPECT_EQ(issueLines(run.summary),
            (std::vector<std::string>{issueLine(ScanIssueKind::metadataUnavailable, root + "/sub", kNotExamined)}));
        for (const auto &observation : run.observations) {
            EXPECT_FALSE(observation.path().starts_with(root + "/sub/")) << observation.path();
        }
        // The sibling shows that the walk went on. Only its 5 bytes are counted, not the 30 in the
        // moved folder nor the 1000 behind the link.
        EXPECT_NE(run.find(root + "/z"), nullptr);
        EXPECT_EQ(run.summary.filesObserved, 1);
        EXPECT_EQ(run.summary.logicalBytes, 5);
    }
}

// The state letter of a process from /proc ('S' while it sleeps in a blocking call).
char stateOf(pid_t pid)
{
    // The line has the form "pid (name) state ...". If the process is gone the file can't be read,
    // the text stays empty and the result is '?'.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name may itself contain spaces and parentheses, so the last one has to be found. In "12
    // (a) b) S 1" the state is two characters after it.
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

// A FIFO whose writer sleeps in open until some reader opens it: if the walk opened the FIFO even
// for a moment, the writer would wake and report it.
TEST(HostileTreeTest, SpecialFilesAreObservedAsOtherAndNeverOpened)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    const std::string fifo = tree.makeFifo("area/fifo");
    const std::string socket = tree.makeSocket("area/socket");
    std::string device;
    // Making a device node normally needs root, so without it this part is left out.
    if (::geteuid() == 0) {
        // A character device with the numbers of the null device, made in the tree.
        device = tree.path("area/device");
        struct stat null {
        };
        ASSERT_EQ(::stat("/dev/null", &null), 0);
        // This can fail even for root, for example in a restricted container. Clearing the path
        // drops the device from the checks below.
        if (::mknod(device.c_str(), S_IFCHR | 0666, null.st_rdev) != 0) {
            device.clear();
        }
    }

    // The writer reports through this pipe: "w" before it tries the FIFO, then "o" or "e" once
    // open returns. The parent closes its own write end, so that the end of the writer would show
    // up as well.
    int report[2];
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::close(report[0]);
        (void)!::write(report[1], "w", 1);
        // Opening a FIFO for writing blocks until a reader opens it. The child leaves with _exit
        // afterwards, so it doesn't run the exit handlers inherited from the test process.
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        (void)!::write(report[1], fd >= 0 ? "o" : "e", 1);
        ::_exit(0);
    }
    ::close(report[1]);
    char first = 0;
    // Blocks until the child has started, so that the wait below doesn't take an earlier sleep for
    // the one in open.
    ASSERT_EQ(::read(report[0], &first, 1), 1);
    // Wait until the writer sleeps in open (it has nothing else left to do before it).
    for (int attempt = 0; attempt < 2000 && stateOf(writer) != 'S'; ++attempt) {
        ::usleep(1000);
    }
    // The wait gives up after 2000 tries of a millisecond each. Scanning before the writer sleeps
    // would prove nothing about the FIFO.
    ASSERT_EQ(stateOf(writer), 'S');

    const ScanRun run = runScan(requestFor({rootAt(root)}));

    // A writer that was woken says so at once; give it a moment to do that.
    pollfd woken{report[0], POLLIN, 0};
    // Zero means that nothing happened within 200 ms. A byte from the writer or the closing of its
    // end of the pipe would both make this nonzero.
    const int ready = ::poll(&woken, 1, 200);
    EXPECT_EQ(ready, 0) << "the FIFO was opened";
    int status = 0;
    // With WNOHANG, zero means that the child still runs. It has to be killed afterwards, because
    // nobody will ever open the FIFO for it.
    EXPECT_EQ(::waitpid(writer, &status, WNOHANG), 0) << "the writer is no longer blocked";
    ::kill(writer, SIGKILL);
    ::waitpid(writer, &status, 0);
    ::close(report[0]);

    EXPECT_TRUE(run.summary.issues.empty()) << ::testing::PrintToString(issueLines(run.summary));
    std::vector<std::string> specials{fifo, socket};
    if (!device.empty()) {
        specials.push_back(device);
    }
    for (const std::string &path : specials) {
        SCOPED_TRACE(path);
        const StorageObservation *observation = run.find(path);
        ASSERT_NE(observation, nullptr);
        EXPECT_EQ(observation->kind(), StorageEntryKind::other);
        EXPECT_EQ(observation->measuredBytes(), 0);
    }
    // Special files count as observed files even though they add no bytes.
    EXPECT_EQ(run.summary.filesObserved, static_cast<std::int64_t>(specials.size()));
    if (device.empty()) {
        // Comes last so that the FIFO and the socket are checked first. A failure above still
        // makes the test fail instead of being shown as skipped.
        GTEST_SKIP() << "no device node could be made here; FIFO and socket were checked";
    }
}

TEST(HostileTreeTest, HardNamesAreObservedWithTheirExactBytesAndVerifiableIdentity)
{
    struct Case {
        const char *label;
        std::string name;
    };
    // 127 characters of two bytes and one of a single byte make 255 bytes, the longest name common
    // Linux file systems allow.
    std::string longUtf8;
    for (int i = 0; i < 127; ++i) {
        longUtf8 += "\xC3\xA9"; // é
    }
    longUtf8 += "x";
    // The label is what a failure prints, since the names themselves could garble the output.
    const Case cases[] = {
        {"line feed", "two\nlines"},
        {"carriage return and tab", "a\rb\tc"},
        {"right-to-left override", "report\xE2\x80\xAEgpj.exe"},
        {"255 ASCII bytes", std::string(255, 'n')},
        {"255 bytes of two-byte characters", longUtf8},
        {"not UTF-8", "bad\xFF\xFE"},
        {"leading dash and spaces", "- x "},
    };
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    for (const Case &test : cases) {
        // The hard name is given to a folder with a file inside, so the walk has to open it and go
        // down into it, not just list it.
        tree.makeFile("area/" + test.name + "/inside", 3);
    }

    const ScanRun run = runScan(requestFor({rootAt(root)}));

    EXPECT_TRUE(run.summary.issues.empty());
    for (const Case &test : cases) {
        SCOPED_TRACE(test.label);
        ASSERT_EQ(longUtf8.size(), 255U);
        const std::string folder = root + "/" + test.name;
        const StorageObservation *observed = run.find(folder);
        ASSERT_NE(observed, nullptr);
        ASSERT_NE(run.find(folder + "/inside"), nullptr);
        ASSERT_TRUE(observed->identity().has_value());
        // The name must have come through byte for byte, and the identity must be that of the
        // folder on disk. The next check uses the observed path and identity together to get a
        // descriptor again.
        EXPECT_EQ(*observed->identity(), identityOf(folder));
        EXPECT_TRUE(ObservedFileAccess::verifiedDescriptor(ObservedLocation{observed->path(), *observed->identity()})
                        .has_value());
    }
}

// As an unprivileged owner of the tree (root's override would read anything), folders lose
// their permissions just as the walk is about to open them.
TEST(HostileTreeTest, FoldersMadeUnreadableDuringTheWalkAreReportedAndTheWalkGoesOn)
{
    const TempTree tree;
    tree.setMode("", 0755);
    const std::string root = tree.makeDirectory("area");
    tree.makeFile("area/closing/secret", 10);
    tree.makeFile("area/unsearchable/hidden", 10);
    tree.makeFile("area/open/visible", 10);
    // Only the owner of a folder or root may change its mode. The child gives up root, so the tree
    // must belong to another user first or its chmod calls would be refused.
    if (::geteuid() == 0) {
        for (const char *relative : {"area",
                 "area/closing",
                 "area/closing/secret",
                 "area/unsearchable",
                 "area/unsearchable/hidden",
                 "area/open",
                 "area/open/visible"}) {
            ASSERT_EQ(::lchown(tree.path(relative).c_str(), 65534, 65534), 0) << relative;
        }
    }

    // Giving up privileges affects the whole process, so it happens in a child and the tests that
    // follow keep theirs. The result comes back as text, one fact to a line.
    const std::string output = runInChild([&] {
        if (!testing::dropPrivileges()) {
            return std::string("skip: cannot become another user: ") + std::strerror(errno);
        }
        // The two folders fail in different ways. Mode 0 keeps "closing" from being opened at all,
        // while 0444 lets "unsearchable" be listed but not searched, so its entry is seen by name
        // and can't be measured.
        const posix::ScopedFaultInjection revoke([&](posix::Call call, std::string_view name) {
            if (call == posix::Call::openAt && name == "closing") {
                ::chmod(tree.path("area/closing").c_str(), 0);
            } else if (call == posix::Call::openAt && name == "unsearchable") {
                ::chmod(tree.path("area/unsearchable").c_str(), 0444);
            }
            return 0;
        });
        return describe(runScan(requestFor({rootAt(root)})));
    });
    // The child can't skip the test itself, so it sends the reason back with a prefix that the
    // parent looks for.
    if (output.starts_with("skip:")) {
        GTEST_SKIP() << output;
    }
    ::chmod(tree.path("area/closing").c_str(), 0755);
    ::chmod(tree.path("area/unsearchable").c_str(), 0755);
    SCOPED_TRACE(output);
    const std::vector<std::string> result = lines(output);
    // Compares whole lines, so "files 1" isn't satisfied by "files 10".
    const auto has = [&](const std::string &line) {
        return std::find(result.begin(), result.end(), line) != result.end();
    };
    // The issue names the folder itself here, but the entry inside it in the next check, depending
    // on which step was refused.
    EXPECT_TRUE(has("issue " + issueLine(ScanIssueKind::permissionDenied, root + "/closing", kLocationNotReadable)));
    EXPECT_TRUE(
        has("issue " + issueLine(ScanIssueKind::permissionDenied, root + "/unsearchable/hidden", kMetadataUnreadable)));
    // Both folders were measured before their permissions were taken away, so they are still
    // observed. The files inside them are not.
    EXPECT_TRUE(has("observation " + root + "/closing"));
    EXPECT_TRUE(has("observation " + root + "/unsearchable"));
    EXPECT_FALSE(has("observation " + root + "/closing/secret"));
    EXPECT_FALSE(has("observation " + root + "/unsearchable/hidden"));
    EXPECT_TRUE(has("observation " + root + "/open/visible"));
    // Only the visible file in the open folder is counted.
    EXPECT_TRUE(has("files 1"));
}

} // namespace
} // namespace orvik
