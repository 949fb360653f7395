#pragma once

#include <memory>

#include "OrvikApplication/Stopping/StopState.h"
#include "OrvikApplication/Stopping/StopToken.h"

namespace orvik
{

// The side of a stop request that tells: asks every token it gave out to stop. Copies share one
// request. Thread-safe: any thread may request the stop while others read their tokens.
class StopSource
{
public:
    StopSource()
        : m_state(std::make_shared<detail::StopState>())
    {
    }

    // Asks to stop, and runs every StopCallback registered on a token of this source on the calling
    // thread before returning. True when this call made the request, false when it had been made.
    bool requestStop() noexcept { return m_state->requestStop(); }
    [[nodiscard]] bool stopRequested() const noexcept { return m_state->stopRequested(); }
    [[nodiscard]] StopToken token() const noexcept { return StopToken(m_state); }

private:
    std::shared_ptr<detail::StopState> m_state;
};

} // namespace orvik
