/*
 * Tests a string type that either refers to static characters or shares one owned block among its
 * copies. Equality, order and hashing must depend on the characters alone, and a copy must stay
 * valid after its source is gone, also when several threads copy and drop it.
 */
#include "OrvikDomain/Text.h"

#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

TEST(TextTest, ComparesAndHashesByContentWhateverItsStorage)
{
    const Text literal = Text::literal("Developer Tools");
    // Joined at run time, so these characters lie in different storage from the literal's. The set
    // below must still treat the two as one entry.
    const Text owned = std::string("Developer ") + "Tools";
    EXPECT_EQ(literal, owned);
    EXPECT_EQ(std::hash<Text>{}(literal), std::hash<Text>{}(owned));
    EXPECT_EQ(literal, "Developer Tools");
    EXPECT_LT(Text("a"), Text("b"));
    const std::unordered_set<Text> set{literal, owned, Text("other")};
    EXPECT_EQ(set.size(), 2U);
}

TEST(TextTest, CopiesOutliveTheOriginalAndMovesLeaveItEmpty)
{
    Text copy;
    {
        // The original ends with this inner scope, so the copy has to keep the characters alive by
        // itself.
        const Text original(std::string(100, 'x'));
        copy = original;
    }
    EXPECT_EQ(copy.view(), std::string(100, 'x'));
    Text moved = std::move(copy);
    EXPECT_EQ(moved.size(), 100U);
    EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): a moved-from text is empty, never dangling
}

TEST(TextTest, CopiesShareOneBlockAndLiteralsOwnNothing)
{
    const Text owned(std::string(40, 'p'));
    const Text copy = owned; // NOLINT(performance-unnecessary-copy-initialization): the copy is the point
    EXPECT_EQ(copy.view().data(), owned.view().data());

    static constexpr std::string_view kStatic = "Caches";
    // The view points at the very characters passed in, so literal() suits only text that outlives
    // the object, such as this static constant.
    EXPECT_EQ(Text::literal(kStatic).view().data(), kStatic.data());

    struct Case {
        const char *name;
        std::string_view text;
    };
    // The embedded NUL row gives its length of 3 explicitly. Code that stopped at the NUL would
    // return a text of length 1.
    const Case cases[] = {
        {"empty", ""},
        {"one character", "a"},
        {"an embedded NUL", std::string_view("a\0b", 3)},
        {"longer than a short string", "/var/log/journal/0123456789abcdef/system@0123.journal"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Text text(c.text);
        EXPECT_EQ(text.view(), c.text);
        EXPECT_EQ(text.size(), c.text.size());
        EXPECT_EQ(text.empty(), c.text.empty());
        EXPECT_EQ(text.str(), std::string(c.text));
    }
}

TEST(TextTest, CopiesMadeAndDroppedOnSeveralThreadsKeepTheText)
{
    const Text shared(std::string(64, 's'));
    {
        std::vector<std::thread> threads;
        for (int thread = 0; thread < 4; ++thread) {
            threads.emplace_back([&] {
                for (int round = 0; round < 10000; ++round) {
                    // Each round copies, moves and assigns back into the emptied object, then
                    // drops both. Over 40,000 rounds in four threads, a wrong count of holders
                    // could free the block early or leak it.
                    Text copy = shared;
                    Text moved = std::move(copy);
                    copy = moved;
                }
            });
        }
        for (auto &thread : threads) {
            thread.join();
        }
    }
    // Read after all threads are joined, when this is the only holder left.
    EXPECT_EQ(shared.view(), std::string(64, 's'));
}

} // namespace
} // namespace orvik
