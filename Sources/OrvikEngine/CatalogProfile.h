#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "OrvikDomain/AppIdentity.h"
#include "OrvikDomain/Profile.h"
#include "OrvikEngine/AreaClassifying.h"
#include "OrvikEngine/PathRule.h"

namespace orvik
{

// How an entry that nothing recognises is named after the area it lies in (UnidentifiedEntries).
struct UnidentifiedNaming {
    // Area names by the anchor's last component.
    std::span<const std::pair<std::string_view, std::string_view>> areaNames;
    // Folders below a root whose entries are anchored one level deeper (at the app's folder).
    std::span<const std::string_view> twoLevelAreas;
    // Whether a "Library" anchor is named as the user's hidden app files or shared app files.
    bool namesLibraries = false;
};

// Everything classification needs to know about the platform being explained: its rule
// catalogue, its generic area classifiers and how it names what nothing recognises. One constant
// object per profile, chosen once where the program is put together.
class CatalogProfile
{
public:
    using AppIdentities = std::unordered_map<std::string, AppIdentity>;

    virtual ~CatalogProfile() = default;

    [[nodiscard]] virtual Profile profile() const noexcept = 0;
    // The catalogue in the order in which rules are tried; built once, shared for the process.
    [[nodiscard]] virtual const std::vector<PathRule> &rules() const = 0;
    // The generic areas for one engine. `homePath` and `systemRoot` are normalised; an empty
    // system root is "/".
    [[nodiscard]] virtual std::unique_ptr<const AreaClassifying> makeAreas(std::uint64_t owner,
        std::string_view homePath,
        std::string_view systemRoot,
        const AppIdentities &installedApps) const = 0;
    [[nodiscard]] virtual const UnidentifiedNaming &unidentifiedNaming() const noexcept = 0;

    // The profile's catalogue.
    static const CatalogProfile &of(Profile profile);
};

} // namespace orvik
