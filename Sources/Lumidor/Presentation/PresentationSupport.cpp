#include "PresentationSupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "OrvikApplication/Text/UnicodeText.h"

namespace lumidor
{

std::string byteText(std::int64_t bytes)
{
    if (bytes < 1) {
        return "Zero KB";
    }
    if (bytes < 1000) {
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    }
    static constexpr std::array<const char *, 6> kUnits{"KB", "MB", "GB", "TB", "PB", "EB"};
    // Whole kilobytes, one decimal for megabytes, two from gigabytes on; a value that rounds up
    // to 1,000 moves on to the next unit. Trailing zeros are dropped.
    auto value = static_cast<double>(bytes) / 1000.0;
    std::size_t unit = 0;
    std::array<char, 32> buffer{};
    while (true) {
        const int decimals = unit == 0 ? 0 : (unit == 1 ? 1 : 2);
        std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
        if (std::strtod(buffer.data(), nullptr) < 1000.0 || unit + 1 == kUnits.size()) {
            break;
        }
        value /= 1000.0;
        ++unit;
    }
    std::string number(buffer.data());
    if (number.find('.') != std::string::npos) {
        while (number.back() == '0') {
            number.pop_back();
        }
        if (number.back() == '.') {
            number.pop_back();
        }
    }
    return number + " " + kUnits[unit];
}

std::string countText(std::int64_t count)
{
    const bool negative = count < 0;
    std::string digits = std::to_string(count);
    if (negative) {
        digits.erase(0, 1);
    }
    std::string result;
    result.reserve(digits.size() + digits.size() / 3 + 1);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            result.push_back(',');
        }
        result.push_back(digits[i]);
    }
    return negative ? "-" + result : result;
}

std::string displayText(std::string_view text)
{
    const auto isContinuation = [&](std::size_t index) {
        return index < text.size() && (static_cast<unsigned char>(text[index]) & 0xC0U) == 0x80U;
    };
    const auto firstInvalid = [&](std::size_t from) {
        for (std::size_t index = from; index < text.size();) {
            const auto lead = static_cast<unsigned char>(text[index]);
            if (lead < 0x80U) {
                ++index;
                continue;
            }
            // The sequence's length, the bits its lead byte carries and the least value it may encode.
            std::size_t length = 0;
            char32_t value = 0;
            char32_t least = 0;
            if (lead >= 0xC2U && lead <= 0xDFU) {
                length = 2;
                value = lead & 0x1FU;
                least = 0x80;
            } else if (lead >= 0xE0U && lead <= 0xEFU) {
                length = 3;
                value = lead & 0x0FU;
                least = 0x800;
            } else if (lead >= 0xF0U && lead <= 0xF4U) {
                length = 4;
                value = lead & 0x07U;
                least = 0x10000;
            } else {
                return index;
            }
            for (std::size_t next = 1; next < length; ++next) {
                if (!isContinuation(index + next)) {
                    return index;
                }
                value = (value << 6U) | (static_cast<unsigned char>(text[index + next]) & 0x3FU);
            }
            if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
                return index;
            }
            index += length;
        }
        return text.size();
    };

    std::size_t invalid = firstInvalid(0);
    if (invalid == text.size()) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size() + 8);
    std::size_t done = 0;
    while (invalid < text.size()) {
        result.append(text.substr(done, invalid - done));
        result.append("\xEF\xBF\xBD");
        done = invalid + 1;
        invalid = firstInvalid(done);
    }
    result.append(text.substr(done));
    return result;
}

namespace
{

bool isInvisibleControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x061C || c == 0x200E || c == 0x200F
        || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

std::string visibleText(std::string_view text)
{
    const std::string utf8 = displayText(text); // well-formed UTF-8 from here on
    std::string out;
    out.reserve(utf8.size());
    for (const orvik::UnicodeText::CodePoint codePoint : orvik::UnicodeText::CodePoints(utf8)) {
        const char32_t c = codePoint.value;
        if (c == '\n') {
            out.append("\\n");
        } else if (c == '\t') {
            out.append("\\t");
        } else if (c == '\r') {
            out.append("\\r");
        } else if (isInvisibleControl(c)) {
            std::array<char, 16> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u{%X}", static_cast<unsigned>(c));
            out.append(escape.data());
        } else {
            out.append(codePoint.bytes);
        }
    }
    return out;
}

UtcTime utcTime(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto millis = floor<milliseconds>(time);
    const auto day = floor<days>(millis);
    const year_month_day date(day);
    const hh_mm_ss clock(millis - day);
    return {static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()),
        static_cast<unsigned>(date.day()),
        static_cast<unsigned>(clock.hours().count()),
        static_cast<unsigned>(clock.minutes().count()),
        static_cast<unsigned>(clock.seconds().count()),
        static_cast<unsigned>(clock.subseconds().count())};
}

IssueKindWording issueKindWording(orvik::ScanIssueKind kind)
{
    using orvik::ScanIssueKind;
    switch (kind) {
    case ScanIssueKind::unavailableRoot:
        return {"Areas not available", "Location unavailable"};
    case ScanIssueKind::permissionDenied:
        return {"Places the system did not allow to be read", "Access not allowed"};
    case ScanIssueKind::transientFileChange:
        return {"Files that changed during the check", "Items changed during checking"};
    case ScanIssueKind::volumeBoundarySkipped:
        return {"Other volumes skipped", "Other disks not included"};
    case ScanIssueKind::metadataUnavailable:
        return {"Places that could not be examined", "Details unavailable"};
    case ScanIssueKind::cancelled:
        return {"Check stopped early", "Check stopped early"};
    }
    return {};
}

} // namespace lumidor
