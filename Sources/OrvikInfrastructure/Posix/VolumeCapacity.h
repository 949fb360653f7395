#pragma once

#include <cstdint>

namespace orvik::posix
{

// The size of the volume holding a path, in blocks of `blockSize` bytes.
struct VolumeBlocks {
    std::uint64_t total = 0;
    std::uint64_t free = 0; // free blocks, among them those kept back for the administrator
    std::uint64_t available = 0; // free blocks an unprivileged user may take
    std::uint64_t blockSize = 0;
};

// Asks the system about the volume holding `path`. Returns 0, with `out` written, or the error.
// Passes through the fault seam (PosixCalls.h) as Call::fileSystemStatus. statvfs(3) in
// Posix/VolumeCapacity.cpp; statfs(2) in macOS/VolumeCapacity.cpp, because macOS's statvfs counts
// blocks in 32 bits (wrong above about 16 TiB). Chosen in CMakeLists.txt.
[[nodiscard]] int volumeBlocks(const char *path, VolumeBlocks &out) noexcept;

} // namespace orvik::posix
