/*
 * Picks an earlier check from the stored records and compares the new one with it. The functions
 * rely on records running newest first: the first match of a forward scan is the newest, and
 * everything after an index is older. execute loads and compares before it saves, so the new
 * record cannot be chosen as its own predecessor.
 */
#include "OrvikApplication/CheckHistory.h"

#include <algorithm>

namespace orvik
{

namespace CheckHistory
{

std::optional<std::size_t> lastRecord(std::span<const HistoryRecord> newestFirst, const HistoryRecord &current)
{
    for (std::size_t index = 0; index < newestFirst.size(); ++index) {
        if (areComparable(newestFirst[index], current)) {
            return index;
        }
    }
    return newestFirst.empty() ? std::nullopt : std::optional<std::size_t>(0);
}

std::optional<std::size_t> recordAt(
    std::span<const HistoryRecord> newestFirst, TimePoint time, const HistoryRecord &current)
{
    const bool anyComparable = std::any_of(newestFirst.begin(), newestFirst.end(), [&](const HistoryRecord &record) {
        return areComparable(record, current);
    });
    std::optional<std::size_t> oldestAfter;
    for (std::size_t index = 0; index < newestFirst.size(); ++index) {
        if (anyComparable && !areComparable(newestFirst[index], current)) {
            continue;
        }
        if (newestFirst[index].createdAt <= time) {
            return index;
        }
        // Overwritten on each pass, so it ends at the oldest candidate. With records made at 50,
        // 40 and 30, time 45 returns index 1 and time 20 falls through to index 2.
        oldestAfter = index;
    }
    return oldestAfter;
}

HistoryDifference differenceFrom(
    std::span<const HistoryRecord> newestFirst, std::size_t index, const HistoryRecord &current)
{
    // `index` must be below the size; for the last record the older ones are an empty span.
    return compareRecords(newestFirst[index], current, newestFirst.subspan(index + 1));
}

} // namespace CheckHistory

RecordedCheck RecordCheckUseCase::execute(const HistoryRecord &current, const HistorySettings &settings) const
{
    RecordedCheck result;
    StoredHistory stored = m_store.load();
    result.messages = std::move(stored.messages);
    if (const auto last = CheckHistory::lastRecord(stored.records, current)) {
        result.sinceLast = CheckHistory::differenceFrom(stored.records, *last, current);
    }
    if (settings.keepHistory) {
        result.saving = m_store.save(current, settings.recordsKept);
    }
    return result;
}

} // namespace orvik
