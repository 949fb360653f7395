#include "OrvikDomain/ScanModels.h"

#include <unordered_set>

#include <gtest/gtest.h>

#include "OrvikDomain/StorageObservation.h"
#include "PrintTo.h"
#include "RecordBuilders.h"

namespace orvik
{
namespace
{

using testing::issue;

TEST(StorageObservationTest, ClampsSizesAndMeasuresAllocatedFirst)
{
    struct Case {
        std::int64_t logical;
        std::optional<std::int64_t> allocated;
        std::int64_t expectedLogical;
        std::optional<std::int64_t> expectedAllocated;
        std::int64_t expectedMeasured;
    };
    const Case cases[] = {
        {-5, std::nullopt, 0, std::nullopt, 0},
        {100, 4096, 100, 4096, 4096},
        {100, 0, 100, 0, 0},
        {100, -7, 100, 0, 0},
        {100, std::nullopt, 100, std::nullopt, 100},
        {0, std::nullopt, 0, std::nullopt, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.logical);
        const StorageObservation built("/a", "/", c.logical, c.allocated, StorageEntryKind::file, {}, {}, {});
        EXPECT_EQ(built.logicalBytes(), c.expectedLogical);
        EXPECT_EQ(built.allocatedBytes(), c.expectedAllocated);
        EXPECT_EQ(built.measuredBytes(), c.expectedMeasured);

        // Refilling an observation in place applies the same rules and equals a fresh one.
        StorageObservation reused(
            "/longer/path/than/before", "/r", 9, 9, StorageEntryKind::other, {}, "vol", FileIdentity{1, 2});
        reused.assign("/a", "/", c.logical, c.allocated, StorageEntryKind::file, {}, {}, {});
        EXPECT_EQ(reused, built);
    }
}

TEST(StorageObservationTest, EqualityAndHashCoverEveryField)
{
    const StorageObservation base("/a", "/", 1, 2, StorageEntryKind::file, {}, "v", FileIdentity{1, 2});
    const StorageObservation variants[] = {
        {"/b", "/", 1, 2, StorageEntryKind::file, {}, "v", FileIdentity{1, 2}},
        {"/a", "/r", 1, 2, StorageEntryKind::file, {}, "v", FileIdentity{1, 2}},
        {"/a", "/", 3, 2, StorageEntryKind::file, {}, "v", FileIdentity{1, 2}},
        {"/a", "/", 1, std::nullopt, StorageEntryKind::file, {}, "v", FileIdentity{1, 2}},
        {"/a", "/", 1, 2, StorageEntryKind::other, {}, "v", FileIdentity{1, 2}},
        {"/a", "/", 1, 2, StorageEntryKind::file, TimePoint{}, "v", FileIdentity{1, 2}},
        {"/a", "/", 1, 2, StorageEntryKind::file, {}, std::nullopt, FileIdentity{1, 2}},
        {"/a", "/", 1, 2, StorageEntryKind::file, {}, "v", FileIdentity{1, 3}},
    };
    std::unordered_set<StorageObservation> set{base};
    for (const auto &variant : variants) {
        EXPECT_NE(variant, base);
        set.insert(variant);
    }
    EXPECT_EQ(set.size(), std::size(variants) + 1);
    EXPECT_EQ(std::hash<StorageObservation>{}(base), std::hash<StorageObservation>{}(StorageObservation(base)));
}

TEST(VolumeSnapshotTest, ClampsAndDerivesUsedBytes)
{
    EXPECT_EQ(VolumeSnapshot(100, 250).usedBytes(), 0);
    EXPECT_EQ(VolumeSnapshot(1000, 250).usedBytes(), 750);
    const VolumeSnapshot negative(-1, -1);
    EXPECT_EQ(negative.totalBytes(), 0);
    EXPECT_EQ(negative.freeBytes(), 0);
}

TEST(ScanSummaryTest, DerivesIssueCountsOnlyWhenNotGiven)
{
    using enum ScanIssueKind;
    const ScanSummary derived({},
        0,
        0,
        0,
        0,
        0,
        {issue(permissionDenied), issue(permissionDenied), issue(metadataUnavailable), issue(permissionDenied)},
        1.0);
    EXPECT_EQ(derived.issueCounts, (IssueCounts{{permissionDenied, 3}, {metadataUnavailable, 1}}));
    EXPECT_EQ(derived.issueCount(), 4);

    const std::vector<ScanIssue> kept(250, issue(permissionDenied));
    const ScanSummary given({}, 0, 0, 0, 0, 0, kept, 1.0, IssueCounts{{permissionDenied, 400}});
    EXPECT_EQ(given.issueCount(), 400);

    const ScanSummary empty({}, 0, 0, 0, 0, 0, {}, 0.0);
    EXPECT_TRUE(empty.issueCounts.empty());
    EXPECT_EQ(empty.issueCount(), 0);
}

TEST(ScanIssueTest, IdJoinsFieldsWithoutEscaping)
{
    EXPECT_EQ(issue(ScanIssueKind::cancelled, "", "m").id(), "cancelled::m");
    EXPECT_EQ(issue(ScanIssueKind::permissionDenied, "/a:b", "x: y").id(), "permissionDenied:/a:b:x: y");
    EXPECT_EQ(
        issue(ScanIssueKind::permissionDenied, "/a", "m").id(), issue(ScanIssueKind::permissionDenied, "/a", "m").id());
}

TEST(ScanModelsTest, RawValuesRoundTripInDeclarationOrder)
{
    const std::vector<std::string_view> issueKinds = {"unavailableRoot",
        "permissionDenied",
        "transientFileChange",
        "volumeBoundarySkipped",
        "metadataUnavailable",
        "cancelled"};
    ASSERT_EQ(kAllScanIssueKinds.size(), issueKinds.size());
    for (std::size_t i = 0; i < issueKinds.size(); ++i) {
        EXPECT_EQ(toRawValue(kAllScanIssueKinds[i]), issueKinds[i]);
        EXPECT_EQ(fromRawValue<ScanIssueKind>(issueKinds[i]), kAllScanIssueKinds[i]);
    }
    const std::vector<std::string_view> entryKinds = {"file", "directory", "package", "symbolicLink", "other"};
    ASSERT_EQ(kAllStorageEntryKinds.size(), entryKinds.size());
    for (std::size_t i = 0; i < entryKinds.size(); ++i) {
        EXPECT_EQ(toRawValue(kAllStorageEntryKinds[i]), entryKinds[i]);
    }
    EXPECT_EQ(fromRawValue<ScanIssueKind>("Cancelled"), std::nullopt);
    EXPECT_EQ(fromRawValue<StorageEntryKind>(""), std::nullopt);
}

} // namespace
} // namespace orvik
