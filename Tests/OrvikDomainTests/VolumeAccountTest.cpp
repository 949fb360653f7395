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
// named only from 1 % of the used space; nothing overflows or goes below zero.
TEST(VolumeAccountTest, WhatIsLeftIsUsedLessFoundLessSizedCauses)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char *name;
        std::int64_t used;
        std::int64_t found;
        std::vector<std::optional<std::int64_t>> causes;
        std::int64_t left;
        bool worthNaming;
    };
    const Case cases[] = {
        {"all found", 1000, 1000, {}, 0, false},
        {"sized causes explain the rest", 1000, 600, {300, 100}, 0, false},
        {"an unsized cause counts for nothing", 1000, 600, {std::nullopt, 100}, 300, true},
        {"just under 1 %", 10'000, 9'901, {}, 99, false},
        {"exactly 1 %", 10'000, 9'900, {}, 100, true},
        {"found more than used (files written since)", 1000, 1200, {}, 0, false},
        {"a negative size counts as none", 1000, 500, {-400}, 500, true},
        {"huge figures saturate", kMax, kMax, {kMax}, 0, false},
        {"nothing used", 0, 0, {}, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VolumeAccount account;
        account.usedBytes = c.used;
        account.foundBytes = c.found;
        for (const auto &bytes : c.causes) {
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
    ASSERT_EQ(std::size(names), kAllAccountCauseKinds.size());
    for (std::size_t i = 0; i < kAllAccountCauseKinds.size(); ++i) {
        EXPECT_EQ(toRawValue(kAllAccountCauseKinds[i]), names[i]);
    }
}

} // namespace
} // namespace orvik
