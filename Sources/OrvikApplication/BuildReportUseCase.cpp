#include "OrvikApplication/BuildReportUseCase.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <string_view>
#include <utility>

#include "OrvikDomain/ByteCount.h"
#include "OrvikDomain/StorageCategory.h"

namespace orvik
{

namespace
{

bool isTechnicalPath(const StorageEvidence &evidence) noexcept
{
    return evidence.kind == EvidenceKind::path || evidence.kind == EvidenceKind::storageFamily;
}

std::string_view groupingKey(const Classification &classification) noexcept
{
    if (classification.reviewPath) {
        return classification.reviewPath->view();
    }
    const auto evidence = std::find_if(classification.evidence.begin(), classification.evidence.end(), isTechnicalPath);
    if (evidence != classification.evidence.end()) {
        return evidence->value.view();
    }
    return classification.ruleID.view();
}

bool largestItemFirst(const ExplanationItem &a, const ExplanationItem &b)
{
    if (a.measuredBytes != b.measuredBytes) {
        return a.measuredBytes > b.measuredBytes;
    }
    if (a.classification.displayName != b.classification.displayName) {
        return a.classification.displayName < b.classification.displayName;
    }
    return a.id < b.id;
}

bool largestCategoryFirst(const CategorySummary &a, const CategorySummary &b)
{
    if (a.measuredBytes != b.measuredBytes) {
        return a.measuredBytes > b.measuredBytes;
    }
    return sortOrder(a.category) < sortOrder(b.category);
}

} // namespace

void BuildReportUseCase::observe(const StorageObservation &observation, const Classification &classification)
{
    const std::lock_guard guard(m_lock);

    if (classification.reviewPath && observation.identity()
        && observation.path() == classification.reviewPath->view()) {
        const ObservedLocation location{observation.path(), *observation.identity()};
        if (const auto found = m_locationsByPath.find(observation.path()); found != m_locationsByPath.end()) {
            found->second.identity = location.identity;
        } else {
            m_locationsByPath.emplace(observation.path(), location);
        }
    }

    if (observation.kind() == StorageEntryKind::directory) {
        return;
    }

    m_idBuffer.assign(classification.ruleID.view());
    m_idBuffer.append("::");
    m_idBuffer.append(groupingKey(classification));

    auto found = m_itemsByID.find(m_idBuffer);
    if (found == m_itemsByID.end()) {
        found = m_itemsByID.emplace(m_idBuffer, MutableItem{classification, 0, 0, 0, {}}).first;
    }
    MutableItem &item = found->second;
    item.measuredBytes = saturatingAdd(item.measuredBytes, observation.measuredBytes());
    item.logicalBytes = saturatingAdd(item.logicalBytes, observation.logicalBytes());
    item.fileCount = saturatingAdd(item.fileCount, 1);

    for (const auto &evidence : classification.evidence) {
        if (!isTechnicalPath(evidence) || item.technicalPaths.size() >= kMaxTechnicalPaths) {
            continue;
        }
        if (std::find(item.technicalPaths.begin(), item.technicalPaths.end(), evidence.value)
            == item.technicalPaths.end()) {
            item.technicalPaths.push_back(evidence.value);
        }
    }
}

std::int64_t BuildReportUseCase::partialLogicalBytes() const
{
    const std::lock_guard guard(m_lock);
    std::int64_t total = 0;
    for (const auto &entry : m_itemsByID) {
        total = saturatingAdd(total, entry.second.logicalBytes);
    }
    return total;
}

ExplanationReport BuildReportUseCase::build(
    const ScanSummary &summary, const std::optional<VolumeSnapshot> &volume) const
{
    std::unordered_map<std::string, MutableItem> items;
    std::unordered_map<std::string, ObservedLocation> locations;
    {
        const std::lock_guard guard(m_lock);
        items = m_itemsByID;
        locations = m_locationsByPath;
    }

    std::array<CategorySummary, kAllStorageCategories.size()> byCategory;
    for (const auto category : kAllStorageCategories) {
        byCategory[sortOrder(category)].category = category;
    }

    ExplanationReport report;
    // Each category's items are moved into a vector of exactly their number: a report of
    // thousands of items never holds a grown vector next to its old copy.
    {
        std::array<std::size_t, kAllStorageCategories.size()> counts{};
        for (const auto &entry : items) {
            ++counts[sortOrder(entry.second.classification.category)];
        }
        for (std::size_t index = 0; index < counts.size(); ++index) {
            byCategory[index].items.reserve(counts[index]);
        }
    }
    for (auto &[id, mutableItem] : items) {
        ExplanationItem item;
        item.id = id;
        item.measuredBytes = mutableItem.measuredBytes;
        item.logicalBytes = mutableItem.logicalBytes;
        item.fileCount = mutableItem.fileCount;
        item.technicalPaths.reserve(mutableItem.technicalPaths.size());
        for (const auto &path : mutableItem.technicalPaths) {
            item.technicalPaths.push_back(path.str());
        }
        std::sort(item.technicalPaths.begin(), item.technicalPaths.end());
        if (mutableItem.classification.reviewPath) {
            if (const auto found = locations.find(mutableItem.classification.reviewPath->str());
                found != locations.end()) {
                item.location = found->second;
            }
        }
        item.classification = std::move(mutableItem.classification);

        switch (item.classification.level) {
        case ExplanationLevel::known:
            report.explainedBytes = saturatingAdd(report.explainedBytes, item.measuredBytes);
            break;
        case ExplanationLevel::ownerKnown:
            report.genericBytes = saturatingAdd(report.genericBytes, item.measuredBytes);
            break;
        case ExplanationLevel::unknown:
            report.unclassifiedBytes = saturatingAdd(report.unclassifiedBytes, item.measuredBytes);
            break;
        }
        report.scan.measuredBytes = saturatingAdd(report.scan.measuredBytes, item.measuredBytes);
        report.scan.logicalBytes = saturatingAdd(report.scan.logicalBytes, item.logicalBytes);

        CategorySummary &category = byCategory[sortOrder(item.classification.category)];
        category.measuredBytes = saturatingAdd(category.measuredBytes, item.measuredBytes);
        category.logicalBytes = saturatingAdd(category.logicalBytes, item.logicalBytes);
        category.items.push_back(std::move(item));
    }

    for (auto &category : byCategory) {
        if (category.items.empty()) {
            continue;
        }
        std::sort(category.items.begin(), category.items.end(), largestItemFirst);
        report.categories.push_back(std::move(category));
    }
    std::stable_sort(report.categories.begin(), report.categories.end(), largestCategoryFirst);

    report.createdAt = std::chrono::system_clock::now();
    report.profile = m_profile;
    report.scan.summary = summary;
    report.scan.volume = volume;
    return report;
}

} // namespace orvik
