#include "OrvikInfrastructure/macOS/ObservationRing.h"

#include <chrono>

namespace orvik {

namespace {
// How long the consumer waits for a batch before asking the producer to hand over what it has.
// Bounds the delay of an observation on a slow file system without a clock read per entry.
constexpr auto kHandOffPatience = std::chrono::milliseconds(20);
} // namespace

ObservationRing::ObservationRing()
    : m_slots(kCapacity)
{
}

ScanSlot *ObservationRing::claim(const std::stop_token &stop)
{
    if (m_written - m_releasedSeen >= kCapacity) {
        std::unique_lock lock(m_mutex);
        // Everything written must be visible, or the consumer could never free a slot.
        m_published = m_written;
        m_publishedSeen = m_written;
        if (m_consumerWaiting) {
            m_slotsPublished.notify_one();
        }
        m_producerWaiting = true;
        m_slotsReleased.wait(lock, stop, [this] { return m_written - m_released < kCapacity; });
        m_producerWaiting = false;
        m_releasedSeen = m_released;
        if (m_written - m_releasedSeen >= kCapacity) {
            return nullptr;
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
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        m_published = m_written;
        wake = m_consumerWaiting;
    }
    m_publishedSeen = m_written;
    m_flushWanted.store(false, std::memory_order_relaxed);
    if (wake) {
        m_slotsPublished.notify_one();
    }
}

void ObservationRing::finish()
{
    {
        const std::lock_guard lock(m_mutex);
        m_published = m_written;
        m_finished = true;
    }
    m_slotsPublished.notify_all();
}

ObservationRing::Published ObservationRing::waitBeyond(std::uint64_t position, const std::stop_token &stop)
{
    std::unique_lock lock(m_mutex);
    while (m_published == position && !m_finished && !stop.stop_requested()) {
        m_consumerWaiting = true;
        const bool ready = m_slotsPublished.wait_for(lock, stop, kHandOffPatience, [this, position] {
            return m_published != position || m_finished;
        });
        m_consumerWaiting = false;
        if (!ready) {
            m_flushWanted.store(true, std::memory_order_relaxed);
        }
    }
    return Published{m_published, m_finished};
}

void ObservationRing::release(std::uint64_t position)
{
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        m_released = position;
        wake = m_producerWaiting;
    }
    if (wake) {
        m_slotsReleased.notify_one();
    }
}

} // namespace orvik
