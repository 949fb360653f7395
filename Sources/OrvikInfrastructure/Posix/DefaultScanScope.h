#pragma once

#include <string>

#include "OrvikDomain/Profile.h"
#include "OrvikDomain/ScanModels.h"

namespace orvik
{

// The fixed set of places a check looks at for one profile, built from a home folder path and
// the system root (normally "/"; another folder explains a system mounted there).
struct DefaultScanScope {
    std::string homePath;
    Profile profile;
    std::string systemRoot = "/";
    // Linux: whether the system's /tmp lies on the disk rather than in memory (tmpfs); only then is
    // it one of the places checked. The caller finds out (posix::isMemoryBacked).
    bool temporaryFolderOnDisk = false;

    DefaultScanScope(std::string home, Profile scopeProfile, std::string root = "/")
        : homePath(std::move(home))
        , profile(scopeProfile)
        , systemRoot(std::move(root))
    {
    }

    // The profile's roots, in walking order, all optional, with stayOnVolume true (macOS: the
    // thirteen of the design). User-relative roots are homePath followed by a suffix that begins
    // with "/", as plain text: a home path ending in "/" gives a doubled separator, which root
    // normalisation cleans later. System roots are the system root followed by their path, the
    // same way. Reads no file and no setting.
    [[nodiscard]] ScanRequest makeRequest() const;

    friend bool operator==(const DefaultScanScope &, const DefaultScanScope &) = default;
};

} // namespace orvik
