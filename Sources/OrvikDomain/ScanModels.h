#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "OrvikDomain/HashSupport.h"
#include "OrvikDomain/RawValue.h"

namespace orvik
{

// One folder that the scanner walks. Two roots with the same path are the same root.
struct ScanRoot {
    std::string path;
    std::string displayName;
    bool isOptional = false;

    [[nodiscard]] const std::string &id() const noexcept { return path; }
    friend bool operator==(const ScanRoot &, const ScanRoot &) = default;
};

// What one check is to scan: the roots in walking order, and whether the walk stays on the
// volume each root starts on. Folders in `passedOver` (measured already) are neither observed
// nor entered when the walk meets them.
struct ScanRequest {
    std::vector<ScanRoot> roots;
    bool stayOnVolume = true;
    std::vector<std::string> passedOver{};

    friend bool operator==(const ScanRequest &, const ScanRequest &) = default;
};

enum class ScanIssueKind {
    unavailableRoot,
    permissionDenied,
    transientFileChange,
    volumeBoundarySkipped,
    metadataUnavailable,
    cancelled,
};

inline constexpr std::array kAllScanIssueKinds{
    ScanIssueKind::unavailableRoot,
    ScanIssueKind::permissionDenied,
    ScanIssueKind::transientFileChange,
    ScanIssueKind::volumeBoundarySkipped,
    ScanIssueKind::metadataUnavailable,
    ScanIssueKind::cancelled,
};

constexpr std::string_view toRawValue(ScanIssueKind kind) noexcept
{
    switch (kind) {
    case ScanIssueKind::unavailableRoot:
        return "unavailableRoot";
    case ScanIssueKind::permissionDenied:
        return "permissionDenied";
    case ScanIssueKind::transientFileChange:
        return "transientFileChange";
    case ScanIssueKind::volumeBoundarySkipped:
        return "volumeBoundarySkipped";
    case ScanIssueKind::metadataUnavailable:
        return "metadataUnavailable";
    case ScanIssueKind::cancelled:
        return "cancelled";
    }
    return {};
}

template<>
struct EnumCases<ScanIssueKind> {
    static constexpr auto kValues = kAllScanIssueKinds;
};

// One thing that went wrong during a scan. `path` carries the home folder as a leading "~".
struct ScanIssue {
    ScanIssueKind kind = ScanIssueKind::metadataUnavailable;
    std::string path;
    std::string message;

    // kind, path and message joined by ":", without escaping.
    [[nodiscard]] std::string id() const;
    friend bool operator==(const ScanIssue &, const ScanIssue &) = default;
};

// How far a running scan has got.
struct ScanProgress {
    std::int64_t filesObserved = 0;
    std::int64_t directoriesObserved = 0;
    std::int64_t measuredBytes = 0;
    std::string currentArea;

    friend bool operator==(const ScanProgress &, const ScanProgress &) = default;
};

using IssueCounts = std::map<ScanIssueKind, std::int64_t>;

// Number of issues of each kind in `issues`; kinds that do not occur have no entry.
IssueCounts countIssues(const std::vector<ScanIssue> &issues);

// The totals of one finished (or stopped) scan.
struct ScanSummary {
    std::vector<ScanRoot> roots;
    std::int64_t filesObserved = 0;
    std::int64_t directoriesObserved = 0;
    std::int64_t symbolicLinksSkipped = 0;
    std::int64_t measuredBytes = 0;
    std::int64_t logicalBytes = 0;
    std::vector<ScanIssue> issues;
    double duration = 0;
    // Every issue recorded, counted by kind, including issues beyond those kept in `issues`.
    IssueCounts issueCounts;
    // The optional roots that did not exist, by path: they were looked for and held nothing.
    // Reports leave them out; the window does not list them as checked.
    std::vector<std::string> absentRoots;

    ScanSummary() = default;
    // Without issueCounts, the counts are derived from `issues`.
    ScanSummary(std::vector<ScanRoot> roots,
        std::int64_t filesObserved,
        std::int64_t directoriesObserved,
        std::int64_t symbolicLinksSkipped,
        std::int64_t measuredBytes,
        std::int64_t logicalBytes,
        std::vector<ScanIssue> issues,
        double duration,
        std::optional<IssueCounts> issueCounts = std::nullopt);

    // The sum of issueCounts, not the number of kept issues.
    [[nodiscard]] std::int64_t issueCount() const noexcept;
    friend bool operator==(const ScanSummary &, const ScanSummary &) = default;
};

// Capacity of the volume that holds the scanned data. No figure is ever negative.
// freeBytes is what an ordinary user can still write; reservedBytes is free space the file system
// keeps back for the administrator, which is neither free for the user nor used by anything.
class VolumeSnapshot
{
public:
    VolumeSnapshot(std::int64_t totalBytes, std::int64_t freeBytes, std::int64_t reservedBytes = 0) noexcept;

    [[nodiscard]] std::int64_t totalBytes() const noexcept { return m_totalBytes; }
    [[nodiscard]] std::int64_t freeBytes() const noexcept { return m_freeBytes; }
    [[nodiscard]] std::int64_t reservedBytes() const noexcept { return m_reservedBytes; }
    // totalBytes - freeBytes - reservedBytes, or 0 when that is not positive: what `df` calls used.
    [[nodiscard]] std::int64_t usedBytes() const noexcept;

    friend bool operator==(const VolumeSnapshot &, const VolumeSnapshot &) = default;

private:
    std::int64_t m_totalBytes = 0;
    std::int64_t m_freeBytes = 0;
    std::int64_t m_reservedBytes = 0;
};

} // namespace orvik

template<>
struct std::hash<orvik::ScanRoot> {
    std::size_t operator()(const orvik::ScanRoot &v) const noexcept
    {
        return orvik::hashValues(v.path, v.displayName, v.isOptional);
    }
};
template<>
struct std::hash<orvik::ScanRequest> {
    std::size_t operator()(const orvik::ScanRequest &v) const noexcept
    {
        return orvik::hashValues(v.roots, v.stayOnVolume);
    }
};
template<>
struct std::hash<orvik::ScanIssue> {
    std::size_t operator()(const orvik::ScanIssue &v) const noexcept
    {
        return orvik::hashValues(v.kind, v.path, v.message);
    }
};
template<>
struct std::hash<orvik::ScanProgress> {
    std::size_t operator()(const orvik::ScanProgress &v) const noexcept
    {
        return orvik::hashValues(v.filesObserved, v.directoriesObserved, v.measuredBytes, v.currentArea);
    }
};
template<>
struct std::hash<orvik::ScanSummary> {
    std::size_t operator()(const orvik::ScanSummary &v) const noexcept
    {
        return orvik::hashValues(v.roots,
            v.filesObserved,
            v.directoriesObserved,
            v.symbolicLinksSkipped,
            v.measuredBytes,
            v.logicalBytes,
            v.issues,
            v.duration,
            v.issueCounts);
    }
};
template<>
struct std::hash<orvik::VolumeSnapshot> {
    std::size_t operator()(const orvik::VolumeSnapshot &v) const noexcept
    {
        return orvik::hashValues(v.totalBytes(), v.freeBytes(), v.reservedBytes());
    }
};
