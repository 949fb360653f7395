#include "Presentation/ReportJson.h"

#include <limits>
#include <sstream>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

// What Qt's JSON writer makes of the same document: its keys sorted, its strings and numbers in
// Qt's compact form. The command line's documents have always been written that way.
std::string qtForm(const std::string &document)
{
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray::fromStdString(document), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << document;
    return parsed.toJson(QJsonDocument::Compact).toStdString() + "\n";
}

// The streamed document is valid JSON in exactly the form Qt's writer gives it, whatever the report
// holds: hard names, control characters, a large device number, a tiny duration, a simulator, an
// unreadable area with and without its command.
TEST(ReportJsonTest, StreamedDocumentIsInQtsCompactForm)
{
    ExplanationReport empty(Profile::macOS);
    ExplanationReport full(Profile::macOS);
    full.scan.measuredBytes = 30;
    full.scan.volume = VolumeSnapshot(1000, 400);
    full.scan.summary.issues = {orvik::testing::issue(ScanIssueKind::permissionDenied, "/x/\"quoted\"\n\x01\t\\")};
    full.scan.summary.issueCounts = {{ScanIssueKind::permissionDenied, 1}, {ScanIssueKind::cancelled, 2}};
    full.scan.summary.duration = 1.5e-05;
    full.unreadableAreas = {{"/var/lib/x", "X data", "sudo du -sh /var/lib/x", std::nullopt, 2},
        {"~/caf\xc3\xa9", "Caf\xc3\xa9", "du -sh ~/caf\xc3\xa9", "x prune", 1}};
    CategorySummary caches;
    caches.category = StorageCategory::cachesAndLogs;
    caches.items = {item("a", 10), item("b", 5)};
    caches.items[1].location->identity.device = std::numeric_limits<std::uint64_t>::max() - 3;
    caches.items[1].simulator = SimulatorMetadata{"iPhone \xf0\x9f\x98\x80", std::nullopt};
    CategorySummary tools;
    tools.category = StorageCategory::developerTools;
    tools.items = {item("c", 15)};
    tools.items[0].simulator = SimulatorMetadata{"iPad", "iOS 17.2"};
    full.categories = {tools, caches};

    for (const ExplanationReport *report : {&empty, &full}) {
        std::ostringstream streamed;
        writeJson(*report, streamed);
        EXPECT_EQ(streamed.str(), qtForm(streamed.str()));
    }
}

// The whole document of an empty report, byte for byte: every key of the report and of its scan
// summary, the time and a duration that needs an exponent.
TEST(ReportJsonTest, EmptyReportDocument)
{
    ExplanationReport report(Profile::linuxOS);
    report.createdAt = TimePoint(std::chrono::milliseconds(1'714'979'289'010));
    report.scan.summary.duration = 2.5e-07;
    std::ostringstream streamed;
    writeJson(report, streamed);
    EXPECT_EQ(streamed.str(),
        "{\"categories\":[],\"createdAt\":\"2024-05-06T07:08:09.010Z\",\"explainedBytes\":0,\"genericBytes\":0,"
        "\"isPartial\":false,\"profile\":\"linux\","
        "\"reclaimable\":{\"atLeastBytes\":0,\"atMostBytes\":0,\"reasons\":[]},"
        "\"scan\":{\"logicalBytes\":0,\"measuredBytes\":0,"
        "\"summary\":{\"directoriesObserved\":0,\"duration\":2.5e-07,\"filesObserved\":0,\"issueCount\":0,"
        "\"issueCounts\":{},\"issues\":[],\"logicalBytes\":0,\"measuredBytes\":0,\"roots\":[],"
        "\"symbolicLinksSkipped\":0},\"volume\":null},\"unclassifiedBytes\":0,\"unreadableAreas\":[],"
        "\"volumeAccounts\":[]}\n");
}

// The volume's figures: used is what `df` shows, the administrator's reserve apart from it.
TEST(ReportJsonTest, VolumeKeepsTheReserveApartFromUsedAndFree)
{
    ExplanationReport report(Profile::linuxOS);
    report.scan.volume = VolumeSnapshot(1000, 400, 50);
    std::ostringstream streamed;
    writeJson(report, streamed);
    const QJsonObject volume = QJsonDocument::fromJson(QByteArray::fromStdString(streamed.str()))
                                   .object()["scan"]
                                   .toObject()["volume"]
                                   .toObject();
    EXPECT_EQ(volume["totalBytes"].toInteger(), 1000);
    EXPECT_EQ(volume["freeBytes"].toInteger(), 400);
    EXPECT_EQ(volume["reservedBytes"].toInteger(), 50);
    EXPECT_EQ(volume["usedBytes"].toInteger(), 550);
}

// Each volume's account: unknown sizes and commands are null, what is left is derived.
TEST(ReportJsonTest, VolumeAccountsNameEachCauseWithItsSizeOrItsCommand)
{
    ExplanationReport report(Profile::linuxOS);
    VolumeAccount account;
    account.mountPoint = "/";
    account.totalBytes = 1000;
    account.usedBytes = 600;
    account.reservedBytes = 50;
    account.availableBytes = 350;
    account.foundBytes = 400;
    account.causes = {{AccountCauseKind::deletedButOpen, "/tmp/x (deleted)", 80, std::nullopt, "held"},
        {AccountCauseKind::hiddenUnderMountPoint, "/mnt/a", std::nullopt, "sudo x", "under"}};
    report.volumeAccounts = {account};
    std::ostringstream streamed;
    writeJson(report, streamed);
    EXPECT_EQ(streamed.str(), qtForm(streamed.str()));
    const QJsonObject written = QJsonDocument::fromJson(QByteArray::fromStdString(streamed.str()))
                                    .object()["volumeAccounts"]
                                    .toArray()
                                    .at(0)
                                    .toObject();
    EXPECT_EQ(written["unaccountedBytes"].toInteger(), 120);
    EXPECT_EQ(written["reservedBytes"].toInteger(), 50);
    EXPECT_EQ(written["availableBytes"].toInteger(), 350);
    const QJsonArray causes = written["causes"].toArray();
    ASSERT_EQ(causes.size(), 2);
    EXPECT_EQ(causes[0].toObject()["kind"].toString(), "deletedButOpen");
    EXPECT_TRUE(causes[0].toObject()["command"].isNull());
    EXPECT_EQ(causes[1].toObject()["kind"].toString(), "hiddenUnderMountPoint");
    EXPECT_TRUE(causes[1].toObject()["bytes"].isNull());
    EXPECT_EQ(causes[1].toObject()["command"].toString(), "sudo x");
}

// `explain --json` writes the classification of the report's items with its profile added, one
// document per line, in the same form.
TEST(ReportJsonTest, ClassificationLineCarriesTheProfile)
{
    const Classification classification = orvik::testing::ClassificationBuilder("rule.\"x\"")
                                              .reviewName(std::string("bad\xff name"))
                                              .evidence(EvidenceKind::storageFamily, "~/Library/Caches/\x7f")
                                              .guidanceKind(ReviewKind::buildFiles);
    const std::string line = classificationJsonLine(classification, Profile::macOS);
    EXPECT_EQ(line, qtForm(line));
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
    EXPECT_EQ(object["profile"].toString(), "macos");
    EXPECT_EQ(object["ruleID"].toString(), "rule.\"x\"");
    EXPECT_EQ(object["reviewName"].toString(), QString::fromUtf8("bad\xef\xbf\xbd name"));
    QJsonObject withoutProfile = object;
    withoutProfile.remove("profile");
    EXPECT_EQ(
        QJsonDocument(withoutProfile).toJson(QJsonDocument::Compact).toStdString(), classificationJson(classification));
}

// Every item, category and the report carry what removal gives back: exactly the measured size
// with no reasons where nothing is shared, else the bounds and each reason with its command.
TEST(ReportJsonTest, ReclaimableRangesOnItemsCategoriesAndReport)
{
    ExplanationReport report(Profile::linuxOS);
    CategorySummary category;
    category.category = StorageCategory::developerTools;
    category.measuredBytes = 300;
    ExplanationItem shared;
    shared.id = "shared";
    shared.measuredBytes = 200;
    shared.reclaimable = ReclaimableRange{50,
        200,
        {{ReclaimReasonKind::compressed, 150, "compressed: uses less than measured", "sudo compsize /d"},
            {ReclaimReasonKind::hardLinksElsewhere, 100, "1 hard link leads here from elsewhere", std::nullopt}}};
    ExplanationItem plain;
    plain.id = "plain";
    plain.measuredBytes = 100;
    category.items = {shared, plain};
    category.reclaimable = ReclaimableRange{150, 300, {}};
    report.categories.push_back(category);
    report.scan.measuredBytes = 300;

    std::ostringstream streamed;
    writeJson(report, streamed);
    const std::string json = streamed.str();
    const std::string expected[] = {
        "\"reclaimable\":{\"atLeastBytes\":50,\"atMostBytes\":200,\"reasons\":[{\"bytes\":150,\"command\":"
        "\"sudo compsize /d\",\"kind\":\"compressed\",\"text\":\"compressed: uses less than measured\"},"
        "{\"bytes\":100,\"command\":null,\"kind\":\"hardLinksElsewhere\",\"text\":\"1 hard link leads here from "
        "elsewhere\"}]},\"simulator\"",
        "\"fileCount\":0,\"id\":\"plain\",\"location\":null,\"logicalBytes\":0,\"measuredBytes\":100,\"reclaimable\":{"
        "\"atLeastBytes\":"
        "100,\"atMostBytes\":100,\"reasons\":[]}",
        "],\"logicalBytes\":0,\"measuredBytes\":300,\"reclaimable\":{\"atLeastBytes\":150,\"atMostBytes\":300,"
        "\"reasons\":[]},\"summary\"",
        "\"profile\":\"linux\",\"reclaimable\":{\"atLeastBytes\":300,\"atMostBytes\":300,\"reasons\":[]},\"scan\"",
    };
    for (const std::string &part : expected) {
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
    }
}

} // namespace
} // namespace lumidor
