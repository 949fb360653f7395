#pragma once

#include <functional>
#include <memory>

#include "OrvikApplication/Stopping/StopState.h"
#include "OrvikApplication/Stopping/StopToken.h"

namespace orvik
{

// Runs `callback` once when the token's source is asked to stop, on the thread that asks, or at
// once in the constructor, on the constructing thread, when the stop was already requested. Never
// runs it for a token that belongs to no source, nor after the destructor has begun: the
// destructor deregisters it and, when it is running on another thread at that moment, waits for
// it to return (a callback may destroy its own StopCallback without waiting for itself). The
// callback must not throw. Neither copied nor moved: its address is what is registered.
class StopCallback final : private detail::StopCallbackEntry
{
public:
    StopCallback(const StopToken &token, std::function<void()> callback);
    ~StopCallback();
    StopCallback(const StopCallback &) = delete;
    StopCallback &operator=(const StopCallback &) = delete;
    StopCallback(StopCallback &&) = delete;
    StopCallback &operator=(StopCallback &&) = delete;

private:
    void invoke() noexcept override;

    std::function<void()> m_callback;
    std::shared_ptr<detail::StopState> m_state; // set while registered
};

} // namespace orvik
