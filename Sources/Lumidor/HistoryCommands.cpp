#include "HistoryCommands.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "OrvikApplication/CheckHistory.h"
#include "OrvikDomain/LexicalPath.h"
#include "Presentation/HistoryText.h"
#include "Presentation/PresentationSupport.h"
#include "Presentation/SavedReport.h"
#include "Presentation/TerminalText.h"

namespace lumidor
{

using namespace orvik;

namespace
{

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

void tellSkipped(const StoredHistory &stored, std::ostream &err)
{
    for (const std::string &message : stored.messages) {
        err << problemLine("history: skipped " + message);
    }
}

} // namespace

std::variant<HistoryRecord, std::string> readSavedReport(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return "cannot read " + displayText(path) + ": " + std::strerror(errno);
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        return "cannot read " + displayText(path) + ": " + std::strerror(errno);
    }
    auto record = recordOfSavedReport(text);
    if (auto *problem = std::get_if<std::string>(&record)) {
        return displayText(path) + ": " + *problem;
    }
    return record;
}

std::variant<SinceChoice, std::string> chooseSince(const std::string &value, const std::string &workingDirectory)
{
    SinceChoice choice;
    if (value == "last") {
        return choice;
    }
    if (const auto time = parseTimeText(value)) {
        choice.kind = SinceChoice::Kind::time;
        choice.time = *time;
        return choice;
    }
    const std::string path = value.starts_with('/') ? value : workingDirectory + "/" + value;
    auto record = readSavedReport(LexicalPath::normalize(path));
    if (auto *problem = std::get_if<std::string>(&record)) {
        return "--since takes last, a date (2024-05-06) or a saved report: " + *problem;
    }
    choice.kind = SinceChoice::Kind::savedReport;
    choice.savedReport = std::get<HistoryRecord>(std::move(record));
    return choice;
}

ChosenDifference differenceSince(
    const SinceChoice &choice, const HistoryStore *history, const HistoryRecord &current, std::ostream &err)
{
    if (choice.kind == SinceChoice::Kind::savedReport) {
        return {"Since the saved report of " + minuteText(choice.savedReport.createdAt),
            compareRecords(choice.savedReport, current)};
    }
    StoredHistory stored;
    if (history != nullptr) {
        stored = history->load();
        tellSkipped(stored, err);
    }
    const std::optional<std::size_t> index = choice.kind == SinceChoice::Kind::last
        ? CheckHistory::lastRecord(stored.records, current)
        : CheckHistory::recordAt(stored.records, choice.time, current);
    const std::string heading = choice.kind == SinceChoice::Kind::last ? "Since the last check" : "Since the check of";
    if (!index) {
        return {choice.kind == SinceChoice::Kind::last ? heading : "Since that time", std::nullopt};
    }
    const HistoryRecord &previous = stored.records[*index];
    const std::string when = minuteText(previous.createdAt);
    return {choice.kind == SinceChoice::Kind::last ? heading + " (" + when + ")" : heading + " " + when,
        CheckHistory::differenceFrom(stored.records, *index, current)};
}

int listHistory(const HistoryStore &history, std::ostream &out, std::ostream &err)
{
    const StoredHistory stored = history.load();
    tellSkipped(stored, err);
    out << historyListText(stored.records);
    out.flush();
    return kExitSuccess;
}

int compareSavedReports(const std::string &oldPath,
    const std::string &newPath,
    bool asJson,
    const std::string &homePath,
    std::ostream &out,
    std::ostream &err)
{
    auto before = readSavedReport(oldPath);
    auto after = readSavedReport(newPath);
    for (const auto *read : {&before, &after}) {
        if (const auto *problem = std::get_if<std::string>(read)) {
            err << problemLine(*problem);
            return kExitFailure;
        }
    }
    const HistoryRecord &previous = std::get<HistoryRecord>(before);
    const HistoryDifference difference = compareRecords(previous, std::get<HistoryRecord>(after));
    if (asJson) {
        out << sinceJson(difference) << "\n";
    } else {
        // The section's leading blank line separates it from a report; alone it is not needed.
        out << sinceText("Since the saved report of " + minuteText(previous.createdAt), difference, homePath).substr(1);
    }
    out.flush();
    return kExitSuccess;
}

} // namespace lumidor
