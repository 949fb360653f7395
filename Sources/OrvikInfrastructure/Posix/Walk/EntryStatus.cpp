#include "OrvikInfrastructure/Posix/Walk/EntryStatus.h"

#include <charconv>
#include <chrono>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#if defined(__linux__)
#include <sys/sysmacros.h>
#endif

#include "OrvikInfrastructure/Posix/DeviceNumber.h"
#include "OrvikInfrastructure/Posix/ModificationTime.h"
#include "OrvikInfrastructure/Posix/PosixCalls.h"
#if defined(__linux__)
#include "OrvikInfrastructure/Linux/LinuxCalls.h"
#endif

namespace orvik::walk
{

namespace
{

constexpr std::int64_t kMaxBytes = std::numeric_limits<std::int64_t>::max();

[[maybe_unused]] std::int64_t clampToBytes(std::uint64_t value) noexcept
{
    return value > static_cast<std::uint64_t>(kMaxBytes) ? kMaxBytes : static_cast<std::int64_t>(value);
}

std::int64_t blocksToBytes(std::uint64_t blocks) noexcept
{
    return blocks > static_cast<std::uint64_t>(kMaxBytes) / 512U ? kMaxBytes : static_cast<std::int64_t>(blocks * 512U);
}

} // namespace

std::string_view VolumeText::of(const VolumeKey &volume) noexcept
{
    if (m_length == 0 || !(volume == m_key)) {
        const std::string_view prefix = volume.hasMount ? "mount:" : "device:";
        char *const begin = m_text.data();
        std::memcpy(begin, prefix.data(), prefix.size());
        const auto result =
            std::to_chars(begin + prefix.size(), begin + m_text.size(), volume.hasMount ? volume.mount : volume.device);
        m_length = static_cast<std::size_t>(result.ptr - begin);
        m_key = volume;
    }
    return {m_text.data(), m_length};
}

int readStatus(int directoryFd, const char *name, EntryStatus &out, std::atomic<bool> &statxMissing) noexcept
{
    const bool itself = *name == '\0';
#if defined(ORVIK_HAVE_STATX)
    if (!statxMissing.load(std::memory_order_relaxed)) {
        struct ::statx extended; // filled completely by the kernel
        constexpr unsigned kMask =
            STATX_TYPE | STATX_INO | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_MNT_ID | STATX_NLINK;
        const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (itself ? AT_EMPTY_PATH : 0);
        const int error = posix::extendedStatusAt(directoryFd, name, flags, kMask, extended);
        if (error == 0) {
            const unsigned got = extended.stx_mask;
            out.type = (got & STATX_TYPE) != 0 ? static_cast<mode_t>(extended.stx_mode & S_IFMT) : 0;
            out.device = static_cast<std::uint64_t>(makedev(extended.stx_dev_major, extended.stx_dev_minor));
            out.inode = extended.stx_ino;
            out.logicalBytes = (got & STATX_SIZE) != 0 ? clampToBytes(extended.stx_size) : 0;
            out.hasAllocated = (got & STATX_BLOCKS) != 0;
            out.allocatedBytes = out.hasAllocated ? blocksToBytes(extended.stx_blocks) : 0;
            out.modified = (got & STATX_MTIME) != 0
                ? posix::timePoint(extended.stx_mtime.tv_sec, extended.stx_mtime.tv_nsec)
                : std::nullopt;
            out.links = (got & STATX_NLINK) != 0 && extended.stx_nlink > 0 ? extended.stx_nlink : 1;
            out.hasMount = (got & STATX_MNT_ID) != 0;
            out.mount = extended.stx_mnt_id;
            return 0;
        }
        if (error != ENOSYS) {
            return error;
        }
        // The kernel (or a filter in front of it) lacks statx: fstatat for the rest of the scan.
        statxMissing.store(true, std::memory_order_relaxed);
    }
#else
    (void)statxMissing;
#endif
    struct ::stat plain = {};
    int error = 0;
#if defined(AT_EMPTY_PATH)
    error = posix::fileStatusAt(directoryFd, name, plain, AT_SYMLINK_NOFOLLOW | (itself ? AT_EMPTY_PATH : 0));
#else
    error = itself ? posix::fileStatus(directoryFd, plain)
                   : posix::fileStatusAt(directoryFd, name, plain, AT_SYMLINK_NOFOLLOW);
#endif
    if (error != 0) {
        return error;
    }
    out.type = static_cast<mode_t>(plain.st_mode & S_IFMT);
    out.device = posix::deviceKey(plain.st_dev);
    out.inode = static_cast<std::uint64_t>(plain.st_ino);
    out.logicalBytes = plain.st_size > 0 ? static_cast<std::int64_t>(plain.st_size) : 0;
    out.hasAllocated = true;
    out.allocatedBytes = plain.st_blocks > 0 ? blocksToBytes(static_cast<std::uint64_t>(plain.st_blocks)) : 0;
    out.modified = posix::modificationTimePoint(plain);
    out.links = plain.st_nlink > 0 ? static_cast<std::uint32_t>(plain.st_nlink) : 1;
    out.hasMount = false;
    out.mount = 0;
    return 0;
}

} // namespace orvik::walk
