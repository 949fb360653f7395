#pragma once

#include <string_view>

#include "OrvikDomain/Classification.h"
#include "OrvikDomain/StorageObservation.h"
#include "OrvikDomain/Text.h"

namespace orvik
{

// The generic area classifiers of one profile: they recognise an app's or a service's folder in
// the places where software keeps its files, for entries no catalogue rule accepts.
// Implementations are immutable after construction and safe to use from any thread.
class AreaClassifying
{
public:
    virtual ~AreaClassifying() = default;

    // The classification of the normalised `path`, an entry of kind `kind`, by the first area that
    // holds it below a folder it recognises, or null. The result lives in the calling thread's
    // ClassificationCache: valid until the next store into it.
    [[nodiscard]] virtual const Classification *classify(std::string_view path, StorageEntryKind kind) const = 0;

    // The name shown for a folder named `name` (`lowercasedName` in lower case).
    [[nodiscard]] virtual Text friendlyName(std::string_view name, std::string_view lowercasedName) const = 0;
};

} // namespace orvik
