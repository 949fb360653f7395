#pragma once

#include <string>

#include "OrvikDomain/FileIdentity.h"
#include "OrvikDomain/HashSupport.h"

namespace orvik
{

// A measured place the user may ask to reveal.
struct ObservedLocation {
    std::string path;
    FileIdentity identity;

    friend bool operator==(const ObservedLocation &, const ObservedLocation &) = default;
};

} // namespace orvik

template<>
struct std::hash<orvik::ObservedLocation> {
    std::size_t operator()(const orvik::ObservedLocation &v) const noexcept
    {
        return orvik::hashValues(v.path, v.identity);
    }
};
