#include "OrvikApplication/ExplainStorageUseCase.h"

namespace orvik
{

ExplainStorageUseCase::ExplainStorageUseCase(const StorageClassifying &classifier) noexcept
    : m_classifier(&classifier)
{
}

Classification ExplainStorageUseCase::execute(const StorageObservation &observation) const
{
    return m_classifier->classify(observation);
}

void ExplainStorageUseCase::execute(const StorageObservation &observation, Classification &out) const
{
    m_classifier->classifyInto(observation, out);
}

} // namespace orvik
