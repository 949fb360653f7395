#include "OrvikInfrastructure/Posix/ObservedFileAccess.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "OrvikInfrastructure/Posix/DeviceNumber.h"
#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "Support/TempTree.h"

namespace orvik
{
namespace
{

using testing::identityOf;
using testing::statusOf;
using testing::TempTree;

FileIdentity identityOf(const posix::UniqueFd &fd)
{
    struct stat status = {};
    EXPECT_EQ(::fstat(fd.get(), &status), 0);
    return FileIdentity{posix::deviceKey(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

TEST(ObservedFileAccessTest, RefusesPathsOnTheirTextAloneWithoutAnySystemCall)
{
    const std::string withNul("/tmp\0/x", 7);
    const std::string refused[] = {"", "relative/path", "/a/./b", "/a/../b", "/..", "/.", "/", "///", withNul};
    std::atomic<int> calls{0};
    const posix::ScopedFaultInjection counting([&](posix::Call, std::string_view) {
        ++calls;
        return 0;
    });
    for (const auto &path : refused) {
        SCOPED_TRACE(path);
        errno = 4242;
        EXPECT_FALSE(ObservedFileAccess::acceptsPath(path));
        EXPECT_FALSE(ObservedFileAccess::openPath(path).has_value());
        EXPECT_EQ(errno, 4242);
    }
    EXPECT_EQ(calls.load(), 0);
}

TEST(ObservedFileAccessTest, IgnoresEmptyComponents)
{
    const TempTree tree;
    const std::string folder = tree.makeDirectory("a/b");
    const auto fd = ObservedFileAccess::openPath(tree.root() + "//a//b/");
    ASSERT_TRUE(fd.has_value());
    EXPECT_EQ(identityOf(*fd), identityOf(folder));
}

TEST(ObservedFileAccessTest, RefusesASymbolicLinkAnywhereOnThePath)
{
    const TempTree tree;
    tree.makeFile("real/file", 10);
    tree.makeSymlink("linkedFolder", tree.path("real"));
    tree.makeSymlink("linkedFile", tree.path("real/file"));
    tree.makeSymlink("loop", "loop");
    struct Case {
        const char *relative;
        int errors[2];
    };
    const Case cases[] = {
        {"linkedFolder", {ELOOP, ELOOP}},
        {"linkedFile", {ELOOP, ELOOP}},
        {"loop", {ELOOP, ELOOP}},
        {"linkedFolder/file", {ELOOP, ENOTDIR}},
        {"loop/x", {ELOOP, ENOTDIR}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.relative);
        errno = 0;
        EXPECT_FALSE(ObservedFileAccess::openPath(tree.path(test.relative)).has_value());
        const int error = errno;
        EXPECT_TRUE(error == test.errors[0] || error == test.errors[1]) << "errno " << error;
    }
    EXPECT_TRUE(ObservedFileAccess::openPath(tree.path("real/file")).has_value());
}

// With O_PATH a special file as the last component is looked up, never opened. Without it (the
// portable calls) it is opened read-only and non-blocking: a FIFO is opened for reading without
// waiting for a writer, and a socket, which cannot be opened, is refused.
TEST(ObservedFileAccessTest, OpensSpecialFilesWithoutOpeningThemOrWithoutWaiting)
{
    const TempTree tree;
    const std::string fifo = tree.makeFifo("pipe");
    const std::string socket = tree.makeSocket("socket");

    const auto fifoFd = ObservedFileAccess::openPath(fifo);
    ASSERT_TRUE(fifoFd.has_value());
    EXPECT_EQ(identityOf(*fifoFd), identityOf(fifo));
    // A writer can open the pipe without waiting only when it is open for reading.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    const int writerError = errno;
    if (writer >= 0) {
        ::close(writer);
    }
    const auto socketFd = ObservedFileAccess::openPath(socket);
#if defined(ORVIK_HAVE_O_PATH)
    EXPECT_EQ(writer, -1);
    EXPECT_EQ(writerError, ENXIO);
    ASSERT_TRUE(socketFd.has_value());
    EXPECT_EQ(identityOf(*socketFd), identityOf(socket));
#else
    EXPECT_GE(writer, 0) << std::strerror(writerError);
    EXPECT_FALSE(socketFd.has_value());
#endif
}

TEST(ObservedFileAccessTest, ReportsTheErrorOfTheFailedOpenNotOfTheCloseAfterIt)
{
    const TempTree tree;
    tree.makeDirectory("a/b");
    // Every close now reports EBADF (after really closing), as a close that failed would.
    const posix::ScopedFaultInjection closeFails([](posix::Call call, std::string_view name) {
        if (call == posix::Call::close) {
            return EBADF;
        }
        return call == posix::Call::openAt && name == "b" ? EACCES : 0;
    });
    struct Case {
        const char *relative;
        int error;
    };
    const Case cases[] = {{"missing", ENOENT}, {"missing/deeper", ENOENT}, {"a/b", EACCES}, {"a/b/c", EACCES}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.relative);
        errno = 0;
        EXPECT_FALSE(ObservedFileAccess::openPath(tree.path(test.relative)).has_value());
        EXPECT_EQ(errno, test.error);
    }
}

TEST(ObservedFileAccessTest, VerifiedDescriptorAcceptsOnlyTheMeasuredFolderOrFile)
{
    const TempTree tree;
    const std::string folder = tree.makeDirectory("folder");
    const std::string file = tree.makeFile("file", 10);
    const std::string replaced = tree.makeFile("replaced", 10);
    const FileIdentity replacedBefore = identityOf(replaced);
    tree.makeFile("replacement", 10);
    ASSERT_EQ(::rename(tree.path("replacement").c_str(), replaced.c_str()), 0);
    const std::string fifo = tree.makeFifo("pipe");
    const std::string socket = tree.makeSocket("socket");
    tree.makeSymlink("link", folder);
    FileIdentity otherDevice = identityOf(file);
    otherDevice.device += 1;
    FileIdentity otherInode = identityOf(file);
    otherInode.inode += 1000003;

    struct Case {
        const char *name;
        ObservedLocation location;
        bool accepted;
    };
    const Case cases[] = {
        {"folder", {folder, identityOf(folder)}, true},
        {"file", {file, identityOf(file)}, true},
        {"replaced by another file", {replaced, replacedBefore}, false},
        {"same inode on another device", {file, otherDevice}, false},
        {"another inode", {file, otherInode}, false},
        {"pipe with its identity", {fifo, identityOf(fifo)}, false},
        {"socket with its identity", {socket, identityOf(socket)}, false},
        {"link to the folder", {tree.path("link"), identityOf(folder)}, false},
        {"missing", {tree.path("missing"), identityOf(file)}, false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const auto fd = ObservedFileAccess::verifiedDescriptor(test.location);
        EXPECT_EQ(fd.has_value(), test.accepted);
        if (fd) {
            EXPECT_EQ(identityOf(*fd), test.location.identity);
        }
    }
}

TEST(PosixCallsTest, RetriesInterruptedCallsAndClosingKeepsErrno)
{
    const TempTree tree;
    const std::string file = tree.makeFile("file", 1);
    std::atomic<int> interruptions{3};
    const posix::ScopedFaultInjection interrupted([&](posix::Call call, std::string_view) {
        return call == posix::Call::openAt && interruptions.fetch_sub(1) > 0 ? EINTR : 0;
    });
    posix::OpenResult opened = posix::openAt(AT_FDCWD, file.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(opened.error, 0);
    ASSERT_TRUE(opened.fd.valid());
    EXPECT_LT(interruptions.load(), 0);

    posix::UniqueFd moved = std::move(opened.fd);
    EXPECT_FALSE(opened.fd.valid());
    errno = ENOSPC;
    moved.reset();
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_FALSE(moved.valid());
}

} // namespace
} // namespace orvik
