#include "HistoryText.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "JsonText.h"
#include "PresentationSupport.h"
#include "ReportJson.h"

namespace lumidor
{

using namespace orvik;

namespace
{

std::string shownPath(const std::string &path, const std::string &homePath)
{
    if (!homePath.empty() && homePath != "/" && path.starts_with(homePath)
        && (path.size() == homePath.size() || path[homePath.size()] == '/')) {
        return visibleText("~" + path.substr(homePath.size()));
    }
    return visibleText(path);
}

// "grew by 9 GB", "shrank by 1 GB", "did not change".
std::string changeWords(std::int64_t bytes)
{
    if (bytes > 0) {
        return "grew by " + byteText(bytes);
    }
    if (bytes < 0) {
        return "shrank by " + byteText(bytes == INT64_MIN ? INT64_MAX : -bytes);
    }
    return "did not change";
}

// The places' change after the disk's: "by 2 GB" when it goes the same way.
std::string placesWords(std::int64_t disk, std::int64_t found)
{
    if (disk != 0 && found != 0 && (disk > 0) == (found > 0)) {
        return "by " + byteText(found > 0 ? found : (found == INT64_MIN ? INT64_MAX : -found));
    }
    return changeWords(found);
}

std::string_view changeLabel(ItemChangeKind kind)
{
    switch (kind) {
    case ItemChangeKind::grew:
        return "grew     ";
    case ItemChangeKind::shrank:
        return "shrank   ";
    case ItemChangeKind::appeared:
        return "new      ";
    case ItemChangeKind::gone:
        return "gone     ";
    case ItemChangeKind::cameBack:
        return "came back";
    }
    return {};
}

bool readNumber(std::string_view text, std::size_t from, std::size_t digits, int &value)
{
    if (text.size() < from + digits) {
        return false;
    }
    const char *first = text.data() + from;
    const auto [end, error] = std::from_chars(first, first + digits, value);
    return error == std::errc() && end == first + digits;
}

} // namespace

std::string signedByteText(std::int64_t bytes)
{
    if (bytes > 0) {
        return "+" + byteText(bytes);
    }
    if (bytes < 0) {
        return "\u2212" + byteText(bytes == INT64_MIN ? INT64_MAX : -bytes);
    }
    return byteText(0);
}

std::string sinceText(std::string_view heading, const HistoryDifference &difference, const std::string &homePath)
{
    std::string text = "\n" + std::string(heading) + "\n";
    if (!difference.comparable) {
        return text + "  Not comparable: that check was of another profile, other places or another user.\n";
    }
    text += "  ";
    if (difference.usedBytesChange) {
        text += "The disk " + changeWords(*difference.usedBytesChange) + "; the checked places "
            + placesWords(*difference.usedBytesChange, difference.foundBytesChange) + ".\n";
    } else {
        text += "The checked places " + changeWords(difference.foundBytesChange) + ".\n";
    }
    if (difference.changes.empty()) {
        return text + "  No item changed by more than 1 MiB or 1 %.\n";
    }
    for (const ItemChange &change : difference.changes) {
        std::string size = signedByteText(change.change());
        // The minus sign is one character in three bytes: pad by characters.
        const std::size_t width = size.starts_with("\u2212") ? size.size() - 2 : size.size();
        size.append(width < 10 ? 10 - width : 0, ' ');
        text += "  " + size + " " + std::string(changeLabel(change.kind)) + "  " + shownPath(change.path, homePath)
            + "  (" + visibleText(change.ruleID) + ")\n";
    }
    return text;
}

std::string sinceJson(const HistoryDifference &difference)
{
    std::vector<std::string> changes;
    changes.reserve(difference.changes.size());
    for (const ItemChange &change : difference.changes) {
        changes.push_back(json::Object()
                              .add("ruleID", json::string(change.ruleID))
                              .add("path", json::string(change.path))
                              .add("change", json::string(toRawValue(change.kind)))
                              .add("bytesBefore", json::integer(change.bytesBefore))
                              .add("bytesAfter", json::integer(change.bytesAfter))
                              .text());
    }
    return json::Object()
        .add("comparable", json::boolean(difference.comparable))
        .add("previousCreatedAt", isoTimeJson(difference.previousCreatedAt))
        .add("usedBytesChange",
            difference.usedBytesChange ? json::integer(*difference.usedBytesChange) : std::string(json::null))
        .add("foundBytesChange", json::integer(difference.foundBytesChange))
        .add("changes", json::array(changes))
        .text();
}

std::string historyListText(std::span<const HistoryRecord> newestFirst)
{
    if (newestFirst.empty()) {
        return "No checks in the history yet.\n";
    }
    std::string text;
    for (const HistoryRecord &record : newestFirst) {
        text += minuteText(record.createdAt) + " · " + std::string(toRawValue(record.profile)) + " · used "
            + (record.volume ? byteText(record.volume->usedBytes()) : std::string("unknown")) + " · found "
            + byteText(record.foundBytes) + (record.isPartial ? " · partial" : "") + "\n";
    }
    return text;
}

std::optional<TimePoint> parseTimeText(std::string_view text)
{
    if (text.ends_with('Z')) {
        text.remove_suffix(1);
    }
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!readNumber(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || text[7] != '-'
        || !readNumber(text, 5, 2, month) || !readNumber(text, 8, 2, day)) {
        return std::nullopt;
    }
    if (text.size() > 10) {
        const bool withSeconds = text.size() == 19;
        if ((text.size() != 16 && !withSeconds) || (text[10] != 'T' && text[10] != ' ') || text[13] != ':'
            || !readNumber(text, 11, 2, hour) || !readNumber(text, 14, 2, minute)
            || (withSeconds && (text[16] != ':' || !readNumber(text, 17, 2, second)))) {
            return std::nullopt;
        }
    }
    const std::chrono::year_month_day date{std::chrono::year(year),
        std::chrono::month(static_cast<unsigned>(month)),
        std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    return TimePoint(std::chrono::sys_days(date)) + std::chrono::hours(hour) + std::chrono::minutes(minute)
        + std::chrono::seconds(second);
}

} // namespace lumidor
