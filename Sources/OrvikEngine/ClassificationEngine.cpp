#include "OrvikEngine/ClassificationEngine.h"

#include <cstdint>

#include "OrvikDomain/LexicalPath.h"
#include "OrvikEngine/ClassificationCache.h"
#include "OrvikEngine/DetectorCatalog.h"
#include "OrvikEngine/GenericAreas.h"
#include "OrvikEngine/PreparedRules.h"
#include "OrvikEngine/UnidentifiedEntries.h"

namespace orvik
{

// Built once per engine and shared by its copies; never moved (the unidentified entries refer to
// the generic areas for folder names).
struct ClassificationEngine::State {
    State(std::string_view homeFolder, const AppIdentities &installedApps)
        : homePath(LexicalPath::normalize(homeFolder))
        , rules(DetectorCatalog::rules(), homePath)
        , areas(owner, homePath, installedApps)
        , unidentified(owner, homePath, areas)
    {
    }

    std::uint64_t owner = ClassificationCache::newOwner(); // this engine's results in the caches
    std::string homePath;
    PreparedRules rules;
    GenericAreas areas;
    UnidentifiedEntries unidentified;
};

ClassificationEngine::ClassificationEngine(std::string_view homeFolder, const AppIdentities &installedApps)
    : m_state(std::make_shared<const State>(homeFolder, installedApps))
{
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
    if (const Classification *area = state.areas.classify(path)) {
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
