#include "OrvikInfrastructure/Posix/VolumeReader.h"

#include <cerrno>
#include <string>

#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "Support/TempTree.h"

namespace orvik
{
namespace
{

TEST(VolumeReaderTest, ReportsTheCapacityOfTheVolumeHoldingThePath)
{
    const testing::TempTree tree;
    const std::string folder = tree.makeDirectory("folder");
    struct statvfs expected = {};
    ASSERT_EQ(::statvfs(folder.c_str(), &expected), 0);

    const auto snapshot = VolumeReader().snapshot(folder);
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(snapshot->totalBytes(), static_cast<std::int64_t>(expected.f_blocks * expected.f_frsize));
    EXPECT_GT(snapshot->totalBytes(), 0);
    EXPECT_LE(snapshot->freeBytes(), snapshot->totalBytes());
    // Used is what `df` shows, (blocks − free blocks) × fragment size, and the administrator's
    // reserve is free blocks less those a user may take. Other programs write to the same disk
    // between the two questions, so the figures agree within a margin.
    const auto fragments = [&](auto blocks) {
        return static_cast<std::int64_t>(blocks) * static_cast<std::int64_t>(expected.f_frsize);
    };
    const std::int64_t margin = snapshot->totalBytes() / 100;
    EXPECT_NEAR(static_cast<double>(snapshot->usedBytes()),
        static_cast<double>(fragments(expected.f_blocks - expected.f_bfree)),
        static_cast<double>(margin));
    EXPECT_NEAR(static_cast<double>(snapshot->reservedBytes()),
        static_cast<double>(fragments(expected.f_bfree - expected.f_bavail)),
        static_cast<double>(margin));
    EXPECT_EQ(snapshot->usedBytes() + snapshot->freeBytes() + snapshot->reservedBytes(), snapshot->totalBytes());
}

TEST(VolumeReaderTest, IsAbsentWhenThePathCannotBeAskedAbout)
{
    const testing::TempTree tree;
    const std::string cases[] = {tree.path("missing"), "", std::string("/tmp\0x", 6)};
    for (const auto &path : cases) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(VolumeReader().snapshot(path).has_value());
    }
    const posix::ScopedFaultInjection refused([](posix::Call call, std::string_view) {
        return call == posix::Call::fileSystemStatus ? EACCES : 0;
    });
    EXPECT_FALSE(VolumeReader().snapshot(tree.root()).has_value());
}

} // namespace
} // namespace orvik
