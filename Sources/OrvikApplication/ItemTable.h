#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "OrvikApplication/WalkOrder.h"
#include "OrvikDomain/Classification.h"
#include "OrvikDomain/FileIdentity.h"
#include "OrvikDomain/ReclaimTally.h"
#include "OrvikDomain/StorageObservation.h"
#include "OrvikDomain/Text.h"

namespace orvik
{

// The items of a check as far as one part of it aggregated them: what one walker of the scan saw,
// or, merged, what several saw. Not thread-safe: each walker fills a table of its own, and the
// tables are merged once the walkers are done.
//
// Grouping: an observation belongs to the item "<ruleID>::<key>", where the key is the
// classification's reviewPath, else the value of its first path or storage-family evidence,
// else the ruleID. Directories are never items; they only record the location of a reviewed
// folder. Byte sums saturate at INT64_MAX instead of overflowing.
//
// Every figure is the same however the observations were split among tables, in which order they
// arrived and in which order the tables were merged, because what depends on order follows walk
// order (WalkOrder.h): an item keeps the classification of its observation that comes first in
// walk order, and as technical paths the first kMaxTechnicalPaths distinct evidence values in walk
// order (a single observation's in evidence order); a reviewed location keeps the identity of the
// observation that comes last. Comparing places costs little: once per item and run of one
// listing.
class ItemTable
{
public:
    // Most distinct evidence values an item keeps as its technical paths.
    static constexpr std::size_t kMaxTechnicalPaths = 8;

    struct Item {
        Classification classification;
        std::int64_t measuredBytes = 0;
        std::int64_t logicalBytes = 0;
        std::int64_t fileCount = 0;
        std::vector<Text> technicalPaths; // distinct, at most kMaxTechnicalPaths, in no particular order
        ReclaimTally reclaim; // its files that share anything with other files
    };

    // Aggregates one classified observation found at `place`. When the observation's path is the
    // classification's reviewPath and its identity is known, that location is recorded (for
    // directories too).
    void add(const StorageObservation &observation, const Classification &classification, const WalkPlace &place);

    // Takes in everything `other` aggregated, moving its items; `other` is left empty.
    void merge(ItemTable &&other);

    // The sum of logicalBytes over all items; 0 when there are none.
    [[nodiscard]] std::int64_t logicalBytes() const noexcept;
    [[nodiscard]] std::size_t size() const noexcept { return m_items.size(); }

    // Calls `visit(id, item)` for every item, in no particular order.
    template<typename Visit>
    void forEachItem(Visit &&visit) const
    {
        for (const auto &[id, entry] : m_items) {
            visit(id, entry.item);
        }
    }
    // The same with each item and its id moved out (`visit(std::string &&id, Item &&)`), each
    // entry freed before the next is visited; the items are gone afterwards, the locations stay.
    template<typename Visit>
    void takeItems(Visit &&visit) &&
    {
        while (!m_items.empty()) {
            auto node = m_items.extract(m_items.begin());
            visit(std::move(node.key()), std::move(node.mapped().item));
        }
    }

    // The identity recorded for the reviewed location `path`, or null.
    [[nodiscard]] const FileIdentity *locationOf(const Text &path) const;

private:
    // A technical path with the place where it first arrived (and its index among that
    // observation's evidence).
    struct PathSeen {
        WalkPosition first;
        std::uint32_t evidence = 0;
        std::uint64_t run = 0; // the run in which `first` was last compared; 0 after a merge
    };
    struct Entry {
        Item item;
        WalkPosition first; // where the observation whose classification the item keeps lies
        std::uint64_t run = 0; // the run in which `first` was last compared; 0 after a merge
        std::vector<PathSeen> pathsSeen; // one per technical path, in the same order
    };
    struct Location {
        FileIdentity identity;
        WalkPosition at; // the latest place the location was observed at
        std::uint64_t run = 0; // the run `at` belongs to; 0 when unknown
    };

    static void addPath(Entry &entry, const Text &value, std::uint32_t evidence, const WalkPlace &place);
    static void combine(Entry &mine, Entry &&theirs);

    std::unordered_map<std::string, Entry> m_items;
    // Keyed by the classification's reviewPath, whose characters its items share.
    std::unordered_map<Text, Location> m_locations;
    std::string m_idBuffer; // reused for every lookup so that add does not allocate
};

} // namespace orvik
