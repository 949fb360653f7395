#pragma once

#include <string>

#include "OrvikDomain/ScanModels.h"

namespace orvik
{

// The fixed set of places a check looks at, built from a home folder path.
struct DefaultScanScope {
    std::string homePath;

    explicit DefaultScanScope(std::string home)
        : homePath(std::move(home))
    {
    }

    // The thirteen roots, in walking order, all optional, with stayOnVolume true. User-relative
    // roots are homePath followed by a suffix that begins with "/", as plain text: a home path
    // ending in "/" gives a doubled separator, which root normalisation cleans later. Reads no
    // file and no setting.
    [[nodiscard]] ScanRequest makeRequest() const;

    friend bool operator==(const DefaultScanScope &, const DefaultScanScope &) = default;
};

} // namespace orvik
