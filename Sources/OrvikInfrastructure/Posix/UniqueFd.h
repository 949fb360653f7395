#pragma once

#include <cerrno>
#include <utility>

namespace orvik::posix
{

// Closes a descriptor through the call seam (PosixCalls.cpp); never retried.
int closeDescriptor(int descriptor) noexcept;

// Sole owner of one open file descriptor; closes it on destruction. Move-only.
//
// Closing never changes errno, so a caller that reads errno after a failed call may let
// descriptors go out of scope in between without losing the error it is about to report.
class UniqueFd
{
public:
    UniqueFd() noexcept = default;
    explicit UniqueFd(int descriptor) noexcept
        : m_fd(descriptor)
    {
    }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;
    UniqueFd(UniqueFd &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        if (this != &other) {
            reset(std::exchange(other.m_fd, -1));
        }
        return *this;
    }
    ~UniqueFd() { reset(); }

    [[nodiscard]] int get() const noexcept { return m_fd; }
    [[nodiscard]] bool valid() const noexcept { return m_fd >= 0; }
    explicit operator bool() const noexcept { return valid(); }

    // Gives up ownership without closing.
    [[nodiscard]] int release() noexcept { return std::exchange(m_fd, -1); }

    // Closes the held descriptor (if any) and takes `descriptor` instead.
    void reset(int descriptor = -1) noexcept
    {
        const int old = std::exchange(m_fd, descriptor);
        if (old >= 0) {
            const int savedErrno = errno;
            closeDescriptor(old);
            errno = savedErrno;
        }
    }

private:
    int m_fd = -1;
};

} // namespace orvik::posix
