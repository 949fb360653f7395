#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "OrvikDomain/Classification.h"
#include "OrvikDomain/HashSupport.h"
#include "OrvikDomain/ObservedLocation.h"
#include "OrvikDomain/Profile.h"
#include "OrvikDomain/ReclaimableRange.h"
#include "OrvikDomain/ScanModels.h"
#include "OrvikDomain/SharedValue.h"
#include "OrvikDomain/SimulatorMetadata.h"
#include "OrvikDomain/StorageCategory.h"
#include "OrvikDomain/StorageObservation.h"
#include "OrvikDomain/Text.h"
#include "OrvikDomain/VolumeAccount.h"

namespace orvik
{

// One recognised thing and everything measured for it.
struct ExplanationItem {
    std::string id; // ruleID "::" grouping key
    Classification classification;
    std::int64_t measuredBytes = 0;
    std::int64_t logicalBytes = 0;
    std::int64_t fileCount = 0;
    std::vector<Text> technicalPaths; // at most eight, ascending; shared with the evidence
    std::optional<ObservedLocation> location;
    SharedValue<SimulatorMetadata> simulator; // attached after the report is built
    // What removing the item would give back; absent when that is exactly measuredBytes.
    std::optional<ReclaimableRange> reclaimable;

    [[nodiscard]] ReclaimableRange reclaimableRange() const
    {
        return ReclaimableRange::orExactly(reclaimable, measuredBytes);
    }
    // The simulator's name, else the review name, else the classification's display name.
    [[nodiscard]] std::string_view title() const noexcept;
    friend bool operator==(const ExplanationItem &, const ExplanationItem &) = default;
};

// One category with its items, largest first.
struct CategorySummary {
    StorageCategory category = StorageCategory::unclassified;
    std::int64_t measuredBytes = 0;
    std::int64_t logicalBytes = 0;
    std::vector<ExplanationItem> items;
    // What removing all its items would give back, worked out over their files together (not the
    // sum of the items' ranges); absent when that is exactly measuredBytes.
    std::optional<ReclaimableRange> reclaimable;

    [[nodiscard]] ReclaimableRange reclaimableRange() const
    {
        return ReclaimableRange::orExactly(reclaimable, measuredBytes);
    }
    [[nodiscard]] std::string_view id() const noexcept { return toRawValue(category); }
    friend bool operator==(const CategorySummary &, const CategorySummary &) = default;
};

// The scan's own figures; the byte totals are sums over the report's items.
struct ScanReport {
    ScanSummary summary;
    std::optional<VolumeSnapshot> volume;
    std::int64_t measuredBytes = 0;
    std::int64_t logicalBytes = 0;

    friend bool operator==(const ScanReport &, const ScanReport &) = default;
};

// A place the check was not allowed to read, named as the classifier knows it, with the owning
// tool's command that shows its size when there is one. Nothing below it was measured.
struct UnreadableArea {
    std::string path; // the first refused location, as its issue names it ("~" for the home folder)
    std::string name; // what it is: the item's display name, and its review name when it has one
    // How an administrator sees its size ("sudo du -sh PATH", the path quoted for the shell when
    // it needs to be), and the owning tool's own command when it has one. Shown, never run.
    std::string sizeCommand;
    std::optional<std::string> command;
    std::int64_t refusals = 0; // kept refusals that belong to the same item

    friend bool operator==(const UnreadableArea &, const UnreadableArea &) = default;
};

// The whole result of one check. Made for a profile: no report exists without one.
struct ExplanationReport {
    explicit ExplanationReport(Profile reportProfile) noexcept
        : profile(reportProfile)
    {
    }

    TimePoint createdAt;
    Profile profile; // whose catalogue explained the check
    ScanReport scan;
    std::vector<CategorySummary> categories; // only categories with items, largest first
    std::int64_t explainedBytes = 0; // level known
    std::int64_t genericBytes = 0; // level ownerKnown
    std::int64_t unclassifiedBytes = 0; // level unknown
    std::vector<UnreadableArea> unreadableAreas; // in the order of their first refusal
    // The used space of each volume holding a checked place, told apart (Linux profile only).
    std::vector<VolumeAccount> volumeAccounts;
    // What removing every item would give back, over all their files; absent when that is exactly
    // scan.measuredBytes.
    std::optional<ReclaimableRange> reclaimable;

    [[nodiscard]] ReclaimableRange reclaimableRange() const
    {
        return ReclaimableRange::orExactly(reclaimable, scan.measuredBytes);
    }
    // Any recorded scan issue, not only a stop, makes the report partial.
    [[nodiscard]] bool isPartial() const noexcept { return scan.summary.issueCount() > 0; }
    friend bool operator==(const ExplanationReport &, const ExplanationReport &) = default;
};

} // namespace orvik

template<>
struct std::hash<orvik::UnreadableArea> {
    std::size_t operator()(const orvik::UnreadableArea &v) const noexcept
    {
        return orvik::hashValues(v.path, v.name, v.sizeCommand, v.command, v.refusals);
    }
};

template<>
struct std::hash<orvik::ExplanationItem> {
    std::size_t operator()(const orvik::ExplanationItem &v) const noexcept
    {
        return orvik::hashValues(v.id,
            v.classification,
            v.measuredBytes,
            v.logicalBytes,
            v.fileCount,
            v.technicalPaths,
            v.location,
            v.simulator);
    }
};
template<>
struct std::hash<orvik::CategorySummary> {
    std::size_t operator()(const orvik::CategorySummary &v) const noexcept
    {
        return orvik::hashValues(v.category, v.measuredBytes, v.logicalBytes, v.items);
    }
};
template<>
struct std::hash<orvik::ScanReport> {
    std::size_t operator()(const orvik::ScanReport &v) const noexcept
    {
        return orvik::hashValues(v.summary, v.volume, v.measuredBytes, v.logicalBytes);
    }
};
template<>
struct std::hash<orvik::ExplanationReport> {
    std::size_t operator()(const orvik::ExplanationReport &v) const noexcept
    {
        return orvik::hashValues(v.createdAt,
            v.profile,
            v.scan,
            v.categories,
            v.explainedBytes,
            v.genericBytes,
            v.unclassifiedBytes,
            v.unreadableAreas,
            v.volumeAccounts);
    }
};
