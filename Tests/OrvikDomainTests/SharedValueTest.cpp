/*
 * Tests a shared holder of an optional value. Copies point at one stored value, while comparison
 * and hashing go by content, so the holder can stand in for a plain optional without changing
 * results.
 */
#include "OrvikDomain/SharedValue.h"

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

using SharedText = SharedValue<std::string>;

TEST(SharedValueTest, ComparesAndHashesByTheValueAsAnOptionalDoes)
{
    const SharedText one(std::string("one"));
    struct Case {
        const char *name;
        SharedText a;
        SharedText b;
        bool equal;
    };
    const Case cases[] = {
        {"a copy", one, one, true},
        {"equal values made apart", one, SharedText(std::string("one")), true},
        {"different values", one, SharedText(std::string("two")), false},
        {"none and none", SharedText(), SharedText(std::nullopt), true},
        {"none and a value", SharedText(), one, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both directions are compared, since equality has to be symmetric.
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        // Hashes are compared for equal pairs only, because different values are allowed to
        // collide.
        if (c.equal) {
            EXPECT_EQ(std::hash<SharedText>{}(c.a), std::hash<SharedText>{}(c.b));
        }
    }
    // The hash equals that of a std::optional with the same content, with or without a value.
    EXPECT_EQ(std::hash<SharedText>{}(one), hashValue(std::optional<std::string>("one")));
    EXPECT_EQ(std::hash<SharedText>{}(SharedText()), hashValue(std::optional<std::string>()));
    EXPECT_TRUE(SharedText() == std::nullopt);
    EXPECT_FALSE(one == std::nullopt);
}

TEST(SharedValueTest, CopiesShareOneValueAndAnOptionalConvertsAsItIs)
{
    const SharedText original(std::string(100, 'x'));
    const SharedText copy = original; // NOLINT(performance-unnecessary-copy-initialization): the copy is the point
    // Equal addresses show that the copy refers to the same string and did not duplicate its 100
    // characters.
    EXPECT_EQ(&*copy, &*original);

    // An empty optional becomes an empty holder, not a holder of an empty string.
    EXPECT_FALSE(SharedText(std::optional<std::string>()).has_value());
    const SharedText converted(std::optional<std::string>("kept"));
    ASSERT_TRUE(converted);
    EXPECT_EQ(*converted, "kept");
    EXPECT_EQ(converted->size(), 4U);
}

} // namespace
} // namespace orvik
