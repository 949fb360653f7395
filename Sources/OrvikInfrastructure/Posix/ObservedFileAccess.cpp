#include "OrvikInfrastructure/Posix/ObservedFileAccess.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "OrvikInfrastructure/Posix/DeviceNumber.h"
#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "OrvikInfrastructure/Posix/TraversalOpen.h"

namespace orvik::ObservedFileAccess
{

namespace
{

// Folders on the way are only passed through, so they are opened for lookup alone: that needs
// search permission and nothing else, like the kernel's own path walk (TraversalOpen.h).
int traverseFlags() noexcept
{
    static const int flags = posix::traversalOpenFlags() | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    return flags;
}
// The last component: no directory requirement, so a regular file opens as well as a folder.
// A lookup-only open is free of side effects (a FIFO writer is not released, a device is not
// opened) and can never block.
constexpr int kLastComponentFlags = posix::kLookupOnlyOpen | O_NOFOLLOW | O_CLOEXEC;

template<typename Visit>
void forEachComponent(std::string_view path, Visit &&visit)
{
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end > start) {
            visit(path.substr(start, end - start), end);
        }
        start = end + 1;
    }
}

} // namespace

bool acceptsPath(std::string_view path) noexcept
{
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos) {
        return false;
    }
    bool anyComponent = false;
    bool dotComponent = false;
    forEachComponent(path, [&](std::string_view component, std::size_t) {
        anyComponent = true;
        dotComponent = dotComponent || component == "." || component == "..";
    });
    return anyComponent && !dotComponent;
}

bool isRootFolder(std::string_view path) noexcept
{
    return !path.empty() && path.find_first_not_of('/') == std::string_view::npos;
}

std::optional<posix::UniqueFd> openRootFolder()
{
    posix::OpenResult opened = posix::openAt(AT_FDCWD, "/", traverseFlags());
    if (opened.error != 0) {
        errno = opened.error;
        return std::nullopt;
    }
    return std::move(opened.fd);
}

std::optional<posix::UniqueFd> openPath(std::string_view path)
{
    if (!acceptsPath(path)) {
        return std::nullopt;
    }
    posix::OpenResult opened = posix::openAt(AT_FDCWD, "/", traverseFlags());
    if (opened.error != 0) {
        errno = opened.error;
        return std::nullopt;
    }
    posix::UniqueFd held = std::move(opened.fd);

    // The position just past the last component, to know which component is the last one.
    std::size_t lastEnd = path.size();
    while (lastEnd > 0 && path[lastEnd - 1] == '/') {
        --lastEnd;
    }

    int error = 0;
    std::string name;
    forEachComponent(path, [&](std::string_view component, std::size_t end) {
        if (error != 0) {
            return;
        }
        name.assign(component);
        posix::OpenResult next =
            posix::openAt(held.get(), name.c_str(), end == lastEnd ? kLastComponentFlags : traverseFlags());
        // The error was taken straight after openat; closing the previous descriptor may change
        // errno, so the saved value is what the caller gets.
        error = next.error;
        held = std::move(next.fd);
    });
    if (error != 0) {
        errno = error;
        return std::nullopt;
    }

    // With O_PATH | O_NOFOLLOW the kernel hands back a descriptor for a link itself rather than
    // failing; such a descriptor is refused as the plain O_NOFOLLOW open would have been.
    struct ::stat status = {};
    if (const int statusError = posix::fileStatus(held.get(), status); statusError != 0) {
        held.reset();
        errno = statusError;
        return std::nullopt;
    }
    if (S_ISLNK(status.st_mode)) {
        held.reset();
        errno = ELOOP;
        return std::nullopt;
    }
    return held;
}

std::optional<posix::UniqueFd> verifiedDescriptor(const ObservedLocation &location)
{
    std::optional<posix::UniqueFd> fd = openPath(location.path);
    if (!fd) {
        return std::nullopt;
    }
    struct ::stat status = {};
    if (posix::fileStatus(fd->get(), status) != 0) {
        return std::nullopt;
    }
    const std::uint64_t device = posix::deviceKey(status.st_dev);
    const auto inode = static_cast<std::uint64_t>(status.st_ino);
    const bool folderOrFile = S_ISDIR(status.st_mode) || S_ISREG(status.st_mode);
    if (!folderOrFile || device != location.identity.device || inode != location.identity.inode) {
        return std::nullopt;
    }
    return fd;
}

} // namespace orvik::ObservedFileAccess
