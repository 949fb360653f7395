#include "OrvikDomain/HistoryDifference.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "OrvikDomain/ByteCount.h"

namespace orvik
{

namespace
{

using ItemKey = std::pair<std::string_view, std::string_view>;

// Measured bytes by rule id and path; the same key twice adds up.
std::map<ItemKey, std::int64_t> itemsByKey(const HistoryRecord &record)
{
    std::map<ItemKey, std::int64_t> items;
    for (const HistoryItem &item : record.items) {
        std::int64_t &bytes = items[{item.ruleID, item.path}];
        bytes = saturatingAdd(bytes, item.measuredBytes);
    }
    return items;
}

std::int64_t difference(std::int64_t before, std::int64_t after) noexcept
{
    std::int64_t result = 0;
    if (__builtin_sub_overflow(after, before, &result)) {
        return after > before ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return result;
}

std::int64_t magnitude(std::int64_t value) noexcept
{
    return value == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max()
                                                             : std::abs(value);
}

} // namespace

bool isNoise(std::int64_t before, std::int64_t after) noexcept
{
    const std::int64_t threshold = std::max(kNoiseFloorBytes, std::max(before, after) / 100);
    return magnitude(difference(before, after)) < threshold;
}

bool areComparable(const HistoryRecord &a, const HistoryRecord &b)
{
    // A saved report does not name its user: an unknown user differs from no one.
    const bool otherUser = !a.user.empty() && !b.user.empty() && a.user != b.user;
    if (a.profile != b.profile || otherUser) {
        return false;
    }
    const std::set<std::string_view> placesA(a.places.begin(), a.places.end());
    const std::set<std::string_view> placesB(b.places.begin(), b.places.end());
    return placesA == placesB;
}

HistoryDifference compareRecords(
    const HistoryRecord &previous, const HistoryRecord &current, std::span<const HistoryRecord> earlier)
{
    HistoryDifference result;
    result.previousCreatedAt = previous.createdAt;
    if (!areComparable(previous, current)) {
        result.comparable = false;
        return result;
    }
    if (previous.volume && current.volume) {
        result.usedBytesChange = difference(previous.volume->usedBytes(), current.volume->usedBytes());
    }
    result.foundBytesChange = difference(previous.foundBytes, current.foundBytes);

    const auto before = itemsByKey(previous);
    const auto after = itemsByKey(current);
    std::set<ItemKey> seenEarlier;
    for (const HistoryRecord &record : earlier) {
        if (!areComparable(record, current)) {
            continue;
        }
        for (const HistoryItem &item : record.items) {
            seenEarlier.insert({item.ruleID, item.path});
        }
    }

    const auto add = [&](ItemChangeKind kind, const ItemKey &key, std::int64_t bytesBefore, std::int64_t bytesAfter) {
        if (!isNoise(bytesBefore, bytesAfter)) {
            result.changes.push_back({kind, std::string(key.first), std::string(key.second), bytesBefore, bytesAfter});
        }
    };
    for (const auto &[key, bytes] : after) {
        const auto found = before.find(key);
        if (found == before.end()) {
            add(seenEarlier.contains(key) ? ItemChangeKind::cameBack : ItemChangeKind::appeared, key, 0, bytes);
        } else if (bytes != found->second) {
            add(bytes > found->second ? ItemChangeKind::grew : ItemChangeKind::shrank, key, found->second, bytes);
        }
    }
    if (!current.isPartial) {
        for (const auto &[key, bytes] : before) {
            if (!after.contains(key)) {
                add(ItemChangeKind::gone, key, bytes, 0);
            }
        }
    }
    std::sort(result.changes.begin(), result.changes.end(), [](const ItemChange &a, const ItemChange &b) {
        const std::int64_t sizeA = magnitude(difference(a.bytesBefore, a.bytesAfter));
        const std::int64_t sizeB = magnitude(difference(b.bytesBefore, b.bytesAfter));
        if (sizeA != sizeB) {
            return sizeA > sizeB;
        }
        return std::tie(a.ruleID, a.path) < std::tie(b.ruleID, b.path);
    });
    return result;
}

} // namespace orvik
