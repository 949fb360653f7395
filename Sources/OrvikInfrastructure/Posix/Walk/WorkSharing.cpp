#include "OrvikInfrastructure/Posix/Walk/WorkSharing.h"

#include <utility>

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

std::optional<FolderSlice> WorkSharing::nextOfRoot(const std::stop_token &stop)
{
    std::unique_lock guard(m_lock);
    --m_busy;
    ++m_waiting;
    updateWanted();
    m_changed.notify_all();
    const bool woken = m_changed.wait(guard, stop, [this] {
        return !m_slices.empty() || m_busy == 0;
    });
    --m_waiting;
    if (!woken || m_slices.empty()) {
        updateWanted();
        return std::nullopt;
    }
    return take();
}

std::optional<FolderSlice> WorkSharing::next(bool wasBusy, const std::stop_token &stop)
{
    std::unique_lock guard(m_lock);
    if (wasBusy) {
        // Between slices a walker counts as waiting; it already was before its first one.
        --m_busy;
        ++m_waiting;
        updateWanted();
        m_changed.notify_all();
    }
    const bool woken = m_changed.wait(guard, stop, [this] {
        return !m_slices.empty() || m_finished;
    });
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
