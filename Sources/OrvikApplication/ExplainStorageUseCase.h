#pragma once

#include "OrvikApplication/ReadOnlyServices.h"
#include "OrvikDomain/Classification.h"
#include "OrvikDomain/StorageObservation.h"

namespace orvik
{

// Classifies one observation through the classifier port. Holds the classifier by reference
// (shared, not owned): the classifier must outlive every copy of this use case.
class ExplainStorageUseCase
{
public:
    explicit ExplainStorageUseCase(const StorageClassifying &classifier) noexcept;

    // The classifier's answer for `observation`, unchanged. No state, never throws beyond
    // what the classifier throws (which by contract is nothing).
    [[nodiscard]] Classification execute(const StorageObservation &observation) const;
    // The same, written into `out` (see StorageClassifying::classifyInto).
    void execute(const StorageObservation &observation, Classification &out) const;
    // The profile whose catalogue the classifier applies.
    [[nodiscard]] Profile profile() const noexcept { return m_classifier->profile(); }
    [[nodiscard]] const StorageClassifying &classifier() const noexcept { return *m_classifier; }

private:
    const StorageClassifying *m_classifier;
};

} // namespace orvik
