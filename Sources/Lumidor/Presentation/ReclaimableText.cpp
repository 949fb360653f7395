#include "ReclaimableText.h"

#include <string_view>

#include "PresentationSupport.h"

namespace lumidor
{

using namespace orvik;

namespace
{

std::string_view reasonLabel(ReclaimReasonKind kind) noexcept
{
    switch (kind) {
    case ReclaimReasonKind::hardLinksInside:
        return "hard links inside, counted once";
    case ReclaimReasonKind::hardLinksElsewhere:
        return "hard links from elsewhere";
    case ReclaimReasonKind::sharedExtents:
        return "shared blocks";
    case ReclaimReasonKind::compressed:
        return "compressed";
    case ReclaimReasonKind::snapshot:
        return "snapshots";
    case ReclaimReasonKind::notChecked:
        return "not checked";
    }
    return {};
}

// The unit of a byte text ("GB" of "4.6 GB"); empty for "Zero KB" and counts of bytes, which
// are written out in full.
std::string_view unitOf(std::string_view text) noexcept
{
    const std::size_t space = text.rfind(' ');
    if (space == std::string_view::npos || text.starts_with("Zero") || text.ends_with("byte")
        || text.ends_with("bytes")) {
        return {};
    }
    return text.substr(space + 1);
}

} // namespace

std::string reclaimableText(const ReclaimableRange &range, std::int64_t measuredBytes)
{
    if (range.atLeastBytes >= measuredBytes) {
        return {};
    }
    std::string text = "Comes back if removed: ";
    if (range.atLeastBytes == range.atMostBytes) {
        text += byteText(range.atLeastBytes);
    } else {
        text += "at least " + byteText(range.atLeastBytes) + ", up to " + byteText(range.atMostBytes);
    }
    for (std::size_t index = 0; index < range.reasons.size(); ++index) {
        const ReclaimReason &reason = range.reasons[index];
        text += index == 0 ? " (" : "; ";
        text += reasonLabel(reason.kind);
        text += ": " + byteText(reason.bytes);
    }
    if (!range.reasons.empty()) {
        text += ")";
    }
    return text;
}

std::string reclaimableSpanText(const ReclaimableRange &range, std::int64_t measuredBytes)
{
    if (range.atLeastBytes == measuredBytes && range.atMostBytes == measuredBytes) {
        return {};
    }
    const std::string most = byteText(range.atMostBytes);
    if (range.atLeastBytes == range.atMostBytes) {
        return "comes back: " + most;
    }
    if (range.atLeastBytes <= 0) {
        return "comes back: up to " + most;
    }
    const std::string least = byteText(range.atLeastBytes);
    const std::string_view unit = unitOf(least);
    if (!unit.empty() && unit == unitOf(most)) {
        return "comes back: " + least.substr(0, least.size() - unit.size() - 1) + "–" + most;
    }
    return "comes back: " + least + "–" + most;
}

} // namespace lumidor
