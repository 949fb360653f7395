#pragma once

#include <cstdint>

#include "OrvikDomain/FileIdentity.h"
#include "OrvikDomain/FileSharing.h"

// How a file's blocks are shared with other files (reflinked copies, clones, snapshots), read
// where the file system can share blocks, so that a check can tell what removing it would give
// back. Read-only: a file is opened for reading and asked for its block map, nothing more.
// Posix/BlockSharing.cpp (no sharing known), Linux/BlockSharing.cpp (extent maps of btrfs and
// XFS) or macOS/BlockSharing.cpp (APFS clones), chosen in CMakeLists.txt.
namespace orvik::BlockSharing
{

// What a volume allows, learnt once per volume.
struct Volume {
    bool canShare = false; // its file system can share blocks between files
    bool snapshots = false; // it keeps snapshots (or subvolumes) that may hold blocks of its files
};

// Files whose allocated size is below this are not read: they hold little, and reading costs an
// open and a call.
inline constexpr std::int64_t kSmallestReadBytes = std::int64_t{1024} * 1024;

// What the volume of the folder open as `folderFd` allows. Never throws.
[[nodiscard]] Volume volumeOf(int folderFd) noexcept;

// Reads how the blocks of the regular file `name` in the folder open as `folderFd` are shared,
// when it is still the file `identity`: sets blocksRead, shared and compressedBytes of `out`.
// False, with `out` unchanged, when it could not be read. Never asks the file system to write
// anything out first. Never throws.
[[nodiscard]] bool read(int folderFd, const char *name, const FileIdentity &identity, FileSharing &out) noexcept;

} // namespace orvik::BlockSharing
