#pragma once

#include <ctime>

#include <sys/stat.h>

namespace orvik::posix
{

// The modification time of a stat record. POSIX names the field st_mtim; Apple's struct stat
// names it st_mtimespec.
[[nodiscard]] inline const struct ::timespec &modificationTime(const struct ::stat &status) noexcept
{
#if defined(__APPLE__)
    return status.st_mtimespec;
#else
    return status.st_mtim;
#endif
}

} // namespace orvik::posix
