#include "OrvikInfrastructure/Posix/UserEnvironment.h"

#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "ScopedEnvironment.h"

#include <pwd.h>

namespace orvik
{
namespace
{

using testing::ScopedEnvironment;

TEST(UserEnvironmentTest, ReadsHomeAfreshAndFallsBackToThePasswordDatabase)
{
    const struct passwd *entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    const std::string fromDatabase = entry->pw_dir;
    struct Case {
        const char *name;
        std::optional<std::string> home;
        std::string expected;
    };
    const Case cases[] = {
        {"set", "/somewhere/else/", "/somewhere/else/"},
        {"unset", std::nullopt, fromDatabase},
        {"empty", "", fromDatabase},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const ScopedEnvironment home("HOME", test.home);
        EXPECT_EQ(UserEnvironment::homePath(), test.expected);
    }
}

} // namespace
} // namespace orvik
