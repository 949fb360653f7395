#include <array>
#include <string_view>
#include <utility>

#include "OrvikEngine/CatalogProfile.h"
#include "OrvikEngine/LinuxAreas.h"
#include "OrvikEngine/Profiles/CatalogProfiles.h"
#include "OrvikEngine/Rules/RuleSets.h"

namespace orvik
{
namespace
{

using namespace std::string_view_literals;

// Area names of unidentified entries, by the anchor's last component.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kAreaNames{{
    {"lib", "libraries"},
    {"share", "shared files"},
}};

// Folders below a root whose entries are anchored at the app's or service's folder inside them.
constexpr std::array kTwoLevelAreas{"share"sv, "lib"sv, "cache"sv, "log"sv};

class LinuxCatalogProfile final : public CatalogProfile
{
public:
    [[nodiscard]] Profile profile() const noexcept override { return Profile::linuxOS; }

    [[nodiscard]] const std::vector<PathRule> &rules() const override { return LinuxRules::all(); }

    [[nodiscard]] std::unique_ptr<const AreaClassifying> makeAreas(std::uint64_t owner,
        std::string_view homePath,
        std::string_view systemRoot,
        const AppIdentities & /*installedApps*/) const override
    {
        return std::make_unique<const LinuxAreas>(owner, homePath, systemRoot);
    }

    [[nodiscard]] const UnidentifiedNaming &unidentifiedNaming() const noexcept override
    {
        static const UnidentifiedNaming naming{kAreaNames, kTwoLevelAreas, false};
        return naming;
    }
};

} // namespace

const CatalogProfile &CatalogProfiles::linuxOS()
{
    static const LinuxCatalogProfile profile;
    return profile;
}

} // namespace orvik
