#pragma once

#include <atomic>
#include <cerrno>
#include <string_view>

#include "OrvikInfrastructure/Posix/PosixCalls.h"

// How the call wrappers (PosixCalls.cpp, Linux/LinuxCalls.cpp for the Linux-only calls and
// macOS/VolumeCapacity.cpp for statfs) make a system call. Only they include this header.
namespace orvik::posix::detail
{

// The injector installed by ScopedFaultInjection, or null.
extern std::atomic<const FaultInjector *> installedInjector;

// The injected error for this call, or 0. One relaxed-cost load when no injector is installed.
inline int injected(Call call, std::string_view name) noexcept
{
    const FaultInjector *injector = installedInjector.load(std::memory_order_acquire);
    if (injector == nullptr) {
        return 0;
    }
    try {
        return (*injector)(call, name);
    } catch (...) {
        return 0;
    }
}

// Runs one system call: asks the injector first, retries on EINTR (injected or real) and takes
// errno straight after the call. `attempt` returns a negative value on failure.
template<typename Attempt>
auto retrying(Call call, std::string_view name, Attempt &&attempt) noexcept
{
    using Result = decltype(attempt());
    struct Outcome {
        Result value;
        int error;
    };
    for (;;) {
        if (const int fault = injected(call, name); fault != 0) {
            if (fault == EINTR) {
                continue;
            }
            errno = fault;
            return Outcome{Result(-1), fault};
        }
        const Result value = attempt();
        if (value >= 0) {
            return Outcome{value, 0};
        }
        const int error = errno;
        if (error != EINTR) {
            return Outcome{value, error};
        }
    }
}

} // namespace orvik::posix::detail
