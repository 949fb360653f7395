#include "OrvikDomain/HistoryDifference.h"

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

constexpr std::int64_t kMiB = std::int64_t{1} << 20;

HistoryRecord record(std::vector<HistoryItem> items, int day = 1)
{
    HistoryRecord built;
    built.createdAt = TimePoint(std::chrono::hours(24 * day));
    built.profile = Profile::linuxOS;
    built.user = "/home/ada";
    built.places = {"/home/ada", "/var/cache"};
    built.items = std::move(items);
    for (const HistoryItem &item : built.items) {
        built.foundBytes += item.measuredBytes;
    }
    return built;
}

HistoryItem item(std::string ruleID, std::string path, std::int64_t bytes)
{
    return {std::move(ruleID), std::move(path), bytes, bytes, 1};
}

TEST(HistoryDifferenceTest, NoiseIsUnderOneMebibyteOrOnePercent)
{
    struct Case {
        std::int64_t before;
        std::int64_t after;
        bool noise;
    };
    const Case cases[] = {
        {0, kMiB - 1, true},
        {0, kMiB, false},
        {kMiB, 0, false},
        {10 * kMiB, 11 * kMiB - 1, true},
        {10 * kMiB, 11 * kMiB, false},
        // 1 % of 1 GiB is more than a mebibyte.
        {1024 * kMiB, 1034 * kMiB, true},
        {1024 * kMiB, 1035 * kMiB, false},
        {1035 * kMiB, 1024 * kMiB, false},
        {5, 5, true},
        {0, std::numeric_limits<std::int64_t>::max(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after);
        EXPECT_EQ(isNoise(c.before, c.after), c.noise);
    }
}

TEST(HistoryDifferenceTest, ItemsAreKeyedByRuleAndPath)
{
    struct Case {
        const char *name;
        std::vector<HistoryItem> before;
        std::vector<HistoryItem> after;
        std::vector<ItemChange> expected;
    };
    const Case cases[] = {
        {"unchanged", {item("a", "/x", 50 * kMiB)}, {item("a", "/x", 50 * kMiB)}, {}},
        {"grew",
            {item("a", "/x", 10 * kMiB)},
            {item("a", "/x", 110 * kMiB)},
            {{ItemChangeKind::grew, "a", "/x", 10 * kMiB, 110 * kMiB}}},
        {"shrank",
            {item("a", "/x", 10 * kMiB)},
            {item("a", "/x", 2 * kMiB)},
            {{ItemChangeKind::shrank, "a", "/x", 10 * kMiB, 2 * kMiB}}},
        {"new", {}, {item("a", "/x", 10 * kMiB)}, {{ItemChangeKind::appeared, "a", "/x", 0, 10 * kMiB}}},
        {"gone", {item("a", "/x", 10 * kMiB)}, {}, {{ItemChangeKind::gone, "a", "/x", 10 * kMiB, 0}}},
        {"small new item is noise", {}, {item("a", "/x", kMiB / 2)}, {}},
        // Another rule at the same place is another item.
        {"same path, other rule",
            {item("a", "/x", 10 * kMiB)},
            {item("b", "/x", 10 * kMiB)},
            {{ItemChangeKind::gone, "a", "/x", 10 * kMiB, 0}, {ItemChangeKind::appeared, "b", "/x", 0, 10 * kMiB}}},
        {"largest change first",
            {item("a", "/x", 10 * kMiB), item("b", "/y", 10 * kMiB)},
            {item("a", "/x", 12 * kMiB), item("b", "/y", 40 * kMiB), item("c", "/z", 5 * kMiB)},
            {{ItemChangeKind::grew, "b", "/y", 10 * kMiB, 40 * kMiB},
                {ItemChangeKind::appeared, "c", "/z", 0, 5 * kMiB},
                {ItemChangeKind::grew, "a", "/x", 10 * kMiB, 12 * kMiB}}},
        // Two items of one rule at one path (grouped differently) count together.
        {"same key twice adds up",
            {item("a", "/x", 3 * kMiB), item("a", "/x", 3 * kMiB)},
            {item("a", "/x", 6 * kMiB)},
            {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HistoryDifference difference = compareRecords(record(c.before, 1), record(c.after, 2));
        EXPECT_TRUE(difference.comparable);
        EXPECT_EQ(difference.changes, c.expected);
    }
}

TEST(HistoryDifferenceTest, AnItemSeenInAnEarlierCheckCameBack)
{
    const HistoryRecord first = record({item("a", "/x", 20 * kMiB)}, 1);
    const HistoryRecord second = record({}, 2);
    const HistoryRecord third = record({item("a", "/x", 30 * kMiB)}, 3);
    const std::vector<HistoryRecord> earlier{first};

    const HistoryDifference difference = compareRecords(second, third, earlier);

    EXPECT_EQ(difference.changes, (std::vector<ItemChange>{{ItemChangeKind::cameBack, "a", "/x", 0, 30 * kMiB}}));
    EXPECT_EQ(difference.previousCreatedAt, second.createdAt);
    // An earlier check of other places says nothing about this one.
    HistoryRecord elsewhere = first;
    elsewhere.places = {"/srv"};
    const std::vector<HistoryRecord> incomparable{elsewhere};
    EXPECT_EQ(compareRecords(second, third, incomparable).changes.front().kind, ItemChangeKind::appeared);
}

TEST(HistoryDifferenceTest, ChecksOfOtherProfilesPlacesOrUsersAreNotComparable)
{
    const HistoryRecord before = record({item("a", "/x", 500 * kMiB)}, 1);
    HistoryRecord reordered = record({}, 2);
    reordered.places = {"/var/cache", "/home/ada"};
    EXPECT_TRUE(areComparable(before, reordered));
    HistoryRecord unknownUser = record({}, 2);
    unknownUser.user.clear();
    EXPECT_TRUE(areComparable(before, unknownUser));

    std::vector<std::pair<const char *, HistoryRecord>> others;
    others.emplace_back("profile", record({}, 2));
    others.back().second.profile = Profile::macOS;
    others.emplace_back("user", record({}, 2));
    others.back().second.user = "/home/bob";
    others.emplace_back("places", record({}, 2));
    others.back().second.places = {"/home/ada"};
    for (const auto &[name, after] : others) {
        SCOPED_TRACE(name);
        const HistoryDifference difference = compareRecords(before, after);
        EXPECT_FALSE(difference.comparable);
        // Never a shrinkage (or anything else) between checks that do not match.
        EXPECT_TRUE(difference.changes.empty());
        EXPECT_EQ(difference.foundBytesChange, 0);
        EXPECT_FALSE(difference.usedBytesChange.has_value());
    }
}

TEST(HistoryDifferenceTest, TellsTheVolumeChangeBesideTheChangeFound)
{
    HistoryRecord before = record({item("a", "/x", 10 * kMiB)}, 1);
    HistoryRecord after = record({item("a", "/x", 30 * kMiB)}, 2);
    before.volume = VolumeSnapshot(1000 * kMiB, 600 * kMiB);
    after.volume = VolumeSnapshot(1000 * kMiB, 500 * kMiB);

    const HistoryDifference difference = compareRecords(before, after);

    EXPECT_EQ(difference.usedBytesChange, 100 * kMiB);
    EXPECT_EQ(difference.foundBytesChange, 20 * kMiB);
    after.volume.reset();
    EXPECT_FALSE(compareRecords(before, after).usedBytesChange.has_value());
}

TEST(HistoryDifferenceTest, AStoppedCheckCallsNothingGone)
{
    const HistoryRecord before = record({item("a", "/x", 10 * kMiB), item("b", "/y", 10 * kMiB)}, 1);
    HistoryRecord stopped = record({item("a", "/x", 30 * kMiB)}, 2);
    stopped.isPartial = true;

    EXPECT_EQ(compareRecords(before, stopped).changes,
        (std::vector<ItemChange>{{ItemChangeKind::grew, "a", "/x", 10 * kMiB, 30 * kMiB}}));
}

TEST(HistoryRecordTest, KeepsWhatAComparisonNeeds)
{
    ExplanationReport report(Profile::linuxOS);
    report.createdAt = TimePoint(std::chrono::seconds(1000));
    report.scan.summary.roots = {{"/home/ada", "Home", false}, {"/var/cache", "cache", true}};
    report.scan.summary.absentRoots = {"/var/cache"};
    report.scan.summary.issueCounts[ScanIssueKind::cancelled] = 1;
    report.scan.measuredBytes = 7000;
    report.scan.volume = VolumeSnapshot(100, 40);
    ExplanationItem located;
    located.classification.ruleID = "rule.one";
    located.location = ObservedLocation{"/home/ada/.cache/a", {}};
    located.technicalPaths = {"/home/ada/.cache/other"};
    located.measuredBytes = 4000;
    located.logicalBytes = 3000;
    located.fileCount = 3;
    ExplanationItem pathsOnly;
    pathsOnly.classification.ruleID = "rule.two";
    pathsOnly.technicalPaths = {"/home/ada/b", "/home/ada/c"};
    pathsOnly.measuredBytes = 3000;
    report.categories.push_back({StorageCategory::unclassified, 7000, 3000, {located, pathsOnly}, std::nullopt});

    const HistoryRecord built = makeHistoryRecord(report, "/home/ada");

    EXPECT_EQ(built.createdAt, report.createdAt);
    EXPECT_EQ(built.profile, Profile::linuxOS);
    EXPECT_EQ(built.user, "/home/ada");
    EXPECT_EQ(built.places, std::vector<std::string>{"/home/ada"});
    EXPECT_EQ(built.volume, report.scan.volume);
    EXPECT_EQ(built.foundBytes, 7000);
    EXPECT_TRUE(built.isPartial);
    EXPECT_EQ(built.items,
        (std::vector<HistoryItem>{
            {"rule.one", "/home/ada/.cache/a", 4000, 3000, 3}, {"rule.two", "/home/ada/b", 3000, 0, 0}}));
}

} // namespace
} // namespace orvik
