#include "OrvikApplication/MountRules.h"

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

MountEntry mount(int id, int parent, std::uint64_t device, std::string point, std::string type, std::string root = "/")
{
    return {id, parent, device, std::move(root), std::move(point), std::move(type), "src"};
}

TEST(MountRulesTest, OnlyLocalDrivesOutsideAutomountsAreLookedInto)
{
    const std::vector<MountEntry> mounts{mount(1, 0, 1, "/", "ext4"),
        mount(2, 1, 2, "/proc", "proc"),
        mount(3, 1, 3, "/home/shared", "nfs4"),
        mount(4, 1, 4, "/media/usb", "vfat"),
        mount(5, 1, 5, "/media/stick", "exfat"),
        mount(6, 1, 6, "/net", "autofs"),
        mount(7, 6, 7, "/net/box/disk", "ext4"),
        mount(8, 1, 8, "/mnt/auto", "autofs"),
        mount(9, 8, 9, "/mnt/auto", "xfs"),
        mount(10, 1, 10, "/run/user/1000/gvfs", "fuse.gvfsd-fuse"),
        mount(11, 1, 11, "/media/ntfs", "fuseblk"),
        mount(12, 1, 12, "/tmp", "tmpfs"),
        mount(13, 1, 13, "/var/lib/docker/overlay2/x/merged", "overlay"),
        mount(14, 1, 14, "/mnt/sshfs", "fuse.sshfs")};
    struct Case {
        std::size_t index;
        bool lookable;
    };
    const Case cases[] = {{0, true},
        {1, false},
        {2, false},
        {3, true},
        {4, true},
        {5, false},
        {6, false},
        {7, false},
        {8, false},
        {9, false},
        {10, true},
        {11, false},
        {12, false},
        {13, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(mounts[c.index].mountPoint + " " + mounts[c.index].fileSystemType);
        EXPECT_EQ(MountRules::isLookableDrive(mounts[c.index], mounts), c.lookable);
    }
}

TEST(MountRulesTest, PathsBelongToTheLongestMountOfTheirDevice)
{
    const std::vector<MountEntry> mounts{mount(1, 0, 1, "/", "ext4"),
        mount(2, 1, 2, "/home", "ext4"),
        mount(3, 1, 1, "/srv/www", "ext4", "/var/www"),
        mount(4, 1, 1, "/srv/www2", "ext4", "/var/www")};
    EXPECT_EQ(MountRules::mountHolding("/home/a", 2, mounts)->id, 2);
    EXPECT_EQ(MountRules::mountHolding("/srv/www/x", 1, mounts)->id, 3);
    EXPECT_EQ(MountRules::mountHolding("/srv/www2", 1, mounts)->id, 4);
    EXPECT_EQ(MountRules::mountHolding("/srv", 1, mounts)->id, 1);
    EXPECT_EQ(MountRules::mountHolding("/home/a", 9, mounts), nullptr);
    EXPECT_EQ(MountRules::mainMount(1, mounts)->id, 1);
    const std::vector<MountEntry> onlyBinds{mount(3, 1, 1, "/srv/www", "ext4", "/var/www")};
    EXPECT_EQ(MountRules::mainMount(1, onlyBinds)->id, 3);
    EXPECT_EQ(MountRules::mainMount(2, onlyBinds), nullptr);
}

TEST(MountRulesTest, HiddenFoldersAreMountPointsOnTheFileSystem)
{
    const std::vector<MountEntry> mounts{mount(1, 0, 1, "/", "ext4"),
        mount(2, 1, 2, "/proc", "proc"),
        mount(3, 1, 3, "/data", "ext4"),
        mount(4, 3, 4, "/data/cache", "tmpfs"),
        mount(5, 1, 1, "/srv/www", "ext4", "/var/www"), // a bind mount of the same file system
        mount(6, 5, 6, "/srv/www/tmp", "tmpfs"),
        mount(7, 1, 7, "/proc", "tmpfs"), // a second mount on the same point: named once
        mount(8, 3, 8, "/data", "tmpfs")}; // stacked on its parent's very point
    const auto onRoot = MountRules::hiddenFolders(1, mounts);
    ASSERT_EQ(onRoot.size(), 4U);
    EXPECT_EQ(onRoot[0].mountPoint, "/proc");
    EXPECT_EQ(onRoot[0].inside, "proc");
    EXPECT_EQ(onRoot[1].mountPoint, "/data");
    EXPECT_EQ(onRoot[2].mountPoint, "/srv/www");
    EXPECT_EQ(onRoot[3].mountPoint, "/srv/www/tmp");
    EXPECT_EQ(onRoot[3].under->id, 5);
    EXPECT_EQ(onRoot[3].inside, "tmp");
    const auto onData = MountRules::hiddenFolders(3, mounts);
    ASSERT_EQ(onData.size(), 1U);
    EXPECT_EQ(onData[0].mountPoint, "/data/cache");
    EXPECT_EQ(onData[0].inside, "cache");
    EXPECT_TRUE(MountRules::hiddenFolders(2, mounts).empty());
}

TEST(MountRulesTest, InsideIsByWholeNames)
{
    EXPECT_TRUE(MountRules::isAtOrInside("/a", "/"));
    EXPECT_TRUE(MountRules::isAtOrInside("/", "/"));
    EXPECT_TRUE(MountRules::isAtOrInside("/a/b", "/a"));
    EXPECT_TRUE(MountRules::isAtOrInside("/a", "/a"));
    EXPECT_FALSE(MountRules::isAtOrInside("/ab", "/a"));
    EXPECT_FALSE(MountRules::isAtOrInside("a", "/"));
}

} // namespace
} // namespace orvik
