#include "OrvikInfrastructure/Posix/VolumeReader.h"

#include <cstdint>
#include <limits>
#include <string>

#include "OrvikInfrastructure/Posix/PosixCalls.h"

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
    struct ::statvfs status = {};
    if (posix::fileSystemStatus(terminated.c_str(), status) != 0) {
        return std::nullopt;
    }
    return VolumeSnapshot(
        saturatingProduct(status.f_blocks, status.f_frsize), saturatingProduct(status.f_bavail, status.f_frsize));
}

} // namespace orvik
