#include "OrvikInfrastructure/Posix/Walk/ProgressReporter.h"

#include "OrvikDomain/ByteCount.h"

namespace orvik::walk
{

namespace
{

using Clock = std::chrono::steady_clock;
constexpr unsigned kEntriesPerClockRead = 8;

} // namespace

ProgressReporter::ProgressReporter(const ProgressCallback &onProgress, std::size_t walkers)
    : m_onProgress(&onProgress)
    , m_walkers(walkers)
    , m_counters(std::make_unique<Counters[]>(walkers)) // NOLINT(modernize-avoid-c-arrays)
{
}

void ProgressReporter::setArea(std::string_view area)
{
    const std::lock_guard guard(m_lock);
    m_area.assign(area);
}

void ProgressReporter::counted(Counters &own)
{
    if (!m_firstReported.load(std::memory_order_acquire)) {
        const std::lock_guard guard(m_lock);
        if (!m_firstReported.load(std::memory_order_relaxed)) {
            // The first entry counted: this walker's counters tell exactly that one entry. Marked
            // first, so that a callback that throws is not asked again for a first report.
            m_firstReported.store(true, std::memory_order_release);
            own.sinceClockRead = 0;
            report(ScanProgress{own.files.load(std::memory_order_relaxed),
                own.directories.load(std::memory_order_relaxed),
                own.measuredBytes.load(std::memory_order_relaxed),
                m_area});
            return;
        }
    }
    if (++own.sinceClockRead < kEntriesPerClockRead) {
        return;
    }
    own.sinceClockRead = 0;
    if (Clock::now().time_since_epoch().count() < m_nextDue.load(std::memory_order_relaxed)) {
        return;
    }
    // Another walker reporting right now makes this report needless.
    std::unique_lock guard(m_lock, std::try_to_lock);
    if (!guard.owns_lock() || Clock::now().time_since_epoch().count() < m_nextDue.load(std::memory_order_relaxed)) {
        return;
    }
    ScanProgress progress = totals();
    progress.currentArea = m_area;
    report(progress);
}

void ProgressReporter::report(const ScanProgress &progress)
{
    (*m_onProgress)(progress);
    m_nextDue.store((Clock::now() + kInterval).time_since_epoch().count(), std::memory_order_relaxed);
}

ScanProgress ProgressReporter::totals() const
{
    ScanProgress progress;
    for (std::size_t walker = 0; walker < m_walkers; ++walker) {
        const Counters &counters = m_counters[walker];
        progress.filesObserved += counters.files.load(std::memory_order_relaxed);
        progress.directoriesObserved += counters.directories.load(std::memory_order_relaxed);
        progress.measuredBytes =
            saturatingAdd(progress.measuredBytes, counters.measuredBytes.load(std::memory_order_relaxed));
    }
    return progress;
}

} // namespace orvik::walk
