#include "OrvikApplication/BuildReportUseCase.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PrintTo.h"
#include "RecordBuilders.h"

namespace orvik
{
namespace
{

using testing::ClassificationBuilder;
using testing::directoryObservation;
using testing::fileObservation;

struct Feed {
    StorageObservation observation;
    Classification classification;
};

// What report assembly decides about one item.
struct ItemFigures {
    std::string id;
    std::string displayName;
    std::int64_t measuredBytes = 0;
    std::int64_t logicalBytes = 0;
    std::int64_t fileCount = 0;
    std::vector<std::string> technicalPaths;
    std::optional<ObservedLocation> location;

    friend bool operator==(const ItemFigures &, const ItemFigures &) = default;
};

void PrintTo(const ItemFigures &value, std::ostream *out)
{
    *out << "{" << value.id << ", \"" << value.displayName << "\", measured=" << value.measuredBytes
         << ", logical=" << value.logicalBytes << ", files=" << value.fileCount << ", paths=[";
    for (const auto &path : value.technicalPaths) {
        *out << path << " ";
    }
    *out << "], location=";
    if (value.location) {
        *out << value.location->path << "@" << value.location->identity.device << ":" << value.location->identity.inode;
    } else {
        *out << "absent";
    }
    *out << "}";
}

std::vector<ItemFigures> itemsOf(const ExplanationReport &report)
{
    std::vector<ItemFigures> items;
    for (const auto &category : report.categories) {
        for (const auto &item : category.items) {
            std::vector<std::string> paths;
            for (const Text &path : item.technicalPaths) {
                paths.push_back(path.str());
            }
            items.push_back({item.id,
                item.classification.displayName.str(),
                item.measuredBytes,
                item.logicalBytes,
                item.fileCount,
                paths,
                item.location});
        }
    }
    return items;
}

// One table of the feeds, in arrival order: a walker's table of one listing.
ItemTable tableOf(const std::vector<Feed> &feeds)
{
    ItemTable table;
    std::uint64_t index = 0;
    for (const auto &feed : feeds) {
        table.add(feed.observation, feed.classification, WalkPlace{{}, index++, 1});
    }
    return table;
}

ExplanationReport buildFrom(const std::vector<Feed> &feeds)
{
    BuildReportUseCase builder(Profile::macOS);
    builder.absorb(tableOf(feeds));
    return builder.takeReport(ScanSummary{}, std::nullopt);
}

StorageObservation fileWithIdentity(const std::string &path, std::int64_t bytes, FileIdentity identity)
{
    return fileObservation(path, bytes, std::nullopt, "/", identity);
}

// A category and its item ids, in report order.
struct CategoryOrder {
    StorageCategory category;
    std::vector<std::string> itemIDs;

    friend bool operator==(const CategoryOrder &, const CategoryOrder &) = default;
};

void PrintTo(const CategoryOrder &value, std::ostream *out)
{
    *out << value.category << "[";
    for (const auto &id : value.itemIDs) {
        *out << id << " ";
    }
    *out << "]";
}

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Reports are stamped with a profile the builder is always given.
static_assert(!std::is_default_constructible_v<BuildReportUseCase>);

TEST(BuildReportUseCaseTest, GroupsObservationsIntoItems)
{
    const auto appCacheRule = [] {
        return ClassificationBuilder("app.cache")
            .displayName("App")
            .reviewPath("/L/Caches/App")
            .evidence(EvidenceKind::path, "/L/Caches");
    };
    const auto genericRule = [] {
        return ClassificationBuilder("generic", StorageCategory::unclassified, ExplanationLevel::unknown);
    };
    const Classification appCache = appCacheRule();
    const Classification generic = genericRule();
    const Classification installer = ClassificationBuilder("installer")
                                         .displayName("Installer")
                                         .reviewPath("/L/x.dmg")
                                         .evidence(EvidenceKind::path, "/L/x.dmg");

    std::vector<Feed> nineEvidenceValues;
    for (int n = 9; n >= 1; --n) {
        const std::string value = "/p" + std::to_string(n);
        nineEvidenceValues.push_back({fileObservation("/L/Caches/App" + value, 1),
            ClassificationBuilder("app.cache")
                .displayName("App")
                .reviewPath("/L/Caches/App")
                .evidence(EvidenceKind::path, value)
                .build()});
    }

    struct Case {
        const char *name;
        std::vector<Feed> feeds;
        std::vector<ItemFigures> expected;
    };
    const Case cases[] = {
        {"two files under one reviewed folder become one item",
            {{fileObservation("/L/Caches/App/a", 100, 4096), appCache},
                {fileObservation("/L/Caches/App/b", 50), appCache}},
            {{"app.cache::/L/Caches/App", "App", 4146, 150, 2, {"/L/Caches"}, std::nullopt}}},
        {"a directory at the reviewed path gives no item and no bytes",
            {{directoryObservation("/L/Caches/App", "/", FileIdentity{1, 2}), appCache}},
            {}},
        {"an item carries the location of the directory at its reviewed path, whatever the arrival order",
            {{fileObservation("/L/Caches/App/a", 10), appCache},
                {directoryObservation("/L/Caches/App", "/", FileIdentity{1, 2}), appCache}},
            {{"app.cache::/L/Caches/App", "App", 10, 10, 1, {"/L/Caches"}, ObservedLocation{"/L/Caches/App", {1, 2}}}}},
        {"a file at the reviewed path registers its own location and is counted",
            {{fileWithIdentity("/L/x.dmg", 10, {3, 4}), installer}},
            {{"installer::/L/x.dmg", "Installer", 10, 10, 1, {"/L/x.dmg"}, ObservedLocation{"/L/x.dmg", {3, 4}}}}},
        {"a later observation of the reviewed path replaces the identity",
            {{directoryObservation("/L/Caches/App", "/", FileIdentity{1, 2}), appCache},
                {directoryObservation("/L/Caches/App", "/", FileIdentity{1, 3}), appCache},
                {fileObservation("/L/Caches/App/a", 10), appCache}},
            {{"app.cache::/L/Caches/App", "App", 10, 10, 1, {"/L/Caches"}, ObservedLocation{"/L/Caches/App", {1, 3}}}}},
        {"no location without an identity at exactly the reviewed path",
            {{directoryObservation("/L/Caches/App"), appCache},
                {fileWithIdentity("/L/Caches/App/a", 10, {5, 6}), appCache},
                {directoryObservation("/L/Caches/App/", "/", FileIdentity{1, 2}), appCache}},
            {{"app.cache::/L/Caches/App", "App", 10, 10, 1, {"/L/Caches"}, std::nullopt}}},
        {"without a reviewPath, different first path evidence makes different items",
            {{fileObservation("/A/f", 20),
                 genericRule().evidence(EvidenceKind::path, "/A").evidence(EvidenceKind::path, "/B")},
                {fileObservation("/B/f", 10), genericRule().evidence(EvidenceKind::path, "/B")}},
            {{"generic::/A", "generic name", 20, 20, 1, {"/A", "/B"}, std::nullopt},
                {"generic::/B", "generic name", 10, 10, 1, {"/B"}, std::nullopt}}},
        {"storage-family evidence is a key and a technical path; other evidence is neither",
            {{fileObservation("/C/f", 5),
                genericRule()
                    .evidence(EvidenceKind::bundleIdentifier, "com.example")
                    .evidence(EvidenceKind::fileType, "db")
                    .evidence(EvidenceKind::storageFamily, "Containers")
                    .evidence(EvidenceKind::path, "/C")}},
            {{"generic::Containers", "generic name", 5, 5, 1, {"/C", "Containers"}, std::nullopt}}},
        {"without reviewPath and path evidence the rule id is the key",
            {{fileObservation("/D/f", 5), genericRule().evidence(EvidenceKind::bundleIdentifier, "com.example")}},
            {{"generic::generic", "generic name", 5, 5, 1, {}, std::nullopt}}},
        {"nine evidence values keep the first eight, sorted",
            nineEvidenceValues,
            {{"app.cache::/L/Caches/App",
                "App",
                9,
                9,
                9,
                {"/p2", "/p3", "/p4", "/p5", "/p6", "/p7", "/p8", "/p9"},
                std::nullopt}}},
        {"an item keeps the classification of its first observation",
            {{fileObservation("/L/Caches/App/a", 1), appCache},
                {fileObservation("/L/Caches/App/b", 1),
                    appCacheRule().displayName("Renamed").evidence(EvidenceKind::path, "/extra")}},
            {{"app.cache::/L/Caches/App", "App", 2, 2, 2, {"/L/Caches", "/extra"}, std::nullopt}}},
        {"directories never become items", {{directoryObservation("/E"), generic}}, {}},
        {"sums stop at the largest byte count instead of overflowing",
            {{fileObservation("/L/Caches/App/a", kMax - 1), appCache},
                {fileObservation("/L/Caches/App/b", kMax - 1, 10), appCache}},
            {{"app.cache::/L/Caches/App", "App", kMax, kMax, 2, {"/L/Caches"}, std::nullopt}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(itemsOf(buildFrom(c.feeds)), c.expected);
    }
}

TEST(BuildReportUseCaseTest, OrdersLargestFirstWithFixedTieBreaks)
{
    const auto file = [](std::int64_t bytes) {
        return fileObservation("/f", bytes);
    };
    const auto rule = [](const char *id, StorageCategory category, const char *name) {
        return ClassificationBuilder(id, category).displayName(name).build();
    };
    struct Case {
        const char *name;
        std::vector<Feed> feeds;
        std::vector<CategoryOrder> expected;
    };
    const Case cases[] = {
        {"larger items and categories first, whatever the declaration order",
            {{file(10), rule("dev.small", StorageCategory::developerTools, "A")},
                {file(300), rule("cache.big", StorageCategory::cachesAndLogs, "B")},
                {file(200), rule("dev.big", StorageCategory::developerTools, "C")}},
            {{StorageCategory::cachesAndLogs, {"cache.big::cache.big"}},
                {StorageCategory::developerTools, {"dev.big::dev.big", "dev.small::dev.small"}}}},
        {"equal items by display name, equal categories in declaration order",
            {{file(5), rule("u.beta", StorageCategory::unclassified, "Beta")},
                {file(5), rule("u.alpha", StorageCategory::unclassified, "Alpha")},
                {file(10), rule("d.one", StorageCategory::developerTools, "Zeta")}},
            {{StorageCategory::developerTools, {"d.one::d.one"}},
                {StorageCategory::unclassified, {"u.alpha::u.alpha", "u.beta::u.beta"}}}},
        {"display names compare by bytes, capitals before small letters",
            {{file(5), rule("b", StorageCategory::cachesAndLogs, "apple")},
                {file(5), rule("a", StorageCategory::cachesAndLogs, "Zebra")}},
            {{StorageCategory::cachesAndLogs, {"a::a", "b::b"}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CategoryOrder> actual;
        for (const auto &category : buildFrom(c.feeds).categories) {
            CategoryOrder entry{category.category, {}};
            for (const auto &item : category.items) {
                entry.itemIDs.push_back(item.id);
            }
            actual.push_back(entry);
        }
        EXPECT_EQ(actual, c.expected);
    }
}

TEST(BuildReportUseCaseTest, TotalsAddUpPerLevelCategoryAndReport)
{
    BuildReportUseCase builder(Profile::macOS);
    // Two walkers' tables.
    builder.absorb(tableOf({
        {fileObservation("/k/a", 100, 400), ClassificationBuilder("known.a", StorageCategory::developerTools)},
        {fileObservation("/k/b", 50), ClassificationBuilder("known.b", StorageCategory::cachesAndLogs)},
    }));
    builder.absorb(tableOf({
        {fileObservation("/o/a", 30, 60),
            ClassificationBuilder("owner.a", StorageCategory::cachesAndLogs, ExplanationLevel::ownerKnown)},
        {fileObservation("/u/a", 7, 8),
            ClassificationBuilder("unknown.a", StorageCategory::unclassified, ExplanationLevel::unknown)},
        {directoryObservation("/k"), ClassificationBuilder("known.a", StorageCategory::developerTools)},
    }));
    EXPECT_EQ(builder.partialLogicalBytes(), 187);

    const ScanSummary summary(
        {{"/k", "K", false}}, 4, 1, 2, 518, 187, {testing::issue(ScanIssueKind::permissionDenied)}, 1.5);
    const VolumeSnapshot volume(1000, 200);
    const ExplanationReport report = builder.takeReport(summary, volume);

    EXPECT_EQ(report.explainedBytes, 450);
    EXPECT_EQ(report.genericBytes, 60);
    EXPECT_EQ(report.unclassifiedBytes, 8);
    EXPECT_EQ(report.scan.measuredBytes, 518);
    EXPECT_EQ(report.scan.logicalBytes, 187);
    EXPECT_EQ(report.scan.summary, summary);
    EXPECT_EQ(report.scan.volume, volume);
    EXPECT_TRUE(report.isPartial());
    ASSERT_EQ(report.categories.size(), 3U);
    EXPECT_EQ(report.categories[0].category, StorageCategory::developerTools);
    EXPECT_EQ(report.categories[0].measuredBytes, 400);
    EXPECT_EQ(report.categories[0].logicalBytes, 100);
    EXPECT_EQ(report.categories[1].category, StorageCategory::cachesAndLogs);
    EXPECT_EQ(report.categories[1].measuredBytes, 110);
    EXPECT_EQ(report.categories[1].logicalBytes, 80);
    EXPECT_EQ(report.categories[2].measuredBytes, 8);

    // Taking the report empties the builder.
    EXPECT_EQ(builder.partialLogicalBytes(), 0);
    EXPECT_TRUE(builder.takeReport(summary, volume).categories.empty());
}

TEST(BuildReportUseCaseTest, EmptyBuilderGivesEmptyReport)
{
    BuildReportUseCase builder(Profile::macOS);
    builder.absorb(
        tableOf({{directoryObservation("/a", "/", FileIdentity{1, 1}), ClassificationBuilder("a").reviewPath("/a")}}));

    const ExplanationReport report = builder.takeReport(ScanSummary{}, std::nullopt);

    EXPECT_TRUE(report.categories.empty());
    EXPECT_EQ(report.scan.measuredBytes, 0);
    EXPECT_EQ(report.scan.logicalBytes, 0);
    EXPECT_EQ(report.explainedBytes + report.genericBytes + report.unclassifiedBytes, 0);
    EXPECT_EQ(report.scan.volume, std::nullopt);
    EXPECT_FALSE(report.isPartial());
    EXPECT_EQ(builder.partialLogicalBytes(), 0);
}

// What removing each item, each category and everything would give back, worked out over each
// set's own files, whichever walker met which link: a file with one link in each of two items
// comes back from neither item alone, but from the category and the report, which hold both.
TEST(BuildReportUseCaseTest, RangesAreWorkedOutOverEachSetsOwnFiles)
{
    constexpr std::int64_t kMiB = 1024 * 1024;
    const auto linked = [](const std::string &path, std::int64_t bytes, std::uint64_t inode, std::uint32_t links) {
        StorageObservation observation = fileWithIdentity(path, bytes, FileIdentity{1, inode});
        observation.sharing().linkCount = links;
        return observation;
    };
    const Classification store =
        ClassificationBuilder("store", StorageCategory::developerTools).evidence(EvidenceKind::path, "/h/store");
    const Classification project =
        ClassificationBuilder("project", StorageCategory::developerTools).evidence(EvidenceKind::path, "/h/project");
    const Classification plain =
        ClassificationBuilder("plain", StorageCategory::developerTools).evidence(EvidenceKind::path, "/h/plain");
    // Two walkers: each meets one link of file 7; file 8 has both its links in the store.
    BuildReportUseCase builder(Profile::linuxOS);
    builder.absorb(tableOf({{linked("/h/store/a", 4 * kMiB, 7, 2), store},
        {linked("/h/store/b", 2 * kMiB, 8, 2), store},
        {linked("/h/store/c", 2 * kMiB, 8, 2), store},
        {fileWithIdentity("/h/plain/p", kMiB, FileIdentity{1, 9}), plain}}));
    builder.absorb(tableOf({{linked("/h/project/a", 4 * kMiB, 7, 2), project}}));
    const ExplanationReport report = builder.takeReport(ScanSummary{}, std::nullopt);

    struct Expected {
        std::string id;
        std::int64_t atLeast;
        std::int64_t atMost;
        bool exact; // no range recorded: it gives back what it measures
    };
    const Expected expected[] = {
        {"store::/h/store", 2 * kMiB, 6 * kMiB, false},
        {"project::/h/project", 0, 4 * kMiB, false},
        {"plain::/h/plain", kMiB, kMiB, true},
    };
    ASSERT_EQ(report.categories.size(), 1U);
    const CategorySummary &category = report.categories[0];
    for (const Expected &item : expected) {
        SCOPED_TRACE(item.id);
        const auto found = std::find_if(category.items.begin(), category.items.end(), [&](const ExplanationItem &e) {
            return e.id == item.id;
        });
        ASSERT_NE(found, category.items.end());
        EXPECT_EQ(found->reclaimableRange().atLeastBytes, item.atLeast);
        EXPECT_EQ(found->reclaimableRange().atMostBytes, item.atMost);
        EXPECT_EQ(!found->reclaimable.has_value(), item.exact);
    }
    // Both links of file 7 lie in the category: 4 + 2 + 1 MiB come back, of 13 MiB measured.
    EXPECT_EQ(category.measuredBytes, 13 * kMiB);
    EXPECT_EQ(category.reclaimableRange().atLeastBytes, 7 * kMiB);
    EXPECT_EQ(category.reclaimableRange().atMostBytes, 7 * kMiB);
    EXPECT_EQ(report.reclaimableRange().atLeastBytes, 7 * kMiB);
    ASSERT_EQ(report.reclaimableRange().reasons.size(), 1U);
    EXPECT_EQ(report.reclaimableRange().reasons[0].kind, ReclaimReasonKind::hardLinksInside);
    EXPECT_EQ(report.reclaimableRange().reasons[0].bytes, 6 * kMiB);
}

} // namespace
} // namespace orvik
