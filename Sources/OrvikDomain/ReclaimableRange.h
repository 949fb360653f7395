#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "OrvikDomain/RawValue.h"

namespace orvik
{

// Why what removal gives back differs from the measured size.
enum class ReclaimReasonKind {
    hardLinksInside, // files with several names, all of them inside: each counted once
    hardLinksElsewhere, // files with names outside as well: removal here frees nothing of them
    sharedExtents, // blocks other files or snapshots may hold too
    compressed, // blocks stored compressed: less than measured comes back
    snapshot, // the file system has snapshots, which may keep blocks after removal
    notChecked, // blocks that could be shared but could not be read
};

inline constexpr std::array kAllReclaimReasonKinds{
    ReclaimReasonKind::hardLinksInside,
    ReclaimReasonKind::hardLinksElsewhere,
    ReclaimReasonKind::sharedExtents,
    ReclaimReasonKind::compressed,
    ReclaimReasonKind::snapshot,
    ReclaimReasonKind::notChecked,
};

constexpr std::string_view toRawValue(ReclaimReasonKind kind) noexcept
{
    switch (kind) {
    case ReclaimReasonKind::hardLinksInside:
        return "hardLinksInside";
    case ReclaimReasonKind::hardLinksElsewhere:
        return "hardLinksElsewhere";
    case ReclaimReasonKind::sharedExtents:
        return "sharedExtents";
    case ReclaimReasonKind::compressed:
        return "compressed";
    case ReclaimReasonKind::snapshot:
        return "snapshot";
    case ReclaimReasonKind::notChecked:
        return "notChecked";
    }
    return {};
}

template<>
struct EnumCases<ReclaimReasonKind> {
    static constexpr auto kValues = kAllReclaimReasonKinds;
};

// One reason for the gap, with the bytes it concerns, its words for a person, and the command
// that shows the exact figure with administrator rights (shown, never run), when there is one.
struct ReclaimReason {
    ReclaimReasonKind kind = ReclaimReasonKind::notChecked;
    std::int64_t bytes = 0;
    std::string text;
    std::optional<std::string> command;

    friend bool operator==(const ReclaimReason &, const ReclaimReason &) = default;
};

// The space that removing a set of files would give back: at least atLeastBytes, at most
// atMostBytes (0 <= atLeast <= atMost <= measured). Reasons are listed in the order of
// kAllReclaimReasonKinds, and only where a bound differs from the measured size.
struct ReclaimableRange {
    std::int64_t atLeastBytes = 0;
    std::int64_t atMostBytes = 0;
    std::vector<ReclaimReason> reasons;

    // The range of a set whose files share nothing: exactly what it measures.
    [[nodiscard]] static ReclaimableRange exactly(std::int64_t measuredBytes) noexcept
    {
        return ReclaimableRange{measuredBytes, measuredBytes, {}};
    }
    // The range `range` when there is one, else exactly `measuredBytes`.
    [[nodiscard]] static ReclaimableRange orExactly(
        const std::optional<ReclaimableRange> &range, std::int64_t measuredBytes)
    {
        return range ? *range : exactly(measuredBytes);
    }

    friend bool operator==(const ReclaimableRange &, const ReclaimableRange &) = default;
};

} // namespace orvik
