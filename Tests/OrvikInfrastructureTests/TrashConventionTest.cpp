#include "OrvikInfrastructure/Linux/TrashConvention.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

// Which trash folders user 1000 has on a drive, by what "$topdir/.Trash" is. FAT and exFAT drives
// show every folder as 0777 or 0755 without a sticky bit, so only ".Trash-1000" applies there.
TEST(TrashConventionTest, SharedTrashOnlyWhenARealStickyFolder)
{
    struct Case {
        const char *name;
        std::optional<mode_t> mode;
        std::vector<std::string> folders;
    };
    const std::vector<std::string> own{"/media/usb/.Trash-1000"};
    const std::vector<std::string> both{"/media/usb/.Trash/1000", "/media/usb/.Trash-1000"};
    const Case cases[] = {
        {"absent", std::nullopt, own},
        {"sticky folder (ext4, XFS, btrfs)", S_IFDIR | S_ISVTX | 01777, both},
        {"folder without the sticky bit", S_IFDIR | 0777, own},
        {"vfat or exFAT folder (no sticky bit)", S_IFDIR | 0755, own},
        {"a link, even to a sticky folder", S_IFLNK | 0777, own},
        {"a file with the sticky bit", S_IFREG | S_ISVTX | 0644, own},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool usable = trash::isSharedTrashUsable(c.mode);
        EXPECT_EQ(trash::userTrashFolders("/media/usb", 1000, usable), c.folders);
    }
    EXPECT_EQ(trash::userTrashFolders("/", 0, false), std::vector<std::string>{"/.Trash-0"});
}

TEST(TrashConventionTest, OwnersAreReadFromTheNames)
{
    struct Case {
        const char *name;
        std::optional<unsigned> topdir;
        std::optional<unsigned> shared;
    };
    const Case cases[] = {
        {".Trash-1000", 1000U, std::nullopt},
        {".Trash-0", 0U, std::nullopt},
        {"1001", std::nullopt, 1001U},
        {".Trash-", std::nullopt, std::nullopt},
        {".Trash-10x", std::nullopt, std::nullopt},
        {".Trash--1", std::nullopt, std::nullopt},
        {".Trash-+1", std::nullopt, std::nullopt},
        {".Trash", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"99999999999", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trash::ownerOfTopdirEntry(c.name), c.topdir);
        EXPECT_EQ(trash::ownerOfSharedEntry(c.name), c.shared);
    }
}

TEST(TrashConventionTest, DeletionDatesAreReadFromTrashInfo)
{
    struct Case {
        const char *text;
        std::optional<long long> seconds;
    };
    const Case cases[] = {
        {"[Trash Info]\nPath=/home/a/x\nDeletionDate=2024-05-06T07:08:09\n", 1714979289LL},
        {"[Trash Info]\nDeletionDate=1970-01-01T00:00:00", 0LL},
        {"[Trash Info]\nPath=/x\n", std::nullopt},
        {"[Trash Info]\nDeletionDate=2024-13-06T07:08:09\n", std::nullopt},
        {"[Trash Info]\nDeletionDate=2024-05-06 07:08:09\n", std::nullopt},
        {"[Trash Info]\nDeletionDate=yesterday\n", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trash::deletionSeconds(c.text), c.seconds);
    }
}

} // namespace
} // namespace orvik
