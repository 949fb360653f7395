#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "OrvikDomain/Classification.h"

namespace orvik
{

// The classifications a thread made last, for the classifiers whose result is a pure function of
// a short key for a given engine: the generic areas (the area and the app folder's name) and the
// unidentified entries (the anchor). A depth-first scan meets the same folder for many entries in
// a row, so a repeat costs a copy of shared texts instead of building them again.
//
// Each thread has its own cache of a few slots (forThisThread); a slot is chosen by key and tag
// and holds one classification, replaced by the next store that falls into it. Slots belong to
// one engine by its owner number (never reused, unlike an address), so engines never see each
// other's results; a hit returns exactly what building would.
class ClassificationCache
{
public:
    // The tag of unidentified entries; the generic areas use their index (below it).
    static constexpr std::uint8_t kUnidentifiedTag = 0xFF;

    // A new owner number, for one engine: unique for the life of the process. Thread-safe.
    [[nodiscard]] static std::uint64_t newOwner() noexcept;

    // The calling thread's cache.
    [[nodiscard]] static ClassificationCache &forThisThread();

    // The classification stored for exactly this owner, tag and key, or null.
    [[nodiscard]] const Classification *find(std::uint64_t owner, std::uint8_t tag, std::string_view key) const
    {
        const Slot &slot = m_slots[slotFor(tag, key)];
        if (slot.owner == owner && slot.tag == tag && slot.key == key) {
            return &slot.value;
        }
        return nullptr;
    }

    // Keeps `value` and returns the kept copy (valid until the next store on this thread).
    const Classification &store(std::uint64_t owner, std::uint8_t tag, std::string_view key, Classification value)
    {
        Slot &slot = m_slots[slotFor(tag, key)];
        slot.owner = owner;
        slot.tag = tag;
        slot.key.assign(key);
        slot.value = std::move(value);
        return slot.value;
    }

private:
    static constexpr std::size_t kSlots = 32;
    struct Slot {
        std::uint64_t owner = 0; // 0: empty (owner numbers start at 1)
        std::uint8_t tag = 0;
        std::string key;
        Classification value;
    };

    static std::size_t slotFor(std::uint8_t tag, std::string_view key) noexcept
    {
        return (std::hash<std::string_view>{}(key) + tag * 0x9e3779b97f4a7c15ULL) % kSlots;
    }

    std::array<Slot, kSlots> m_slots;
};

} // namespace orvik
