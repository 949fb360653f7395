#include <array>
#include <string_view>
#include <utility>

#include "OrvikEngine/CatalogProfile.h"
#include "OrvikEngine/DetectorCatalog.h"
#include "OrvikEngine/GenericAreas.h"
#include "OrvikEngine/Profiles/CatalogProfiles.h"

namespace orvik
{
namespace
{

using namespace std::string_view_literals;

// Area names of unidentified entries, by the anchor's last component ("Library" is decided apart).
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kAreaNames{{
    {"WebKit", "web content data"},
    {"HTTPStorages", "website data"},
    {"Preferences", "app settings"},
    {"Saved Application State", "saved app windows"},
    {"Metadata", "search and app indexes"},
    {"Receipts", "installation records"},
    {"Frameworks", "shared software parts"},
    {"LaunchAgents", "background app helpers"},
    {"LaunchDaemons", "background system helpers"},
    {"PrivilegedHelperTools", "app helper tools"},
    {"Fonts", "fonts"},
    {"Audio", "audio files"},
    {"Java", "Java tools"},
    {"share", "Homebrew shared files"},
    {"lib", "Homebrew libraries"},
    {"var", "Homebrew service data"},
    {".gradle", "Gradle files"},
    {".android", "Android development files"},
    {".npm", "Node package files"},
}};

constexpr std::array kTwoLevelAreas{
    "Application Support"sv, "Caches"sv, "Containers"sv, "Group Containers"sv, "CloudStorage"sv};

class MacCatalogProfile final : public CatalogProfile
{
public:
    [[nodiscard]] Profile profile() const noexcept override { return Profile::macOS; }

    [[nodiscard]] const std::vector<PathRule> &rules() const override { return DetectorCatalog::rules(); }

    [[nodiscard]] std::unique_ptr<const AreaClassifying> makeAreas(std::uint64_t owner,
        std::string_view homePath,
        std::string_view /*systemRoot*/,
        const AppIdentities &installedApps) const override
    {
        return std::make_unique<const GenericAreas>(owner, homePath, installedApps);
    }

    [[nodiscard]] const UnidentifiedNaming &unidentifiedNaming() const noexcept override
    {
        static const UnidentifiedNaming naming{kAreaNames, kTwoLevelAreas, true};
        return naming;
    }
};

} // namespace

const CatalogProfile &CatalogProfiles::macOS()
{
    static const MacCatalogProfile profile;
    return profile;
}

} // namespace orvik
