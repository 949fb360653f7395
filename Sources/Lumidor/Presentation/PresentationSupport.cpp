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
    // Nearly every name is valid UTF-8 and comes back as it is; otherwise the valid runs are
    // copied whole and each byte that begins no well-formed sequence becomes U+FFFD.
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string result;
    std::size_t copied = 0; // bytes of `text` accounted for in `result`
    std::size_t offset = 0;
    for (const orvik::UnicodeText::CodePoint codePoint : orvik::UnicodeText::CodePoints(text)) {
        if (!codePoint.valid) {
            if (copied == 0) {
                result.reserve(text.size() + 8);
            }
            result.append(text.substr(copied, offset - copied));
            result.append(kReplacement);
            copied = offset + 1;
        }
        offset += codePoint.bytes.size();
    }
    if (copied == 0) {
        return std::string(text);
    }
    result.append(text.substr(copied));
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
    const bool printableAscii = std::all_of(text.begin(), text.end(), [](char c) {
        return c >= 0x20 && c < 0x7F;
    });
    if (printableAscii) {
        return std::string(text);
    }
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

std::string minuteText(std::chrono::system_clock::time_point time)
{
    const UtcTime utc = utcTime(time);
    std::array<char, 48> buffer{};
    std::snprintf(buffer.data(),
        buffer.size(),
        "%04d-%02u-%02u %02u:%02u UTC",
        utc.year,
        utc.month,
        utc.day,
        utc.hour,
        utc.minute);
    return buffer.data();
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
