#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>

#include <sys/stat.h>

namespace orvik::posix
{

// The modification time of a stat record. POSIX names the field st_mtim; Apple's struct stat
// names it st_mtimespec.
[[nodiscard]] inline const struct ::timespec &modificationTime(const struct ::stat &status) noexcept
{
#if defined(__APPLE__)
    return status.st_mtimespec;
#else
    return status.st_mtim;
#endif
}

// A time stamp of the file system (seconds since 1970 and the nanoseconds into that second) as a
// system_clock time point, truncated to the clock's tick; absent when it lies outside what the
// clock can represent (nanosecond ticks cover the years 1678 to 2261, microsecond ticks far more;
// file systems allow more than either). No step of the conversion overflows.
[[nodiscard]] inline std::optional<std::chrono::system_clock::time_point> timePoint(
    std::int64_t seconds, std::int64_t nanoseconds) noexcept
{
    using Clock = std::chrono::system_clock;
    using Duration = Clock::duration;
    constexpr std::int64_t kTicksPerSecond = Duration::period::den / Duration::period::num;
    constexpr std::int64_t kMaxSeconds = std::numeric_limits<Duration::rep>::max() / kTicksPerSecond - 1;
    if (seconds > kMaxSeconds || seconds < -kMaxSeconds) {
        return std::nullopt;
    }
    // Whole seconds and the part of a second apart: the sum in nanoseconds could overflow where
    // the clock counts coarser ticks.
    return Clock::time_point(std::chrono::duration_cast<Duration>(std::chrono::seconds(seconds))
        + std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(nanoseconds)));
}

// The modification time of a stat record as timePoint() gives it.
[[nodiscard]] inline std::optional<std::chrono::system_clock::time_point> modificationTimePoint(
    const struct ::stat &status) noexcept
{
    const struct ::timespec &modified = modificationTime(status);
    return timePoint(static_cast<std::int64_t>(modified.tv_sec), static_cast<std::int64_t>(modified.tv_nsec));
}

} // namespace orvik::posix
