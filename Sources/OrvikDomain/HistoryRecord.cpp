#include "OrvikDomain/HistoryRecord.h"

#include <algorithm>

namespace orvik
{

std::string itemPath(const ExplanationItem &item)
{
    if (item.location) {
        return item.location->path.str();
    }
    return item.technicalPaths.empty() ? std::string() : item.technicalPaths.front().str();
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
    for (const CategorySummary &category : report.categories) {
        for (const ExplanationItem &item : category.items) {
            record.items.push_back({item.classification.ruleID.str(),
                itemPath(item),
                item.measuredBytes,
                item.logicalBytes,
                item.fileCount});
        }
    }
    return record;
}

} // namespace orvik
