/*
 * Tests the sum that explains a volume's used space: what a scan found, what known causes account
 * for, and what is left over. Each row fills an account and checks both the remainder and whether
 * it is large enough to be mentioned. A last test fixes the names of the cause kinds.
 */
#include "OrvikDomain/VolumeAccount.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

// Used less found less the sized causes; causes without a size count for nothing; what is left is
// named only from 1 % of the used space and 1 MiB; nothing overflows or goes below zero.
TEST(VolumeAccountTest, WhatIsLeftIsUsedLessFoundLessSizedCauses)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMiB = 1024 * 1024;
    struct Case {
        const char *name;
        std::int64_t used;
        std::int64_t found;
        std::vector<std::optional<std::int64_t>> causes;
        std::int64_t left;
        bool worthNaming;
    };
    // With 1000 MiB used, 600 found and 100 in a sized cause, 300 MiB are left. One percent of
    // 1000 MiB is 10 MiB, so a remainder of exactly 10 MiB is named and one byte less is not. With
    // 10 MiB used, one percent is far below 1 MiB, so the fixed floor decides. A cause of -400
    // must not raise the remainder above 500 MiB.
    const Case cases[] = {
        {"all found", 1000, 1000, {}, 0, false},
        {"sized causes explain the rest", 1000, 600, {300, 100}, 0, false},
        {"an unsized cause counts for nothing", 1000 * kMiB, 600 * kMiB, {std::nullopt, 100 * kMiB}, 300 * kMiB, true},
        {"just under 1 %", 1000 * kMiB, 1000 * kMiB - 10 * kMiB + 1, {}, 10 * kMiB - 1, false},
        {"exactly 1 %", 1000 * kMiB, 990 * kMiB, {}, 10 * kMiB, true},
        {"a fresh volume: a few KiB of much less", 14 * 1024, 13 * 1024, {}, 1024, false},
        {"just under 1 MiB", 10 * kMiB, 9 * kMiB + 1, {}, kMiB - 1, false},
        {"found more than used (files written since)", 1000, 1200, {}, 0, false},
        {"a negative size counts as none", 1000 * kMiB, 500 * kMiB, {-400}, 500 * kMiB, true},
        {"huge figures saturate", kMax, kMax, {kMax}, 0, false},
        {"nothing used", 0, 0, {}, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VolumeAccount account;
        account.usedBytes = c.used;
        account.foundBytes = c.found;
        for (const auto &bytes : c.causes) {
            // Kind, path and text are the same for every cause because the sum depends on the
            // sizes alone.
            account.causes.push_back({AccountCauseKind::trash, "/x", bytes, std::nullopt, "x"});
        }
        EXPECT_EQ(account.unaccountedBytes(), c.left);
        EXPECT_EQ(account.unaccountedIsWorthNaming(), c.worthNaming);
    }
}

TEST(VolumeAccountTest, CauseKindsHaveTheirRawNames)
{
    const char *names[] = {
        "notReadable", "deletedButOpen", "hiddenUnderMountPoint", "swapFile", "trash", "snapshot", "elsewhere"};
    // The size check comes first because the loop indexes names by the list of kinds.
    ASSERT_EQ(std::size(names), kAllAccountCauseKinds.size());
    for (std::size_t i = 0; i < kAllAccountCauseKinds.size(); ++i) {
        EXPECT_EQ(toRawValue(kAllAccountCauseKinds[i]), names[i]);
    }
}

} // namespace
} // namespace orvik
