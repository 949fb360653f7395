#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "OrvikDomain/AppIdentity.h"
#include "OrvikDomain/Classification.h"
#include "OrvikDomain/Text.h"
#include "OrvikEngine/AreaClassifying.h"
#include "OrvikEngine/ReviewPlanner.h"

namespace orvik
{

// The generic area classifiers: an entry inside an app's folder in one of the Library areas where
// apps keep files is classified after that app folder, for entries no catalogue rule accepts. The
// areas, tried in this order: the home folder's CloudStorage, Containers, Group Containers,
// Application Support and Caches, then the shared /Library/Application Support. A folder named
// after an installed app (by bundle identifier, or after the first "." for group containers) is
// classified as that app's; other folders get a friendly name made from their own.
//
// The rule id is the area's prefix (RuleIds) followed by the lower-cased folder name; the
// evidence is the folder's home abbreviation (and its bundle identifier for a container of an
// installed app); the folder to review is the app folder itself.
//
// Everything that names an installed app is prepared once, at construction. Results are kept in
// the calling thread's ClassificationCache under `owner`, tagged by area index. Immutable after
// construction; safe to use from any thread.
class GenericAreas final : public AreaClassifying
{
public:
    // Installed applications keyed by bundle identifier, as ClassificationEngine takes them.
    using AppIdentities = std::unordered_map<std::string, AppIdentity>;

    // `homePath` is the normalised home folder; without one only the shared area applies.
    GenericAreas(std::uint64_t owner, std::string_view homePath, const AppIdentities &installedApps);

    // The classification of the normalised `path` by the first area that holds it below an app
    // folder, or null when no area does; the entry's kind does not matter. The result lives in
    // the calling thread's cache: valid until the next store into it.
    [[nodiscard]] const Classification *classify(std::string_view path, StorageEntryKind kind) const override;

    // The name shown for a folder named `name` (`lowercasedName` in lower case): the installed
    // app's display name, a cloud provider's name, or the name itself (its last "."-separated
    // piece when it has a ".") with "-" and "_" read as spaces.
    [[nodiscard]] Text friendlyName(std::string_view name, std::string_view lowercasedName) const override;

private:
    // The texts and reviews naming one installed app in the generic areas.
    struct PreparedApp {
        Classification container;
        Classification applicationSupport;
        Classification caches;
        PreparedReview containerReview;
        PreparedReview applicationSupportReview;
        PreparedReview cachesReview;
    };

    enum class AreaKind { cloudStorage, containers, groupContainers, applicationSupport, caches, sharedSupport };
    struct Area {
        AreaKind kind;
        std::string base; // the area folder, normalised
        std::string evidenceBase; // its home abbreviation (the shared area: itself)
        std::string_view ruleIDPrefix;
    };

    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };

    [[nodiscard]] Classification classify(const Area &area, std::string_view path, std::string_view component) const;
    [[nodiscard]] const PreparedApp *resolveIdentity(std::string_view lowercasedName) const;

    std::uint64_t m_owner;
    std::unordered_map<std::string, PreparedApp, StringHash, std::equal_to<>> m_apps;
    std::vector<Area> m_areas; // in the order in which they are tried

    // The classifications without an app, the same for every folder.
    Classification m_containerWithoutApp;
    Classification m_cachesWithoutApp;
    std::optional<PreparedReview> m_containerWithoutAppReview;
    std::optional<PreparedReview> m_cachesWithoutAppReview;
    std::optional<PreparedReview> m_cloudReview;
};

} // namespace orvik
