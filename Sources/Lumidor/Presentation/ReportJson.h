#pragma once

#include <ostream>
#include <string>

#include <QJsonObject>

#include "OrvikDomain/Classification.h"
#include "OrvikDomain/ExplanationReport.h"

namespace lumidor
{

// The machine-readable forms of the command line. Field names are the records' field names,
// enumerations their raw values, absent optional values null (the key stays), integers exact,
// durations in seconds, times ISO 8601 in UTC. Text that is not valid UTF-8 is repaired with
// U+FFFD so the document is always valid JSON.
QJsonObject toJson(const orvik::Classification &classification);
QJsonObject toJson(const orvik::ExplanationReport &report);

// toJson(report) as one compact JSON document and a newline, written item by item.
void writeJson(const orvik::ExplanationReport &report, std::ostream &out);

// One compact JSON document followed by a newline.
std::string jsonLine(const QJsonObject &object);

} // namespace lumidor
