#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <vector>

namespace orvik
{

// Walk order: a scan visits its roots in the order of the request and, below each, the entries of
// every folder in the order the system lists them, each folder's contents right after the folder
// itself (depth first, pre-order). Whatever threads a scan runs on, and whichever of them
// measured an entry, this one order is what "first" and "last" mean for its results.
//
// The place of an entry in that order is the chain of indices that leads to it: the root's index
// in the request, then the entry's index in the listing of each folder on the way down. Places
// compare in walk order by comparing their chains element by element, a chain coming before every
// longer chain that begins with it (a folder before its contents).

// One entry's place as a walk hands it out; `folder` refers to the walk's own storage, so a place
// is valid only during the call it is passed to.
struct WalkPlace {
    // The chain of the folder whose listing holds the entry; empty for a root.
    std::span<const std::uint64_t> folder;
    // The entry's index in that listing (for a root, its index in the request).
    std::uint64_t index = 0;
    // Tells apart the runs of entries one walk hands out: entries with the same run number come
    // from one listing, in increasing index order. Never 0; never reused within one scan.
    std::uint64_t run = 1;
};

// A place kept beyond the call that handed it out. Value type; ordered in walk order.
class WalkPosition
{
public:
    WalkPosition() = default;
    explicit WalkPosition(const WalkPlace &place) { assign(place); }
    // The position of the chain `folder` followed by `index`.
    WalkPosition(std::span<const std::uint64_t> folder, std::uint64_t index) { assign(WalkPlace{folder, index, 1}); }

    // Becomes `place`, reusing this position's storage.
    void assign(const WalkPlace &place)
    {
        m_chain.assign(place.folder.begin(), place.folder.end());
        m_chain.push_back(place.index);
    }
    // Appends one more index: the position of something inside what this position names.
    void append(std::uint64_t index) { m_chain.push_back(index); }

    [[nodiscard]] std::span<const std::uint64_t> chain() const noexcept { return m_chain; }

    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 takes the defaulted ordering's 0 for a null pointer
    friend std::strong_ordering operator<=>(const WalkPosition &, const WalkPosition &) = default;
    friend bool operator==(const WalkPosition &, const WalkPosition &) = default;

private:
    std::vector<std::uint64_t> m_chain;
};

// How `place` lies relative to `position` in walk order: less when it comes first.
[[nodiscard]] std::strong_ordering compareWalkOrder(const WalkPlace &place, const WalkPosition &position) noexcept;

} // namespace orvik
