#include "OrvikEngine/ClassificationEngine.h"

#include <cstdint>

#include "OrvikDomain/LexicalPath.h"
#include "OrvikEngine/ClassificationCache.h"
#include "OrvikEngine/DetectorCatalog.h"
#include "OrvikEngine/PreparedRules.h"
#include "OrvikEngine/UnidentifiedEntries.h"

namespace orvik
{

// Built once per engine and shared by its copies; never moved (the unidentified entries refer to
// the generic areas for folder names).
struct ClassificationEngine::State {
    State(const CatalogProfile &catalog,
        std::string_view homeFolder,
        const AppIdentities &installedApps,
        std::string_view systemRootFolder)
        : profile(catalog.profile())
        , homePath(LexicalPath::normalize(homeFolder))
        , systemRoot(LexicalPath::normalize(systemRootFolder.empty() ? "/" : systemRootFolder))
        , rebasedRules(systemRoot == "/" ? std::vector<PathRule>{} : rebased(catalog.rules(), systemRoot))
        , rules(systemRoot == "/" ? catalog.rules() : rebasedRules, homePath)
        , areas(catalog.makeAreas(owner, homePath, systemRoot, installedApps))
        , unidentified(owner, homePath, *areas, catalog.unidentifiedNaming())
    {
    }

    // The rules with every absolute location moved below `root`.
    static std::vector<PathRule> rebased(const std::vector<PathRule> &rules, std::string_view root)
    {
        std::vector<PathRule> moved = rules;
        for (PathRule &rule : moved) {
            if (rule.matcher.kind() == RuleMatcher::Kind::absolutePrefix) {
                rule.matcher = RuleMatcher::absolutePrefix(std::string(root) + rule.matcher.prefix());
            }
        }
        return moved;
    }

    Profile profile;
    std::uint64_t owner = ClassificationCache::newOwner(); // this engine's results in the caches
    std::string homePath;
    std::string systemRoot;
    std::vector<PathRule> rebasedRules; // only with a system root other than "/"
    PreparedRules rules;
    std::unique_ptr<const AreaClassifying> areas;
    UnidentifiedEntries unidentified;
};

ClassificationEngine::ClassificationEngine(const CatalogProfile &profile,
    std::string_view homeFolder,
    const AppIdentities &installedApps,
    std::string_view systemRoot)
    : m_state(std::make_shared<const State>(profile, homeFolder, installedApps, systemRoot))
{
}

Profile ClassificationEngine::profile() const noexcept
{
    return m_state->profile;
}

Classification ClassificationEngine::classify(const StorageObservation &observation) const
{
    Classification classification;
    classifyInto(observation, classification);
    return classification;
}

void ClassificationEngine::classifyInto(const StorageObservation &observation, Classification &out) const
{
    const State &state = *m_state;
    // Scanned paths are already normal: only a path that is not gets copied.
    std::string normalized;
    std::string_view path = observation.path();
    if (!LexicalPath::isNormalized(path)) {
        normalized = LexicalPath::normalize(path);
        path = normalized;
    }
    // Copy-assigning into `out` reuses the storage of its vectors from the previous entry.
    if (state.rules.classify(path, observation.kind(), out)) {
        return;
    }
    if (const Classification *area = state.areas->classify(path, observation.kind())) {
        out = *area;
    } else {
        out = state.unidentified.classify(observation, path);
    }
}

const std::string &ClassificationEngine::homePath() const noexcept
{
    return m_state->homePath;
}

} // namespace orvik
