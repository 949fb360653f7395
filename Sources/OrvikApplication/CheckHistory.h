#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "OrvikApplication/HistoryStore.h"
#include "OrvikDomain/HistoryDifference.h"
#include "OrvikDomain/HistoryRecord.h"

namespace orvik
{

// The user's choices about the history.
struct HistorySettings {
    bool keepHistory = true; // "Keep a history of checks"
    int recordsKept = 30;
};

// Picking the record to compare a check with, and comparing.
namespace CheckHistory
{

// The record a new check is compared with by default: the newest comparable record, else the
// newest record (which then tells that they are not comparable). Absent when there is none.
[[nodiscard]] std::optional<std::size_t> lastRecord(
    std::span<const HistoryRecord> newestFirst, const HistoryRecord &current);

// The record that stands for the state at `time`: the newest made at or before it, else the
// oldest made after it, among the records comparable with `current` when there are any (else
// among all, which then tells that they are not comparable). Absent when there is none.
[[nodiscard]] std::optional<std::size_t> recordAt(
    std::span<const HistoryRecord> newestFirst, TimePoint time, const HistoryRecord &current);

// The difference from record `index` to `current`; the records older than it tell what came back.
[[nodiscard]] HistoryDifference differenceFrom(
    std::span<const HistoryRecord> newestFirst, std::size_t index, const HistoryRecord &current);

} // namespace CheckHistory

// What keeping a check in the history did.
struct RecordedCheck {
    std::optional<HistoryDifference> sinceLast; // absent when there was nothing to compare with
    std::optional<HistorySaveOutcome> saving; // absent when the history is off
    std::vector<std::string> messages; // files of the history that were skipped
};

// After a check: compares it with the last record, then keeps it when the history is on. The
// difference is told even when the record could not be written.
class RecordCheckUseCase
{
public:
    explicit RecordCheckUseCase(HistoryStore &store)
        : m_store(store)
    {
    }
    [[nodiscard]] RecordedCheck execute(const HistoryRecord &current, const HistorySettings &settings) const;

private:
    HistoryStore &m_store;
};

} // namespace orvik
