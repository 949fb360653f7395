#include "OrvikDomain/ScanModels.h"

#include <numeric>

namespace orvik
{

std::string ScanIssue::id() const
{
    std::string result(toRawValue(kind));
    result.reserve(result.size() + path.size() + message.size() + 2);
    result += ':';
    result += path;
    result += ':';
    result += message;
    return result;
}

IssueCounts countIssues(const std::vector<ScanIssue> &issues)
{
    IssueCounts counts;
    for (const auto &issue : issues) {
        ++counts[issue.kind];
    }
    return counts;
}

ScanSummary::ScanSummary(std::vector<ScanRoot> givenRoots,
    std::int64_t givenFilesObserved,
    std::int64_t givenDirectoriesObserved,
    std::int64_t givenSymbolicLinksSkipped,
    std::int64_t givenMeasuredBytes,
    std::int64_t givenLogicalBytes,
    std::vector<ScanIssue> givenIssues,
    double givenDuration,
    std::optional<IssueCounts> givenIssueCounts)
    : roots(std::move(givenRoots))
    , filesObserved(givenFilesObserved)
    , directoriesObserved(givenDirectoriesObserved)
    , symbolicLinksSkipped(givenSymbolicLinksSkipped)
    , measuredBytes(givenMeasuredBytes)
    , logicalBytes(givenLogicalBytes)
    , issues(std::move(givenIssues))
    , duration(givenDuration)
    , issueCounts(givenIssueCounts ? std::move(*givenIssueCounts) : countIssues(this->issues))
{
}

std::int64_t ScanSummary::issueCount() const noexcept
{
    return std::accumulate(
        issueCounts.begin(), issueCounts.end(), std::int64_t{0}, [](std::int64_t sum, const auto &entry) {
            return sum + entry.second;
        });
}

VolumeSnapshot::VolumeSnapshot(std::int64_t totalBytes, std::int64_t freeBytes, std::int64_t reservedBytes) noexcept
    : m_totalBytes(totalBytes > 0 ? totalBytes : 0)
    , m_freeBytes(freeBytes > 0 ? freeBytes : 0)
    , m_reservedBytes(reservedBytes > 0 ? reservedBytes : 0)
{
}

std::int64_t VolumeSnapshot::usedBytes() const noexcept
{
    // Each figure is at most the largest 64-bit value and not negative, so neither step overflows.
    const std::int64_t unused =
        m_freeBytes > m_totalBytes - m_reservedBytes ? m_totalBytes : m_freeBytes + m_reservedBytes;
    const std::int64_t used = m_totalBytes - unused;
    return used > 0 ? used : 0;
}

} // namespace orvik
