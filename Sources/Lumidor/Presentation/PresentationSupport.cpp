#include "PresentationSupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include <QString>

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
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
    });
    if (ascii) {
        return std::string(text);
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString();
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
