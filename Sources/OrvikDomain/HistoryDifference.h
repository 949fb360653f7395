#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "OrvikDomain/HistoryRecord.h"
#include "OrvikDomain/RawValue.h"

namespace orvik
{

// How one item changed between two checks. `appeared` is new since the previous check;
// `cameBack` is new since the previous check but was there in an earlier one.
enum class ItemChangeKind { grew, shrank, appeared, gone, cameBack };

inline constexpr std::array kAllItemChangeKinds{
    ItemChangeKind::grew,
    ItemChangeKind::shrank,
    ItemChangeKind::appeared,
    ItemChangeKind::gone,
    ItemChangeKind::cameBack,
};

constexpr std::string_view toRawValue(ItemChangeKind kind) noexcept
{
    switch (kind) {
    case ItemChangeKind::grew:
        return "grew";
    case ItemChangeKind::shrank:
        return "shrank";
    case ItemChangeKind::appeared:
        return "new";
    case ItemChangeKind::gone:
        return "gone";
    case ItemChangeKind::cameBack:
        return "cameBack";
    }
    return {};
}

template<>
struct EnumCases<ItemChangeKind> {
    static constexpr auto kValues = kAllItemChangeKinds;
};

// One item that changed by more than noise; the byte figures are measured bytes.
struct ItemChange {
    ItemChangeKind kind = ItemChangeKind::grew;
    std::string ruleID;
    std::string path;
    std::int64_t bytesBefore = 0;
    std::int64_t bytesAfter = 0;

    [[nodiscard]] std::int64_t change() const noexcept { return bytesAfter - bytesBefore; }
    friend bool operator==(const ItemChange &, const ItemChange &) = default;
};

// What changed between a previous check and the current one.
struct HistoryDifference {
    // False for checks of different profiles, places or users: then nothing is listed and no
    // change is told, as an item missing from the other check says nothing about it.
    bool comparable = true;
    TimePoint previousCreatedAt;
    // The change of the volume's used space; absent when a check has no volume figures.
    std::optional<std::int64_t> usedBytesChange;
    // The change of the bytes measured in the checked places.
    std::int64_t foundBytesChange = 0;
    std::vector<ItemChange> changes; // the largest change first, then by rule id and path

    friend bool operator==(const HistoryDifference &, const HistoryDifference &) = default;
};

// Changes smaller than this, or than 1 % of the item's larger size, are noise.
inline constexpr std::int64_t kNoiseFloorBytes = std::int64_t{1} << 20;

// Whether a change from `before` to `after` bytes is too small to tell.
[[nodiscard]] bool isNoise(std::int64_t before, std::int64_t after) noexcept;

// Same profile, same user (when both name one) and the same set of places.
[[nodiscard]] bool areComparable(const HistoryRecord &a, const HistoryRecord &b);

// The difference from `previous` to `current`, items keyed by rule id and path. `earlier` are
// older records, any order: an item missing from `previous` that a comparable one of them holds
// came back. When `current` is partial, items it lacks are not called gone: the check may have
// stopped before reaching them.
[[nodiscard]] HistoryDifference compareRecords(
    const HistoryRecord &previous, const HistoryRecord &current, std::span<const HistoryRecord> earlier = {});

} // namespace orvik
