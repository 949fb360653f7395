#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "OrvikDomain/ScanModels.h"

namespace lumidor
{

// The text in which every size is written: decimal units (1 kB = 1,000 bytes), the unit chosen
// to fit the size; a count below 1 is written as zero.
std::string byteText(std::int64_t bytes);

// Items measured below this many bytes are small: empty folders, a state file, a few kilobytes of
// logs. Lists that show only the first items of a category fold them away (the window behind its
// "Show N more", the text report in its "and N more"); complete lists (--all, JSON) keep them.
inline constexpr std::int64_t kSmallItemBytes = 64 * 1024;

// A count with thousands separators ("123,456").
std::string countText(std::int64_t count);

// Text that is safe to show or put into JSON: bytes that are not valid UTF-8 (file names are
// bytes) become U+FFFD; valid text is returned unchanged. A byte that does not begin a complete,
// well-formed sequence (the shortest form of a scalar value: no surrogates, nothing above
// U+10FFFF) is replaced on its own, and decoding goes on at the next byte (UnicodeText's
// decoding, as everywhere else).
std::string displayText(std::string_view text);

// Text as displayText makes it, with the characters that would act instead of showing written as
// visible escapes: names on disk may hold line breaks, terminal escape sequences or bidirectional
// controls, which would break a report's lines or a row's layout, drive the terminal, or show a
// name reversed. "\n", "\t" and "\r" stand for themselves, every other control character and
// bidirectional mark or override as "\u{1B}", "\u{202E}". The text report and the window show
// names this way.
std::string visibleText(std::string_view text);

// A point in time in UTC, field by field (days begin at midnight UTC; the milliseconds are those
// of the time truncated towards the past).
struct UtcTime {
    int year = 1970;
    unsigned month = 1;
    unsigned day = 1;
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    unsigned millisecond = 0;
};
UtcTime utcTime(std::chrono::system_clock::time_point time);
// The time to the minute, in UTC: "2024-05-06 07:08 UTC".
std::string minuteText(std::chrono::system_clock::time_point time);

// How a kind of scan issue is named where its count is shown: the text report gives each count
// a line that says what was missed, the window a short label beside the count. The two wordings
// differ on purpose and are kept side by side here so that neither changes alone.
struct IssueKindWording {
    std::string_view reportLine;
    std::string_view windowLabel;
};
IssueKindWording issueKindWording(orvik::ScanIssueKind kind);

} // namespace lumidor
