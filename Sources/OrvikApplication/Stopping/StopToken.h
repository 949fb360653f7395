#pragma once

#include <memory>
#include <utility>

#include "OrvikApplication/Stopping/StopState.h"

namespace orvik
{

// The side of a stop request that is asked, not told: whether the StopSource it came from was
// asked to stop. A default-constructed token belongs to no source and is never stopped. Cheap to
// copy; copies may be used from any number of threads at once.
class StopToken
{
public:
    StopToken() noexcept = default;

    // True once the source was asked to stop; stays true.
    [[nodiscard]] bool stopRequested() const noexcept { return m_state && m_state->stopRequested(); }
    // False for a token that belongs to no source.
    [[nodiscard]] bool stopPossible() const noexcept { return m_state != nullptr; }

private:
    friend class StopSource;
    friend class StopCallback;

    explicit StopToken(std::shared_ptr<detail::StopState> state) noexcept
        : m_state(std::move(state))
    {
    }

    std::shared_ptr<detail::StopState> m_state;
};

} // namespace orvik
