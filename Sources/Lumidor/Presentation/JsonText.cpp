#include "JsonText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "OrvikApplication/Text/UnicodeText.h"

namespace lumidor::json
{

std::string string(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 2);
    appendString(result, text);
    return result;
}

void appendString(std::string &out, std::string_view text)
{
    static constexpr std::string_view kHex = "0123456789abcdef";
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    out.push_back('"');
    std::size_t offset = 0;
    while (offset < text.size()) {
        // Printable ASCII other than `"` and `\` is written as it is, a run at a time.
        std::size_t plain = offset;
        while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x7F && text[plain] != '"'
            && text[plain] != '\\') {
            ++plain;
        }
        out.append(text.substr(offset, plain - offset));
        offset = plain;
        if (offset == text.size()) {
            break;
        }
        const char c = text[offset];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80U) {
            // Valid sequences are copied whole; a byte that begins none becomes U+FFFD, as in
            // displayText.
            const orvik::UnicodeText::CodePoint codePoint = orvik::UnicodeText::firstCodePoint(text.substr(offset));
            out.append(codePoint.valid ? codePoint.bytes : kReplacement);
            offset += codePoint.bytes.size();
            continue;
        }
        ++offset;
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (byte < 0x20U) {
                out.append("\\u00");
                out.push_back(kHex[byte >> 4U]);
                out.push_back(kHex[byte & 0x0FU]);
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

std::string integer(std::int64_t value)
{
    return std::to_string(value);
}

void appendInteger(std::string &out, std::int64_t value)
{
    std::array<char, 24> buffer{};
    const auto converted = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), converted.ptr);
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
