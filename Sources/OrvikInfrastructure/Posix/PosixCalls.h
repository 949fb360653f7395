#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include "OrvikInfrastructure/Posix/UniqueFd.h"

namespace orvik::posix
{

// Thin wrappers over the system calls the adapters make. Each one retries a call interrupted by
// EINTR and reads errno straight after the call, so nothing in between can overwrite it; the
// error comes back as a value (0 means success). None of them throws.

struct OpenResult {
    UniqueFd fd;
    int error = 0;
};

struct ReadResult {
    std::size_t bytes = 0;
    int error = 0;
};

// openat(2). The descriptor is owned by the result.
[[nodiscard]] OpenResult openAt(int directoryFd, const char *name, int flags) noexcept;

// fcntl(2) F_DUPFD_CLOEXEC: a second descriptor of the same open file, owned by the result.
[[nodiscard]] OpenResult duplicate(int fd) noexcept;

// fstat(2).
[[nodiscard]] int fileStatus(int fd, struct ::stat &out) noexcept;

// fstatat(2); `flags` as for fstatat (AT_SYMLINK_NOFOLLOW, AT_EMPTY_PATH, ...).
[[nodiscard]] int fileStatusAt(int directoryFd, const char *name, struct ::stat &out, int flags) noexcept;

// The Linux-only calls (O_PATH below; statx and getdents64 in Linux/LinuxCalls.h) are used where
// they exist; ORVIK_PORTABLE_CALLS_ONLY switches them off to check the portable paths on Linux.
#if defined(__linux__) && !defined(ORVIK_PORTABLE_CALLS_ONLY)
#define ORVIK_LINUX_CALLS 1
#endif

// A descriptor for lookups and fstat only (O_PATH): opening it has no effect on the object, so a
// FIFO or device node is never really opened. Elsewhere: a non-blocking read-only open.
#if defined(ORVIK_LINUX_CALLS) && defined(O_PATH)
#define ORVIK_HAVE_O_PATH 1
inline constexpr int kLookupOnlyOpen = O_PATH;
#else
inline constexpr int kLookupOnlyOpen = O_RDONLY | O_NONBLOCK;
#endif

// statvfs(3).
[[nodiscard]] int fileSystemStatus(const char *path, struct ::statvfs &out) noexcept;

// read(2): one call (retried only when interrupted), so `bytes` may be short of `size`.
[[nodiscard]] ReadResult readBytes(int fd, void *buffer, std::size_t size) noexcept;

// readdir(3): the next entry of the folder open as `directory` in `entry`, null at its end. The
// entry stays valid until the next call on the same `directory`. readdir itself never reports
// EINTR; an injected one is retried as for the other calls.
[[nodiscard]] int readDirectory(DIR *directory, const struct ::dirent *&entry) noexcept;

// The calls that pass through the seam below.
enum class Call {
    openAt,
    close,
    fileStatus,
    fileStatusAt,
    extendedStatusAt,
    readDirectoryEntries, // getdents64 (Linux/LinuxCalls.h)
    readDirectory, // readdir
    fileSystemStatus,
    duplicate,
    read,
};

// Test seam (in the manner of a fault-injecting syscall layer): while an injector is installed,
// every wrapped call first asks it, with the call and its name argument (empty for calls that
// take none). A non-zero answer is returned as that call's error, and errno is set to it, without
// the system being asked; an injected EINTR is retried like a real one, and a close still
// releases the descriptor first, as Linux does. The injector may be asked from any thread.
// Installing is not synchronised with running calls: install before starting the work under
// test and remove after it has finished.
using FaultInjector = std::function<int(Call call, std::string_view name)>;

class ScopedFaultInjection
{
public:
    explicit ScopedFaultInjection(FaultInjector injector);
    ~ScopedFaultInjection();
    ScopedFaultInjection(const ScopedFaultInjection &) = delete;
    ScopedFaultInjection &operator=(const ScopedFaultInjection &) = delete;
    ScopedFaultInjection(ScopedFaultInjection &&) = delete;
    ScopedFaultInjection &operator=(ScopedFaultInjection &&) = delete;

private:
    FaultInjector m_injector;
    const FaultInjector *m_previous = nullptr;
};

} // namespace orvik::posix
