#include "OrvikApplication/ExplainStorageUseCase.h"

namespace orvik {

ExplainStorageUseCase::ExplainStorageUseCase(const StorageClassifying &classifier) noexcept
    : m_classifier(&classifier)
{
}

Classification ExplainStorageUseCase::execute(const StorageObservation &observation) const
{
    return m_classifier->classify(observation);
}

} // namespace orvik
