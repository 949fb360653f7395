#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "OrvikDomain/StorageObservation.h"

namespace orvik
{

// One unit handed from the scanner's walk to the thread that delivers it. Slots are refilled in
// place, so their texts keep their capacity and a steady walk allocates nothing per entry.
struct ScanSlot {
    enum class Type : std::uint8_t {
        observation,
        finalProgress,
    };
    Type type = Type::observation;
    // A measured entry, after which progress may be reported; false for a root's observation.
    bool reportsProgress = false;
    std::size_t rootIndex = 0;
    // The counters as they stood after this entry.
    std::int64_t filesObserved = 0;
    std::int64_t directoriesObserved = 0;
    std::int64_t measuredBytes = 0;

    // The entry as the walk found it. The delivering thread turns it into the observation, so
    // the walk only copies the path and a few numbers.
    std::string path;
    StorageEntryKind kind = StorageEntryKind::file;
    std::int64_t logicalBytes = 0;
    std::int64_t allocatedBytes = 0;
    TimePoint::rep modified = 0; // ticks since the epoch, when hasModified
    std::uint64_t device = 0; // identity and volume, when hasIdentity / hasVolume
    std::uint64_t inode = 0;
    std::uint64_t mount = 0; // the mount's identifier, when hasMount
    bool hasAllocated = false;
    bool hasModified = false;
    bool hasIdentity = false;
    bool hasVolume = false;
    bool hasMount = false;
};

// A bounded single-producer, single-consumer queue of ScanSlots.
//
// The producer publishes in batches (every kPublishBatch slots, or at once when the consumer has
// waited longer than kHandOffPatience for anything), so the cost of synchronisation per entry is a
// counter increment. Positions are exchanged through atomics; the mutex and the condition
// variables are used only by a side that has to sleep, and a side wakes the other only when that
// one said it sleeps. The producer waits when the ring is full; that wait ends early when its stop
// token is triggered. The consumer's wait ends early when its own stop token is triggered.
class ObservationRing
{
public:
    static constexpr std::size_t kCapacity = 2048;
    static constexpr std::size_t kPublishBatch = 512;
    static constexpr std::size_t kReleaseBatch = 256;
    // How long the consumer goes without anything before the producer hands over what it has.
    static constexpr std::chrono::milliseconds kHandOffPatience{20};

    ObservationRing();

    // Producer: the next slot to fill, waiting for room when needed; nullptr when `stop` was
    // triggered while waiting.
    [[nodiscard]] ScanSlot *claim(const std::stop_token &stop);
    // Producer: the claimed slot is filled.
    void commit();
    // Producer: publishes everything committed and marks the end; the producer is done.
    void finish();
    // Producer: wakes a consumer that sleeps in waitBeyond, so that it asks its `alsoReady` again.
    void nudge();

    struct Published {
        std::uint64_t end = 0;
        bool finished = false;
    };
    // Consumer: waits until slots beyond `position` are published, the producer has finished,
    // `stop` is triggered or `alsoReady` (when given) answers true; returns the end of the
    // published slots.
    [[nodiscard]] Published waitBeyond(
        std::uint64_t position, const std::stop_token &stop, const std::function<bool()> &alsoReady = {});
    // Consumer: asks the producer to publish what it has at its next slot, without waiting for it.
    void requestHandOver() noexcept { m_flushWanted.store(true, std::memory_order_relaxed); }
    // Consumer: what is published now, without waiting.
    [[nodiscard]] Published peek() const noexcept
    {
        const bool finished = m_finished.load();
        return Published{m_published.load(), finished};
    }
    [[nodiscard]] std::uint64_t publishedEnd() const noexcept { return m_published.load(); }
    // Consumer: the slot at `position` (published and not yet released).
    [[nodiscard]] ScanSlot &at(std::uint64_t position) noexcept { return m_slots[position % kCapacity]; }
    // Consumer: every slot before `position` has been delivered and may be refilled.
    void release(std::uint64_t position);

private:
    void publish();
    static void wake(std::mutex &mutex, std::condition_variable_any &sleeper);

    std::vector<ScanSlot> m_slots;

    std::atomic<std::uint64_t> m_published{0};
    std::atomic<std::uint64_t> m_released{0};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_consumerSleeps{false};
    std::atomic<bool> m_consumerWaits{false}; // in waitBeyond, polling or asleep
    std::atomic<bool> m_producerSleeps{false};
    std::atomic<bool> m_flushWanted{false};
    std::mutex m_mutex;
    std::condition_variable_any m_slotsPublished;
    std::condition_variable_any m_slotsReleased;

    // Producer only.
    std::uint64_t m_written = 0;
    std::uint64_t m_publishedSeen = 0;
    std::uint64_t m_releasedSeen = 0;
};

} // namespace orvik
