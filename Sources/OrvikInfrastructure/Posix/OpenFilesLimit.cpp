#include "OrvikInfrastructure/Posix/OpenFilesLimit.h"

#include <cerrno>
#include <climits>

#include <sys/resource.h>
#if __has_include(<sys/syslimits.h>)
#include <sys/syslimits.h> // OPEN_MAX where <climits> may not show it
#endif

namespace orvik::OpenFilesLimit
{

Change raiseToHardLimit() noexcept
{
    Change change;
    struct ::rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        change.error = errno;
        return change;
    }
    change.before = static_cast<std::uint64_t>(limit.rlim_cur);
    change.after = change.before;
    rlim_t wanted = limit.rlim_max;
#if defined(OPEN_MAX)
    if (wanted == RLIM_INFINITY || wanted > static_cast<rlim_t>(OPEN_MAX)) {
        wanted = static_cast<rlim_t>(OPEN_MAX);
    }
#endif
    // RLIM_INFINITY is the largest value: a soft limit that is unlimited is never lowered.
    if (limit.rlim_cur >= wanted) {
        return change;
    }
    limit.rlim_cur = wanted;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        change.error = errno;
        return change;
    }
    change.after = static_cast<std::uint64_t>(wanted);
    return change;
}

} // namespace orvik::OpenFilesLimit
