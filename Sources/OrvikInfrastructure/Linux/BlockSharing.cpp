// Linux: the extent maps of the file systems that can share blocks between files (btrfs, XFS),
// read with FS_IOC_FIEMAP. Other file systems (ext4, tmpfs, ...) are never asked.
#include "OrvikInfrastructure/Posix/BlockSharing.h"

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include "OrvikInfrastructure/Posix/DeviceNumber.h"
#include "OrvikInfrastructure/Posix/PosixCalls.h"

#include <linux/btrfs.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <linux/magic.h>

namespace orvik::BlockSharing
{

namespace
{

constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
// Extents asked for per call; a file with more is read in several calls.
constexpr std::size_t kExtentsPerCall = 128;
// The tree of a btrfs file system's top-level subvolume.
constexpr std::uint64_t kTopLevelTree = 5;

// Whether the btrfs file system of `fd` has subvolumes (snapshots are subvolumes): the folder
// lies in one below the top level, or its own has some below it. Both calls need no
// administrator rights; a kernel without them tells nothing.
bool hasSubvolumes(int fd) noexcept
{
    btrfs_ioctl_get_subvol_info_args info{};
    // Some kernels answer this call with a positive value on success.
    if (::ioctl(fd, BTRFS_IOC_GET_SUBVOL_INFO, &info) < 0) {
        return false;
    }
    if (info.treeid != kTopLevelTree) {
        return true;
    }
    btrfs_ioctl_get_subvol_rootref_args references{};
    const int result = ::ioctl(fd, BTRFS_IOC_GET_SUBVOL_ROOTREF, &references);
    return (result == 0 || errno == EOVERFLOW) && references.num_items > 0;
}

// A fiemap request with room for kExtentsPerCall extents after it.
constexpr std::size_t kExtentBufferBytes = sizeof(struct fiemap) + kExtentsPerCall * sizeof(struct fiemap_extent);

} // namespace

Volume volumeOf(int folderFd) noexcept
{
    struct ::statfs status = {};
    if (::fstatfs(folderFd, &status) != 0) {
        return {};
    }
    const auto type = static_cast<unsigned long>(status.f_type);
    if (type == static_cast<unsigned long>(BTRFS_SUPER_MAGIC)) {
        return Volume{true, hasSubvolumes(folderFd)};
    }
    if (type == static_cast<unsigned long>(XFS_SUPER_MAGIC)) {
        return Volume{true, false};
    }
    return {};
}

bool read(int folderFd, const char *name, const FileIdentity &identity, FileSharing &out) noexcept
{
    posix::OpenResult opened = posix::openAt(folderFd, name, kReadFlags);
    if (opened.error != 0) {
        return false;
    }
    struct ::stat status = {};
    if (posix::fileStatus(opened.fd.get(), status) != 0 || !S_ISREG(status.st_mode)
        || posix::deviceKey(status.st_dev) != identity.device
        || static_cast<std::uint64_t>(status.st_ino) != identity.inode) {
        return false; // replaced since it was measured
    }
    alignas(struct fiemap) std::array<unsigned char, kExtentBufferBytes> buffer{};
    // The kernel's own layout: a header and the extents right after it.
    auto *const map = reinterpret_cast<struct fiemap *>(buffer.data()); // NOLINT(*-reinterpret-cast)
    std::int64_t compressed = 0;
    const std::size_t sharedBefore = out.shared.size();
    std::uint64_t start = 0;
    for (;;) {
        buffer.fill(0);
        map->fm_start = start;
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        map->fm_flags = 0; // no FIEMAP_FLAG_SYNC: nothing is written out for this
        map->fm_extent_count = kExtentsPerCall;
        if (::ioctl(opened.fd.get(), FS_IOC_FIEMAP, map) != 0) {
            out.shared.resize(sharedBefore);
            return false;
        }
        const std::uint32_t count = map->fm_mapped_extents;
        if (count == 0) {
            break;
        }
        bool last = false;
        for (std::uint32_t index = 0; index < count && index < kExtentsPerCall; ++index) {
            const struct fiemap_extent &extent = map->fm_extents[index]; // NOLINT(*-pointer-arithmetic)
            const auto bytes = static_cast<std::int64_t>(extent.fe_length);
            if ((extent.fe_flags & FIEMAP_EXTENT_SHARED) != 0) {
                out.shared.push_back(SharedBlocks{extent.fe_physical, bytes, 0});
            } else if ((extent.fe_flags & FIEMAP_EXTENT_ENCODED) != 0) {
                compressed += bytes;
            }
            last = (extent.fe_flags & FIEMAP_EXTENT_LAST) != 0;
            start = extent.fe_logical + extent.fe_length;
        }
        if (last || count < kExtentsPerCall) {
            break;
        }
    }
    out.blocksRead = true;
    out.compressedBytes = compressed;
    return true;
}

} // namespace orvik::BlockSharing
