#include "OrvikInfrastructure/Posix/PosixCalls.h"

#include <atomic>
#include <cerrno>

#include <unistd.h>

#include "OrvikInfrastructure/Posix/WrappedCall.h"

namespace orvik::posix
{

std::atomic<const FaultInjector *> detail::installedInjector{nullptr};

using detail::injected;
using detail::retrying;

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

int readDirectory(DIR *directory, const struct ::dirent *&entry) noexcept
{
    entry = nullptr;
    int fault = 0;
    do {
        fault = injected(Call::readDirectory, {});
    } while (fault == EINTR);
    if (fault != 0) {
        errno = fault;
        return fault;
    }
    // readdir tells the end of the folder from an error by errno alone.
    errno = 0;
    entry = ::readdir(directory);
    return entry == nullptr ? errno : 0;
}

ScopedFaultInjection::ScopedFaultInjection(FaultInjector injector)
    : m_injector(std::move(injector))
    , m_previous(detail::installedInjector.exchange(&m_injector, std::memory_order_acq_rel))
{
}

ScopedFaultInjection::~ScopedFaultInjection()
{
    detail::installedInjector.store(m_previous, std::memory_order_release);
}

} // namespace orvik::posix
