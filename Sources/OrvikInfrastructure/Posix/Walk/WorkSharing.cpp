#include "OrvikInfrastructure/Posix/Walk/WorkSharing.h"

#include <utility>

#include "OrvikApplication/Stopping/StopCallback.h"

namespace orvik::walk
{

WorkSharing::WorkSharing(std::size_t walkers) noexcept
    : m_waiting(walkers - 1)
{
    updateWanted();
}

void WorkSharing::give(FolderSlice &&slice)
{
    {
        const std::lock_guard guard(m_lock);
        m_slices.push_back(std::move(slice));
        updateWanted();
    }
    m_changed.notify_all();
}

void WorkSharing::startRoot()
{
    const std::lock_guard guard(m_lock);
    m_busy = 1;
}

StopCallback WorkSharing::wakeOnStop(const StopToken &stop)
{
    // Taking the lock before notifying: a waiter that saw no stop is already waiting, so the
    // notification cannot fall between its check and its wait.
    return StopCallback(stop, [this] {
        const std::lock_guard guard(m_lock);
        m_changed.notify_all();
    });
}

std::optional<FolderSlice> WorkSharing::nextOfRoot(const StopToken &stop)
{
    // Registered before the lock is taken and ended after it is released: the wake takes the lock.
    const StopCallback wake = wakeOnStop(stop);
    std::unique_lock guard(m_lock);
    --m_busy;
    ++m_waiting;
    updateWanted();
    m_changed.notify_all();
    const auto ready = [this] {
        return !m_slices.empty() || m_busy == 0;
    };
    m_changed.wait(guard, [&] {
        return ready() || stop.stopRequested();
    });
    const bool woken = ready();
    --m_waiting;
    if (!woken || m_slices.empty()) {
        updateWanted();
        return std::nullopt;
    }
    return take();
}

std::optional<FolderSlice> WorkSharing::next(bool wasBusy, const StopToken &stop)
{
    const StopCallback wake = wakeOnStop(stop);
    std::unique_lock guard(m_lock);
    if (wasBusy) {
        // Between slices a walker counts as waiting; it already was before its first one.
        --m_busy;
        ++m_waiting;
        updateWanted();
        m_changed.notify_all();
    }
    const auto ready = [this] {
        return !m_slices.empty() || m_finished;
    };
    m_changed.wait(guard, [&] {
        return ready() || stop.stopRequested();
    });
    const bool woken = ready();
    --m_waiting;
    if (!woken || m_slices.empty()) {
        updateWanted();
        return std::nullopt;
    }
    return take();
}

void WorkSharing::finish()
{
    {
        const std::lock_guard guard(m_lock);
        m_finished = true;
    }
    m_changed.notify_all();
}

FolderSlice WorkSharing::take()
{
    FolderSlice slice = std::move(m_slices.front());
    m_slices.pop_front();
    ++m_busy;
    updateWanted();
    return slice;
}

void WorkSharing::updateWanted() noexcept
{
    m_wanted.store(static_cast<std::ptrdiff_t>(m_waiting) - static_cast<std::ptrdiff_t>(m_slices.size()),
        std::memory_order_relaxed);
}

} // namespace orvik::walk
