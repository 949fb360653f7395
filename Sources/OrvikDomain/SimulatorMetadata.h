#pragma once

#include <optional>
#include <string>

#include "OrvikDomain/HashSupport.h"

namespace orvik
{

// The readable description of a simulator device folder.
struct SimulatorMetadata {
    std::string name;
    std::optional<std::string> runtime;

    friend bool operator==(const SimulatorMetadata &, const SimulatorMetadata &) = default;
};

} // namespace orvik

template<>
struct std::hash<orvik::SimulatorMetadata> {
    std::size_t operator()(const orvik::SimulatorMetadata &v) const noexcept
    {
        return orvik::hashValues(v.name, v.runtime);
    }
};
