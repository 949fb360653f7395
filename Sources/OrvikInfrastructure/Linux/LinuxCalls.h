#pragma once

#include <cstddef>

#include <sys/stat.h>

#include "OrvikInfrastructure/Posix/PosixCalls.h"

// The Linux-only system calls behind the scanner's fast paths, wrapped like those of PosixCalls.h:
// they pass through the same fault seam, retry on EINTR and return the error as a value. Each is
// declared only where the system has it and ORVIK_PORTABLE_CALLS_ONLY is not set; callers test
// ORVIK_HAVE_STATX and ORVIK_HAVE_GETDENTS and otherwise use the portable calls.
namespace orvik::posix
{

#if defined(ORVIK_LINUX_CALLS) && defined(STATX_MNT_ID)
#define ORVIK_HAVE_STATX 1
// statx(2). ENOSYS tells that the running kernel (or a filter in front of it) lacks the call.
[[nodiscard]] int extendedStatusAt(
    int directoryFd, const char *name, int flags, unsigned mask, struct ::statx &out) noexcept;
#endif

#if defined(ORVIK_LINUX_CALLS)
#define ORVIK_HAVE_GETDENTS 1
// getdents64(2): fills `buffer` with raw directory records; 0 bytes at the end of the folder.
[[nodiscard]] ReadResult readDirectoryEntries(int fd, void *buffer, std::size_t size) noexcept;
#endif

} // namespace orvik::posix
