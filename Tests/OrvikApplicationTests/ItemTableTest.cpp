#include "OrvikApplication/ItemTable.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "OrvikApplication/BuildReportUseCase.h"
#include "OrvikApplication/JoiningThread.h"
#include "PrintTo.h"
#include "RecordBuilders.h"
#include "SameEverywhereRandom.h"

namespace orvik
{
namespace
{

using testing::ClassificationBuilder;
using testing::draw;

// One observation of a made-up walk, with its place.
struct Seen {
    StorageObservation observation;
    Classification classification;
    std::vector<std::uint64_t> folder;
    std::uint64_t index = 0;
    std::uint64_t run = 0;

    [[nodiscard]] WalkPlace place() const { return WalkPlace{folder, index, run}; }
};

// A run of one listing: the entries a walker hands out together, in increasing index order.
using ListingRun = std::vector<const Seen *>;

// Classifies so that order matters: every file below "/r0/a" belongs to one item whose
// classification differs from file to file and whose evidence names more distinct paths than an
// item keeps; the folders of "/r1" are reviewed locations.
Classification classificationOf(const StorageObservation &observation)
{
    const std::string &path = observation.path();
    if (path.starts_with("/r0/a/")) {
        ClassificationBuilder rule("rule.mixed", StorageCategory::developerTools);
        rule.reviewPath("/r0/a").displayName("Mixed");
        rule.value.explanation = Text(path);
        const std::size_t hash = std::hash<std::string>{}(path);
        rule.value.evidence.clear();
        rule.evidence(EvidenceKind::fileType, ".x");
        rule.evidence(EvidenceKind::path, "/evidence/" + std::to_string(hash % 13));
        rule.evidence(EvidenceKind::storageFamily, "/family/" + std::to_string(hash % 5));
        return rule;
    }
    if (path.starts_with("/r1/")) {
        const std::size_t second = path.find('/', 4);
        const std::string folder = path.substr(0, second);
        return ClassificationBuilder("rule.folder", StorageCategory::cachesAndLogs).reviewPath(folder);
    }
    return ClassificationBuilder("rule.other", StorageCategory::unclassified, ExplanationLevel::unknown)
        .evidence(EvidenceKind::path, path.substr(0, path.rfind('/')));
}

// A walk of two roots with folders of a few entries, a few levels deep, in walk order; folders of
// more than four entries are handed out in two runs, as a walker that shares half of a folder does.
std::vector<Seen> madeUpWalk()
{
    std::vector<Seen> walk;
    std::mt19937 random(21);
    std::uint64_t runs = 0;
    std::uint64_t inode = 100;
    const auto folder = [&](auto &self,
                            const std::string &path,
                            const std::string &root,
                            std::vector<std::uint64_t> chain,
                            int depth) -> void {
        const int entries = draw(random, 1, 7);
        const std::uint64_t firstRun = ++runs;
        const std::uint64_t secondRun = entries > 4 ? ++runs : firstRun;
        for (int index = 0; index < entries; ++index) {
            const std::string child = path + "/" + static_cast<char>('a' + index);
            const bool isFolder = depth < 3 && draw(random, 0, 2) == 0;
            Seen seen;
            seen.observation = isFolder ? testing::directoryObservation(child, root, FileIdentity{1, ++inode})
                                        : testing::fileObservation(child, index * 10 + depth, index * 4096, root);
            seen.classification = classificationOf(seen.observation);
            seen.folder = chain;
            seen.index = static_cast<std::uint64_t>(index);
            seen.run = index < entries / 2 ? firstRun : secondRun;
            walk.push_back(seen);
            if (isFolder) {
                std::vector<std::uint64_t> below = chain;
                below.push_back(static_cast<std::uint64_t>(index));
                self(self, child, root, below, depth + 1);
            }
        }
    };
    for (std::uint64_t root = 0; root < 2; ++root) {
        const std::string path = "/r" + std::to_string(root);
        Seen seen;
        seen.observation = testing::directoryObservation(path, path, FileIdentity{1, ++inode});
        seen.classification = classificationOf(seen.observation);
        seen.index = root;
        seen.run = ++runs;
        walk.push_back(seen);
        folder(folder, path, path, {root}, 0);
    }
    return walk;
}

// The report of observations that arrive one by one in walk order, as one run of one table.
ExplanationReport inWalkOrder(const std::vector<Seen> &walk)
{
    ItemTable table;
    std::uint64_t index = 0;
    for (const Seen &seen : walk) {
        table.add(seen.observation, seen.classification, WalkPlace{{}, index++, 1});
    }
    BuildReportUseCase builder(Profile::macOS);
    builder.absorb(std::move(table));
    return builder.takeReport(ScanSummary{}, std::nullopt);
}

// The runs of the walk, dealt to `tables` tables at random; each table gets its runs in a shuffled
// order.
std::vector<std::vector<ListingRun>> dealt(const std::vector<Seen> &walk, std::size_t tables, unsigned seed)
{
    std::map<std::uint64_t, ListingRun> runs;
    for (const Seen &seen : walk) {
        runs[seen.run].push_back(&seen);
    }
    std::mt19937 random(seed);
    std::vector<std::vector<ListingRun>> result(tables);
    for (auto &[number, run] : runs) {
        result[std::uniform_int_distribution<std::size_t>(0, tables - 1)(random)].push_back(run);
    }
    for (auto &table : result) {
        std::shuffle(table.begin(), table.end(), random);
    }
    return result;
}

void fill(ItemTable &table, const std::vector<ListingRun> &runs)
{
    for (const ListingRun &run : runs) {
        for (const Seen *seen : run) {
            table.add(seen->observation, seen->classification, seen->place());
        }
    }
}

ExplanationReport merged(std::vector<ItemTable> &tables, unsigned seed)
{
    std::vector<std::size_t> order(tables.size());
    for (std::size_t index = 0; index < order.size(); ++index) {
        order[index] = index;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    BuildReportUseCase builder(Profile::macOS);
    for (const std::size_t index : order) {
        builder.absorb(std::move(tables[index]));
    }
    return builder.takeReport(ScanSummary{}, std::nullopt);
}

void expectSameReport(ExplanationReport report, const ExplanationReport &reference)
{
    report.createdAt = reference.createdAt;
    EXPECT_EQ(report, reference);
}

TEST(ItemTableTest, WhatDependsOnOrderFollowsWalkOrderHoweverTheWalkIsSplit)
{
    const std::vector<Seen> walk = madeUpWalk();
    const ExplanationReport reference = inWalkOrder(walk);
    // The made-up walk exercises what it is meant to: an item with more technical paths than it
    // keeps, whose classifications differ, and reviewed locations.
    std::size_t mixedFiles = 0;
    std::size_t locations = 0;
    for (const auto &category : reference.categories) {
        for (const auto &item : category.items) {
            if (item.id == "rule.mixed::/r0/a") {
                mixedFiles = static_cast<std::size_t>(item.fileCount);
                EXPECT_EQ(item.technicalPaths.size(), ItemTable::kMaxTechnicalPaths);
            }
            locations += item.location ? 1U : 0U;
        }
    }
    ASSERT_GE(mixedFiles, 6U);
    ASSERT_GE(locations, 2U);

    for (const std::size_t tables : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{8}}) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE("tables " + std::to_string(tables) + ", seed " + std::to_string(seed));
            const std::vector<std::vector<ListingRun>> deal = dealt(walk, tables, seed);
            std::vector<ItemTable> filled(tables);
            for (std::size_t index = 0; index < tables; ++index) {
                fill(filled[index], deal[index]);
            }
            expectSameReport(merged(filled, seed), reference);
        }
    }
}

TEST(ItemTableTest, TablesFilledOnTheirOwnThreadsMergeIntoTheReportOfTheWalk)
{
    const std::vector<Seen> walk = madeUpWalk();
    const ExplanationReport reference = inWalkOrder(walk);
    constexpr std::size_t kTables = 4;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<std::vector<ListingRun>> deal = dealt(walk, kTables, seed);
        std::vector<ItemTable> filled(kTables);
        {
            // The classifications and texts are shared by all threads, as a classifier's are.
            std::vector<JoiningThread> walkers;
            for (std::size_t index = 0; index < kTables; ++index) {
                walkers.emplace_back([&, index] {
                    for (int round = 0; round < 50; ++round) {
                        ItemTable scratch;
                        fill(scratch, deal[index]);
                    }
                    fill(filled[index], deal[index]);
                });
            }
        }
        expectSameReport(merged(filled, seed), reference);
    }
}

TEST(ItemTableTest, MergingMovesTheItemsAndLeavesTheOtherTableEmpty)
{
    ItemTable mine;
    ItemTable theirs;
    const std::vector<std::uint64_t> folder{0};
    mine.add(testing::fileObservation("/r/a", 10), ClassificationBuilder("one"), WalkPlace{folder, 0, 1});
    theirs.add(testing::fileObservation("/r/b", 5), ClassificationBuilder("one"), WalkPlace{folder, 1, 2});
    theirs.add(testing::fileObservation("/r/c", 7), ClassificationBuilder("two"), WalkPlace{folder, 2, 2});

    mine.merge(std::move(theirs));

    EXPECT_EQ(theirs.size(), 0U); // NOLINT(bugprone-use-after-move): merge leaves it empty
    EXPECT_EQ(mine.size(), 2U);
    EXPECT_EQ(mine.logicalBytes(), 22);
}

} // namespace
} // namespace orvik
