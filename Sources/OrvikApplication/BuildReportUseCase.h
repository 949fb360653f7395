#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include "OrvikApplication/ItemTable.h"
#include "OrvikDomain/Classification.h"
#include "OrvikDomain/ExplanationReport.h"
#include "OrvikDomain/Profile.h"
#include "OrvikDomain/ScanModels.h"
#include "OrvikDomain/StorageObservation.h"

namespace orvik
{

// Aggregates the classified observations of one check into items and, on request, builds the
// explanation report from them. One instance per check. Every operation is safe to call from
// any thread, concurrently with the others; one internal lock guards the state and is never
// held while calling out.
//
// Observations come either one by one (observe: their order of arrival is their order), or as
// the item tables the walkers of a scan filled (absorb: ordered by their places in walk order);
// one builder takes one of the two. Grouping and sums are ItemTable's.
class BuildReportUseCase
{
public:
    // Reports are stamped with the profile whose catalogue explained them.
    explicit BuildReportUseCase(Profile profile) noexcept
        : m_profile(profile)
    {
    }
    BuildReportUseCase(const BuildReportUseCase &) = delete;
    BuildReportUseCase &operator=(const BuildReportUseCase &) = delete;
    BuildReportUseCase(BuildReportUseCase &&) = delete;
    BuildReportUseCase &operator=(BuildReportUseCase &&) = delete;
    ~BuildReportUseCase() = default;

    // Aggregates one observation. Cheap: one map lookup, a walk over the evidence and at most a
    // few comparisons; the classification is copied only when it starts a new item (an item
    // keeps the classification of its first observation). When the observation's path is the
    // classification's reviewPath and its identity is known, that location is remembered (for
    // directories too) and replaces any earlier one for that path.
    void observe(const StorageObservation &observation, const Classification &classification);

    // Takes in the items one walker of the scan aggregated, moving them (see ItemTable::merge).
    void absorb(ItemTable &&table);

    // The sum of logicalBytes over all items aggregated so far; 0 when there are none.
    [[nodiscard]] std::int64_t partialLogicalBytes() const;

    // The report of everything aggregated so far, with `summary` and `volume` as the scan's
    // figures and createdAt the current time. Leaves the builder unchanged: calling it twice
    // without new observations gives the same figures.
    // Order: categories by measured bytes, largest first, equal sizes in declaration order;
    // items by measured bytes, largest first, equal sizes by displayName ascending (byte
    // order), then by id; technicalPaths ascending in byte order.
    [[nodiscard]] ExplanationReport build(
        const ScanSummary &summary, const std::optional<VolumeSnapshot> &volume) const;
    // The same report, with the items moved into it rather than copied: the builder is left
    // empty.
    [[nodiscard]] ExplanationReport takeReport(const ScanSummary &summary, const std::optional<VolumeSnapshot> &volume);

    // Most distinct evidence values an item keeps as its technical paths.
    static constexpr std::size_t kMaxTechnicalPaths = ItemTable::kMaxTechnicalPaths;

private:
    // The report of the items of `table`, moved out of it.
    [[nodiscard]] ExplanationReport assemble(
        ItemTable &&table, const ScanSummary &summary, const std::optional<VolumeSnapshot> &volume) const;

    Profile m_profile;
    mutable std::mutex m_lock;
    ItemTable m_items;
    std::uint64_t m_arrivals = 0; // observations taken by observe: each one's place
};

} // namespace orvik
