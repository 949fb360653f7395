#include "Presentation/PresentationSupport.h"

#include <gtest/gtest.h>

namespace lumidor
{
namespace
{

TEST(PresentationSupportTest, ByteTextUsesDecimalUnits)
{
    struct Case {
        std::int64_t bytes;
        std::string_view expected;
    };
    const Case cases[] = {
        {-5, "Zero KB"},
        {0, "Zero KB"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {999'499, "999 KB"},
        {999'999, "1 MB"},
        {12'345'678, "12.3 MB"},
        {1'000'000'000, "1 GB"},
        {1'234'567'890, "1.23 GB"},
        {9'223'372'036'854'775'807, "9.22 EB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(byteText(c.bytes), c.expected);
    }
}

TEST(PresentationSupportTest, CountsAndDisplayText)
{
    EXPECT_EQ(countText(0), "0");
    EXPECT_EQ(countText(1234567), "1,234,567");
    EXPECT_EQ(countText(-1234), "-1,234");
    EXPECT_EQ(displayText("caf\xc3\xa9"), "caf\xc3\xa9");
    EXPECT_EQ(displayText("bad\xff name"), "bad\xef\xbf\xbd name");
}

// Every kind has a line in the text report and a label in the window; the two are worded apart
// on purpose.
TEST(PresentationSupportTest, IssueKindWordingOfEveryKind)
{
    using orvik::ScanIssueKind;
    struct Case {
        ScanIssueKind kind;
        std::string_view reportLine;
        std::string_view windowLabel;
    };
    const Case cases[] = {
        {ScanIssueKind::unavailableRoot, "Areas not available", "Location unavailable"},
        {ScanIssueKind::permissionDenied, "Places the system did not allow to be read", "Access not allowed"},
        {ScanIssueKind::transientFileChange, "Files that changed during the check", "Items changed during checking"},
        {ScanIssueKind::volumeBoundarySkipped, "Other volumes skipped", "Other disks not included"},
        {ScanIssueKind::metadataUnavailable, "Places that could not be examined", "Details unavailable"},
        {ScanIssueKind::cancelled, "Check stopped early", "Check stopped early"},
    };
    static_assert(std::size(cases) == orvik::kAllScanIssueKinds.size());
    for (const auto &c : cases) {
        SCOPED_TRACE(orvik::toRawValue(c.kind));
        EXPECT_EQ(issueKindWording(c.kind).reportLine, c.reportLine);
        EXPECT_EQ(issueKindWording(c.kind).windowLabel, c.windowLabel);
    }
}

} // namespace
} // namespace lumidor
