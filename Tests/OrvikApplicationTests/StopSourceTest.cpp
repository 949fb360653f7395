#include "OrvikApplication/Stopping/StopSource.h"

#include <gtest/gtest.h>

#include "OrvikApplication/Stopping/StopToken.h"

namespace orvik
{
namespace
{

TEST(StopSourceTest, ATokenOfNoSourceIsNeverStopped)
{
    const StopToken token;
    EXPECT_FALSE(token.stopPossible());
    EXPECT_FALSE(token.stopRequested());
}

TEST(StopSourceTest, TheFirstRequestStopsEveryTokenAndEveryCopyOfTheSource)
{
    StopSource source;
    const StopSource copy = source;
    const StopToken before = source.token();
    EXPECT_TRUE(before.stopPossible());
    EXPECT_FALSE(before.stopRequested());
    EXPECT_FALSE(copy.stopRequested());

    EXPECT_TRUE(source.requestStop());
    EXPECT_FALSE(source.requestStop());

    const StopToken after = copy.token();
    for (const StopToken &token : {before, after, copy.token()}) {
        EXPECT_TRUE(token.stopRequested());
    }
    EXPECT_TRUE(copy.stopRequested());
}

TEST(StopSourceTest, ATokenKeepsTheRequestAfterItsSourceIsGone)
{
    StopToken token;
    {
        StopSource source;
        token = source.token();
        source.requestStop();
    }
    EXPECT_TRUE(token.stopRequested());
}

} // namespace
} // namespace orvik
