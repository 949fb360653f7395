#include "OrvikApplication/JoiningThread.h"

#include <utility>

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

// Plain variables on purpose: read after the join, they are data races unless it happened.
TEST(JoiningThreadTest, JoinsWhenDestroyedAndWhenAssignedOver)
{
    int first = 0;
    int second = 0;
    {
        JoiningThread thread([&first] {
            first = 1;
        });
        thread = JoiningThread([&second] {
            second = 2;
        });
        EXPECT_EQ(first, 1);
    }
    EXPECT_EQ(second, 2);
}

TEST(JoiningThreadTest, AnExplicitJoinLeavesNothingForTheDestructor)
{
    int value = 0;
    JoiningThread thread([&value] {
        value = 1;
    });
    thread.join();
    EXPECT_EQ(value, 1);
    thread.join();
    JoiningThread moved = std::move(thread);
    moved.join();
}

} // namespace
} // namespace orvik
