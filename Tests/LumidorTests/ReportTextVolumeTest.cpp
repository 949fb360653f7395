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
        ExplanationReport report;
        report.profile = c.profile;
        report.scan.volume = c.volume;
        const std::string text = reportText(report);
        EXPECT_NE(text.find("Free space on disk: 70.05 GB of 270.55 GB\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("Reserved for the administrator: 13.5 GB\n") != std::string::npos, c.showsReserve) << text;
        EXPECT_EQ(text.find("Reserved"), text.rfind("Reserved"));
    }
}

} // namespace
} // namespace lumidor
