/*
 * Checks which earlier record a new check is compared with, and that running a check compares
 * against the stored records and then saves the new one. The selection tests pass plain lists and
 * read back an index. The use case tests seed an in-memory store, run the use case on it, then
 * inspect both the returned result and the store. Lists are newest first, so index 0 is the latest
 * record.
 */
#include "OrvikApplication/CheckHistory.h"

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

constexpr std::int64_t kMiB = std::int64_t{1} << 20;

// The day counts from the clock's epoch, so a higher day is a newer record. Profile and user are
// the same in each record, which leaves the places to decide whether two are comparable.
HistoryRecord recordOn(int day, std::vector<std::string> places = {"/home/ada"}, std::int64_t cacheBytes = 0)
{
    HistoryRecord record;
    record.createdAt = TimePoint(std::chrono::hours(24 * day));
    record.profile = Profile::linuxOS;
    record.user = "/home/ada";
    record.places = std::move(places);
    // Zero means the cache item is absent, not present with no bytes; the came-back case relies on
    // that gap.
    if (cacheBytes > 0) {
        record.items.push_back({"cache", "/home/ada/.cache/x", cacheBytes, cacheBytes, 1});
    }
    return record;
}

// Keeps records in memory, newest first, as a folder would hand them out.
class MemoryHistory final : public HistoryStore
{
public:
    HistorySaveOutcome save(const HistoryRecord &record, int recordsKept) override
    {
        savedWith = recordsKept;
        // The refusal comes before the insert, so a full store keeps its records unchanged.
        if (full) {
            return {HistorySaving::notEnoughSpace, "full"};
        }
        stored.records.insert(stored.records.begin(), record);
        return {};
    }
    StoredHistory load() const override { return stored; }
    bool forget() override
    {
        stored = {};
        return true;
    }
    std::string location() const override { return "memory"; }

    StoredHistory stored;
    bool full = false;
    int savedWith = 0;
};

TEST(CheckHistoryTest, PicksTheRecordToCompareWith)
{
    const std::vector<HistoryRecord> newestFirst{
        recordOn(9, {"/srv"}), recordOn(7), recordOn(4), recordOn(2, {"/srv"})};

    // Day 9 is newer but covers other places, so day 7 at index 1 is picked.
    EXPECT_EQ(CheckHistory::lastRecord(newestFirst, recordOn(10)), 1U);
    EXPECT_EQ(CheckHistory::lastRecord(newestFirst, recordOn(10, {"/srv"})), 0U);
    // Nothing comparable: the newest, which tells it is not comparable.
    EXPECT_EQ(CheckHistory::lastRecord(newestFirst, recordOn(10, {"/opt"})), 0U);
    EXPECT_EQ(CheckHistory::lastRecord({}, recordOn(10)), std::nullopt);

    // Each expected record is the newest candidate not later than the asked day, or the oldest
    // candidate when there is none: day 5 gives day 4 at index 2, and so does day 3.
    struct Case {
        int day;
        std::optional<std::size_t> index;
    };
    // Among the comparable records (days 7 and 4) when there are any.
    for (const Case &c : {Case{8, 1}, Case{7, 1}, Case{5, 2}, Case{3, 2}, Case{20, 1}}) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(CheckHistory::recordAt(newestFirst, recordOn(c.day).createdAt, recordOn(30)), c.index);
    }
    // Else among all of them.
    for (const Case &c : {Case{8, 1}, Case{1, 3}, Case{20, 0}}) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(CheckHistory::recordAt(newestFirst, recordOn(c.day).createdAt, recordOn(30, {"/opt"})), c.index);
    }
    EXPECT_EQ(CheckHistory::recordAt({}, TimePoint(), recordOn(30)), std::nullopt);
}

TEST(CheckHistoryTest, ComparesWithTheLastCheckThenKeepsTheNewOne)
{
    MemoryHistory history;
    // The cache is there on day 2, gone on day 3 and back on day 4. Day 3 alone could not tell
    // this from a new item.
    history.stored.records = {recordOn(3, {"/home/ada"}, 0), recordOn(2, {"/home/ada"}, 40 * kMiB)};
    history.stored.messages = {"check-x.lumidor-history: damaged: cut short"};
    const RecordCheckUseCase useCase(history);

    const RecordedCheck recorded = useCase.execute(recordOn(4, {"/home/ada"}, 50 * kMiB), {true, 12});

    ASSERT_TRUE(recorded.sinceLast.has_value());
    EXPECT_EQ(recorded.sinceLast->previousCreatedAt, recordOn(3).createdAt);
    ASSERT_EQ(recorded.sinceLast->changes.size(), 1U);
    EXPECT_EQ(recorded.sinceLast->changes.front().kind, ItemChangeKind::cameBack);
    EXPECT_EQ(recorded.messages, history.stored.messages);
    ASSERT_TRUE(recorded.saving.has_value());
    EXPECT_EQ(history.savedWith, 12);
    EXPECT_EQ(history.stored.records.size(), 3U);
}

TEST(CheckHistoryTest, TellsTheDifferenceWhenNothingIsKept)
{
    // The history turned off, and a volume too full to write on.
    for (const bool keepHistory : {false, true}) {
        SCOPED_TRACE(keepHistory);
        MemoryHistory history;
        // Growth from 10 to 50 MiB must be reported in both rounds, while the store stays at one
        // record.
        history.full = keepHistory;
        history.stored.records = {recordOn(3, {"/home/ada"}, 10 * kMiB)};
        const RecordCheckUseCase useCase(history);

        const RecordedCheck recorded = useCase.execute(recordOn(4, {"/home/ada"}, 50 * kMiB), {keepHistory, 30});

        ASSERT_TRUE(recorded.sinceLast.has_value());
        EXPECT_EQ(recorded.sinceLast->changes.size(), 1U);
        EXPECT_EQ(history.stored.records.size(), 1U);
        ASSERT_EQ(recorded.saving.has_value(), keepHistory);
        if (keepHistory) {
            EXPECT_EQ(recorded.saving->result, HistorySaving::notEnoughSpace);
        }
    }
}

} // namespace
} // namespace orvik
