#include "OrvikInfrastructure/Posix/PosixCalls.h"

#include <atomic>
#include <cerrno>

#include <dirent.h>
#include <unistd.h>

namespace orvik::posix
{

namespace
{

std::atomic<const FaultInjector *> installedInjector{nullptr};

// The injected error for this call, or 0. One relaxed-cost load when no injector is installed.
int injected(Call call, std::string_view name) noexcept
{
    const FaultInjector *injector = installedInjector.load(std::memory_order_acquire);
    if (injector == nullptr) {
        return 0;
    }
    try {
        return (*injector)(call, name);
    } catch (...) {
        return 0;
    }
}

// Runs one system call: asks the injector first, retries on EINTR (injected or real) and takes
// errno straight after the call. `attempt` returns a negative value on failure.
template<typename Attempt>
auto retrying(Call call, std::string_view name, Attempt &&attempt) noexcept
{
    using Result = decltype(attempt());
    struct Outcome {
        Result value;
        int error;
    };
    for (;;) {
        if (const int fault = injected(call, name); fault != 0) {
            if (fault == EINTR) {
                continue;
            }
            errno = fault;
            return Outcome{Result(-1), fault};
        }
        const Result value = attempt();
        if (value >= 0) {
            return Outcome{value, 0};
        }
        const int error = errno;
        if (error != EINTR) {
            return Outcome{value, error};
        }
    }
}

} // namespace

int closeDescriptor(int descriptor) noexcept
{
    const int fault = injected(Call::close, {});
    // Never retried: Linux releases the descriptor even when close reports EINTR, and a retry
    // could close a descriptor another thread has just been given.
    const int result = ::close(descriptor);
    const int error = result == 0 ? 0 : errno;
    if (fault != 0) {
        errno = fault;
        return fault;
    }
    return error;
}

OpenResult openAt(int directoryFd, const char *name, int flags) noexcept
{
    const auto outcome = retrying(Call::openAt, name, [&] {
        return ::openat(directoryFd, name, flags);
    });
    OpenResult result;
    result.error = outcome.error;
    if (outcome.error == 0) {
        result.fd.reset(outcome.value);
    }
    return result;
}

OpenResult duplicate(int fd) noexcept
{
    const auto outcome = retrying(Call::duplicate, {}, [&] {
        return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    });
    OpenResult result;
    result.error = outcome.error;
    if (outcome.error == 0) {
        result.fd.reset(outcome.value);
    }
    return result;
}

int fileStatus(int fd, struct ::stat &out) noexcept
{
    return retrying(Call::fileStatus, {}, [&] {
        return ::fstat(fd, &out);
    }).error;
}

int fileStatusAt(int directoryFd, const char *name, struct ::stat &out, int flags) noexcept
{
    return retrying(Call::fileStatusAt, name, [&] {
        return ::fstatat(directoryFd, name, &out, flags);
    }).error;
}

#if defined(ORVIK_HAVE_STATX)
int extendedStatusAt(int directoryFd, const char *name, int flags, unsigned mask, struct ::statx &out) noexcept
{
    return retrying(Call::extendedStatusAt, name, [&] {
        return ::statx(directoryFd, name, flags, mask, &out);
    }).error;
}
#endif

#if defined(ORVIK_HAVE_GETDENTS)
ReadResult readDirectoryEntries(int fd, void *buffer, std::size_t size) noexcept
{
    const auto outcome = retrying(Call::readDirectoryEntries, {}, [&] {
        return ::getdents64(fd, buffer, size);
    });
    ReadResult result;
    result.error = outcome.error;
    if (outcome.error == 0) {
        result.bytes = static_cast<std::size_t>(outcome.value);
    }
    return result;
}
#endif

int fileSystemStatus(const char *path, struct ::statvfs &out) noexcept
{
    return retrying(Call::fileSystemStatus, path, [&] {
        return ::statvfs(path, &out);
    }).error;
}

ReadResult readBytes(int fd, void *buffer, std::size_t size) noexcept
{
    const auto outcome = retrying(Call::read, {}, [&] {
        return ::read(fd, buffer, size);
    });
    ReadResult result;
    result.error = outcome.error;
    if (outcome.error == 0) {
        result.bytes = static_cast<std::size_t>(outcome.value);
    }
    return result;
}

ScopedFaultInjection::ScopedFaultInjection(FaultInjector injector)
    : m_injector(std::move(injector))
    , m_previous(installedInjector.exchange(&m_injector, std::memory_order_acq_rel))
{
}

ScopedFaultInjection::~ScopedFaultInjection()
{
    installedInjector.store(m_previous, std::memory_order_release);
}

} // namespace orvik::posix
