#pragma once

#include <optional>
#include <string>

#include "OrvikDomain/HashSupport.h"

namespace orvik
{

// An installed application, as read from its bundle; names the owner of app-specific folders.
struct AppIdentity {
    std::string bundleIdentifier;
    std::string displayName;
    std::optional<std::string> developer;

    friend bool operator==(const AppIdentity &, const AppIdentity &) = default;
};

} // namespace orvik

template<>
struct std::hash<orvik::AppIdentity> {
    std::size_t operator()(const orvik::AppIdentity &v) const noexcept
    {
        return orvik::hashValues(v.bundleIdentifier, v.displayName, v.developer);
    }
};
