#include "OrvikInfrastructure/Posix/Walk/IssueLog.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <string>
#include <utility>

#include "OrvikDomain/LexicalPath.h"
#include "OrvikInfrastructure/Posix/UserEnvironment.h"

namespace orvik::walk
{

void IssueLog::record(ScanIssueKind kind, std::string_view path, std::string_view message, WalkPosition place)
{
    ++m_counts[kind];
    m_issues.push_back(Placed{
        std::move(place), ScanIssue{kind, abbreviateHome(path, UserEnvironment::homePath()), std::string(message)}});
    // No two issues share a place, so which ones are kept does not depend on the order they came in.
    if (m_issues.size() >= 2 * kMaxKeptIssues) {
        prune();
    }
}

void IssueLog::recordFolderFailure(std::string_view path, int error, WalkPosition place)
{
    if (error == EACCES || error == EPERM) {
        record(ScanIssueKind::permissionDenied, path, m_wording->locationNotReadable, std::move(place));
    } else {
        record(ScanIssueKind::metadataUnavailable, path, kNotExamined, std::move(place));
    }
}

void IssueLog::recordEntryFailure(std::string_view path, int error, WalkPosition place)
{
    switch (error) {
    case ENOENT:
        record(ScanIssueKind::transientFileChange, path, kFileChanged, std::move(place));
        break;
    case EACCES:
    case EPERM:
        record(ScanIssueKind::permissionDenied, path, kMetadataUnreadable, std::move(place));
        break;
    default:
        record(ScanIssueKind::metadataUnavailable, path, kMetadataUnreadable, std::move(place));
        break;
    }
}

void IssueLog::prune()
{
    const auto byPlace = [](const Placed &a, const Placed &b) {
        return a.place < b.place;
    };
    if (m_issues.size() > kMaxKeptIssues) {
        std::nth_element(
            m_issues.begin(), m_issues.begin() + static_cast<std::ptrdiff_t>(kMaxKeptIssues), m_issues.end(), byPlace);
        m_issues.resize(kMaxKeptIssues);
    }
}

void IssueLog::merge(IssueLog &&other)
{
    for (const auto &[kind, count] : other.m_counts) {
        m_counts[kind] += count;
    }
    std::move(other.m_issues.begin(), other.m_issues.end(), std::back_inserter(m_issues));
    other.m_issues.clear();
    other.m_counts.clear();
    prune();
}

std::vector<ScanIssue> IssueLog::takeIssues()
{
    prune();
    std::stable_sort(m_issues.begin(), m_issues.end(), [](const Placed &a, const Placed &b) {
        return a.place < b.place;
    });
    std::vector<ScanIssue> issues;
    issues.reserve(m_issues.size());
    for (Placed &placed : m_issues) {
        issues.push_back(std::move(placed.issue));
    }
    m_issues.clear();
    return issues;
}

} // namespace orvik::walk
