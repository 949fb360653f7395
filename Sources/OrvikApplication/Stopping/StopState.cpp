#include "OrvikApplication/Stopping/StopState.h"

#include <algorithm>

namespace orvik::detail
{

bool StopState::requestStop() noexcept
{
    std::unique_lock guard(m_lock);
    if (m_requested.load(std::memory_order_relaxed)) {
        return false;
    }
    m_requester = std::this_thread::get_id();
    m_requested.store(true, std::memory_order_release);
    // Newest first, as they are taken from the back; a callback may deregister others meanwhile.
    while (!m_entries.empty()) {
        StopCallbackEntry *entry = m_entries.back();
        m_entries.pop_back();
        m_running = entry;
        guard.unlock();
        entry->invoke();
        guard.lock();
        m_running = nullptr;
        m_ran.notify_all();
    }
    return true;
}

bool StopState::add(StopCallbackEntry &entry)
{
    const std::lock_guard guard(m_lock);
    if (m_requested.load(std::memory_order_relaxed)) {
        return false;
    }
    m_entries.push_back(&entry);
    return true;
}

void StopState::remove(StopCallbackEntry &entry) noexcept
{
    std::unique_lock guard(m_lock);
    if (const auto found = std::find(m_entries.begin(), m_entries.end(), &entry); found != m_entries.end()) {
        m_entries.erase(found);
        return;
    }
    if (m_running == &entry && m_requester != std::this_thread::get_id()) {
        m_ran.wait(guard, [&] {
            return m_running != &entry;
        });
    }
}

} // namespace orvik::detail
