#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumidor::json
{

// JSON text, compact, in the one form the command line has always written (Qt's compact JSON
// form, which tools and tests that read the output may compare byte for byte).

// A string: the text made valid UTF-8 (displayText), `"` and `\` escaped, the control characters
// below U+0020 as \b \f \n \r \t or \u00xx (lower-case hexadecimal); everything else as it is.
std::string string(std::string_view text);

// The same string, appended to `out`: one pass over the text, no copy of it.
void appendString(std::string &out, std::string_view text);

// An integer, exactly.
std::string integer(std::int64_t value);

// The same integer, appended to `out`.
void appendInteger(std::string &out, std::int64_t value);

// A double: a whole number below 2^53 in magnitude as an integer (15000000000); any other value
// with the shortest digits that read back as the same value, in the shorter of decimal and
// exponent form (decimal on a tie; the exponent with its sign and at least two digits: 1e-05,
// 9.1e+15). Zero of either sign is 0; a value that is not finite is null.
std::string number(double value);

std::string boolean(bool value);

inline constexpr std::string_view null = "null";

// An array of JSON values.
std::string array(const std::vector<std::string> &values);

// An object: members are given in any order and written with their keys in ascending byte order
// (as the command line's documents have always been sorted).
class Object
{
public:
    Object &add(std::string_view key, std::string value);
    Object &add(std::string_view key, std::string_view value) { return add(key, std::string(value)); }
    Object &add(std::string_view key, const char *value) = delete; // a value is JSON text, not a C string
    [[nodiscard]] std::string text();

private:
    std::vector<std::pair<std::string, std::string>> m_members;
};

} // namespace lumidor::json
