#include "OrvikDomain/VolumeAccount.h"

#include <limits>

namespace orvik
{

namespace
{

std::int64_t saturatingSum(std::int64_t a, std::int64_t b) noexcept
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    return a > kMax - b ? kMax : a + b;
}

std::int64_t positive(std::int64_t value) noexcept
{
    return value > 0 ? value : 0;
}

} // namespace

std::int64_t VolumeAccount::sizedCauseBytes() const noexcept
{
    std::int64_t sum = 0;
    for (const AccountCause &cause : causes) {
        if (cause.bytes) {
            sum = saturatingSum(sum, positive(*cause.bytes));
        }
    }
    return sum;
}

std::int64_t VolumeAccount::unaccountedBytes() const noexcept
{
    const std::int64_t explained = saturatingSum(positive(foundBytes), sizedCauseBytes());
    return positive(positive(usedBytes) - explained);
}

bool VolumeAccount::unaccountedIsWorthNaming() const noexcept
{
    // At least 1 %, compared without overflow for any used figure, and at least what a few folders
    // of file-system bookkeeping take: a fresh, empty ext4 volume shows a few KiB more used than
    // any walk can find, which is a large share of almost nothing.
    constexpr std::int64_t kSmallest = std::int64_t{1024} * 1024;
    const std::int64_t left = unaccountedBytes();
    return left >= kSmallest && left >= positive(usedBytes) / 100;
}

} // namespace orvik
