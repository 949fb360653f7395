// The window's history model against a history kept in memory: what it keeps, the headline and
// the changes it tells, the setting and forgetting.
#include "CheckHistoryModel.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "OrvikDomain/HistoryRecord.h"

using lumidor::CheckHistoryModel;
using namespace orvik;

namespace
{

// Decimal, to match the texts the tests expect: 110 * kMB is 110,000,000 bytes and has to read
// "110 MB".
constexpr std::int64_t kMB = 1000 * 1000;

// Stands in for the stored history, so that a test can look at what the model saved. Each test
// that uses it declares it before the model, which means it is destroyed after the model.
class MemoryHistory final : public HistoryStore
{
public:
    HistorySaveOutcome save(const HistoryRecord &record, int) override
    {
        // Newest first: load() hands the records back in this order. The int argument is ignored,
        // so saving never drops an older record.
        records.insert(records.begin(), record);
        return {};
    }
    StoredHistory load() const override { return {records, {}}; }
    bool forget() override
    {
        records.clear();
        // Counts the calls, because empty records alone would not show that forget() was reached.
        ++forgotten;
        return true;
    }
    std::string location() const override { return "memory"; }

    std::vector<HistoryRecord> records;
    int forgotten = 0;
};

ExplanationItem item(const std::string &id, const std::string &ruleID, const std::string &path, std::int64_t bytes)
{
    ExplanationItem built;
    built.id = id;
    built.classification.ruleID = ruleID;
    // The title derives from the rule, so "pip" gives the "pip title" that the list of changes is
    // checked for.
    built.classification.displayName = ruleID + " title";
    built.location = ObservedLocation{path, {}};
    built.measuredBytes = bytes;
    return built;
}

// A check on `day` (of December 2026, UTC) of /home/ada with the given cache items.
ExplanationReport report(int day, std::vector<ExplanationItem> items)
{
    ExplanationReport built(Profile::linuxOS);
    // Noon UTC falls on the same calendar day in zones from UTC-12 to just under UTC+12, which
    // keeps the expected weekday stable although timeOf() gives local time.
    built.createdAt = std::chrono::sys_days(std::chrono::year(2026) / 12 / day) + std::chrono::hours(12);
    built.scan.summary.roots = {{"/home/ada", "Home", false}};
    // The second figure is the free space: a later check with 300 MB in place of these 500 MB
    // reads as a disk that grew by 200 MB.
    built.scan.volume = VolumeSnapshot(1000 * kMB, 500 * kMB);
    CategorySummary category;
    category.category = StorageCategory::cachesAndLogs;
    // Adds up the category and the scan together so that the two totals agree. It has to run
    // before the items are moved away below. Without items the category is still added, with zero
    // bytes.
    for (const ExplanationItem &entry : items) {
        category.measuredBytes += entry.measuredBytes;
        built.scan.measuredBytes += entry.measuredBytes;
    }
    category.items = std::move(items);
    built.categories.push_back(std::move(category));
    return built;
}

QDateTime timeOf(const ExplanationReport &report)
{
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(report.createdAt.time_since_epoch()).count());
}

} // namespace

// Qt Test runs the private slots: initTestCase() once, init() before each test and each data row,
// and a slot ending in _data to supply the rows of the test it is named after.
class CheckHistoryModelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A default QSettings finds its storage through these names, so they must be set before
        // init() clears it; the clearing then touches only this test's own settings.
        QCoreApplication::setOrganizationName(QStringLiteral("LumidorTests"));
        QCoreApplication::setApplicationName(QStringLiteral("CheckHistoryModelTest"));
    }
    // The keep-history setting outlives a model, so one test's choice would otherwise reach the
    // next.
    void init() { QSettings().clear(); }

    void tellsWhatChangedSinceTheLastCheck()
    {
        MemoryHistory history;
        CheckHistoryModel model(history, "/home/ada");
        QSignalSpy changed(&model, &CheckHistoryModel::differenceChanged);
        // A first check has nothing earlier to be compared with, hence no difference and an empty
        // headline.
        const ExplanationReport first = report(15, {item("pip::1", "pip", "/home/ada/.cache/pip", 10 * kMB)});
        model.checkFinished(first, timeOf(first));
        QVERIFY(!model.hasDifference());
        QCOMPARE(model.headline(), QString());

        // Pip goes from 10 to 110 MB and uv appears with 10 MB: 100 + 10 gives the 110 MB expected
        // for the headline and the category.
        ExplanationReport second = report(17,
            {item("pip::1", "pip", "/home/ada/.cache/pip", 110 * kMB),
                item("uv::1", "uv", "/home/ada/.cache/uv", 10 * kMB)});
        second.scan.volume = VolumeSnapshot(1000 * kMB, 300 * kMB);
        model.checkFinished(second, timeOf(second));

        // One signal per check, even though the first check left no difference to show.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(history.records.size(), std::size_t{2});
        QVERIFY(model.comparable());
        // 15 December 2026 is a Tuesday.
        QCOMPARE(model.headline(), QStringLiteral("+110 MB since Tuesday"));
        QCOMPARE(model.volumeSentence(), QStringLiteral("The disk grew by 200 MB; the checked places by 110 MB."));
        QCOMPARE(model.changeOfItem(QStringLiteral("pip::1")), QStringLiteral("+100 MB"));
        // An item the earlier check did not have reads "new" instead of a size, yet its 10 MB
        // count in the category's change.
        QCOMPARE(model.changeOfItem(QStringLiteral("uv::1")), QStringLiteral("new"));
        QCOMPARE(model.changeOfCategory(QStringLiteral("cachesAndLogs")), QStringLiteral("+110 MB"));
        // A category that is in neither report gives an empty text, not a zero.
        QCOMPARE(model.changeOfCategory(QStringLiteral("developerTools")), QString());
        const QVariantList list = model.largestChanges();
        QCOMPARE(list.size(), 2);
        // The largest change comes first: pip with 100 MB ahead of uv with 10 MB.
        const QVariantMap largest = list.front().toMap();
        QCOMPARE(largest.value(QStringLiteral("itemId")).toString(), QStringLiteral("pip::1"));
        QCOMPARE(largest.value(QStringLiteral("categoryId")).toString(), QStringLiteral("cachesAndLogs"));
        QCOMPARE(largest.value(QStringLiteral("title")).toString(), QStringLiteral("pip title"));
        QCOMPARE(largest.value(QStringLiteral("kind")).toString(), QStringLiteral("grew"));
    }

    void namesTheDayOfTheEarlierCheck_data()
    {
        QTest::addColumn<QDateTime>("then");
        QTest::addColumn<QString>("words");
        QTest::newRow("same day") << QDateTime(QDate(2026, 12, 18), QTime(9, 5)) << QStringLiteral("since 09:05");
        // Only 13 hours before the fixed present, but on another calendar day, so the weekday is
        // named and not the time.
        QTest::newRow("yesterday") << QDateTime(QDate(2026, 12, 17), QTime(23, 0)) << QStringLiteral("since Thursday");
        QTest::newRow("six days") << QDateTime(QDate(2026, 12, 12), QTime(8, 0)) << QStringLiteral("since Saturday");
        // 11 December is a Friday like the present day, so a weekday would be ambiguous; six days
        // back is the furthest that still gets one.
        QTest::newRow("a week") << QDateTime(QDate(2026, 12, 11), QTime(8, 0)) << QStringLiteral("since 11 Dec");
        QTest::newRow("last year") << QDateTime(QDate(2025, 12, 30), QTime(8, 0))
                                   << QStringLiteral("since 30 Dec 2025");
    }
    void namesTheDayOfTheEarlierCheck()
    {
        QFETCH(QDateTime, then);
        QFETCH(QString, words);
        // The present is passed in, Friday 18 December 2026 at noon, which keeps the rows
        // independent of the clock.
        QCOMPARE(CheckHistoryModel::sinceWords(then, QDateTime(QDate(2026, 12, 18), QTime(12, 0))), words);
    }

    void theSettingKeepsNothingAndForgettingRemovesTheHistory()
    {
        MemoryHistory history;
        CheckHistoryModel model(history, "/home/ada");
        // With the settings cleared by init(), this is the default: history is kept.
        QVERIFY(model.keepHistory());
        QSignalSpy setting(&model, &CheckHistoryModel::keepHistoryChanged);
        model.setKeepHistory(false);
        QCOMPARE(setting.count(), 1);
        QCOMPARE(QSettings().value(QString::fromLatin1(CheckHistoryModel::kKeepHistoryKey)).toBool(), false);

        const ExplanationReport check = report(15, {item("pip::1", "pip", "/home/ada/.cache/pip", 10 * kMB)});
        model.checkFinished(check, timeOf(check));
        QVERIFY(history.records.empty());

        model.setKeepHistory(true);
        // Checked twice because a difference needs an earlier check. The same report both times
        // still counts as a difference, only one without growth.
        model.checkFinished(check, timeOf(check));
        model.checkFinished(check, timeOf(check));
        QVERIFY(model.hasDifference());
        QVERIFY(model.forgetHistory());
        QCOMPARE(history.forgotten, 1);
        // Forgetting must also drop the comparison the model already holds, not just the stored
        // records.
        QVERIFY(!model.hasDifference());
        QVERIFY(model.largestChanges().isEmpty());
    }

    void checksOfOtherPlacesShowNoChange()
    {
        MemoryHistory history;
        CheckHistoryModel model(history, "/home/ada");
        const ExplanationReport first = report(15, {item("pip::1", "pip", "/home/ada/.cache/pip", 900 * kMB)});
        model.checkFinished(first, timeOf(first));
        ExplanationReport other = report(16, {});
        // report() always names /home/ada, so the root is replaced here. Pip's 900 MB are missing
        // from this check because another place was read, and must not show up as space freed.
        other.scan.summary.roots = {{"/srv", "srv", false}};
        model.checkFinished(other, timeOf(other));

        // There is an earlier check, so hasDifference() holds; comparable() is what tells that its
        // figures cannot be set against these.
        QVERIFY(model.hasDifference());
        QVERIFY(!model.comparable());
        QCOMPARE(model.headline(), QString());
        QVERIFY(model.largestChanges().isEmpty());
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(CheckHistoryModelTest)
#include "CheckHistoryModelTest.moc"
