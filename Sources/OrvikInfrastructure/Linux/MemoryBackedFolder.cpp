/*
 * Tells from the type that statfs reports whether a path lies on tmpfs or ramfs.
 */
#include "OrvikInfrastructure/Posix/MemoryBackedFolder.h"

#include <cerrno>

#include <sys/vfs.h>

#include <linux/magic.h>

namespace orvik::posix
{

bool isMemoryBacked(const char *path) noexcept
{
    struct ::statfs status = {};
    int result = 0;
    do {
        result = ::statfs(path, &status);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // A path that statfs cannot answer for counts as memory-backed.
        return true;
    }
    const auto type = static_cast<unsigned long>(status.f_type);
    return type == TMPFS_MAGIC || type == RAMFS_MAGIC;
}

} // namespace orvik::posix
