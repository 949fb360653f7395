#include "OrvikInfrastructure/Posix/VolumeCapacity.h"

#include <sys/mount.h>
#include <sys/param.h>

#include "OrvikInfrastructure/Posix/WrappedCall.h"

// Apple's statfs(2) (<sys/param.h>, <sys/mount.h>): int statfs(const char *path, struct statfs
// *buf). With 64-bit inodes (the default) f_blocks, f_bfree and f_bavail are uint64_t counts of blocks of
// f_bsize bytes ("fundamental file system block size"); statvfs(3) there has 32-bit counts.
namespace orvik::posix
{

int volumeBlocks(const char *path, VolumeBlocks &out) noexcept
{
    struct ::statfs status = {};
    const int error = detail::retrying(Call::fileSystemStatus, path, [&] {
        return ::statfs(path, &status);
    }).error;
    if (error != 0) {
        return error;
    }
    out.total = static_cast<std::uint64_t>(status.f_blocks);
    out.free = static_cast<std::uint64_t>(status.f_bfree);
    out.available = static_cast<std::uint64_t>(status.f_bavail);
    out.blockSize = static_cast<std::uint64_t>(status.f_bsize);
    return 0;
}

} // namespace orvik::posix
