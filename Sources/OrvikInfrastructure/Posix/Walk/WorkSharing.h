#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "OrvikApplication/Stopping/StopCallback.h"
#include "OrvikApplication/Stopping/StopToken.h"
#include "OrvikDomain/FileIdentity.h"
#include "OrvikInfrastructure/Posix/UniqueFd.h"
#include "OrvikInfrastructure/Posix/Walk/EntryStatus.h"
#include "OrvikInfrastructure/Posix/Walk/FolderListing.h"

// How the walkers of one scan share the work.
namespace orvik::walk
{

// Entries of one folder that a busy walker hands to an idle one, with everything needed to walk
// them as the giver would have: a descriptor of the folder (opened by the giver), its path,
// its place in walk order, the identities of the folders on the way down to it and the root's
// volume.
struct FolderSlice {
    posix::UniqueFd fd;
    std::string path;
    std::vector<std::uint64_t> chain; // the folder's place (WalkOrder.h)
    std::vector<FileIdentity> ancestors; // the root's identity first, the folder's own last
    Listing names; // the entries handed over, consecutive in the folder's listing
    std::uint64_t firstIndex = 0; // the index of names[0] in the folder's listing
    std::size_t rootIndex = 0;
    VolumeKey rootVolume;
    bool volumeCheck = false;
};

// The slices handed over in one scan, and who is busy. A scan walks its roots one after the
// other: the first walker starts each root alone while the others wait for a slice (they count
// as waiting from the start, before their threads are even running), every walker that runs out
// of work waits for one too, and the root is done once no walker is busy and no slice waits. Busy
// walkers look at wanted() before every entry (one relaxed load) and give away part of their
// work when it says so. Thread-safe.
// The padding is on purpose: the counter every walker reads before every entry has a cache line
// of its own, apart from the lock and what it guards.
// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding)
class WorkSharing
{
public:
    explicit WorkSharing(std::size_t walkers) noexcept;

    // Whether a walker waits for work that no waiting slice answers.
    [[nodiscard]] bool wanted() const noexcept { return m_wanted.load(std::memory_order_relaxed) > 0; }

    // A busy walker hands over `slice`.
    void give(FolderSlice &&slice);

    // The first walker starts a root: it is busy from now on.
    void startRoot();
    // The first walker is done with its part of the root: the next slice while any walker is
    // busy, nothing once the root is done or `stop` was requested.
    [[nodiscard]] std::optional<FolderSlice> nextOfRoot(const StopToken &stop);
    // Any other walker (`wasBusy` when it walked a slice since it last asked): the next slice, or
    // nothing once the scan is finished or `stop` was requested.
    [[nodiscard]] std::optional<FolderSlice> next(bool wasBusy, const StopToken &stop);
    // Every root is done: the other walkers stop waiting.
    void finish();

private:
    // Wakes every waiting walker when `stop` is requested; to be held while waiting on it.
    [[nodiscard]] StopCallback wakeOnStop(const StopToken &stop);
    // Under m_lock.
    void updateWanted() noexcept;
    [[nodiscard]] FolderSlice take();

    alignas(64) std::atomic<std::ptrdiff_t> m_wanted{0}; // walkers waiting minus slices waiting
    alignas(64) std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<FolderSlice> m_slices;
    std::size_t m_busy = 0;
    std::size_t m_waiting = 0;
    bool m_finished = false;
};

} // namespace orvik::walk
