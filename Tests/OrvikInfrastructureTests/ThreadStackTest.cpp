// The test command runs one leg of the tests with small thread stacks (`ulimit -s 512`, as the
// default of secondary threads on macOS). glibc takes the default stack size of new threads from
// RLIMIT_STACK at start-up: this shows that the threads of a test process get what the limit says,
// so the leg really runs the walkers on stacks of that size.
#include <cstddef>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "OrvikApplication/JoiningThread.h"

#include <pthread.h>

namespace orvik
{
namespace
{

#if defined(__GLIBC__)
TEST(ThreadStackTest, ANewThreadGetsTheStackSizeOfTheLimit)
{
    struct ::rlimit limit = {};
    ASSERT_EQ(::getrlimit(RLIMIT_STACK, &limit), 0);
    if (limit.rlim_cur == RLIM_INFINITY) {
        GTEST_SKIP() << "no stack limit: threads get the system's default size";
    }
    std::size_t size = 0;
    {
        const JoiningThread thread([&size] {
            pthread_attr_t attributes;
            if (::pthread_getattr_np(::pthread_self(), &attributes) == 0) {
                (void)::pthread_attr_getstacksize(&attributes, &size);
                (void)::pthread_attr_destroy(&attributes);
            }
        });
    }
    EXPECT_EQ(size, static_cast<std::size_t>(limit.rlim_cur));
}
#endif

} // namespace
} // namespace orvik
