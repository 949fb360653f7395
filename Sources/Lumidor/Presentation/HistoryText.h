#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "OrvikDomain/HistoryDifference.h"
#include "OrvikDomain/HistoryRecord.h"
#include "OrvikDomain/StorageObservation.h"

namespace lumidor
{

// A size change with its sign: "+2.1 GB", "−300 MB", "0 bytes".
std::string signedByteText(std::int64_t bytes);

// The section the text report ends with when it is compared with an earlier check: the heading
// ("Since the last check (2024-05-06 07:08 UTC)"), the volume's change beside the change found
// ("The disk grew by 9 GB; the checked places by 2 GB."), then one line per changed item, the
// largest change first. Paths below `homePath` are written with "~".
std::string sinceText(
    std::string_view heading, const orvik::HistoryDifference &difference, const std::string &homePath);

// The report's "since" object: comparable, previousCreatedAt, usedBytesChange (null when a check
// has no volume figures), foundBytesChange and the changes (ruleID, path, change, bytesBefore,
// bytesAfter).
std::string sinceJson(const orvik::HistoryDifference &difference);

// `lumidor history`: one line per record, newest first: time, profile, used and found bytes.
std::string historyListText(std::span<const orvik::HistoryRecord> newestFirst);

// A time given on the command line, in UTC: "2024-05-06", "2024-05-06T07:08", "2024-05-06T07:08:09"
// (a space may stand for the "T"; a trailing "Z" is allowed). Absent when it is none of these.
std::optional<orvik::TimePoint> parseTimeText(std::string_view text);

} // namespace lumidor
