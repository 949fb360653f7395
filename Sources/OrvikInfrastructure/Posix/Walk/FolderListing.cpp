#include "OrvikInfrastructure/Posix/Walk/FolderListing.h"

#include <cerrno>

#include <dirent.h>

#include "OrvikInfrastructure/Posix/PosixCalls.h"
#if defined(__linux__)
#include "OrvikApplication/Stopping/StopToken.h"
#include "OrvikInfrastructure/Linux/LinuxCalls.h"
#endif

namespace orvik::walk
{

namespace
{

// A listing above this size is given back when it is trimmed.
constexpr std::size_t kRetainedListingBytes = 1 << 20;

} // namespace

void Listing::append(std::string_view name)
{
    if (name == "." || name == "..") {
        return;
    }
    m_names.insert(m_names.end(), name.begin(), name.end());
    m_names.push_back('\0');
    m_starts.push_back(m_names.size());
}

Listing Listing::part(std::size_t first, std::size_t last) const
{
    Listing result;
    const std::size_t offset = m_starts[first];
    result.m_names.assign(m_names.begin() + static_cast<std::ptrdiff_t>(offset),
        m_names.begin() + static_cast<std::ptrdiff_t>(m_starts[last]));
    result.m_starts.reserve(last - first + 1);
    for (std::size_t index = first + 1; index <= last; ++index) {
        result.m_starts.push_back(m_starts[index] - offset);
    }
    return result;
}

void Listing::trim()
{
    if (m_names.capacity() > kRetainedListingBytes) {
        std::vector<char>().swap(m_names);
    }
    if (m_starts.capacity() * sizeof(std::size_t) > kRetainedListingBytes) {
        std::vector<std::size_t>(1, 0).swap(m_starts);
    }
    clear();
}

int readListing(int fd, Listing &listing, std::vector<char> &buffer, const StopToken &stop)
{
    listing.clear();
#if defined(ORVIK_HAVE_GETDENTS)
    for (;;) {
        if (stop.stopRequested()) {
            return ECANCELED;
        }
        const posix::ReadResult read = posix::readDirectoryEntries(fd, buffer.data(), buffer.size());
        if (read.error != 0) {
            return read.error;
        }
        if (read.bytes == 0) {
            return 0;
        }
        for (std::size_t offset = 0; offset < read.bytes;) {
            const auto *record = reinterpret_cast<const struct ::dirent64 *>(buffer.data() + offset);
            offset += record->d_reclen;
            listing.append(record->d_name);
        }
    }
#else
    (void)buffer;
    // fdopendir takes the descriptor it is given, so it gets a duplicate.
    posix::OpenResult duplicate = posix::duplicate(fd);
    if (duplicate.error != 0) {
        return duplicate.error;
    }
    DIR *directory = ::fdopendir(duplicate.fd.get());
    if (directory == nullptr) {
        return errno;
    }
    (void)duplicate.fd.release();
    int error = 0;
    for (std::size_t count = 1;; ++count) {
        if (count % 1024 == 0 && stop.stopRequested()) {
            error = ECANCELED;
            break;
        }
        const struct ::dirent *record = nullptr;
        error = posix::readDirectory(directory, record);
        if (record == nullptr) {
            break;
        }
        listing.append(record->d_name);
    }
    ::closedir(directory);
    return error;
#endif
}

} // namespace orvik::walk
