#pragma once

#include <thread>
#include <utility>

namespace orvik
{

// A std::thread that is joined when it is destroyed (or assigned over), so that no way out of a
// scope leaves a thread running or calls std::terminate. Moves like std::thread.
class JoiningThread
{
public:
    JoiningThread() noexcept = default;
    template<typename Function, typename... Arguments>
    explicit JoiningThread(Function &&function, Arguments &&...arguments)
        : m_thread(std::forward<Function>(function), std::forward<Arguments>(arguments)...)
    {
    }
    JoiningThread(JoiningThread &&) noexcept = default;
    JoiningThread &operator=(JoiningThread &&other) noexcept
    {
        join();
        m_thread = std::move(other.m_thread);
        return *this;
    }
    JoiningThread(const JoiningThread &) = delete;
    JoiningThread &operator=(const JoiningThread &) = delete;
    ~JoiningThread() { join(); }

    // Waits for the thread to end; nothing when it has already been joined or never started.
    void join()
    {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

private:
    std::thread m_thread;
};

} // namespace orvik
