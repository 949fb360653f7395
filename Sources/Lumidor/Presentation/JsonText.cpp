#include "JsonText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "PresentationSupport.h"

namespace lumidor::json
{

std::string string(std::string_view text)
{
    static constexpr std::string_view kHex = "0123456789abcdef";
    const std::string valid = displayText(text);
    std::string result;
    result.reserve(valid.size() + 2);
    result.push_back('"');
    for (const char c : valid) {
        switch (c) {
        case '"':
            result.append("\\\"");
            break;
        case '\\':
            result.append("\\\\");
            break;
        case '\b':
            result.append("\\b");
            break;
        case '\f':
            result.append("\\f");
            break;
        case '\n':
            result.append("\\n");
            break;
        case '\r':
            result.append("\\r");
            break;
        case '\t':
            result.append("\\t");
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20U) {
                const auto code = static_cast<unsigned char>(c);
                result.append("\\u00");
                result.push_back(kHex[code >> 4U]);
                result.push_back(kHex[code & 0x0FU]);
            } else {
                result.push_back(c);
            }
        }
    }
    result.push_back('"');
    return result;
}

std::string integer(std::int64_t value)
{
    return std::to_string(value);
}

std::string number(double value)
{
    if (!std::isfinite(value)) {
        return std::string(null);
    }
    // Below 2^53 every integer is a double: a whole number there is written as an integer.
    constexpr double kExactIntegers = 9007199254740992.0;
    if (std::trunc(value) == value && std::fabs(value) < kExactIntegers) {
        return std::to_string(static_cast<std::int64_t>(value));
    }
    // The shortest digits that read back as the value, and their decimal exponent, from the
    // exponent form "d.ddde±x".
    std::array<char, 64> buffer{};
    const auto converted =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::abs(value), std::chars_format::scientific);
    const std::string_view scientific(buffer.data(), static_cast<std::size_t>(converted.ptr - buffer.data()));
    const auto e = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, e)) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
    const auto count = static_cast<int>(digits.size());

    // Appended piece by piece: GCC 12 warns, wrongly, of overlapping copies in "literal" + string.
    std::string decimal;
    if (exponent < 0) {
        decimal.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
    } else if (count <= exponent + 1) {
        decimal.append(digits).append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
        const auto point = static_cast<std::size_t>(exponent + 1);
        decimal.append(digits, 0, point).append(1, '.').append(digits, point);
    }
    std::string exponential(1, digits.front());
    if (count > 1) {
        exponential.append(1, '.').append(digits, 1);
    }
    exponential.append(exponent < 0 ? "e-" : "e+");
    const std::string power = std::to_string(std::abs(exponent));
    if (power.size() < 2) {
        exponential.push_back('0');
    }
    exponential.append(power);
    std::string result(value < 0 ? "-" : "");
    result.append(exponential.size() < decimal.size() ? exponential : decimal);
    return result;
}

std::string boolean(bool value)
{
    return value ? "true" : "false";
}

std::string array(const std::vector<std::string> &values)
{
    std::string result = "[";
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (index > 0) {
            result.push_back(',');
        }
        result.append(values[index]);
    }
    result.push_back(']');
    return result;
}

Object &Object::add(std::string_view key, std::string value)
{
    m_members.emplace_back(std::string(key), std::move(value));
    return *this;
}

std::string Object::text()
{
    std::sort(m_members.begin(), m_members.end(), [](const auto &left, const auto &right) {
        return left.first < right.first;
    });
    std::string result = "{";
    for (std::size_t index = 0; index < m_members.size(); ++index) {
        if (index > 0) {
            result.push_back(',');
        }
        result.append(string(m_members[index].first));
        result.push_back(':');
        result.append(m_members[index].second);
    }
    result.push_back('}');
    return result;
}

} // namespace lumidor::json
