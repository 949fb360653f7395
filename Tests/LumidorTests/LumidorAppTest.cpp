// What `lumidor explain` observes of a path, read by the composition root as the scan reads it.
#include "LumidorApp.h"

#include <chrono>
#include <cstdint>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ChildProgram.h"
#include "OrvikInfrastructure/Posix/ModificationTime.h"
#include "TempTree.h"

namespace lumidor
{
namespace
{

// The year 2300 is beyond a clock of nanosecond ticks (libstdc++'s system_clock), whose count of
// nanoseconds since 1970 would overflow, but within one of microsecond ticks (libc++'s): explain
// leaves the time stamp out with the first, as the scan does, and keeps it to the tick with the
// second. Explaining the file works either way.
TEST(LumidorAppTest, ExplainLeavesOutATimeStampTheClockCannotHold)
{
    using orvik::TimePoint;
    constexpr std::int64_t kYear2300 = 10'413'792'000;
    const orvik::testing::TempTree tree;
    const std::string future = tree.makeFile("future.bin", 1);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {kYear2300, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, future.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    if (orvik::posix::modificationTime(orvik::testing::statusOf(future)).tv_sec != kYear2300) {
        GTEST_SKIP() << "this file system does not keep time stamps that far ahead";
    }

    const auto observation = LumidorApp::inspect(future, tree.root());

    ASSERT_TRUE(observation.has_value());
    constexpr bool kClockHoldsIt =
        std::chrono::duration_cast<std::chrono::seconds>(TimePoint::duration::max()).count() > kYear2300;
    if constexpr (kClockHoldsIt) {
        EXPECT_EQ(observation->modificationDate(), TimePoint(std::chrono::seconds(kYear2300)));
    } else {
        EXPECT_EQ(observation->modificationDate(), std::nullopt);
    }
    const testing::ChildResult run = testing::lumidor({"explain", future});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("What it is: "), std::string::npos) << run.out;
}

} // namespace
} // namespace lumidor
