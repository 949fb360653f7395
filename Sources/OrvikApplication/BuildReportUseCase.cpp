/*
 * Collects the item tables of one check and turns them into a finished report. Tables are merged
 * into m_items under m_lock; takeReport moves the gathered table out under the same lock and
 * assembles it after releasing it, so a long assembly does not hold up other calls. Assembly moves
 * each item once into its category while adding up the sums and reclaim tallies, then computes the
 * ranges, sorts the items of each category and finally sorts the categories.
 */
#include "OrvikApplication/BuildReportUseCase.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "OrvikApplication/UnreadableAreas.h"
#include "OrvikDomain/ByteCount.h"
#include "OrvikDomain/StorageCategory.h"

namespace orvik
{

namespace
{

// The first key that differs decides, and id settles full ties, so the order does not depend on
// how the walkers ran: 500 bytes "Cache" comes before 500 bytes "Logs", and both before 400 bytes
// "Apps". Equal items give false, which std::sort requires.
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

// Sorts `items` by `before`: the indices are sorted, then each item is moved once to its place
// (an item is large, and a report may hold hundreds of thousands of them).
template<typename Before>
void sortByIndex(std::vector<ExplanationItem> &items, Before before)
{
    std::vector<std::size_t> order(items.size());
    for (std::size_t index = 0; index < order.size(); ++index) {
        order[index] = index;
    }
    // Only the indices move here; `items` must stay untouched until the sort ends, because the
    // comparison reads it through them.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return before(items[a], items[b]);
    });
    // Position `index` takes the item at order[index]; each cycle of that permutation is
    // followed once, a placed position marked by order[position] == position.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) {
            continue;
        }
        // With order {2, 0, 1} and start 0, item 0 is set aside, position 0 takes item 2, position
        // 2 takes item 1, and position 1, whose source is the start, gets the item set aside.
        ExplanationItem first = std::move(items[start]);
        std::size_t position = start;
        while (order[position] != start) {
            const std::size_t from = order[position];
            items[position] = std::move(items[from]);
            order[position] = position;
            position = from;
        }
        items[position] = std::move(first);
        order[position] = position;
    }
}

bool largestCategoryFirst(const CategorySummary &a, const CategorySummary &b)
{
    if (a.measuredBytes != b.measuredBytes) {
        return a.measuredBytes > b.measuredBytes;
    }
    return sortOrder(a.category) < sortOrder(b.category);
}

// The item's path as the commands of its range name it, quoted for the shell: its review
// location, else its first technical path ("~/" left for the shell to expand).
std::string commandPathOf(const ExplanationItem &item)
{
    if (item.classification.reviewPath) {
        return UnreadableAreas::shellQuoted(item.classification.reviewPath->view());
    }
    if (item.technicalPaths.empty()) {
        return {};
    }
    const std::string_view path = item.technicalPaths.front().view();
    // The shell expands a tilde only outside quotes, so "~/" stays bare and just the rest is
    // quoted.
    if (path.starts_with("~/")) {
        return "~/" + UnreadableAreas::shellQuoted(path.substr(2));
    }
    return UnreadableAreas::shellQuoted(path);
}

} // namespace

void BuildReportUseCase::absorb(ItemTable &&table)
{
    const std::lock_guard guard(m_lock);
    m_items.merge(std::move(table));
}

std::int64_t BuildReportUseCase::partialLogicalBytes() const
{
    const std::lock_guard guard(m_lock);
    return m_items.logicalBytes();
}

ExplanationReport BuildReportUseCase::takeReport(
    const ScanSummary &summary, const std::optional<VolumeSnapshot> &volume)
{
    ItemTable items;
    {
        const std::lock_guard guard(m_lock);
        items = std::move(m_items);
        // A moved-from table is not relied on to be empty; a fresh one lets later absorb calls
        // start from nothing.
        m_items = ItemTable();
    }
    return assemble(std::move(items), summary, volume);
}

ExplanationReport BuildReportUseCase::assemble(
    ItemTable &&table, const ScanSummary &summary, const std::optional<VolumeSnapshot> &volume) const
{
    std::array<CategorySummary, kAllStorageCategories.size()> byCategory;
    for (const auto category : kAllStorageCategories) {
        // Slots are addressed by sortOrder throughout, so it must give each category a distinct
        // value below the array's size.
        byCategory[sortOrder(category)].category = category;
    }

    ExplanationReport report(m_profile);
    // Each category's range, and the report's, over all their files together.
    std::array<ReclaimTally, kAllStorageCategories.size()> categoryReclaim;
    ReclaimTally reportReclaim;
    // Each category's items are moved into a vector of exactly their number: a report of
    // thousands of items never holds a grown vector next to its old copy.
    {
        std::array<std::size_t, kAllStorageCategories.size()> counts{};
        table.forEachItem([&](const std::string &, const ItemTable::Item &item) {
            ++counts[sortOrder(item.classification.category)];
        });
        for (std::size_t index = 0; index < counts.size(); ++index) {
            byCategory[index].items.reserve(counts[index]);
        }
    }
    const ItemTable &locations = table; // taking the items leaves the locations in place
    std::move(table).takeItems([&](std::string &&id, ItemTable::Item &&mutableItem) {
        ExplanationItem item;
        item.id = std::move(id);
        item.measuredBytes = mutableItem.measuredBytes;
        item.logicalBytes = mutableItem.logicalBytes;
        item.fileCount = mutableItem.fileCount;
        item.technicalPaths = std::move(mutableItem.technicalPaths);
        item.technicalPaths.shrink_to_fit();
        // Sorted before commandPathOf runs, since that may take the front path: the command then
        // names the smallest path in byte order, whatever order the walk found them in.
        std::sort(item.technicalPaths.begin(), item.technicalPaths.end());
        // Read before the classification is moved away below. An item whose review path has no
        // recorded identity keeps an empty location.
        if (const auto &reviewPath = mutableItem.classification.reviewPath) {
            if (const FileIdentity *identity = locations.locationOf(*reviewPath)) {
                item.location = ObservedLocation{*reviewPath, *identity};
            }
        }
        item.classification = std::move(mutableItem.classification);
        if (!mutableItem.reclaim.empty()) {
            // Needs the item's paths and classification already in place, as commandPathOf reads
            // both.
            item.reclaimable = mutableItem.reclaim.range(item.measuredBytes, commandPathOf(item));
            categoryReclaim[sortOrder(item.classification.category)].merge(mutableItem.reclaim);
            // The report's tally comes last because it consumes the item's tally, which the
            // category above still had to read.
            reportReclaim.merge(std::move(mutableItem.reclaim));
        }

        switch (item.classification.level) {
        case ExplanationLevel::known:
            // Every item adds to one of these three sums by its level, while the scan total below
            // takes all items regardless of level.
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
        // Must stay the last use of `item`, which is empty of its contents afterwards.
        category.items.push_back(std::move(item));
    });

    for (auto &category : byCategory) {
        // Categories without items do not appear in the report at all.
        if (category.items.empty()) {
            continue;
        }
        if (const ReclaimTally &reclaim = categoryReclaim[sortOrder(category.category)]; !reclaim.empty()) {
            category.reclaimable = reclaim.range(category.measuredBytes);
        }
        sortByIndex(category.items, largestItemFirst);
        report.categories.push_back(std::move(category));
    }
    std::stable_sort(report.categories.begin(), report.categories.end(), largestCategoryFirst);

    if (!reportReclaim.empty()) {
        // Computed from the merged tally against the total measured bytes, not by adding up the
        // category ranges.
        report.reclaimable = reportReclaim.range(report.scan.measuredBytes);
    }
    report.createdAt = std::chrono::system_clock::now();
    report.scan.summary = summary;
    report.scan.volume = volume;
    return report;
}

} // namespace orvik
