#include "OrvikInfrastructure/Posix/OpenFilesLimit.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include <sys/resource.h>
#if __has_include(<sys/syslimits.h>)
#include <sys/syslimits.h> // OPEN_MAX where <climits> may not show it
#endif

#include <gtest/gtest.h>

#include "ScanHarness.h"

namespace orvik
{
namespace
{

using testing::runInChild;

// The hard limit raiseToHardLimit aims at: OPEN_MAX caps it where the system defines it.
rlim_t reachableLimit(rlim_t hard)
{
#if defined(OPEN_MAX)
    return std::min<rlim_t>(hard, OPEN_MAX);
#else
    return hard;
#endif
}

// Each case sets the limits in a child process (the test's own limits stay as they are), then
// raises the soft limit and reports what it found and left.
TEST(OpenFilesLimitTest, RaisesTheSoftLimitToTheHardLimitAndNeverLowersIt)
{
    struct ::rlimit current = {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &current), 0);
    const rlim_t hard = std::min<rlim_t>(current.rlim_max, 4096);
    struct Case {
        rlim_t soft;
        rlim_t hard;
    };
    for (const Case &limits : {Case{64, hard}, Case{50, 100}, Case{100, 100}}) {
        SCOPED_TRACE(std::to_string(limits.soft) + " of " + std::to_string(limits.hard));
        const std::string output = runInChild([&] {
            const struct ::rlimit set = {limits.soft, limits.hard};
            if (::setrlimit(RLIMIT_NOFILE, &set) != 0) {
                return std::string("cannot set");
            }
            const OpenFilesLimit::Change change = OpenFilesLimit::raiseToHardLimit();
            struct ::rlimit after = {};
            (void)::getrlimit(RLIMIT_NOFILE, &after);
            return std::to_string(change.before) + " " + std::to_string(change.after) + " "
                + std::to_string(change.error) + " " + std::to_string(after.rlim_cur) + " "
                + std::to_string(after.rlim_max);
        });
        const rlim_t expected = reachableLimit(limits.hard);
        EXPECT_EQ(output,
            std::to_string(limits.soft) + " " + std::to_string(expected) + " 0 " + std::to_string(expected) + " "
                + std::to_string(limits.hard));
    }
}

} // namespace
} // namespace orvik
