#pragma once

#include "OrvikApplication/ExplainStorageUseCase.h"
#include "OrvikApplication/ItemTable.h"
#include "OrvikApplication/ReadOnlyServices.h"
#include "OrvikDomain/Classification.h"
#include "OrvikDomain/StorageObservation.h"

namespace orvik
{

// One walker's share of a check: the sink a scan gives one of its walkers. It classifies every
// observation it receives, on the walker's thread, and aggregates it into an item table of its
// own, so that nothing about a single entry crosses threads; the check merges the tables once the
// walk is over. Holds the explainer by reference: it must outlive the aggregator. Like any sink,
// called by one walker at a time.
class WalkerAggregator final : public ObservationSink
{
public:
    explicit WalkerAggregator(const ExplainStorageUseCase &explainer) noexcept
        : m_explainer(&explainer)
    {
    }

    void observe(const StorageObservation &observation, const WalkPlace &place) override
    {
        // One classification refilled for every observation.
        m_explainer->execute(observation, m_classification);
        m_items.add(observation, m_classification, place);
    }

    // What was aggregated, to be merged; the aggregator is left empty.
    [[nodiscard]] ItemTable takeItems() { return std::move(m_items); }

private:
    const ExplainStorageUseCase *m_explainer;
    Classification m_classification;
    ItemTable m_items;
};

} // namespace orvik
