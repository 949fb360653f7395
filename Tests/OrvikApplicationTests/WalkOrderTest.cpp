#include "OrvikApplication/WalkOrder.h"

#include <compare>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

using Chain = std::vector<std::uint64_t>;

WalkPosition positionOf(const Chain &chain)
{
    WalkPosition position;
    for (const std::uint64_t index : chain) {
        position.append(index);
    }
    return position;
}

Chain chainOf(const WalkPosition &position)
{
    return {position.chain().begin(), position.chain().end()};
}

// Chains on both sides of the length a position holds in place, so that every operation is seen
// going from held in place to held on the heap and back.
const std::vector<Chain> kChains{
    {},
    {0},
    {7},
    {0, 1},
    {3, 1, 4},
    {3, 1, 5},
    {3, 1, 4, 1},
    {3, 1, 4, 1, 5, 9, 2, 6},
    {3, 2},
    {9, 0, 0, 0, 0, 0, 0, 0, 0, 1},
};

TEST(WalkPositionTest, KeepsEveryChainWhateverItsLength)
{
    for (const Chain &chain : kChains) {
        EXPECT_EQ(chainOf(positionOf(chain)), chain);
        if (!chain.empty()) {
            const Chain folder(chain.begin(), chain.end() - 1);
            EXPECT_EQ(chainOf(WalkPosition(folder, chain.back())), chain);
        }
    }
}

TEST(WalkPositionTest, OrdersAsItsChainsDo)
{
    for (const Chain &first : kChains) {
        for (const Chain &second : kChains) {
            EXPECT_EQ(positionOf(first) <=> positionOf(second), first <=> second);
            EXPECT_EQ(positionOf(first) == positionOf(second), first == second);
        }
    }
}

TEST(WalkPositionTest, CopiesMovesAndReassignmentsKeepTheirOwnChain)
{
    for (const Chain &first : kChains) {
        for (const Chain &second : kChains) {
            WalkPosition copied = positionOf(first);
            const WalkPosition source = positionOf(second);
            copied = source;
            EXPECT_EQ(chainOf(copied), second);
            EXPECT_EQ(chainOf(source), second);

            WalkPosition moved = positionOf(first);
            WalkPosition from = positionOf(second);
            moved = std::move(from);
            EXPECT_EQ(chainOf(moved), second);
            from = positionOf(first); // a moved-from position can be used again
            EXPECT_EQ(chainOf(from), first);

            // Reusing storage: a long position taking a short place and growing again.
            WalkPosition reused = positionOf(first);
            if (!second.empty()) {
                const Chain folder(second.begin(), second.end() - 1);
                reused.assign(WalkPlace{folder, second.back(), 1});
            } else {
                reused = WalkPosition();
            }
            reused.append(42);
            Chain expected = second;
            expected.push_back(42);
            EXPECT_EQ(chainOf(reused), expected);
        }
    }
}

} // namespace
} // namespace orvik
