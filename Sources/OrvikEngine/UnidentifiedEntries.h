#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "OrvikDomain/Classification.h"
#include "OrvikDomain/StorageObservation.h"
#include "OrvikEngine/AreaClassifying.h"
#include "OrvikEngine/CatalogProfile.h"

namespace orvik
{

// The classification of an entry that no catalogue rule and no generic area identifies. It is
// named after the area it lies in below its scan root: the anchor is the root itself, or the first
// folder below it (the first two in the profile's two-level areas, such as Application Support or
// Caches). The area's name comes from the profile's table of well-known folder names (on macOS
// "Library" is the user's hidden app files or, elsewhere, shared app files), else from the
// folder's friendly name (AreaClassifying::friendlyName). The rule id is RuleIds::kUnknownPrefix followed by the
// anchor's home abbreviation in lower case; the anchor is the evidence and the folder to review.
//
// Results are kept in the calling thread's ClassificationCache under `owner`, tagged
// ClassificationCache::kUnidentifiedTag. Immutable after construction; safe to use from any
// thread.
class UnidentifiedEntries
{
public:
    // `homePath` is the normalised home folder (may be empty). `names` and `naming` must outlive
    // this object.
    UnidentifiedEntries(
        std::uint64_t owner, std::string_view homePath, const AreaClassifying &names, const UnidentifiedNaming &naming);

    // The classification of `observation`, whose normalised path is `path`. The result lives in
    // the calling thread's cache: valid until the next store into it.
    [[nodiscard]] const Classification &classify(const StorageObservation &observation, std::string_view path) const;

private:
    std::uint64_t m_owner;
    std::string m_homePath;
    const AreaClassifying *m_names;
    const UnidentifiedNaming *m_naming;
};

} // namespace orvik
