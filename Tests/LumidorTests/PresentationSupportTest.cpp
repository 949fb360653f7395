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

// Each byte that does not begin a complete, well-formed UTF-8 sequence becomes one U+FFFD, and
// reading goes on at the next byte.
TEST(PresentationSupportTest, DisplayTextReplacesEachByteThatBeginsNoWellFormedSequence)
{
    struct Case {
        const char *name;
        std::string text;
        std::string expected;
    };
    const std::string r = "\xef\xbf\xbd";
    const Case cases[] = {
        {"valid, up to four bytes", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"noncharacter", "\xef\xbf\xbe", "\xef\xbf\xbe"},
        {"lone continuation bytes", "\x80\xbf", r + r},
        {"truncated at the end", "x\xe2\x82", "x" + r + r},
        {"truncated before ASCII", "\xe2\x82x", r + r + "x"},
        {"overlong", "\xc0\xaf\xe0\x80\xaf", r + r + r + r + r},
        {"surrogate", "\xed\xa0\x80", r + r + r},
        {"above U+10FFFF", "\xf4\x90\x80\x80", r + r + r + r},
        {"never a lead byte", "\xf5\xff", r + r},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(displayText(c.text), c.expected);
    }
}

TEST(PresentationSupportTest, UtcTimeFieldByField)
{
    struct Case {
        std::int64_t millis;
        UtcTime expected;
    };
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0, 0}},
        {1'714'979'289'010, {2024, 5, 6, 7, 8, 9, 10}},
        {951'825'599'999, {2000, 2, 29, 11, 59, 59, 999}},
        {-1, {1969, 12, 31, 23, 59, 59, 999}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.millis);
        const UtcTime time = utcTime(std::chrono::system_clock::time_point(std::chrono::milliseconds(c.millis)));
        EXPECT_EQ(time.year, c.expected.year);
        EXPECT_EQ(time.month, c.expected.month);
        EXPECT_EQ(time.day, c.expected.day);
        EXPECT_EQ(time.hour, c.expected.hour);
        EXPECT_EQ(time.minute, c.expected.minute);
        EXPECT_EQ(time.second, c.expected.second);
        EXPECT_EQ(time.millisecond, c.expected.millisecond);
    }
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
