#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// The state one StopSource shares with its tokens and the callbacks registered on them. Only
// StopSource, StopToken and StopCallback use it.
namespace orvik::detail
{

// What a StopCallback registers: run once, on the thread that requests the stop, or at once on
// the registering thread when the stop was already requested.
class StopCallbackEntry
{
public:
    StopCallbackEntry() = default;
    StopCallbackEntry(const StopCallbackEntry &) = delete;
    StopCallbackEntry &operator=(const StopCallbackEntry &) = delete;
    StopCallbackEntry(StopCallbackEntry &&) = delete;
    StopCallbackEntry &operator=(StopCallbackEntry &&) = delete;

    virtual void invoke() noexcept = 0;

protected:
    ~StopCallbackEntry() = default;
};

// Thread-safe. The request is a flag that can be read without a lock; the registered callbacks
// are guarded by a mutex that is never held while one of them runs.
class StopState
{
public:
    [[nodiscard]] bool stopRequested() const noexcept { return m_requested.load(std::memory_order_acquire); }

    // Sets the flag and runs every registered callback on the calling thread, one after another.
    // True when this call made the request, false when it had been made before.
    bool requestStop() noexcept;

    // Registers `entry`. False, without registering it, when the stop was already requested: the
    // caller then runs it itself.
    [[nodiscard]] bool add(StopCallbackEntry &entry);

    // Deregisters `entry`. When its callback is running on another thread, waits until it has
    // returned; when it runs on this thread (the callback ends its own registration), returns at
    // once.
    void remove(StopCallbackEntry &entry) noexcept;

private:
    std::atomic<bool> m_requested{false};
    std::mutex m_lock;
    std::condition_variable m_ran;
    std::vector<StopCallbackEntry *> m_entries;
    StopCallbackEntry *m_running = nullptr;
    std::thread::id m_requester;
};

} // namespace orvik::detail
