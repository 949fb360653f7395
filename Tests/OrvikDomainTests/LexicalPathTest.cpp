/*
 * Table tests for two helpers that treat a path purely as text: one brings it to a normal form,
 * the other shortens the home folder to "~". The inputs are plain strings, so each expected result
 * follows from the characters alone.
 */
#include "OrvikDomain/LexicalPath.h"

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

TEST(LexicalPathTest, NormalizesByTextAlone)
{
    struct Case {
        std::string_view input;
        std::string_view expected;
    };
    const Case cases[] = {
        {"", ""},
        {"/", "/"},
        {"///", "/"},
        {"/a//b/", "/a/b"},
        {"/a/./b/../c", "/a/c"},
        {"/../x", "/x"},
        {"/..", "/"},
        {"a/b/../..", ""},
        {"../a", "a"},
        {".", ""},
        {"~/Library/Caches/", "~/Library/Caches"},
        {"/Users/Someone/Library", "/Users/Someone/Library"},
        {"/a/.../b", "/a/.../b"},
        {"/a/.hidden/b.", "/a/.hidden/b."},
        {"/caf\xc3\xa9/\xff", "/caf\xc3\xa9/\xff"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(LexicalPath::normalize(c.input), c.expected);
        // A path counts as normalized exactly when normalizing would leave it unchanged:
        // "/a/.../b" does, "/a//b/" does not.
        EXPECT_EQ(LexicalPath::isNormalized(c.input), c.input == c.expected);
        // The normal form must be a fixed point, so a second pass changes nothing.
        EXPECT_EQ(LexicalPath::normalize(c.expected), c.expected);
    }
}

TEST(HomeAbbreviationTest, AbbreviatesOnlyTheHomeFolderAndBelow)
{
    struct Case {
        std::string_view path;
        std::string_view expected;
    };
    const Case cases[] = {
        {"/Users/ann", "~"},
        {"/Users/ann/Library/Caches", "~/Library/Caches"},
        {"/Users/anna/x", "/Users/anna/x"},
        {"/Library", "/Library"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(abbreviateHome(c.path, "/Users/ann"), c.expected);
    }
    // An empty home folder must abbreviate nothing, although every path starts with the empty
    // string.
    EXPECT_EQ(abbreviateHome("/Users/ann/x", ""), "/Users/ann/x");
}

} // namespace
} // namespace orvik
