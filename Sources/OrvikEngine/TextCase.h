#pragma once

#include <string>
#include <string_view>

namespace orvik::TextCase
{

// Unicode lower-casing of UTF-8 text, code point by code point (so "ÉCLAIR" becomes "éclair").
// Bytes that are not part of valid UTF-8 are kept as they are; never fails.
std::string lowercased(std::string_view text);

// The same, appended to `out`.
void appendLowercased(std::string &out, std::string_view text);

} // namespace orvik::TextCase
