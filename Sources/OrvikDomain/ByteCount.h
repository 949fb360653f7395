#pragma once

#include <cstdint>
#include <limits>

namespace orvik
{

// Byte counts and counts are signed 64-bit. Sizes come from the file system and can add up to
// more than fits (sparse files report their full length); sums stop at the largest value rather
// than overflow, which for signed integers would be undefined.
constexpr std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) noexcept
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

} // namespace orvik
