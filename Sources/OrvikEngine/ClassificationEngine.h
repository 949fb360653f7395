#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "OrvikApplication/ReadOnlyServices.h"
#include "OrvikDomain/AppIdentity.h"
#include "OrvikDomain/Classification.h"
#include "OrvikDomain/StorageObservation.h"

namespace orvik
{

// Turns one observation into one complete classification: the first catalogue rule that accepts
// the observation's (lexically normalised) path decides; otherwise the generic area classifiers
// (cloud storage, app containers, group containers, application support, caches, shared
// application support) recognise an app's folder; otherwise the entry is unidentified, named after
// the area it lies in below its scan root. The review planner then attaches review path, review
// name and guidance, whose next step becomes the classification's.
//
// An immutable value: copies share their prepared state, and classify may be called from any
// number of threads at once. The catalogue is built once per process on first use; everything
// that depends on the home folder or the installed apps (each rule's full prefix and evidence, the
// texts naming each app) is prepared once, when the engine is built.
//
// The parts, each in its own file: PreparedRules (the catalogue for this home folder),
// GenericAreas, UnidentifiedEntries, and the per-thread ClassificationCache of the last generic
// and unidentified results.
class ClassificationEngine final : public StorageClassifying
{
public:
    // Installed applications keyed by bundle identifier (lower case, as the installed-app reader
    // delivers them; other keys are lower-cased here). Of keys that differ only in letter case,
    // the identity under the key that sorts first is kept.
    using AppIdentities = std::unordered_map<std::string, AppIdentity>;

    ClassificationEngine(std::string_view homeFolder, const AppIdentities &installedApps);

    // Never fails; the result always carries guidance and a review path. Equal observations give
    // equal classifications.
    [[nodiscard]] Classification classify(const StorageObservation &observation) const override;
    void classifyInto(const StorageObservation &observation, Classification &out) const override;

    // The home folder, normalised. Empty when none was given: nothing is then below it.
    [[nodiscard]] const std::string &homePath() const noexcept;

private:
    struct State;
    std::shared_ptr<const State> m_state;
};

} // namespace orvik
