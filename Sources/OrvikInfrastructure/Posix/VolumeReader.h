#pragma once

#include <optional>
#include <string_view>

#include "OrvikApplication/ReadOnlyServices.h"

namespace orvik
{

// The capacity of the volume holding a path (VolumeCapacity.h: statvfs, statfs on macOS): total =
// blocks × block size, free = blocks available to unprivileged users × block size, reserved = the free
// blocks beyond those × block size (kept back for the administrator), each capped at the largest
// 64-bit value. Used is then what `df` shows: (blocks − free blocks) × block size. Absent when the path cannot be asked
// about (missing, refused, NUL byte). Synchronous and stateless: call it from a background thread; any number of calls
// may run at once.
class VolumeReader final : public VolumeReading
{
public:
    VolumeReader() = default;
    [[nodiscard]] std::optional<VolumeSnapshot> snapshot(std::string_view path) const override;
};

} // namespace orvik
