#pragma once

#include <cstdint>
#include <type_traits>

namespace orvik::posix
{

// A device number (st_dev) as the 64-bit key the walk stores and the identity checks compare.
// dev_t is an unsigned 64-bit integer on Linux but a signed 32-bit one on macOS, where a plain
// conversion would sign-extend a negative number into another key: the number is widened through
// the unsigned type of its own width.
template<typename Device>
[[nodiscard]] constexpr std::uint64_t deviceKey(Device device) noexcept
{
    static_assert(std::is_integral_v<Device> && sizeof(Device) <= sizeof(std::uint64_t));
    return static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<Device>>(device));
}

} // namespace orvik::posix
