/*
 * Checks how many bytes a set of files would give back, as a lower and an upper bound with the
 * reasons for the gap between them. Small builders describe how a file shares its data, tallyOf
 * feeds each path into a tally, and range() turns a measured total into the bounds. The tally does
 * not keep ordinary files, so the caller has to pass the measured size of the whole set. Further
 * tests cover the wording of the reasons and the merging of tallies.
 */
#include "OrvikDomain/ReclaimTally.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

constexpr std::int64_t kMiB = 1024 * 1024;

// One path of a file, as the walk delivers it.
struct PathOf {
    // Two entries with the same inode stand for two hard links to one file, because tallyOf gives
    // every path the same first identity part.
    std::uint64_t inode = 0;
    std::int64_t bytes = 0;
    // Left at its default, this marks an ordinary file, whose measured size counts in full in both
    // bounds.
    FileSharing sharing;
};

// The count covers all links of the file, wherever they are. The tally compares it with the paths
// it was given: links(3) seen through two paths leaves one link elsewhere, so the lower bound gets
// nothing.
FileSharing links(std::uint32_t count)
{
    FileSharing sharing;
    sharing.linkCount = count;
    return sharing;
}

// A shared run is written as an id, a byte count and a holder count. With 2 holders and both files
// in the set, the run enters the lower bound. With 0 there is no number to compare with, so the
// reflinked pair keeps a lower bound of 0 even though both files are inside.
FileSharing blocks(std::vector<SharedBlocks> shared, std::int64_t compressed = 0, bool snapshots = false)
{
    FileSharing sharing;
    sharing.blocksRead = true;
    sharing.shared = std::move(shared);
    sharing.compressedBytes = compressed;
    sharing.snapshots = snapshots;
    return sharing;
}

// Unlike blocks(), this leaves blocksRead at its default. Such a file is expected to count with
// its measured size in both bounds and to add no reason.
FileSharing unreadable()
{
    FileSharing sharing;
    sharing.notChecked = true;
    return sharing;
}

ReclaimTally tallyOf(const std::vector<PathOf> &paths)
{
    ReclaimTally tally;
    for (const PathOf &path : paths) {
        tally.add(FileIdentity{7, path.inode}, path.bytes, path.sharing);
    }
    return tally;
}

// Adds up paths, not files, so two links to a 1 MiB file measure 2 MiB. The tally has to bring
// that back to 1 MiB, which is why range() gets this larger figure.
std::int64_t measuredOf(const std::vector<PathOf> &paths, std::int64_t plainBytes)
{
    std::int64_t total = plainBytes;
    for (const PathOf &path : paths) {
        total += path.bytes;
    }
    return total;
}

// Keeps the order of the reasons, so the tables also fix that order: links come before shared
// blocks, and shared blocks before snapshots.
std::vector<ReclaimReasonKind> kindsOf(const ReclaimableRange &range)
{
    std::vector<ReclaimReasonKind> kinds;
    for (const ReclaimReason &reason : range.reasons) {
        kinds.push_back(reason.kind);
    }
    return kinds;
}

// The bounds and reasons of one set of files: `plain` bytes of ordinary files beside the paths
// of files that share something.
TEST(ReclaimTallyTest, BoundsAndReasonsOfOneSet)
{
    using K = ReclaimReasonKind;
    struct Case {
        const char *name;
        std::int64_t plain;
        std::vector<PathOf> paths;
        // Bytes that surely come back. A file with a link outside the set adds nothing here, and a
        // shared run adds nothing unless all its holders are known to be inside.
        std::int64_t atLeast;
        // Bytes that may come back at best. Each file and each shared run counts once: two 2 MiB
        // files over run 100 measure 4 MiB but give at most 2 MiB.
        std::int64_t atMost;
        std::vector<K> kinds;
    };
    // In the partly shared row, a 5 MiB file has two shared runs of 1 MiB, so 5 - 2 = 3 MiB is
    // sure and 5 MiB is possible. In the row with more shared than measured, 1 - 3 would be
    // negative, and the lower bound stops at 0.
    const Case cases[] = {
        {"ordinary files only", 5 * kMiB, {{1, kMiB, {}}}, 6 * kMiB, 6 * kMiB, {}},
        {"both links inside: counted once, surely",
            0,
            {{1, kMiB, links(2)}, {1, kMiB, links(2)}},
            kMiB,
            kMiB,
            {K::hardLinksInside}},
        {"one link of two inside: only the upper bound",
            kMiB,
            {{1, 4 * kMiB, links(2)}},
            kMiB,
            5 * kMiB,
            {K::hardLinksElsewhere}},
        {"two of three links inside", 0, {{1, kMiB, links(3)}, {1, kMiB, links(3)}}, 0, kMiB, {K::hardLinksElsewhere}},
        {"package store linked into a project",
            0,
            {{1, kMiB, links(2)}, {2, kMiB, links(2)}, {3, 2 * kMiB, links(5)}},
            0,
            4 * kMiB,
            {K::hardLinksElsewhere}},
        {"a read file sharing nothing", 0, {{1, 3 * kMiB, blocks({})}}, 3 * kMiB, 3 * kMiB, {}},
        {"a reflinked pair inside: shared once, upper bound only",
            0,
            {{1, 2 * kMiB, blocks({{100, 2 * kMiB, 0}})}, {2, 2 * kMiB, blocks({{100, 2 * kMiB, 0}})}},
            0,
            2 * kMiB,
            {K::sharedExtents}},
        {"partly shared file",
            0,
            {{1, 5 * kMiB, blocks({{100, kMiB, 0}, {200, kMiB, 0}})}},
            3 * kMiB,
            5 * kMiB,
            {K::sharedExtents}},
        {"a clone group wholly inside counts in the lower bound",
            0,
            {{1, 2 * kMiB, blocks({{9, 2 * kMiB, 2}})}, {2, 2 * kMiB, blocks({{9, 2 * kMiB, 2}})}},
            2 * kMiB,
            2 * kMiB,
            {}},
        {"a clone group with a holder outside",
            0,
            {{1, 2 * kMiB, blocks({{9, 2 * kMiB, 2}})}},
            0,
            2 * kMiB,
            {K::sharedExtents}},
        {"compressed: upper bound only, with its reason",
            0,
            {{1, 50 * kMiB, blocks({}, 50 * kMiB)}},
            0,
            50 * kMiB,
            {K::compressed}},
        {"shared blocks on a disk with snapshots",
            0,
            {{1, 2 * kMiB, blocks({{5, 2 * kMiB, 0}}, 0, true)}},
            0,
            2 * kMiB,
            {K::sharedExtents, K::snapshot}},
        {"snapshots without shared blocks say nothing",
            0,
            {{1, 2 * kMiB, blocks({}, 0, true)}},
            2 * kMiB,
            2 * kMiB,
            {}},
        {"unreadable blocks count as measured", 0, {{1, 2 * kMiB, unreadable()}}, 2 * kMiB, 2 * kMiB, {}},
        {"hard-linked and shared: both rules",
            0,
            {{1,
                4 * kMiB,
                [] {
                    // The builders set either links or blocks, so a file with both is put together
                    // here. The link elsewhere takes all 4 MiB out of the lower bound, not just
                    // the shared 1 MiB, and both reasons are reported.
                    FileSharing sharing = blocks({{8, kMiB, 0}});
                    sharing.linkCount = 2;
                    return sharing;
                }()}},
            0,
            4 * kMiB,
            {K::hardLinksElsewhere, K::sharedExtents}},
        {"more shared than measured never goes below zero",
            0,
            {{1, kMiB, blocks({{1, 3 * kMiB, 0}})}},
            0,
            kMiB,
            {K::sharedExtents}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t measured = measuredOf(c.paths, c.plain);
        const ReclaimableRange range = tallyOf(c.paths).range(measured);
        EXPECT_EQ(range.atLeastBytes, c.atLeast);
        EXPECT_EQ(range.atMostBytes, c.atMost);
        EXPECT_EQ(kindsOf(range), c.kinds);
        // These hold for every row whatever its figures: zero, lower bound, upper bound and
        // measured size stand in that order.
        EXPECT_LE(0, range.atLeastBytes);
        EXPECT_LE(range.atLeastBytes, range.atMostBytes);
        EXPECT_LE(range.atMostBytes, measured);
    }
}

// The reasons' words, figures and commands: the commands name the set, and only where one is given.
TEST(ReclaimTallyTest, ReasonsSayHowManyAndShowTheCommand)
{
    // The first file has 4 links and one path in the set, which leaves the 3 named in the text
    // below. The second is compressed as a whole.
    const std::vector<PathOf> paths = {{1, kMiB, links(4)}, {2, 3 * kMiB, blocks({}, 3 * kMiB)}};
    // The name is passed already quoted for the shell and appears unchanged in the command, so the
    // space in the folder name survives.
    const ReclaimableRange named = tallyOf(paths).range(4 * kMiB, "'/data/my logs'");
    ASSERT_EQ(named.reasons.size(), 2U);
    EXPECT_EQ(named.reasons[0].text, "3 hard links lead here from elsewhere");
    EXPECT_EQ(named.reasons[0].bytes, kMiB);
    EXPECT_EQ(named.reasons[0].command, std::nullopt);
    EXPECT_EQ(named.reasons[1].text, "compressed: uses less than measured");
    EXPECT_EQ(named.reasons[1].bytes, 3 * kMiB);
    EXPECT_EQ(named.reasons[1].command, std::optional<std::string>("sudo compsize '/data/my logs'"));

    const ReclaimableRange unnamed = tallyOf(paths).range(4 * kMiB);
    EXPECT_EQ(unnamed.reasons[1].command, std::nullopt);

    // With 2 links and 1 path inside, one link remains, and the sentence has to switch to the
    // singular.
    const ReclaimableRange one = tallyOf({{1, kMiB, links(2)}}).range(kMiB);
    EXPECT_EQ(one.reasons.at(0).text, "1 hard link leads here from elsewhere");
}

// Ranges are worked out over a set's own files: two items, each holding one link of the same file
// (or one copy of the same blocks), give back nothing alone and everything together.
TEST(ReclaimTallyTest, MergedSetsAreNotSumsOfTheirParts)
{
    struct Case {
        const char *name;
        PathOf first;
        PathOf second;
    };
    const Case cases[] = {
        {"two links of one file", {1, 2 * kMiB, links(2)}, {1, 2 * kMiB, links(2)}},
        {"a clone pair", {1, 2 * kMiB, blocks({{4, 2 * kMiB, 2}})}, {2, 2 * kMiB, blocks({{4, 2 * kMiB, 2}})}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each part sees one of two holders, so its lower bound is 0. Adding those bounds would
        // still give 0, whereas the merged tally finds both holders and is sure of 2 of the 4
        // measured MiB.
        const ReclaimTally first = tallyOf({c.first});
        const ReclaimTally second = tallyOf({c.second});
        EXPECT_EQ(first.range(2 * kMiB).atLeastBytes, 0);
        EXPECT_EQ(second.range(2 * kMiB).atLeastBytes, 0);

        ReclaimTally both;
        both.merge(first); // copies: the parts keep their own figures
        // Passing a temporary also exercises a merge from a tally that may be used up, while
        // second itself stays as it was.
        both.merge(ReclaimTally(second));
        const ReclaimableRange range = both.range(4 * kMiB);
        EXPECT_EQ(range.atLeastBytes, 2 * kMiB);
        EXPECT_EQ(range.atMostBytes, 2 * kMiB);
        EXPECT_EQ(first.range(2 * kMiB).atLeastBytes, 0);
    }
}

TEST(ReclaimTallyTest, OrdinaryFilesAreNotRemembered)
{
    ReclaimTally tally;
    tally.add(FileIdentity{1, 2}, kMiB, FileSharing{});
    // A file whose blocks were read and turned out to share nothing is as ordinary as one without
    // sharing details, so it must not make the tally grow.
    tally.add(FileIdentity{1, 3}, kMiB, blocks({}));
    EXPECT_TRUE(tally.empty());
    EXPECT_EQ(tally.range(2 * kMiB), ReclaimableRange::exactly(2 * kMiB));
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    // With nothing remembered the range is exact, even at the largest 64-bit value. The negative
    // size below becomes 0 rather than a negative range.
    EXPECT_EQ(tally.range(huge), ReclaimableRange::exactly(huge));
    EXPECT_EQ(tally.range(-5), ReclaimableRange::exactly(0));
}

} // namespace
} // namespace orvik
