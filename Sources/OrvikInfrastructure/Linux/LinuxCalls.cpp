/*
 * Hands each system call as a lambda to detail::retrying and reads back its error and value. statx
 * leaves its data in `out`, so only the error is returned, while the directory read returns both
 * as a ReadResult.
 */
#include "OrvikInfrastructure/Linux/LinuxCalls.h"

#include <dirent.h>

#include "OrvikInfrastructure/Posix/WrappedCall.h"

namespace orvik::posix
{

#if defined(ORVIK_HAVE_STATX)
int extendedStatusAt(int directoryFd, const char *name, int flags, unsigned mask, struct ::statx &out) noexcept
{
    return detail::retrying(Call::extendedStatusAt, name, [&] {
        return ::statx(directoryFd, name, flags, mask, &out);
    }).error;
}
#endif

#if defined(ORVIK_HAVE_GETDENTS)
ReadResult readDirectoryEntries(int fd, void *buffer, std::size_t size) noexcept
{
    const auto outcome = detail::retrying(Call::readDirectoryEntries, {}, [&] {
        return ::getdents64(fd, buffer, size);
    });
    ReadResult result;
    result.error = outcome.error;
    // A failed getdents64 gives -1, which would turn into a huge size.
    if (outcome.error == 0) {
        result.bytes = static_cast<std::size_t>(outcome.value);
    }
    return result;
}
#endif

} // namespace orvik::posix
