#pragma once

#include <string>

#include "OrvikDomain/ScanModels.h"

namespace orvik
{

// Facts about the running user's environment. No state: every call asks again.
namespace MacEnvironment
{

// The current user's home folder: $HOME when it is set and not empty, else the home folder of
// the password database entry of the real user ID, else "" (an empty home abbreviates nothing).
// Used as returned, without any clean-up.
[[nodiscard]] std::string homePath();

} // namespace MacEnvironment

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
