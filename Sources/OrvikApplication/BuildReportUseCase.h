#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "OrvikDomain/Classification.h"
#include "OrvikDomain/ExplanationReport.h"
#include "OrvikDomain/ObservedLocation.h"
#include "OrvikDomain/Profile.h"
#include "OrvikDomain/ScanModels.h"
#include "OrvikDomain/StorageObservation.h"
#include "OrvikDomain/Text.h"

namespace orvik
{

// Aggregates the classified observations of one check into items and, on request, builds the
// explanation report from them. One instance per check. Every operation is safe to call from
// any thread, concurrently with the others; one internal lock guards the state and is never
// held while calling out.
//
// Grouping: an observation belongs to the item "<ruleID>::<key>", where the key is the
// classification's reviewPath, else the value of its first path or storage-family evidence,
// else the ruleID. Directories are never items; they only record the location of a reviewed
// folder. Byte sums saturate at INT64_MAX instead of overflowing.
class BuildReportUseCase
{
public:
    BuildReportUseCase() = default;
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

    // Most distinct evidence values an item keeps as its technical paths.
    static constexpr std::size_t kMaxTechnicalPaths = 8;

private:
    struct MutableItem {
        Classification classification;
        std::int64_t measuredBytes = 0;
        std::int64_t logicalBytes = 0;
        std::int64_t fileCount = 0;
        std::vector<Text> technicalPaths; // distinct, in arrival order, at most kMaxTechnicalPaths
    };

    Profile m_profile = Profile::macOS;
    mutable std::mutex m_lock;
    std::unordered_map<std::string, MutableItem> m_itemsByID;
    std::unordered_map<std::string, ObservedLocation> m_locationsByPath;
    std::string m_idBuffer; // reused for every lookup so observe does not allocate
};

} // namespace orvik
