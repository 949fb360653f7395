// macOS: APFS clones. A cloned file shares its data stream with the other members of its clone
// group; the file system tells, per file and without administrator rights, how many bytes only
// this file holds (its private size), which group it belongs to and how many files the group has.
// Read per file with getattrlistat, the per-file form of getattrlistbulk with the same extended
// common attributes, since the walk lists folders on its own.
//
// Not built on Linux: a first build on a Mac must check it (see README).
#include "OrvikInfrastructure/Posix/BlockSharing.h"

#include <cstring>

#include <sys/attr.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvik::BlockSharing
{

namespace
{

// The extended common attributes, as in <sys/attr.h>, asked for in forkattr together with
// FSOPT_ATTR_CMN_EXTENDED:
//   ATTR_CMNEXT_PRIVATESIZE  0x00000008  off_t      bytes only this file holds (freed by its removal)
//   ATTR_CMNEXT_CLONEID      0x00000100  u_int64_t  the clone group of the file's data stream
//   ATTR_CMNEXT_CLONE_REFCNT 0x00001000  u_int32_t  how many files share that data stream
static_assert(ATTR_CMNEXT_PRIVATESIZE == 0x00000008);
static_assert(ATTR_CMNEXT_CLONEID == 0x00000100);
static_assert(ATTR_CMNEXT_CLONE_REFCNT == 0x00001000);
static_assert(ATTR_CMN_RETURNED_ATTRS == 0x80000000);

// The reply: its length, the attributes returned, then each one asked for in the order of its bit.
struct Reply {
    u_int32_t length;
    attribute_set_t returned;
    off_t privateSize;
    u_int64_t cloneId;
    u_int32_t cloneReferences;
} __attribute__((aligned(4), packed));

} // namespace

Volume volumeOf(int folderFd) noexcept
{
    struct ::statfs status = {};
    if (::fstatfs(folderFd, &status) != 0) {
        return {};
    }
    return Volume{std::strcmp(status.f_fstypename, "apfs") == 0, false};
}

bool read(int folderFd, const char *name, const FileIdentity &identity, FileSharing &out) noexcept
{
    struct ::stat status = {};
    if (::fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)
        || static_cast<std::uint64_t>(status.st_ino) != identity.inode) {
        return false;
    }
    struct attrlist wanted = {};
    wanted.bitmapcount = ATTR_BIT_MAP_COUNT;
    wanted.commonattr = ATTR_CMN_RETURNED_ATTRS;
    wanted.forkattr = ATTR_CMNEXT_PRIVATESIZE | ATTR_CMNEXT_CLONEID | ATTR_CMNEXT_CLONE_REFCNT;
    Reply reply = {};
    if (::getattrlistat(folderFd, name, &wanted, &reply, sizeof reply, FSOPT_NOFOLLOW | FSOPT_ATTR_CMN_EXTENDED) != 0) {
        return false;
    }
    const attrgroup_t all = ATTR_CMNEXT_PRIVATESIZE | ATTR_CMNEXT_CLONEID | ATTR_CMNEXT_CLONE_REFCNT;
    if ((reply.returned.forkattr & all) != all || reply.privateSize < 0) {
        return false;
    }
    const std::int64_t allocated = static_cast<std::int64_t>(status.st_blocks) * 512;
    out.blocksRead = true;
    out.compressedBytes = 0;
    if (reply.cloneReferences > 1 && allocated > reply.privateSize) {
        out.shared.push_back(SharedBlocks{reply.cloneId, allocated - reply.privateSize, reply.cloneReferences});
    }
    return true;
}

} // namespace orvik::BlockSharing
