#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "OrvikDomain/Classification.h"
#include "OrvikDomain/ExplanationReport.h"
#include "OrvikDomain/Profile.h"

namespace lumidor
{

// The machine-readable forms of the command line. Field names are the records' field names,
// enumerations their raw values, absent optional values null (the key stays), integers exact,
// durations in seconds, times ISO 8601 in UTC. Text that is not valid UTF-8 is repaired with
// U+FFFD so the document is always valid JSON. Compact, keys in ascending order (JsonText.h).

// The report as one JSON document and a newline, written item by item: a report of thousands of
// items never exists in memory a second time as JSON text.
// `since`, JSON text, is the report's "since" member (present only when given).
void writeJson(
    const orvik::ExplanationReport &report, std::ostream &out, const std::optional<std::string> &since = std::nullopt);

// A time as the documents write it: an ISO 8601 string in UTC with milliseconds,
// "2024-05-06T07:08:09.010Z".
std::string isoTimeJson(orvik::TimePoint time);

// The classification object of an item, as in the report.
std::string classificationJson(const orvik::Classification &classification);

// `explain --json`: the classification object with the profile that explained it added, and a
// newline.
std::string classificationJsonLine(const orvik::Classification &classification, orvik::Profile profile);

} // namespace lumidor
