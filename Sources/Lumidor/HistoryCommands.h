#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "OrvikApplication/HistoryStore.h"
#include "OrvikDomain/HistoryDifference.h"
#include "OrvikDomain/HistoryRecord.h"

namespace lumidor
{

// What `report --since` compares with: the last check, the check that stands for a time, or a
// report saved with `report --json`.
struct SinceChoice {
    enum class Kind { last, time, savedReport };
    Kind kind = Kind::last;
    orvik::TimePoint time;
    orvik::HistoryRecord savedReport;
};

// Reads the value of --since: "last", a time (HistoryText.h says which forms), else the path of a
// saved report, relative to `workingDirectory`. On failure, the message.
[[nodiscard]] std::variant<SinceChoice, std::string> chooseSince(
    const std::string &value, const std::string &workingDirectory);

// The record of the saved report at `path` (`report --json` output); on failure, the message.
[[nodiscard]] std::variant<orvik::HistoryRecord, std::string> readSavedReport(const std::string &path);

// The difference `choice` asks for, with the heading of its text section; absent (with the
// heading) when there is nothing to compare with. Messages about skipped history files go to `err`.
struct ChosenDifference {
    std::string heading;
    std::optional<orvik::HistoryDifference> difference;
};
[[nodiscard]] ChosenDifference differenceSince(const SinceChoice &choice,
    const orvik::HistoryStore *history,
    const orvik::HistoryRecord &current,
    std::ostream &err);

// `lumidor history`: the kept records, newest first.
int listHistory(const orvik::HistoryStore &history, std::ostream &out, std::ostream &err);

// `lumidor diff OLD NEW`: compares two saved reports.
int compareSavedReports(const std::string &oldPath,
    const std::string &newPath,
    bool asJson,
    const std::string &homePath,
    std::ostream &out,
    std::ostream &err);

} // namespace lumidor
