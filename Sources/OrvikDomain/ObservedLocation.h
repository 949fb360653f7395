#pragma once

#include "OrvikDomain/FileIdentity.h"
#include "OrvikDomain/HashSupport.h"
#include "OrvikDomain/Text.h"

namespace orvik
{

// A measured place the user may ask to reveal. The path shares its characters with the
// classification that named the place.
struct ObservedLocation {
    Text path;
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
