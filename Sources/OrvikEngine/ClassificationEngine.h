#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "OrvikApplication/ReadOnlyServices.h"
#include "OrvikDomain/AppIdentity.h"
#include "OrvikDomain/Classification.h"
#include "OrvikDomain/StorageObservation.h"
#include "OrvikEngine/CatalogProfile.h"

namespace orvik
{

// Turns one observation into one complete classification with the catalogue of one profile: the
// first catalogue rule that accepts the observation's (lexically normalised) path decides;
// otherwise the profile's generic area classifiers recognise an app's or a service's folder (on
// macOS cloud storage, app containers, group containers, application support, caches, shared
// application support; on Linux the home folder's .cache, .local/share and .config, and /var/log,
// /var/cache and /var/lib); otherwise the entry is unidentified, named after the area it lies in
// below its scan root. The review planner then attaches review path, review name and guidance,
// whose next step becomes the classification's.
//
// An immutable value: copies share their prepared state, and classify may be called from any
// number of threads at once. The catalogue is built once per process on first use; everything
// that depends on the home folder or the installed apps (each rule's full prefix and evidence, the
// texts naming each app) is prepared once, when the engine is built.
//
// A system root other than "/" explains a system mounted there (a rescue disk, a container image):
// the catalogue's absolute locations are read below it.
//
// The parts, each in its own file: PreparedRules (the catalogue for this home folder), the
// profile's areas (GenericAreas on macOS, LinuxAreas on Linux), UnidentifiedEntries, and the
// per-thread ClassificationCache of the last generic and unidentified results.
class ClassificationEngine final : public StorageClassifying
{
public:
    // Installed applications keyed by bundle identifier (lower case, as the installed-app reader
    // delivers them; other keys are lower-cased here). Of keys that differ only in letter case,
    // the identity under the key that sorts first is kept.
    using AppIdentities = std::unordered_map<std::string, AppIdentity>;

    ClassificationEngine(const CatalogProfile &profile,
        std::string_view homeFolder,
        const AppIdentities &installedApps,
        std::string_view systemRoot = "/");

    // Never fails; the result always carries guidance and a review path. Equal observations give
    // equal classifications.
    [[nodiscard]] Classification classify(const StorageObservation &observation) const override;
    void classifyInto(const StorageObservation &observation, Classification &out) const override;

    [[nodiscard]] Profile profile() const noexcept override;

    // The home folder, normalised. Empty when none was given: nothing is then below it.
    [[nodiscard]] const std::string &homePath() const noexcept override;

private:
    struct State;
    std::shared_ptr<const State> m_state;
};

} // namespace orvik
