#include "OrvikInfrastructure/Posix/DeviceNumber.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

// macOS's dev_t is a signed 32-bit integer: a negative number keeps its 32 bits and gains no
// sign bits. Linux's is unsigned 64-bit and passes unchanged.
static_assert(posix::deviceKey(std::int32_t{-2}) == 0xFFFF'FFFEU);
static_assert(posix::deviceKey(std::numeric_limits<std::int32_t>::min()) == 0x8000'0000U);
static_assert(posix::deviceKey(std::int32_t{0x0100'0004}) == 0x0100'0004U);
static_assert(posix::deviceKey(std::numeric_limits<std::uint64_t>::max()) == std::numeric_limits<std::uint64_t>::max());
static_assert(posix::deviceKey(std::uint64_t{2049}) == 2049U);

TEST(DeviceNumberTest, TwoNegativeDevicesKeepDistinctKeysThatFitIn32Bits)
{
    for (const std::int32_t device : {-1, -2, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(device);
        EXPECT_LE(posix::deviceKey(device), std::uint64_t{std::numeric_limits<std::uint32_t>::max()});
        EXPECT_EQ(static_cast<std::int32_t>(posix::deviceKey(device)), device);
    }
}

} // namespace
} // namespace orvik
