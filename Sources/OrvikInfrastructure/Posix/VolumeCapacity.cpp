#include "OrvikInfrastructure/Posix/VolumeCapacity.h"

#include <sys/statvfs.h>

#include "OrvikInfrastructure/Posix/PosixCalls.h"

// statvfs(3): f_blocks, f_bfree and f_bavail count fragments of f_frsize bytes.
namespace orvik::posix
{

int volumeBlocks(const char *path, VolumeBlocks &out) noexcept
{
    struct ::statvfs status = {};
    if (const int error = fileSystemStatus(path, status); error != 0) {
        return error;
    }
    out.total = static_cast<std::uint64_t>(status.f_blocks);
    out.free = static_cast<std::uint64_t>(status.f_bfree);
    out.available = static_cast<std::uint64_t>(status.f_bavail);
    out.blockSize = static_cast<std::uint64_t>(status.f_frsize);
    return 0;
}

} // namespace orvik::posix
