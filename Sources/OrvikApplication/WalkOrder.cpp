#include "OrvikApplication/WalkOrder.h"

#include <algorithm>

namespace orvik
{

std::strong_ordering compareWalkOrder(const WalkPlace &place, const WalkPosition &position) noexcept
{
    const std::span<const std::uint64_t> chain = position.chain();
    const std::size_t common = std::min(place.folder.size(), chain.size());
    for (std::size_t level = 0; level < common; ++level) {
        if (place.folder[level] != chain[level]) {
            return place.folder[level] <=> chain[level];
        }
    }
    if (place.folder.size() >= chain.size()) {
        // The position names the folder (or one above it) that holds the place.
        return std::strong_ordering::greater;
    }
    if (place.index != chain[common]) {
        return place.index <=> chain[common];
    }
    // Same entry: the place is the shorter chain unless the position is that very entry.
    return chain.size() == common + 1 ? std::strong_ordering::equal : std::strong_ordering::less;
}

} // namespace orvik
