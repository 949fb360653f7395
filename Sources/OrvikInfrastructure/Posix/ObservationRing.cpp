#include "OrvikInfrastructure/Posix/ObservationRing.h"

#include <chrono>

namespace orvik
{

namespace
{
// How often a consumer without work looks for a batch, and how many empty looks it takes before
// it asks the producer to hand over what it has. Bounds the delay of an observation on a slow
// file system without a clock read per entry.
constexpr auto kPollInterval = std::chrono::milliseconds(1);
constexpr int kQuietPolls = 20;
} // namespace

// Sleeping and waking follow one pattern. The sleeper announces itself (seq_cst store), looks at
// the position once more, and only then sleeps under the mutex with a predicate that reads the
// position. The other side first moves the position (seq_cst store), then looks at the
// announcement. Of the two seq_cst accesses one sees the other, so either the sleeper sees the new
// position or the waker sees the sleeper and notifies it under the mutex.

ObservationRing::ObservationRing()
    : m_slots(kCapacity)
{
}

void ObservationRing::wake(std::mutex &mutex, std::condition_variable_any &sleeper)
{
    {
        const std::lock_guard lock(mutex);
    }
    sleeper.notify_all();
}

ScanSlot *ObservationRing::claim(const std::stop_token &stop)
{
    if (m_written - m_releasedSeen >= kCapacity) {
        m_releasedSeen = m_released.load(std::memory_order_acquire);
        if (m_written - m_releasedSeen >= kCapacity) {
            // Everything written must be visible, or the consumer could never free a slot; a
            // consumer that only polls is woken too.
            publish();
            wake(m_mutex, m_slotsPublished);
            m_producerSleeps.store(true);
            std::unique_lock lock(m_mutex);
            m_slotsReleased.wait(lock, stop, [this] {
                return m_written - m_released.load() < kCapacity;
            });
            m_producerSleeps.store(false);
            m_releasedSeen = m_released.load(std::memory_order_acquire);
            if (m_written - m_releasedSeen >= kCapacity) {
                return nullptr;
            }
        }
    }
    return &m_slots[m_written % kCapacity];
}

void ObservationRing::commit()
{
    ++m_written;
    if (m_written - m_publishedSeen >= kPublishBatch || m_flushWanted.load(std::memory_order_relaxed)) {
        publish();
    }
}

void ObservationRing::publish()
{
    m_publishedSeen = m_written;
    m_flushWanted.store(false, std::memory_order_relaxed);
    m_published.store(m_written);
    if (m_consumerSleeps.load()) {
        wake(m_mutex, m_slotsPublished);
    }
}

void ObservationRing::finish()
{
    m_published.store(m_written);
    m_finished.store(true);
    wake(m_mutex, m_slotsPublished);
}

void ObservationRing::nudge()
{
    if (m_consumerWaits.load()) {
        wake(m_mutex, m_slotsPublished);
    }
}

ObservationRing::Published ObservationRing::waitBeyond(
    std::uint64_t position, const std::stop_token &stop, const std::function<bool()> &alsoReady)
{
    const auto ready = [this, position, &alsoReady] {
        return m_published.load() != position || m_finished.load() || (alsoReady && alsoReady());
    };
    // While the walk keeps up a steady flow, the consumer looks again every kPollInterval on its
    // own rather than being woken for every batch: waking a thread costs the waker more than a
    // batch of entries. Only after kQuietPolls empty looks does it ask for what there is and sleep
    // until it is handed over.
    m_consumerWaits.store(true);
    for (int polls = 0; !ready() && !stop.stop_requested(); ++polls) {
        std::unique_lock lock(m_mutex);
        if (polls < kQuietPolls) {
            m_slotsPublished.wait_for(lock, stop, kPollInterval, ready);
            continue;
        }
        m_consumerSleeps.store(true);
        m_flushWanted.store(true, std::memory_order_relaxed);
        while (!m_slotsPublished.wait_for(lock, stop, kHandOffPatience, ready) && !stop.stop_requested()) {
            m_flushWanted.store(true, std::memory_order_relaxed);
        }
        m_consumerSleeps.store(false);
    }
    m_consumerWaits.store(false);
    // The finished flag is read first: once it is set, the published end is final.
    return peek();
}

void ObservationRing::release(std::uint64_t position)
{
    m_released.store(position);
    if (m_producerSleeps.load()) {
        wake(m_mutex, m_slotsReleased);
    }
}

} // namespace orvik
