#include "OrvikDomain/HistoryRecord.h"

#include <algorithm>

namespace orvik
{

Text itemPath(const ExplanationItem &item)
{
    if (item.location) {
        return item.location->path;
    }
    return item.technicalPaths.empty() ? Text() : item.technicalPaths.front();
}

HistoryRecord makeHistoryRecord(const ExplanationReport &report, std::string user)
{
    HistoryRecord record;
    record.createdAt = report.createdAt;
    record.profile = report.profile;
    record.user = std::move(user);
    const auto &absent = report.scan.summary.absentRoots;
    for (const ScanRoot &root : report.scan.summary.roots) {
        if (std::find(absent.begin(), absent.end(), root.path) == absent.end()) {
            record.places.push_back(root.path);
        }
    }
    record.volume = report.scan.volume;
    record.foundBytes = report.scan.measuredBytes;
    record.isPartial = report.isPartial();
    std::size_t items = 0;
    for (const CategorySummary &category : report.categories) {
        items += category.items.size();
    }
    record.items.reserve(items);
    for (const CategorySummary &category : report.categories) {
        for (const ExplanationItem &item : category.items) {
            record.items.push_back(
                {item.classification.ruleID, itemPath(item), item.measuredBytes, item.logicalBytes, item.fileCount});
        }
    }
    return record;
}

} // namespace orvik
