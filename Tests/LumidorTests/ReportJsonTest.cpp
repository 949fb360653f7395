#include "Presentation/ReportJson.h"

#include <sstream>

#include <QJsonDocument>

#include <gtest/gtest.h>

#include "RecordBuilders.h"

namespace lumidor
{
namespace
{

using namespace orvik;

ExplanationItem item(const std::string &id, std::int64_t bytes)
{
    ExplanationItem value;
    value.id = id;
    value.measuredBytes = bytes;
    value.classification =
        orvik::testing::ClassificationBuilder("rule." + id).reviewPath("/x/" + id).guidanceKind(ReviewKind::buildFiles);
    value.technicalPaths = {"/x/" + id, std::string("/x/bad\xff name")};
    value.location = ObservedLocation{"/x/" + id, FileIdentity{1, 2}};
    return value;
}

// The streamed document is the tree's document, byte for byte, whatever the report holds.
TEST(ReportJsonTest, StreamedDocumentEqualsTheTree)
{
    ExplanationReport empty;
    ExplanationReport full;
    full.scan.measuredBytes = 30;
    full.scan.volume = VolumeSnapshot(1000, 400);
    full.scan.summary.issues = {orvik::testing::issue(ScanIssueKind::permissionDenied, "/x/\"quoted\"\n")};
    full.scan.summary.issueCounts = {{ScanIssueKind::permissionDenied, 1}};
    CategorySummary caches;
    caches.category = StorageCategory::cachesAndLogs;
    caches.items = {item("a", 10), item("b", 5)};
    CategorySummary tools;
    tools.category = StorageCategory::developerTools;
    tools.items = {item("c", 15)};
    full.categories = {tools, caches};

    for (const ExplanationReport *report : {&empty, &full}) {
        std::ostringstream streamed;
        writeJson(*report, streamed);
        EXPECT_EQ(streamed.str(), jsonLine(toJson(*report)));
        QJsonParseError error{};
        QJsonDocument::fromJson(QByteArray::fromStdString(streamed.str()), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError);
    }
}

} // namespace
} // namespace lumidor
