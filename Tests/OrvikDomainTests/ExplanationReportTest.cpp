#include "OrvikDomain/ExplanationReport.h"

#include <type_traits>

#include <gtest/gtest.h>

#include "PrintTo.h"
#include "RecordBuilders.h"

namespace orvik
{
namespace
{

TEST(ExplanationItemTest, TitlePrefersSimulatorThenReviewNameThenDisplayName)
{
    ExplanationItem item;
    item.classification = testing::ClassificationBuilder("r").displayName("Display").reviewName("Review");
    item.simulator = SimulatorMetadata{"iPhone 15", "iOS 17.2"};
    EXPECT_EQ(item.title(), "iPhone 15");
    item.simulator = std::nullopt;
    EXPECT_EQ(item.title(), "Review");
    item.classification.reviewName.reset();
    EXPECT_EQ(item.title(), "Display");
}

// A report is made for a profile: one without it does not compile.
static_assert(!std::is_default_constructible_v<ExplanationReport>);

TEST(ExplanationReportTest, AnyIssueMakesTheReportPartial)
{
    ExplanationReport report(Profile::macOS);
    EXPECT_FALSE(report.isPartial());
    report.scan.summary = ScanSummary({}, 0, 0, 0, 0, 0, {testing::issue(ScanIssueKind::permissionDenied)}, 0.1);
    EXPECT_TRUE(report.isPartial());
}

TEST(ExplanationReportTest, CategoryIdIsTheRawValue)
{
    CategorySummary summary;
    summary.category = StorageCategory::cachesAndLogs;
    EXPECT_EQ(summary.id(), "cachesAndLogs");
}

} // namespace
} // namespace orvik
