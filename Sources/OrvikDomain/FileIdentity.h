#pragma once

#include <compare>
#include <cstdint>

#include "OrvikDomain/HashSupport.h"

namespace orvik
{

// Device and inode of an entry: makes sure a path still names the very entry that was measured.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
    friend auto operator<=>(const FileIdentity &, const FileIdentity &) = default;
};

} // namespace orvik

template<>
struct std::hash<orvik::FileIdentity> {
    std::size_t operator()(const orvik::FileIdentity &v) const noexcept { return orvik::hashValues(v.device, v.inode); }
};
