#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "OrvikDomain/Classification.h"
#include "OrvikDomain/Text.h"
#include "OrvikEngine/AreaClassifying.h"

namespace orvik
{

// The generic area classifiers of the Linux profile, for entries no catalogue rule accepts: an
// app's folder in the home folder's .cache (a cache the app rebuilds), .local/share and .config
// (the app's data and settings: check first, keep), and a service's or tool's folder in
// /var/log, /var/cache and /var/lib (below the system root), each named after its folder.
//
// Results are kept in the calling thread's ClassificationCache under `owner`. Immutable after
// construction; safe to use from any thread.
class LinuxAreas final : public AreaClassifying
{
public:
    // `homePath` and `systemRoot` are normalised; without a home folder only the system areas
    // apply.
    LinuxAreas(std::uint64_t owner, std::string_view homePath, std::string_view systemRoot);

    [[nodiscard]] const Classification *classify(std::string_view path) const override;
    [[nodiscard]] Text friendlyName(std::string_view name, std::string_view lowercasedName) const override;

private:
    std::uint64_t m_owner;
    std::string m_homePath;
    std::string m_systemRoot;
};

} // namespace orvik
