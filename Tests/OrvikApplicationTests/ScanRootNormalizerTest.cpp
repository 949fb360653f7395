#include "OrvikApplication/ScanRootNormalizer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PrintTo.h"

namespace orvik
{
namespace
{

TEST(ScanRootNormalizerTest, NormalisesDeduplicatesDropsNestedRootsAndSortsByPath)
{
    struct Case {
        const char *name;
        std::vector<ScanRoot> input;
        std::vector<ScanRoot> expected;
    };
    const Case cases[] = {
        {"empty list", {}, {}},
        {"a root inside another disappears",
            {{"/Users/ann/Library/Caches", "Caches", false}, {"/Users/ann/Library", "Library", false}},
            {{"/Users/ann/Library", "Library", false}}},
        {"a shared name prefix is not containment",
            {{"/a/bc", "bc", true}, {"/a/b", "b", false}},
            {{"/a/b", "b", false}, {"/a/bc", "bc", true}}},
        {"the later of two equal paths wins entirely",
            {{"/a/b/", "first", false}, {"/x", "x", false}, {"/a//b", "second", true}},
            {{"/a/b", "second", true}, {"/x", "x", false}}},
        {"a path that normalises to nothing disappears",
            {{".", "dot", false}, {"./.", "dots", false}, {"", "empty", false}, {"/tmp", "tmp", false}},
            {{"/tmp", "tmp", false}}},
        {"paths are stored in their lexical form",
            {{"/a/./b/../c/", "c", false}, {"/../x", "x", true}},
            {{"/a/c", "c", false}, {"/x", "x", true}}},
        {"walking order is ascending path order",
            {{"/opt/homebrew", "Homebrew", true},
                {"/Users/ann/Library", "Library", false},
                {"/Library", "Shared", false}},
            {{"/Library", "Shared", false},
                {"/Users/ann/Library", "Library", false},
                {"/opt/homebrew", "Homebrew", true}}},
        {"text order is by bytes: capitals, then small letters, then non-ASCII",
            {{"/\xC3\x89t\xC3\xA9", "accented", false}, {"/a", "a", false}, {"/Z", "Z", false}},
            {{"/Z", "Z", false}, {"/a", "a", false}, {"/\xC3\x89t\xC3\xA9", "accented", false}}},
        {"a nested root given first and unnormalised still disappears",
            {{"/a//b/c/", "c", false}, {"/a/b", "b", false}},
            {{"/a/b", "b", false}}},
        {"a duplicate of a nested root disappears with it",
            {{"/a/b", "b1", false}, {"/a", "a", false}, {"/a/b/", "b2", true}},
            {{"/a", "a", false}}},
        {"the file-system root contains every other absolute root",
            {{"/Library", "Shared", false}, {"/", "Everything", false}, {"/opt/homebrew", "Homebrew", true}},
            {{"/", "Everything", false}}},
        {"relative roots nest like absolute ones and are not inside /",
            {{"a/b", "b", false}, {"a", "a", false}, {"/", "Everything", false}},
            {{"/", "Everything", false}, {"a", "a", false}}},
        {"nesting is decided on characters, not on a decomposed or invalid byte sequence",
            {{"/Cafe\xCC\x81/x", "inner", false},
                {"/Cafe\xCC\x81", "outer", false},
                {"/\xFF/y", "bad inner", false},
                {"/\xFF", "bad", false}},
            {{"/Cafe\xCC\x81", "outer", false}, {"/\xFF", "bad", false}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScanRootNormalizer::normalize(c.input), c.expected);
    }
}

} // namespace
} // namespace orvik
