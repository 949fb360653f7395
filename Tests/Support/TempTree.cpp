#include "TempTree.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "OrvikInfrastructure/Posix/DeviceNumber.h"

namespace orvik::testing
{

namespace fs = std::filesystem;

namespace
{
[[noreturn]] void fail(const std::string &what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

void makeParents(const std::string &path)
{
    fs::create_directories(fs::path(path).parent_path());
}
} // namespace

TempTree::TempTree()
{
    // The real location of the temporary folder, so that no component of root() is a link.
    const std::string base = fs::canonical(fs::temp_directory_path()).string();
    std::string pattern = base + "/orvik-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        fail("mkdtemp");
    }
    m_root = buffer.data();
}

TempTree::~TempTree()
{
    // Give every folder back its permissions first, so that nothing stays behind.
    std::error_code error;
    ::chmod(m_root.c_str(), 0700);
    for (auto it = fs::recursive_directory_iterator(m_root, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error)) {
            ::chmod(it->path().c_str(), 0700);
        }
    }
    fs::remove_all(m_root, error);
}

std::string TempTree::path(std::string_view relative) const
{
    if (relative.empty()) {
        return m_root;
    }
    return m_root + "/" + std::string(relative);
}

std::string TempTree::makeDirectory(std::string_view relative) const
{
    const std::string full = path(relative);
    fs::create_directories(full);
    return full;
}

std::string TempTree::makeFile(std::string_view relative, std::int64_t size) const
{
    const std::string full = path(relative);
    makeParents(full);
    const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("open " + full);
    }
    std::vector<char> chunk(65536, 'x');
    std::int64_t left = size;
    while (left > 0) {
        const auto part =
            static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(chunk.size())));
        const ssize_t written = ::write(fd, chunk.data(), part);
        if (written <= 0) {
            ::close(fd);
            fail("write " + full);
        }
        left -= written;
    }
    ::close(fd);
    return full;
}

std::string TempTree::writeFile(std::string_view relative, std::string_view content) const
{
    const std::string full = path(relative);
    makeParents(full);
    const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("open " + full);
    }
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written <= 0) {
            ::close(fd);
            fail("write " + full);
        }
        done += static_cast<std::size_t>(written);
    }
    ::close(fd);
    return full;
}

std::string TempTree::makeSparseFile(std::string_view relative, std::int64_t size) const
{
    const std::string full = path(relative);
    makeParents(full);
    const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        fail("sparse file " + full);
    }
    ::close(fd);
    return full;
}

std::string TempTree::makeSymlink(std::string_view relative, std::string_view target) const
{
    const std::string full = path(relative);
    makeParents(full);
    if (::symlink(std::string(target).c_str(), full.c_str()) != 0) {
        fail("symlink " + full);
    }
    return full;
}

std::string TempTree::makeFifo(std::string_view relative) const
{
    const std::string full = path(relative);
    makeParents(full);
    if (::mkfifo(full.c_str(), 0644) != 0) {
        fail("mkfifo " + full);
    }
    return full;
}

std::string TempTree::makeSocket(std::string_view relative) const
{
    const std::string full = path(relative);
    makeParents(full);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (full.size() >= sizeof(address.sun_path)) {
        throw std::runtime_error("socket path too long: " + full);
    }
    std::memcpy(address.sun_path, full.c_str(), full.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        fail("socket " + full);
    }
    ::close(fd);
    return full;
}

void TempTree::setMode(std::string_view relative, unsigned mode) const
{
    if (::chmod(path(relative).c_str(), static_cast<mode_t>(mode)) != 0) {
        fail("chmod");
    }
}

struct ::stat statusOf(const std::string &path)
{
    struct ::stat status = {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

FileIdentity identityOf(const std::string &path)
{
    const struct ::stat status = statusOf(path);
    return FileIdentity{posix::deviceKey(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

} // namespace orvik::testing
