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

// Area names of unidentified entries, by the anchor's last component: the first-level folders of
// the places a Linux scan starts from (the system root, /usr, /var, /usr/lib, the home folder and
// its hidden folders). Each reads after "Unidentified " and after "These files are in ".
constexpr std::array<std::pair<std::string_view, std::string_view>, 46> kAreaNames{{
    // The system root.
    {"bin", "programs"},
    {"sbin", "system programs"},
    {"boot", "startup files"},
    {"etc", "system settings"},
    {"home", "home folders"},
    {"root", "administrator files"},
    {"lib", "program libraries and data"},
    {"lib32", "program libraries"},
    {"lib64", "program libraries"},
    {"libx32", "program libraries"},
    {"lost+found", "recovered file pieces"},
    {"media", "removable disks"},
    {"mnt", "mounted disks"},
    {"opt", "add-on software"},
    {"srv", "server data"},
    {"tmp", "temporary files"},
    {"usr", "installed software"},
    {"var", "system logs, caches, and data"},
    {"snap", "Snap app files"},
    // /usr, /usr/local and /usr/lib.
    {"libexec", "program helpers"},
    {"include", "development headers"},
    {"share", "shared app data"},
    {"src", "source code"},
    {"local", "locally installed software"},
    {"games", "games"},
    {"firmware", "device firmware"},
    {"jvm", "Java runtimes"},
    // /var.
    {"cache", "caches"},
    {"log", "logs"},
    {"spool", "print and mail queues"},
    {"mail", "mail"},
    {"backups", "system backups"},
    {"crash", "crash reports"},
    // The home folder.
    {".cache", "app caches"},
    {".config", "app settings"},
    {".local", "app data and programs"},
    {".var", "Flatpak app data"},
    {".mozilla", "Mozilla app data"},
    {"Desktop", "desktop files"},
    {"Documents", "documents"},
    {"Downloads", "downloads"},
    {"Music", "music"},
    {"Pictures", "pictures"},
    {"Videos", "videos"},
    {"Public", "public files"},
    {"Templates", "document templates"},
}};

// Folders below a root whose entries are anchored at the app's or service's folder inside them.
constexpr std::array kTwoLevelAreas{"share"sv, "lib"sv, "cache"sv, "log"sv, "opt"sv, "snap"sv};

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
