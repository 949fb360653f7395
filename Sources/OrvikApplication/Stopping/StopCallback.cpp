#include "OrvikApplication/Stopping/StopCallback.h"

#include <utility>

namespace orvik
{

StopCallback::StopCallback(const StopToken &token, std::function<void()> callback)
    : m_callback(std::move(callback))
{
    if (!token.m_state) {
        return;
    }
    if (token.m_state->add(*this)) {
        m_state = token.m_state;
    } else {
        invoke();
    }
}

StopCallback::~StopCallback()
{
    if (m_state) {
        m_state->remove(*this);
    }
}

void StopCallback::invoke() noexcept
{
    m_callback();
}

} // namespace orvik
