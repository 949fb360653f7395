#include "OrvikDomain/Text.h"

#include <unordered_set>

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

TEST(TextTest, ComparesAndHashesByContentWhateverItsStorage)
{
    const Text literal = Text::literal("Developer Tools");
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
        const Text original(std::string(100, 'x'));
        copy = original;
    }
    EXPECT_EQ(copy.view(), std::string(100, 'x'));
    Text moved = std::move(copy);
    EXPECT_EQ(moved.size(), 100U);
    EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): a moved-from text is empty, never dangling
}

} // namespace
} // namespace orvik
