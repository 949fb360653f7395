#include "OrvikInfrastructure/Posix/VolumeReader.h"

#include <cstdint>
#include <limits>
#include <string>

#include "OrvikInfrastructure/Posix/VolumeCapacity.h"

namespace orvik
{

namespace
{

std::int64_t saturatingProduct(std::uint64_t count, std::uint64_t unit) noexcept
{
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (unit != 0 && count > kMax / unit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(count * unit);
}

} // namespace

std::optional<VolumeSnapshot> VolumeReader::snapshot(std::string_view path) const
{
    if (path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string terminated(path);
    posix::VolumeBlocks blocks;
    if (posix::volumeBlocks(terminated.c_str(), blocks) != 0) {
        return std::nullopt;
    }
    const std::uint64_t reserved = blocks.free > blocks.available ? blocks.free - blocks.available : 0;
    return VolumeSnapshot(saturatingProduct(blocks.total, blocks.blockSize),
        saturatingProduct(blocks.available, blocks.blockSize),
        saturatingProduct(reserved, blocks.blockSize));
}

} // namespace orvik
