#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

#include <sys/types.h>

#include "OrvikDomain/FileIdentity.h"
#include "OrvikDomain/StorageObservation.h"

// What the walk learns about one entry from one stat call, and the text that names its volume.
namespace orvik::walk
{

// Which volume an entry is on: its mount when the system tells it (a bind mount keeps the device
// number of its source, so only the mount tells it apart), else its device.
struct VolumeKey {
    std::uint64_t device = 0;
    std::uint64_t mount = 0;
    bool hasMount = false;

    [[nodiscard]] bool sameVolume(const VolumeKey &other) const noexcept
    {
        return hasMount && other.hasMount ? mount == other.mount : device == other.device;
    }
    friend bool operator==(const VolumeKey &, const VolumeKey &) = default;
};

// The text form of a volume ("device:N" or "mount:N"), formatted again only when the volume
// changes. One per walker.
class VolumeText
{
public:
    [[nodiscard]] std::string_view of(const VolumeKey &volume) noexcept;

private:
    VolumeKey m_key;
    std::array<char, 32> m_text = {};
    std::size_t m_length = 0;
};

// What one stat call told about an entry. Sizes are never negative and saturate at the largest
// 64-bit value.
struct EntryStatus {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t mount = 0;
    std::int64_t logicalBytes = 0;
    std::int64_t allocatedBytes = 0;
    std::optional<TimePoint> modified; // absent when the clock cannot hold it
    std::uint32_t links = 1; // hard links to it; 1 when the system does not tell
    mode_t type = 0; // the S_IFMT bits
    bool hasAllocated = false;
    bool hasMount = false;

    [[nodiscard]] FileIdentity identity() const noexcept { return FileIdentity{device, inode}; }
    [[nodiscard]] VolumeKey volume() const noexcept { return VolumeKey{device, mount, hasMount}; }
    [[nodiscard]] std::optional<std::int64_t> allocated() const noexcept
    {
        return hasAllocated ? std::optional(allocatedBytes) : std::nullopt;
    }
};

// One stat call on `name` in the folder open as `directoryFd`, never following a link and never
// triggering an automount: statx where the system has it, else fstatat. `name` empty: the folder
// itself. The first ENOSYS from statx sets `statxMissing`, shared by every walker of a scan, and
// fstatat is used from then on. Returns 0, with every field of `out` written, or the error.
int readStatus(int directoryFd, const char *name, EntryStatus &out, std::atomic<bool> &statxMissing) noexcept;

} // namespace orvik::walk
