#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include "OrvikApplication/ItemTable.h"
#include "OrvikDomain/Classification.h"
#include "OrvikDomain/ExplanationReport.h"
#include "OrvikDomain/Profile.h"
#include "OrvikDomain/ScanModels.h"

namespace orvik
{

// Gathers the item tables the walkers of one check filled and builds the explanation report from
// them. One instance per check. Every operation is safe to call from any thread, concurrently
// with the others; one internal lock guards the state and is never held while calling out.
// Grouping, sums and what depends on walk order are ItemTable's.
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

    // Takes in the items one walker of the scan aggregated, moving them (see ItemTable::merge).
    void absorb(ItemTable &&table);

    // The sum of logicalBytes over all items aggregated so far; 0 when there are none.
    [[nodiscard]] std::int64_t partialLogicalBytes() const;

    // The report of everything absorbed so far, with `summary` and `volume` as the scan's figures
    // and createdAt the current time. The items are moved into it, each table entry freed as its
    // item is taken: the builder is left empty.
    // Order: categories by measured bytes, largest first, equal sizes in declaration order;
    // items by measured bytes, largest first, equal sizes by displayName ascending (byte
    // order), then by id; technicalPaths ascending in byte order.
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
};

} // namespace orvik
