#include "DisplayConnection.h"

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <netdb.h>
#include <poll.h>

namespace lumidor
{

namespace
{

constexpr int kRemoteTimeoutMilliseconds = 1000;
constexpr int kXTcpBasePort = 6000;

class Socket
{
public:
    explicit Socket(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    ~Socket()
    {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    [[nodiscard]] int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// A local socket at `path`; with `abstract` in the abstract name space (Linux), where X servers
// also listen.
bool localSocketAnswers(const std::string &path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0) {
        return false;
    }
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    int result = 0;
    do {
        result = ::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), length);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// A connection to `host` on `port` that completes within the time limit.
bool tcpAnswers(const std::string &host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return false;
    }
    bool answered = false;
    for (const addrinfo *candidate = found; candidate != nullptr && !answered; candidate = candidate->ai_next) {
        const Socket socket(::socket(
            candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, candidate->ai_protocol));
        if (socket.get() < 0) {
            continue;
        }
        if (::connect(socket.get(), candidate->ai_addr, candidate->ai_addrlen) == 0) {
            answered = true;
            break;
        }
        if (errno != EINPROGRESS) {
            continue;
        }
        pollfd waiting{socket.get(), POLLOUT, 0};
        if (::poll(&waiting, 1, kRemoteTimeoutMilliseconds) == 1) {
            int error = 0;
            socklen_t size = sizeof(error);
            answered = ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
    }
    ::freeaddrinfo(found);
    return answered;
}

} // namespace

bool xDisplayAnswers(std::string_view displayName)
{
    // [host]:display[.screen]; a host of "unix" (or none) means the local socket. A host that is
    // a path names the socket itself (as some systems set it).
    const auto colon = displayName.rfind(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    std::string host(displayName.substr(0, colon));
    std::string_view rest = displayName.substr(colon + 1);
    rest = rest.substr(0, rest.find('.'));
    int number = -1;
    const auto parsed = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (parsed.ec != std::errc() || parsed.ptr != rest.data() + rest.size() || number < 0) {
        return false;
    }
    if (!host.empty() && host.front() == '/') {
        return localSocketAnswers(host, false);
    }
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        return localSocketAnswers(path, false) || localSocketAnswers(path, true);
    }
    return number <= 65535 - kXTcpBasePort && tcpAnswers(host, kXTcpBasePort + number);
}

bool waylandDisplayAnswers(std::string_view displayName, std::string_view runtimeDir)
{
    if (displayName.empty()) {
        return false;
    }
    if (displayName.front() == '/') {
        return localSocketAnswers(std::string(displayName), false);
    }
    if (runtimeDir.empty()) {
        return false;
    }
    return localSocketAnswers(std::string(runtimeDir) + "/" + std::string(displayName), false);
}

} // namespace lumidor
