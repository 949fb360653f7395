#include "Presentation/ReportText.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Presentation/PresentationSupport.h"
#include "RecordBuilders.h"

namespace lumidor
{
namespace
{

using namespace orvik;

// One category whose items are named after their sizes, largest first.
ExplanationReport reportWithSizes(const std::vector<std::int64_t> &sizes)
{
    CategorySummary category;
    category.category = StorageCategory::systemManaged;
    for (const std::int64_t bytes : sizes) {
        ExplanationItem item;
        item.id = "item-" + std::to_string(bytes);
        item.measuredBytes = bytes;
        item.classification = orvik::testing::ClassificationBuilder("rule." + item.id).displayName(item.id);
        category.measuredBytes += bytes;
        category.items.push_back(std::move(item));
    }
    ExplanationReport report(Profile::linuxOS);
    report.scan.measuredBytes = category.measuredBytes;
    report.categories.push_back(std::move(category));
    return report;
}

// Items below the small size are left out of a limited list and counted in "and N more"; a
// complete list, or a report that folds nothing, names them all.
TEST(ReportTextTest, SmallItemsAreOnlyCountedInALimitedList)
{
    struct Case {
        const char *name;
        std::size_t itemsPerCategory;
        std::int64_t smallItemBytes;
        std::vector<std::string> listed;
        std::string more; // the "and N more" line, or empty
    };
    const std::vector<std::int64_t> sizes{10'000'000, 65'536, 65'535, 0};
    const Case cases[] = {
        {"folded", 5, kSmallItemBytes, {"item-10000000", "item-65536"}, "  and 2 more\n"},
        {"folded and limited", 1, kSmallItemBytes, {"item-10000000"}, "  and 3 more\n"},
        {"nothing folded", 5, 0, {"item-10000000", "item-65536", "item-65535", "item-0"}, ""},
        {"every item", 0, kSmallItemBytes, {"item-10000000", "item-65536", "item-65535", "item-0"}, ""},
    };
    const ExplanationReport report = reportWithSizes(sizes);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReportTextOptions options;
        options.itemsPerCategory = c.itemsPerCategory;
        options.smallItemBytes = c.smallItemBytes;
        const std::string text = reportText(report, options);
        for (const std::int64_t bytes : sizes) {
            const std::string name = "item-" + std::to_string(bytes) + "  [";
            const bool listed =
                std::find(c.listed.begin(), c.listed.end(), "item-" + std::to_string(bytes)) != c.listed.end();
            EXPECT_EQ(text.find(name) != std::string::npos, listed) << name << "\n" << text;
        }
        EXPECT_EQ(text.find(" more\n") != std::string::npos, !c.more.empty()) << text;
        if (!c.more.empty()) {
            EXPECT_NE(text.find(c.more), std::string::npos) << text;
        }
    }
}

// An item gets a line on what removal gives back only where that may be less than it measures,
// with each reason's share; categories and items that give back all they measure get none.
TEST(ReportTextTest, SaysWhatComesBackOnlyWhereItIsLess)
{
    constexpr std::int64_t kMB = 1'000'000;
    struct Case {
        const char *name;
        std::optional<ReclaimableRange> range;
        std::string line; // empty: none
    };
    const Case cases[] = {
        {"no range", std::nullopt, ""},
        {"all of it comes back", ReclaimableRange::exactly(4600 * kMB), ""},
        {"hard links from elsewhere",
            ReclaimableRange{1200 * kMB,
                4600 * kMB,
                {{ReclaimReasonKind::hardLinksElsewhere, 3400 * kMB, "2 hard links lead here from elsewhere", {}}}},
            "            Comes back if removed: at least 1.2 GB, up to 4.6 GB (hard links from elsewhere: 3.4 GB)\n"},
        {"one figure, two reasons",
            ReclaimableRange{1000 * kMB,
                1000 * kMB,
                {{ReclaimReasonKind::hardLinksInside, 3000 * kMB, "", {}},
                    {ReclaimReasonKind::compressed, 600 * kMB, "", "sudo compsize /x"}}},
            "            Comes back if removed: 1 GB (hard links inside, counted once: 3 GB; compressed: 600 MB)\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExplanationReport report = reportWithSizes({4600 * kMB});
        report.categories[0].items[0].reclaimable = c.range;
        const std::string text = reportText(report);
        const std::size_t found = text.find("Comes back if removed");
        if (c.line.empty()) {
            EXPECT_EQ(found, std::string::npos) << text;
        } else {
            EXPECT_NE(text.find(c.line), std::string::npos) << text;
            EXPECT_EQ(text.find("Comes back", found + 1), std::string::npos) << text;
        }
    }
}

} // namespace
} // namespace lumidor
