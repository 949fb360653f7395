#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "OrvikDomain/HistoryRecord.h"

namespace lumidor
{

// The history record of a report saved with `report --json`: its time, profile, checked places
// (the roots), volume, found bytes and each item's rule id, path, sizes and file count. A saved
// report does not name its user, so the record's user is unknown (""). On failure, the reason:
// "not JSON: …" or "not a report of lumidor: …". Never throws.
[[nodiscard]] std::variant<orvik::HistoryRecord, std::string> recordOfSavedReport(std::string_view json);

} // namespace lumidor
