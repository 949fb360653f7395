#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "OrvikDomain/ExplanationReport.h"
#include "Presentation/ReportText.h"

namespace lumidor
{
namespace
{

using orvik::ExplanationReport;
using orvik::Profile;
using orvik::VolumeSnapshot;

// The administrator's reserve has a line of its own in the Linux profile's report, and only when
// the volume keeps one; the macOS report keeps its one line of free space.
TEST(ReportTextVolumeTest, TheReserveHasALineOfItsOwnOnLinux)
{
    struct Case {
        Profile profile;
        VolumeSnapshot volume;
        bool showsReserve;
    };
    const Case cases[] = {
        {Profile::linuxOS, VolumeSnapshot(270'550'000'000, 70'050'000'000, 13'500'000'000), true},
        {Profile::linuxOS, VolumeSnapshot(270'550'000'000, 70'050'000'000, 0), false},
        {Profile::macOS, VolumeSnapshot(270'550'000'000, 70'050'000'000, 13'500'000'000), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.profile));
        ExplanationReport report(c.profile);
        report.scan.volume = c.volume;
        const std::string text = reportText(report);
        EXPECT_NE(text.find("Free space on disk: 70.05 GB of 270.55 GB\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("Reserved for the administrator: 13.5 GB\n") != std::string::npos, c.showsReserve) << text;
        EXPECT_EQ(text.find("Reserved"), text.rfind("Reserved"));
    }
}

// What is left is named only from 1 % of the used space (and 1 MiB), as "Not accounted for" when
// the whole volume was walked and as lying elsewhere when it was not; the walk that measures it is
// offered only for a disk that holds a checked place.
TEST(ReportTextVolumeTest, WhatIsLeftIsNamedForWhatItIs)
{
    struct Case {
        std::int64_t found;
        bool wholeVolumeWalked;
        bool holdsCheckedPlace;
        const char *line; // nullptr: no line about what is left
        bool offersTheWalk;
    };
    const Case cases[] = {
        {9'000'000'000, true, true, "  Not accounted for: 1 GB", false},
        {9'000'000'000, false, true, "  Elsewhere on this disk, not measured by this check: 1 GB", true},
        {9'950'000'000, true, true, nullptr, false},
        // A drive named only for its trash.
        {9'000'000'000, false, false, "  Elsewhere on this disk, not measured by this check: 1 GB", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.found);
        orvik::VolumeAccount account;
        account.mountPoint = "/";
        account.totalBytes = 20'000'000'000;
        account.usedBytes = 10'000'000'000;
        account.foundBytes = c.found;
        account.wholeVolumeWalked = c.wholeVolumeWalked;
        account.holdsCheckedPlace = c.holdsCheckedPlace;
        account.causes = {{orvik::AccountCauseKind::hiddenUnderMountPoint,
            "/home/u/mnt",
            std::nullopt,
            "sudo unshare -m sh -c 'x'",
            "Under what is mounted at /home/u/mnt"}};
        ExplanationReport report(Profile::linuxOS);
        report.volumeAccounts = {account};
        const std::string text = reportText(report, {5, 0, "/home/u"});
        EXPECT_NE(text.find("This disk · / · 10 GB used of 20 GB\n"), std::string::npos) << text;
        EXPECT_NE(
            text.find(
                "  Under what is mounted at /home/u/mnt · ~/mnt\n    To see its size: sudo unshare -m sh -c 'x'\n"),
            std::string::npos)
            << text;
        const bool named = text.find("Not accounted for") != std::string::npos
            || text.find("Elsewhere on this disk") != std::string::npos;
        EXPECT_EQ(named, c.line != nullptr) << text;
        if (c.line != nullptr) {
            EXPECT_NE(text.find(c.line), std::string::npos) << text;
        }
        EXPECT_EQ(text.find("To measure it: lumidor report --whole-volume") != std::string::npos, c.offersTheWalk);
    }
}

} // namespace
} // namespace lumidor
