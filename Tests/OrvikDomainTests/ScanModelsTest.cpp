/*
 * Tests the records that a scan produces: observed entries, the figures of a volume, and the
 * summary with its issues. The constructors do the cleaning, so sizes below zero become 0 and used
 * space or issue counts are derived when the object is built. Other tests fix what equality,
 * hashes, issue ids and raw names depend on, since a change there would alter how records are
 * matched or read back.
 */
#include "OrvikDomain/ScanModels.h"

#include <cstdint>
#include <limits>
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
    // The measured size is the allocated one whenever it is given, even when it is 0: {100, 0}
    // measures 0, not 100. Only a missing allocated size falls back to the logical size. A
    // negative allocated size becomes 0 and still counts as given.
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
        // The object starts with a longer path, a volume, an identity and another kind, so
        // anything that assign() failed to replace would make it differ from the fresh one.
        reused.assign("/a", "/", c.logical, c.allocated, StorageEntryKind::file, {}, {}, {});
        EXPECT_EQ(reused, built);
    }
}

TEST(StorageObservationTest, EqualityAndHashCoverEveryField)
{
    const StorageObservation base("/a", "/", 1, 2, StorageEntryKind::file, {}, "v", FileIdentity{1, 2});
    // Each variant differs from base in exactly one constructor argument, so a field left out of
    // the comparison shows up as one failing row. A new field needs a new row here.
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
    // Base and all its variants must stay separate entries. Hash collisions would not change this
    // size, because the set still compares for equality.
    EXPECT_EQ(set.size(), std::size(variants) + 1);
    // Equal objects need equal hashes, or an unordered set could fail to find an entry it holds.
    EXPECT_EQ(std::hash<StorageObservation>{}(base), std::hash<StorageObservation>{}(StorageObservation(base)));
}

TEST(VolumeSnapshotTest, ClampsAndDerivesUsedBytes)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t total, free, reserved, used;
    };
    // Used is total less free less reserved, held at zero: 1000 - 250 - 50 = 700, while 100 - 60 -
    // 60 gives 0. With three times kMax, free plus reserved does not fit into 64 bits, so a plain
    // sum of the two would overflow.
    const Case cases[] = {
        {1000, 250, 0, 750},
        // The administrator's reserve is free space, not used space (what `df` shows as Used).
        {1000, 250, 50, 700},
        // ext4's 5 % reserve on a nearly empty disk: almost nothing is used.
        {252'000, 79'300, 156'300, 16'400},
        {100, 250, 0, 0},
        {100, 60, 60, 0},
        {kMax, kMax, kMax, 0},
        {kMax, 0, kMax, 0},
        {kMax, 1, 1, kMax - 2},
        {-1, -1, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.total << " " << c.free << " " << c.reserved);
        const VolumeSnapshot volume(c.total, c.free, c.reserved);
        EXPECT_EQ(volume.usedBytes(), c.used);
        EXPECT_GE(volume.totalBytes(), 0);
        EXPECT_GE(volume.freeBytes(), 0);
        EXPECT_GE(volume.reservedBytes(), 0);
    }
    // Without a third argument the reserve is zero, so used is simply total less free.
    EXPECT_EQ(VolumeSnapshot(1000, 250).reservedBytes(), 0);
}

TEST(ScanSummaryTest, DerivesIssueCountsOnlyWhenNotGiven)
{
    using enum ScanIssueKind;
    // No counts are passed, so they come from the list: three denied and one unavailable, four in
    // all. Kinds that do not occur get no entry.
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

    // The list may hold fewer issues than were met. Counts that are passed in win over its length,
    // so the total is 400 although only 250 issues are kept.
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
    // Colons inside the path or message stay as they are, so an id cannot be split back into its
    // fields reliably. It serves for comparing issues.
    EXPECT_EQ(issue(ScanIssueKind::permissionDenied, "/a:b", "x: y").id(), "permissionDenied:/a:b:x: y");
    EXPECT_EQ(
        issue(ScanIssueKind::permissionDenied, "/a", "m").id(), issue(ScanIssueKind::permissionDenied, "/a", "m").id());
}

TEST(ScanModelsTest, RawValuesRoundTripInDeclarationOrder)
{
    // The names are written out instead of being taken from the code under test, so renaming or
    // reordering a kind fails here.
    const std::vector<std::string_view> issueKinds = {"unavailableRoot",
        "permissionDenied",
        "transientFileChange",
        "volumeBoundarySkipped",
        "metadataUnavailable",
        "cancelled"};
    // The sizes must match before the loop indexes both lists, so a mismatch ends the test at this
    // point.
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
    // Lookup is exact: a different case or an empty name yields no value instead of a default
    // kind.
    EXPECT_EQ(fromRawValue<ScanIssueKind>("Cancelled"), std::nullopt);
    EXPECT_EQ(fromRawValue<StorageEntryKind>(""), std::nullopt);
}

} // namespace
} // namespace orvik
