#pragma once

#include <optional>
#include <string_view>

#include "OrvikDomain/ObservedLocation.h"
#include "OrvikInfrastructure/Posix/UniqueFd.h"

// The link-free, identity-checked way the system opens a path it was given. Stateless and
// re-entrant; the only shared thing touched is the calling thread's errno.
//
// On Linux descriptors are opened with O_PATH: they can be fstat'ed and used as the directory of
// an openat (a caller that lists a folder opens "." relative to it), but opening one has no effect
// on the object itself, so a FIFO or a device node given as a path is never really opened.
// Elsewhere the last component is opened read-only and non-blocking, and the folders on the way
// as TraversalOpen.h says (O_SEARCH on macOS 13 and later).
namespace orvik::ObservedFileAccess
{

// False for a path that openPath refuses before asking the system: not starting with "/",
// containing a NUL byte, having a "." or ".." component, or having no component at all ("/",
// "///"). Empty components ("//", a trailing "/") are ignored.
[[nodiscard]] bool acceptsPath(std::string_view path) noexcept;

// Opens an absolute path one component at a time from "/", never following a symbolic link at
// any position; a link as the last component is refused with errno ELOOP, a link before it with
// ELOOP or ENOTDIR. Traversing a folder needs only search permission, as for an ordinary lookup.
// Returns nothing on refusal or failure: after a lexical refusal errno is untouched, after a
// failed open errno is the one that open set (never one from the cleanup that followed).
[[nodiscard]] std::optional<posix::UniqueFd> openPath(std::string_view path);

// True for "/" written with one or more slashes: the root folder, which openPath refuses (nothing
// is ever shown or verified there) but where a walk of a whole disk starts.
[[nodiscard]] bool isRootFolder(std::string_view path) noexcept;

// The root folder, opened for lookup as the first folder of every openPath. Nothing on failure,
// with errno set by the open.
[[nodiscard]] std::optional<posix::UniqueFd> openRootFolder();

// openPath(location.path), kept only if the descriptor still names location.identity (device and
// inode) and is a folder or a regular file; anything else is closed and refused.
[[nodiscard]] std::optional<posix::UniqueFd> verifiedDescriptor(const ObservedLocation &location);

} // namespace orvik::ObservedFileAccess
