#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "OrvikApplication/ReadOnlyServices.h"
#include "OrvikDomain/ScanModels.h"

// How the walkers of one scan report their progress.
namespace orvik::walk
{

// Each walker counts what it measured in counters of its own; whichever walker finds a report due
// reports the sum of all of them. Reports come one at a time (never concurrently) and at most one
// per kInterval, timed from the end of the previous one; a walker looks at the clock every few
// entries only, so a report may come a few entries late, never early. The very first report comes
// as soon as any walker has counted its first entry, and tells only that entry.
class ProgressReporter
{
public:
    static constexpr auto kInterval = std::chrono::milliseconds(200);

    // One walker's counters: written by that walker only, read by whichever reports.
    struct alignas(64) Counters {
        std::atomic<std::int64_t> files{0};
        std::atomic<std::int64_t> directories{0};
        std::atomic<std::int64_t> measuredBytes{0};
        unsigned sinceClockRead = 0; // the walker's own
    };

    ProgressReporter(const ProgressCallback &onProgress, std::size_t walkers);

    [[nodiscard]] Counters &counters(std::size_t walker) noexcept { return m_counters[walker]; }

    // The area the next reports name. Only while no walker is counting (between roots).
    void setArea(std::string_view area);

    // After walker `own` counted an entry (and delivered it): reports when a report is due.
    // Throws what onProgress throws.
    void counted(Counters &own);

    // The sums of all counters. Exact once every walker has stopped.
    [[nodiscard]] ScanProgress totals() const;

private:
    void report(const ScanProgress &progress);

    const ProgressCallback *m_onProgress;
    std::size_t m_walkers;
    std::unique_ptr<Counters[]> m_counters; // NOLINT(modernize-avoid-c-arrays): sized per scan
    std::atomic<bool> m_firstReported{false};
    std::atomic<std::chrono::steady_clock::rep> m_nextDue{0}; // ticks of steady_clock

    std::mutex m_lock; // held while reporting
    std::string m_area; // under m_lock
};

} // namespace orvik::walk
