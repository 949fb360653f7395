#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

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

// A place kept beyond the call that handed it out. Value type; ordered in walk order. Chains of
// up to kInlineIndices indices (most places of a check) are held in place, longer ones on the
// heap, so keeping a place costs an item no allocation of its own.
class WalkPosition
{
public:
    static constexpr std::size_t kInlineIndices = 3;

    WalkPosition() = default;
    explicit WalkPosition(const WalkPlace &place) { assign(place); }
    // The position of the chain `folder` followed by `index`.
    WalkPosition(std::span<const std::uint64_t> folder, std::uint64_t index) { assign(WalkPlace{folder, index, 1}); }

    WalkPosition(const WalkPosition &other) { assignChain(other.chain()); }
    WalkPosition &operator=(const WalkPosition &other)
    {
        if (this != &other) {
            assignChain(other.chain());
        }
        return *this;
    }
    WalkPosition(WalkPosition &&other) noexcept
        : m_inline(other.m_inline)
        , m_heap(std::move(other.m_heap))
        , m_size(std::exchange(other.m_size, 0))
        , m_capacity(std::exchange(other.m_capacity, kInlineIndices))
    {
    }
    WalkPosition &operator=(WalkPosition &&other) noexcept
    {
        m_inline = other.m_inline;
        m_heap = std::move(other.m_heap);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, kInlineIndices);
        return *this;
    }
    ~WalkPosition() = default;

    // Becomes `place`, reusing this position's storage.
    void assign(const WalkPlace &place)
    {
        reserve(place.folder.size() + 1, false);
        std::copy(place.folder.begin(), place.folder.end(), data());
        data()[place.folder.size()] = place.index;
        m_size = static_cast<std::uint32_t>(place.folder.size() + 1);
    }
    // Appends one more index: the position of something inside what this position names.
    void append(std::uint64_t index)
    {
        reserve(static_cast<std::size_t>(m_size) + 1, true);
        data()[m_size] = index;
        ++m_size;
    }

    [[nodiscard]] std::span<const std::uint64_t> chain() const noexcept { return {data(), m_size}; }

    friend std::strong_ordering operator<=>(const WalkPosition &a, const WalkPosition &b) noexcept
    {
        const auto first = a.chain();
        const auto second = b.chain();
        return std::lexicographical_compare_three_way(first.begin(), first.end(), second.begin(), second.end());
    }
    friend bool operator==(const WalkPosition &a, const WalkPosition &b) noexcept
    {
        const auto first = a.chain();
        const auto second = b.chain();
        return std::equal(first.begin(), first.end(), second.begin(), second.end());
    }

private:
    [[nodiscard]] std::uint64_t *data() noexcept { return m_heap ? m_heap.get() : m_inline.data(); }
    [[nodiscard]] const std::uint64_t *data() const noexcept { return m_heap ? m_heap.get() : m_inline.data(); }

    void assignChain(std::span<const std::uint64_t> chain)
    {
        reserve(chain.size(), false);
        std::copy(chain.begin(), chain.end(), data());
        m_size = static_cast<std::uint32_t>(chain.size());
    }
    // Room for `size` indices; the present ones are kept when `keep` is set.
    void reserve(std::size_t size, bool keep)
    {
        if (size <= m_capacity) {
            return;
        }
        const std::size_t capacity = std::max(size, std::size_t{2} * m_capacity);
        auto heap = std::make_unique<std::uint64_t[]>(capacity); // NOLINT(modernize-avoid-c-arrays)
        if (keep) {
            std::copy(data(), data() + m_size, heap.get());
        }
        m_heap = std::move(heap);
        m_capacity = static_cast<std::uint32_t>(capacity);
    }

    std::array<std::uint64_t, kInlineIndices> m_inline{};
    std::unique_ptr<std::uint64_t[]> m_heap; // NOLINT(modernize-avoid-c-arrays): a longer chain
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = kInlineIndices;
};

// How `place` lies relative to `position` in walk order: less when it comes first.
[[nodiscard]] std::strong_ordering compareWalkOrder(const WalkPlace &place, const WalkPosition &position) noexcept;

} // namespace orvik
