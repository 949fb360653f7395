#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "OrvikApplication/Stopping/StopToken.h"

// Reading the names of one folder in one go, before any of its entries is measured.
namespace orvik::walk
{

// The names of a folder (or of a part of one), in the order the system listed them, without "."
// and "..". Keeps its storage from folder to folder.
class Listing
{
public:
    [[nodiscard]] std::size_t count() const noexcept { return m_starts.size() - 1; }
    [[nodiscard]] const char *name(std::size_t index) const noexcept { return m_names.data() + m_starts[index]; }
    [[nodiscard]] std::size_t length(std::size_t index) const noexcept
    {
        return m_starts[index + 1] - m_starts[index] - 1;
    }

    void clear() noexcept
    {
        m_names.clear();
        m_starts.resize(1);
    }
    // Adds a name; "." and ".." are left out.
    void append(std::string_view name);
    // A listing of the names [first, last) of this one.
    [[nodiscard]] Listing part(std::size_t first, std::size_t last) const;
    // Empties the listing and gives back the memory of an unusually wide folder, so that one huge
    // folder does not pin it for the rest of the scan.
    void trim();

private:
    std::vector<char> m_names; // the names, each followed by a NUL
    std::vector<std::size_t> m_starts{0}; // where each name begins in m_names, then m_names.size()
};

// Reads the names of the folder open as `fd` into `listing` (cleared first), with `buffer` for the
// system's records. Returns 0, or the error that ended the listing early (what was read before it
// stays), or ECANCELED when `stop` was requested.
int readListing(int fd, Listing &listing, std::vector<char> &buffer, const StopToken &stop);

// The size `buffer` should have.
inline constexpr std::size_t kListingBufferSize = std::size_t{64} * 1024;

} // namespace orvik::walk
