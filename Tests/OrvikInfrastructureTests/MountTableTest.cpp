#include "OrvikInfrastructure/Linux/MountTable.h"

#include <sys/sysmacros.h>

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

TEST(MountTableTest, ReadsMountInfoLinesWithEscapedPathsAndOptionalFields)
{
    const std::string text = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                             "35 22 0:31 / /mnt/my\\040disk rw shared:2 master:1 - tmpfs tmp\\011fs rw\n"
                             "36 22 8:1 /srv/data /mnt/back\\134slash rw - ext4 /dev/sda1 rw\n"
                             "37 22 259:3 / /media/usb rw - vfat /dev/nvme0n1p3 rw\n"
                             "not a mount line\n"
                             "38 22 8:1 / /mnt/cut rw shared:1\n"
                             "x 22 8:1 / /mnt/bad rw - ext4 /dev/sda1 rw\n"
                             "39 22 8 / /mnt/bad rw - ext4 /dev/sda1 rw";
    const std::vector<MountEntry> mounts = linux_proc::parseMountInfo(text);
    ASSERT_EQ(mounts.size(), 4U);
    EXPECT_EQ(mounts[0], (MountEntry{22, 1, makedev(8, 1), "/", "/", "ext4", "/dev/sda1"}));
    EXPECT_EQ(mounts[1].mountPoint, "/mnt/my disk");
    EXPECT_EQ(mounts[1].fileSystemType, "tmpfs");
    EXPECT_EQ(mounts[1].source, "tmp\tfs");
    EXPECT_EQ(mounts[1].device, makedev(0, 31));
    EXPECT_EQ(mounts[2].root, "/srv/data");
    EXPECT_EQ(mounts[2].mountPoint, "/mnt/back\\slash");
    EXPECT_EQ(mounts[3].device, makedev(259, 3));
}

TEST(MountTableTest, UnescapesOnlyThreeOctalDigits)
{
    struct Case {
        const char *escaped;
        const char *path;
    };
    const Case cases[] = {
        {"/a\\040b", "/a b"},
        {"/a\\012b", "/a\nb"},
        {"/a\\134", "/a\\"},
        {"/a\\04", "/a\\04"},
        {"/a\\089", "/a\\089"},
        {"/a\\400", "/a\\400"},
        {"\\", "\\"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(linux_proc::unescapedPath(c.escaped), c.path);
    }
}

TEST(MountTableTest, ReadsSwapAreasInBytes)
{
    const std::string text = "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n"
                             "/dev/sda2                               partition\t8388604\t\t0\t\t-2\n"
                             "/swap\\040file                           file\t\t1048572\t\t512\t\t-3\n"
                             "/broken file\n";
    const std::vector<SwapArea> areas = linux_proc::parseSwaps(text);
    ASSERT_EQ(areas.size(), 2U);
    EXPECT_EQ(areas[0], (SwapArea{"/dev/sda2", false, 8388604LL * 1024}));
    EXPECT_EQ(areas[1], (SwapArea{"/swap file", true, 1048572LL * 1024}));
    EXPECT_TRUE(linux_proc::parseSwaps("Filename Type Size Used Priority\n").empty());
}

} // namespace
} // namespace orvik
