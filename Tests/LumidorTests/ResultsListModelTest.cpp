// The results list on fixed reports: which rows exist for which open category and item, the
// texts of the headline, notice and disclosure, and each item's detail.
#include "ResultsListModel.h"

#include <memory>

#include <QSignalSpy>
#include <QTest>

#include "AppModel.h"
#include "Fakes.h"
#include "OrvikApplication/ScanStorageUseCase.h"
#include "QtText.h"
#include "RecordBuilders.h"

using lumidor::AppModel;
using lumidor::ResultsListModel;
using Kind = lumidor::ResultsListModel::RowKind;
using Role = lumidor::ResultsListModel::Role;
using namespace orvik;

namespace
{

// Changes the guidance of one classification: a changed copy, since items share their guidance.
template<typename Change>
void changeGuidance(Classification &classification, Change change)
{
    // The dereference needs a classification that already has guidance. Items from makeItem do,
    // because its builder sets a guidance kind; an item whose guidance was set to nullopt must not
    // be passed here.
    ReviewGuidance guidance = *classification.guidance;
    change(guidance);
    classification.guidance = guidance;
}

// Builds one item whose id is also its display name, so a test can write expected titles and hints
// straight from the id. Risk defaults to review and the guidance kind is buildFiles; a test that
// needs something else changes the finished item.
ExplanationItem makeItem(const std::string &id, std::int64_t bytes, RiskLevel risk = RiskLevel::review)
{
    ExplanationItem item;
    item.id = id;
    item.measuredBytes = bytes;
    item.classification =
        testing::ClassificationBuilder("rule." + id).displayName(id).risk(risk).guidanceKind(ReviewKind::buildFiles);
    // The path is derived from the id, so "developerTools0" lies at "/root/developerTools0". The
    // filter and location tests count on that prefix. The file identity is the same for each item
    // made here, so it cannot tell two of them apart.
    item.location = ObservedLocation{"/root/" + id, FileIdentity{1, 2}};
    return item;
}

// Item ids are the category's raw value plus a running index from 0: developerTools with 2 items
// gives "developerTools0" and "developerTools1". The default of 1,000,000 bytes is well above the
// 64 KiB limit for small items, so only the number of items decides what waits behind the list
// toggle.
CategorySummary makeCategory(StorageCategory category, int items, std::int64_t bytesEach = 1'000'000)
{
    CategorySummary summary;
    summary.category = category;
    for (int index = 0; index < items; ++index) {
        summary.items.push_back(makeItem(std::string(toRawValue(category)) + std::to_string(index), bytesEach));
        // The category total is kept equal to the sum of its items: 2 items of 4,600,000,000 bytes
        // give 9,200,000,000, which the header then shows as 9.2 GB.
        summary.measuredBytes += bytesEach;
    }
    return summary;
}

// Wraps categories in a report with the macOS profile and no volume. Tests that need another
// profile, a volume or roots set them on the returned report before they build a Screen from it.
ExplanationReport reportWith(std::vector<CategorySummary> categories, IssueCounts issues = {})
{
    ExplanationReport report(Profile::macOS);
    for (const CategorySummary &category : categories) {
        // The scan's total is summed from the categories, so it agrees with them. This has to
        // happen before the vector is moved into the report below, which would leave nothing to
        // loop over.
        report.scan.measuredBytes += category.measuredBytes;
    }
    report.categories = std::move(categories);
    report.scan.summary.issueCounts = std::move(issues);
    return report;
}

// A results list over an app model that shows `report`.
struct Screen {
    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The use case is given the three fakes, the app model the use case and the revealer,
    // and the results list a pointer to the app model, so each must come after what it is given.
    testing::FakeFileSystem fileSystem;
    testing::FakeVolumeReader volumes;
    // The classifier answers with an empty classification. The rows under test come from the
    // finished report passed to the constructor, not from a scan, so what it returns does not
    // shape them.
    testing::FakeClassifier classifier{[](const StorageObservation &) {
        return Classification{};
    }};
    ScanStorageUseCase useCase{fileSystem, volumes, classifier, nullptr};
    testing::NoRevealer revealer;
    AppModel model;
    ResultsListModel results;

    // The report is taken by value and then moved into the app model. A caller that passes a named
    // report keeps its own copy and can change it for a second Screen, as the disk use test does.
    explicit Screen(ExplanationReport report)
        : model(useCase, ScanRequest{}, revealer, lumidor::qText(AppModel::kFailurePrefix), std::move(report))
    {
        // The list gets its app model through a setter, so it has nothing to show until this call.
        // Doing it here means a Screen is ready to query as soon as it is constructed.
        results.setAppModel(&model);
    }

    // Reads through index() and data() as a view would, so the tests exercise the model's public
    // interface. A row outside the list gives an invalid index.
    [[nodiscard]] QVariant at(int row, Role role) const { return results.data(results.index(row), int(role)); }
    // Rebuilt from the model on each call, so it reflects the rows as they are now. A row number
    // found through it must be looked up again after a toggle, because rows may have been inserted
    // or removed before it.
    [[nodiscard]] QList<Kind> kinds() const
    {
        QList<Kind> list;
        for (int row = 0; row < results.rowCount(); ++row) {
            list << at(row, Role::kind).value<Kind>();
        }
        return list;
    }
    [[nodiscard]] int count(Kind kind) const { return int(kinds().count(kind)); }
    // Lists the row keys from top to bottom. A key names a row independently of its position, for
    // example "category:cachesAndLogs" for a closed category header.
    [[nodiscard]] QStringList keys() const
    {
        QStringList list;
        for (int row = 0; row < results.rowCount(); ++row) {
            list << at(row, Role::key).toString();
        }
        return list;
    }
    // Finds the row by kind and item id, so a test does not depend on row numbers. An item that is
    // not listed gives an invalid QVariant, which reads as an empty string, false or an empty
    // list; its category must therefore be open and the item not held back by the toggle.
    [[nodiscard]] QVariant itemRole(const QString &itemId, Role role) const
    {
        for (int row = 0; row < results.rowCount(); ++row) {
            if (at(row, Role::kind).value<Kind>() == Kind::item && at(row, Role::itemId).toString() == itemId) {
                return at(row, role);
            }
        }
        return {};
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not run by itself:
// it supplies the rows for the slot of the same name, which then runs once per row. Since the
// class with Q_OBJECT is declared in a .cpp file, the generated .moc file has to be included at
// the end.
class ResultsListModelTest : public QObject
{
    Q_OBJECT

private slots:
    void oneCategoryOpenAtATime()
    {
        Screen screen(reportWith(
            {makeCategory(StorageCategory::developerTools, 2), makeCategory(StorageCategory::cachesAndLogs, 3)}));
        // With nothing open there is one header per category and no item, filter or toggle row.
        // The report has no issues, so there is no notice between the hero and the heading either.
        QCOMPARE(screen.kinds(),
            (QList<Kind>{Kind::hero,
                Kind::heading,
                Kind::line,
                Kind::categoryHeader,
                Kind::categoryHeader,
                Kind::disclosure,
                Kind::invitation}));

        screen.results.toggleCategory(QStringLiteral("developerTools"));
        // Two items are below the limit of five and above 64 KiB each, so both are listed as soon
        // as the category opens.
        QCOMPARE(screen.count(Kind::item), 2);
        screen.results.toggleItem(QStringLiteral("developerTools1"));
        QCOMPARE(screen.results.expandedItemID(), QStringLiteral("developerTools1"));

        screen.results.toggleCategory(QStringLiteral("cachesAndLogs")); // opening B closes A and its item
        QCOMPARE(screen.results.expandedCategoryID(), QStringLiteral("cachesAndLogs"));
        QVERIFY(screen.results.expandedItemID().isEmpty());
        QCOMPARE(screen.count(Kind::item), 3);
        // Joining the keys allows one search for the id wherever it stands in a key. An item key
        // holds both category and item id, so any leftover row of the closed category's first item
        // would be found.
        QVERIFY(!screen.keys().join(QLatin1Char(' ')).contains(QStringLiteral("developerTools0")));

        // An item is opened first so that closing the category has something to clear. Otherwise
        // the check for an empty expanded item would hold even if the toggle left the item alone.
        screen.results.toggleItem(QStringLiteral("cachesAndLogs0"));
        screen.results.toggleCategory(QStringLiteral("cachesAndLogs")); // tapping the open one closes it
        QVERIFY(screen.results.expandedCategoryID().isEmpty());
        QVERIFY(screen.results.expandedItemID().isEmpty());
        QCOMPARE(screen.count(Kind::item), 0);
    }

    // Both toggled items belong to the one open category, while the second category stays closed.
    // Opening an item closes the one open before it, and toggling the open item closes it, leaving
    // no item open.
    void anItemInAnotherCategoryClosesTheOpenItem()
    {
        Screen screen(reportWith(
            {makeCategory(StorageCategory::developerTools, 2), makeCategory(StorageCategory::cachesAndLogs, 2)}));
        // Sets the open category directly instead of toggling it. The item must be listed before
        // its expanded state can be read through itemRole.
        screen.results.setExpandedCategoryID(QStringLiteral("developerTools"));
        screen.results.toggleItem(QStringLiteral("developerTools0"));
        QVERIFY(screen.itemRole(QStringLiteral("developerTools0"), Role::isExpanded).toBool());
        screen.results.toggleItem(QStringLiteral("developerTools1"));
        // The first item is still listed, now closed: only the expanded state moves from one row
        // to the other.
        QVERIFY(!screen.itemRole(QStringLiteral("developerTools0"), Role::isExpanded).toBool());
        QVERIFY(screen.itemRole(QStringLiteral("developerTools1"), Role::isExpanded).toBool());
        screen.results.toggleItem(QStringLiteral("developerTools1"));
        QVERIFY(screen.results.expandedItemID().isEmpty());
    }

    void showMoreAndFewer_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("firstShown");
        QTest::addColumn<QString>("toggleText"); // empty: no toggle
        // Five is the largest list shown whole, so this row pins the boundary: five items need no
        // toggle, six do.
        QTest::newRow("five") << 5 << 5 << QString();
        QTest::newRow("six") << 6 << 5 << QStringLiteral("Show 1 more");
        // The hidden count is 10,000 - 5 = 9995, written without a group separator. The size also
        // makes the later check on a single insertion meaningful, since 9,995 rows must arrive
        // together.
        QTest::newRow("ten thousand") << 10'000 << 5 << QStringLiteral("Show 9995 more");
    }
    void showMoreAndFewer()
    {
        QFETCH(int, items);
        QFETCH(int, firstShown);
        QFETCH(QString, toggleText);
        // The items are 1,000,000 bytes each, so none counts as small and the limit of five alone
        // decides how many are listed.
        Screen screen(reportWith({makeCategory(StorageCategory::developerTools, items)}));
        screen.results.toggleCategory(QStringLiteral("developerTools"));
        QCOMPARE(screen.count(Kind::item), firstShown);
        // indexOf gives -1 when there is no toggle row, which is what the rows with an empty
        // toggle text expect.
        const int toggleRow = int(screen.kinds().indexOf(Kind::listToggle));
        if (toggleText.isEmpty()) {
            QCOMPARE(toggleRow, -1);
            return;
        }
        QCOMPARE(screen.at(toggleRow, Role::toggleText).toString(), toggleText);

        // The spy has to exist before the toggle, as it records only signals sent after its
        // construction.
        QSignalSpy inserted(&screen.results, &QAbstractItemModel::rowsInserted);
        screen.results.toggleShowAllItems(QStringLiteral("developerTools"));
        QCOMPARE(screen.count(Kind::item), items);
        // One signal means the new items went in as one contiguous block. A model reset would send
        // no rowsInserted at all, and inserting item by item would send one signal for each, 9,995
        // in the largest case.
        QCOMPARE(inserted.count(), 1); // only the new items, not a reset
        // The toggle's row is looked up afresh, because the inserted items may have moved it. The
        // row stays while the list is complete, so that the list can be shortened again.
        QCOMPARE(screen.at(int(screen.kinds().indexOf(Kind::listToggle)), Role::toggleText).toString(),
            QStringLiteral("Show fewer"));

        // Closing and reopening the category keeps its choice.
        screen.results.toggleCategory(QStringLiteral("developerTools"));
        // The first call closed the category and this one opens it again. The full count that
        // follows shows that the choice to show all items outlives the closing.
        screen.results.toggleCategory(QStringLiteral("developerTools"));
        QCOMPARE(screen.count(Kind::item), items);
        // The same call works both ways: it showed all items before and now returns the list to
        // its first five.
        screen.results.toggleShowAllItems(QStringLiteral("developerTools"));
        QCOMPARE(screen.count(Kind::item), firstShown);
    }

    // Items measured below 64 KiB wait behind the list toggle even when fewer than five are larger.
    void smallItemsWaitBehindShowMore_data()
    {
        QTest::addColumn<int>("large");
        QTest::addColumn<int>("small");
        QTest::addColumn<int>("firstShown");
        QTest::addColumn<QString>("toggleText"); // empty: no toggle
        // Three items are large enough and fewer than five, so just those three are listed; the
        // four small ones make up the "4 more".
        QTest::newRow("three large, four small") << 3 << 4 << 3 << QStringLiteral("Show 4 more");
        // Both rules act together: five of the seven large items are listed, and the remaining 2
        // large plus 2 small make 4 more.
        QTest::newRow("seven large, two small") << 7 << 2 << 5 << QStringLiteral("Show 4 more");
        // With no large item the open category lists nothing but its toggle, so small items are
        // still announced by their number.
        QTest::newRow("only small") << 0 << 2 << 0 << QStringLiteral("Show 2 more");
        QTest::newRow("only large") << 2 << 0 << 2 << QString();
    }
    void smallItemsWaitBehindShowMore()
    {
        QFETCH(int, large);
        QFETCH(int, small);
        QFETCH(int, firstShown);
        QFETCH(QString, toggleText);
        // Built by hand because makeCategory gives its items one common size, while this test
        // needs sizes on both sides of the limit.
        CategorySummary category;
        category.category = StorageCategory::systemManaged;
        for (int index = 0; index < large + small; ++index) {
            // 65,536 bytes is the smallest size that is not small; 65,535 the largest that is.
            const std::int64_t bytes = index < large ? 65'536 : (index == large ? 65'535 : 0);
            // The large items come first, then one of 65,535 bytes, then items of 0 bytes. For 3
            // large and 4 small the sizes are 65,536 three times, 65,535, 0, 0, 0.
            category.items.push_back(makeItem("i" + std::to_string(index), bytes));
            category.measuredBytes += bytes;
        }
        Screen screen(reportWith({category}));
        screen.results.toggleCategory(QStringLiteral("systemManaged"));
        QCOMPARE(screen.count(Kind::item), firstShown);
        const int toggleRow = int(screen.kinds().indexOf(Kind::listToggle));
        if (toggleText.isEmpty()) {
            QCOMPARE(toggleRow, -1);
            return;
        }
        QCOMPARE(screen.at(toggleRow, Role::toggleText).toString(), toggleText);
        screen.results.toggleShowAllItems(QStringLiteral("systemManaged"));
        // Showing all items includes those of 0 bytes: small items are held back, not dropped.
        QCOMPARE(screen.count(Kind::item), large + small);
    }
    void theRevealLineFollowsRiskAndLocation()
    {
        CategorySummary category = makeCategory(StorageCategory::applicationData, 4);
        // Each item varies one thing. Item 0 has an expected risk, item 1 has no location, item 2
        // stays as built, and item 3 has no guidance. Four items stay within the limit of five, so
        // each has a row to read.
        category.items[0].classification.risk = RiskLevel::expected;
        category.items[1].location.reset();
        category.items[3].classification.guidance = std::nullopt;
        Screen screen(reportWith({category}));
        screen.results.toggleCategory(QStringLiteral("applicationData"));

        // An expected risk gives "keep" even though the item has a location, so the location alone
        // does not bring the button.
        QCOMPARE(
            screen.itemRole(QStringLiteral("applicationData0"), Role::revealMode).toString(), QStringLiteral("keep"));
        // Here the risk is review, as for the item with the button, but without an observed
        // location there is nothing confirmed to reveal.
        QCOMPARE(screen.itemRole(QStringLiteral("applicationData1"), Role::revealMode).toString(),
            QStringLiteral("unverified"));
        QCOMPARE(
            screen.itemRole(QStringLiteral("applicationData2"), Role::revealMode).toString(), QStringLiteral("button"));
        // The hint names the item by its title, which here is the id because makeItem uses it as
        // display name.
        QCOMPARE(screen.itemRole(QStringLiteral("applicationData2"), Role::revealHint).toString(),
            QStringLiteral("Selects applicationData2. Does not delete it."));
        // An item without guidance still has a row; hasGuidance tells the view so, and reading the
        // row must not need a guidance value.
        QVERIFY(!screen.itemRole(QStringLiteral("applicationData3"), Role::hasGuidance).toBool());
    }

    void subtitlesAndTechnicalFacts()
    {
        CategorySummary category = makeCategory(StorageCategory::developerTools, 4);
        // A review name takes over as the title, and the display name "developerTools0" moves to
        // the subtitle so that it is not lost.
        category.items[0].classification.reviewName = Text(std::string("MyApp-abc")); // title differs
        const auto simulatorDevice = [](ReviewGuidance &guidance) {
            guidance.kind = ReviewKind::simulatorDevice;
        };
        changeGuidance(category.items[1].classification, simulatorDevice); // no metadata
        changeGuidance(category.items[2].classification, simulatorDevice);
        // Items 1 and 2 have the same simulator guidance and differ only in this metadata, which
        // supplies the title, the device name and the runtime text of item 2.
        category.items[2].simulator = SimulatorMetadata{"iPhone 15", std::string("iOS 17.5")};
        // A source that is not a web address must not reach the view as a link: the role for item
        // 3 is expected to be empty, while the https address of item 0 comes through unchanged.
        changeGuidance(category.items[3].classification, [](ReviewGuidance &guidance) {
            guidance.sourceURL = Text(std::string("not a web address"));
        });
        changeGuidance(category.items[0].classification, [](ReviewGuidance &guidance) {
            guidance.sourceURL = Text(std::string("https://example.com/guide"));
        });
        Screen screen(reportWith({category}));
        screen.results.toggleCategory(QStringLiteral("developerTools"));

        QCOMPARE(
            screen.itemRole(QStringLiteral("developerTools0"), Role::title).toString(), QStringLiteral("MyApp-abc"));
        QCOMPARE(screen.itemRole(QStringLiteral("developerTools0"), Role::subtitle).toString(),
            QStringLiteral("developerTools0"));
        QCOMPARE(screen.itemRole(QStringLiteral("developerTools1"), Role::subtitle).toString(),
            QStringLiteral("Saved test data"));
        // Without metadata the row says that the device name is missing, so the detail can state
        // it, and the subtitle falls back to "Saved test data".
        QVERIFY(screen.itemRole(QStringLiteral("developerTools1"), Role::deviceNameMissing).toBool());
        QCOMPARE(
            screen.itemRole(QStringLiteral("developerTools2"), Role::title).toString(), QStringLiteral("iPhone 15"));
        QCOMPARE(screen.itemRole(QStringLiteral("developerTools2"), Role::deviceName).toString(),
            QStringLiteral("iPhone 15"));
        QCOMPARE(screen.itemRole(QStringLiteral("developerTools2"), Role::runtimeText).toString(),
            QStringLiteral("Software reference: iOS 17.5"));
        // Item 3 has neither a differing review name nor simulator guidance, so its subtitle is
        // the general "Check first".
        QCOMPARE(screen.itemRole(QStringLiteral("developerTools3"), Role::subtitle).toString(),
            QStringLiteral("Check first"));
        QVERIFY(screen.itemRole(QStringLiteral("developerTools3"), Role::sourceUrl).toString().isEmpty());
        QCOMPARE(screen.itemRole(QStringLiteral("developerTools0"), Role::sourceUrl).toString(),
            QStringLiteral("https://example.com/guide"));
    }

    // The notice, the disclosure's title and texts, and the issue rows in raw-value order.
    void coverageTexts()
    {
        {
            // The issues are given in the reverse of the expected rows, so the right order cannot
            // come from the order in which they were listed.
            Screen stopped(reportWith({makeCategory(StorageCategory::cachesAndLogs, 1)},
                {{ScanIssueKind::unavailableRoot, 2},
                    {ScanIssueKind::permissionDenied, 1234},
                    {ScanIssueKind::cancelled, 1}}));
            // Stopping early decides the notice even though a single cancelled issue stands beside
            // 1,234 denied ones. The disclosure's title does not make that difference and speaks
            // of storage that could not be checked.
            QCOMPARE(stopped.results.noticeText(),
                QStringLiteral("The check stopped early. These are the findings collected so far."));
            QCOMPARE(stopped.results.disclosureTitle(), QStringLiteral("Some storage couldn’t be checked"));
            QCOMPARE(stopped.results.disclosureSymbol(), QStringLiteral("eye.slash"));
            QVERIFY(stopped.results.partialText().startsWith(QStringLiteral("These are partial findings")));
            const QVariantList rows = stopped.results.issueRows();
            QCOMPARE(rows.size(), 3);
            QCOMPARE(rows[0].toMap()[QStringLiteral("label")].toString(), QStringLiteral("Check stopped early"));
            QCOMPARE(rows[1].toMap()[QStringLiteral("label")].toString(), QStringLiteral("Access not allowed"));
            // Counts are formatted by the default locale, which may put a separator in 1234. The
            // expected text is built the same way, so the test holds on machines with other locale
            // settings.
            QCOMPARE(rows[1].toMap()[QStringLiteral("count")].toString(), QLocale().toString(1234));
            QCOMPARE(rows[2].toMap()[QStringLiteral("label")].toString(), QStringLiteral("Location unavailable"));
            // Three kinds of issue still give one notice row; the separate kinds appear in
            // issueRows.
            QCOMPARE(stopped.count(Kind::notice), 1);
        }
        {
            // With denied access but no cancellation, the notice and the opening of the partial
            // text speak of incomplete sizes instead of partial findings.
            Screen denied(
                reportWith({makeCategory(StorageCategory::cachesAndLogs, 1)}, {{ScanIssueKind::permissionDenied, 3}}));
            QCOMPARE(denied.results.noticeText(),
                QStringLiteral("Some storage couldn’t be checked. Sizes may be incomplete."));
            QVERIFY(denied.results.partialText().startsWith(QStringLiteral("Some sizes may be incomplete.")));
            QCOMPARE(denied.results.issueRows().size(), 1);
        }
        {
            ExplanationReport empty = reportWith({});
            // The arguments are the total and the free bytes, in that order: 123,000,000,000 of
            // 500,000,000,000 are free. Sizes are shown in decimal units, so this reads 123 GB.
            empty.scan.volume = VolumeSnapshot(500'000'000'000, 123'000'000'000);
            Screen clean(empty);
            QCOMPARE(clean.count(Kind::notice), 0);
            QCOMPARE(clean.results.disclosureTitle(), QStringLiteral("About these results"));
            QCOMPARE(clean.results.disclosureSymbol(), QStringLiteral("info.circle"));
            QVERIFY(clean.results.issueRows().isEmpty());
            QCOMPARE(clean.results.freeSpaceText(), QStringLiteral("123 GB"));
            QVERIFY(!clean.results.hasCategories());
            // With no category there is none to start with, so the headline text is empty; the
            // total of 0 bytes still has a text, "Zero KB".
            QVERIFY(clean.results.startWithText().isEmpty());
            QCOMPARE(clean.results.totalText(), QStringLiteral("Zero KB"));
            // Nothing found: said plainly, with no list heading and no invitation.
            QVERIFY(clean.results.isEmptyResult());
            QCOMPARE(clean.results.emptyText(),
                QStringLiteral("Nothing was found: none of the checked locations hold anything."));
            QCOMPARE(clean.kinds(), (QList<Kind>{Kind::hero, Kind::disclosure}));
        }
        {
            // The same empty result with issues present: the text must admit that locations may
            // have been unreadable, and a notice row joins the hero and the disclosure.
            Screen unreadable(reportWith({}, {{ScanIssueKind::permissionDenied, 2}}));
            QCOMPARE(unreadable.results.emptyText(),
                QStringLiteral("Nothing was found: the checked locations are empty or could not be read."));
            QCOMPARE(unreadable.kinds(), (QList<Kind>{Kind::hero, Kind::notice, Kind::disclosure}));
        }
        {
            // No location the app looks at is on this computer: none is listed as checked.
            ExplanationReport nowhere = reportWith({});
            // The one root is also listed as absent below, by the same path. With every root
            // absent the empty text says so, instead of claiming that checked locations hold
            // nothing.
            nowhere.scan.summary.roots = {ScanRoot{"/home/user/.cache", "Caches", true}};
            nowhere.scan.summary.absentRoots = {"/home/user/.cache"};
            Screen absent(nowhere);
            QCOMPARE(absent.results.emptyText(),
                QStringLiteral("Nothing was found: none of the locations the app checks exist here."));
            // Absent roots are left out of the checked locations, and as the only root is absent,
            // the list is empty.
            QVERIFY(absent.results.checkedLocations().isEmpty());
        }
    }

    // The filter narrows the open category's items by name or location, ignoring case, lists the
    // first five of those it lets through, and says so when it lets none through.
    void filterNarrowsTheOpenCategory_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("toggle");
        // Twelve items match an empty filter, so five are listed and 12 - 5 = 7 wait behind the
        // toggle.
        QTest::newRow("no filter") << QString() << QStringList{"a0", "b1", "a2", "b3", "a4"} << "Show 7 more";
        // The capital B finds five names, b1 to b9. That is exactly the limit, so there is no
        // toggle: the limit counts matches, not the category's items.
        QTest::newRow("by name, any case") << "B" << QStringList{"b1", "b3", "b5", "b7", "b9"} << QString();
        // Each location starts with "/root/", so the filter lets all twelve through and the result
        // is the same as with no filter. No name contains that text, which shows that locations
        // are searched as well.
        QTest::newRow("more than five") << "/root/" << QStringList{"a0", "b1", "a2", "b3", "a4"} << "Show 7 more";
        // Only a10 matches, because ids with an odd number start with b or are "été11", so there
        // is no a1. A match therefore need not cover the whole path.
        QTest::newRow("by location") << "/root/a1" << QStringList{"a10"} << QString();
        // Ignoring case has to work beyond ASCII: É must match é.
        QTest::newRow("a name with a capital") << QStringLiteral("ÉTÉ") << QStringList{"été11"} << QString();
        QTest::newRow("nothing matches") << "zz" << QStringList{} << QString();
    }

    void filterNarrowsTheOpenCategory()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        QFETCH(QString, toggle);
        CategorySummary category;
        category.category = StorageCategory::cachesAndLogs;
        for (int index = 0; index < 12; ++index) {
            // Even indexes give "a", odd ones "b", and the last is the accented name: a0, b1, a2
            // and so on to a10, then été11.
            const std::string id = index == 11 ? "été11" : (index % 2 == 0 ? "a" : "b") + std::to_string(index);
            category.items.push_back(makeItem(id, 1'000'000));
        }
        Screen screen(reportWith({category}));
        screen.results.toggleCategory(QStringLiteral("cachesAndLogs"));
        // Twelve items are enough to offer the filter; the category of three in the next test is
        // not.
        QVERIFY(screen.results.expandedCategoryFilterable());
        // The filter is set after the category is opened, because toggling a category clears it,
        // as the end of this test checks.
        screen.results.setFilterText(filter);
        QStringList items;
        QString toggleText;
        for (int row = 0; row < screen.results.rowCount(); ++row) {
            const Kind kind = screen.at(row, Role::kind).value<Kind>();
            if (kind == Kind::item) {
                items << screen.at(row, Role::itemId).toString();
                // The item was appended just before, so a size of 1 means this is the first one
                // listed. The flag follows the filtered list: with "B" it belongs to b1, not to
                // a0.
                QCOMPARE(screen.at(row, Role::isFirstItem).toBool(), items.size() == 1);
            } else if (kind == Kind::listToggle) {
                toggleText = screen.at(row, Role::toggleText).toString();
            }
        }
        QCOMPARE(items, shown);
        QCOMPARE(toggleText, toggle);
        // The filter row stays when nothing matches; otherwise the user would have no field in
        // which to change the text.
        QCOMPARE(screen.count(Kind::filter), 1);
        QCOMPARE(screen.count(Kind::noMatches), shown.isEmpty() ? 1 : 0);

        // Another category, or the same one opened again, starts unfiltered.
        screen.results.toggleCategory(QStringLiteral("cachesAndLogs"));
        // This toggle closes the category, and the filter text is already gone at that point, not
        // only when a category opens next.
        QCOMPARE(screen.results.filterText(), QString());
    }

    // Items whose title repeats in their category carry their location; a short category has no
    // filter field.
    void repeatedTitlesCarryTheirLocation()
    {
        CategorySummary category = makeCategory(StorageCategory::cachesAndLogs, 3);
        category.items[0].classification.displayName = Text(std::string("Temporary Files"));
        category.items[1].classification.displayName = Text(std::string("Temporary Files"));
        // Gives the second item a review path beside its location, with a line break inside, to
        // see which of the two is shown and how the break is written.
        category.items[1].classification.reviewPath = Text(std::string("/var/tmp/app\nname"));
        Screen screen(reportWith({category}));
        screen.results.toggleCategory(QStringLiteral("cachesAndLogs"));
        QVERIFY(!screen.results.expandedCategoryFilterable());
        QCOMPARE(screen.count(Kind::filter), 0);
        QCOMPARE(screen.itemRole(QStringLiteral("cachesAndLogs0"), Role::locationText).toString(),
            QStringLiteral("/root/cachesAndLogs0"));
        // The review path wins over the observed location for this text, and the line break
        // appears as a backslash and an n, so the text stays on one line. Compare itemPath, where
        // the location comes first.
        QCOMPARE(screen.itemRole(QStringLiteral("cachesAndLogs1"), Role::locationText).toString(),
            QStringLiteral("/var/tmp/app\\nname"));
        // The third title is unique in the category, so its row carries no location.
        QCOMPARE(screen.itemRole(QStringLiteral("cachesAndLogs2"), Role::locationText).toString(), QString());
    }

    void headlineNamesTheLargestCategory()
    {
        // 5,000,000,000 bytes against 1,000,000, so device backups are clearly the largest
        // category.
        Screen screen(reportWith({makeCategory(StorageCategory::deviceBackups, 1, 5'000'000'000),
            makeCategory(StorageCategory::cachesAndLogs, 1)}));
        // The category title is put in lower case inside the sentence, brand names included, while
        // topCategoryTitle keeps its capitals.
        QCOMPARE(screen.results.startWithText(), QStringLiteral("Start with iphone & ipad backups."));
        QCOMPARE(screen.results.topCategoryTitle(), QStringLiteral("iPhone & iPad Backups"));
        QCOMPARE(screen.results.topCategoryBytesText(), QStringLiteral("5 GB"));
        QCOMPARE(screen.results.topCategorySymbol(), QStringLiteral("iphone.and.arrow.forward"));
    }

    // Category titles and summaries, and the headline built from them, are the report's profile's.
    void categoryWordsFollowTheReportsProfile_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("startWith");
        QTest::addColumn<QString>("summary");
        QTest::newRow("macos") << QStringLiteral("macos") << QStringLiteral("Files macOS Manages")
                               << QStringLiteral("Start with files macos manages.")
                               << QStringLiteral("Files macOS uses while your Mac is running.");
        QTest::newRow("linux") << QStringLiteral("linux") << QStringLiteral("Files the System Manages")
                               << QStringLiteral("Start with files the system manages.")
                               << QStringLiteral("Packages, kernels, logs, and service data the system and its "
                                                 "package manager look after.");
    }
    void categoryWordsFollowTheReportsProfile()
    {
        QFETCH(QString, profile);
        QFETCH(QString, title);
        QFETCH(QString, startWith);
        QFETCH(QString, summary);
        ExplanationReport report = reportWith({makeCategory(StorageCategory::systemManaged, 1)});
        // reportWith sets the macOS profile, so it is replaced here, before the Screen is built
        // from the report. The raw value in the table must be one that fromRawValue knows, since
        // value() is taken without a check.
        report.profile = fromRawValue<Profile>(profile.toStdString()).value();
        Screen screen(report);
        const int header = int(screen.kinds().indexOf(Kind::categoryHeader));
        QCOMPARE(screen.at(header, Role::title).toString(), title);
        QCOMPARE(screen.at(header, Role::summaryText).toString(), summary);
        // The headline and the category header must use the same words, so both are compared with
        // the same expected title.
        QCOMPARE(screen.results.topCategoryTitle(), title);
        QCOMPARE(screen.results.startWithText(), startWith);
    }

    void theDetailCarriesTheGuidancesCommand()
    {
        CategorySummary category = makeCategory(StorageCategory::systemManaged, 2);
        // Only the first item gets a command. Because changeGuidance stores a changed copy, the
        // second item's guidance stays without one, and its empty role is checked below.
        changeGuidance(category.items[0].classification, [](ReviewGuidance &guidance) {
            guidance.command = Text::literal("journalctl --disk-usage");
        });
        Screen screen(reportWith({category}));
        screen.results.toggleCategory(QStringLiteral("systemManaged"));
        QCOMPARE(screen.itemRole(QStringLiteral("systemManaged0"), Role::command).toString(),
            QStringLiteral("journalctl --disk-usage"));
        QVERIFY(screen.itemRole(QStringLiteral("systemManaged1"), Role::command).toString().isEmpty());
        // An item's key is "item:", the category's raw value, a line break and the item id.
        // rowData returns the row's values by name, so the command must be found there under
        // "command".
        QVERIFY(screen.results.rowData(screen.results.rowOfKey(QStringLiteral("item:systemManaged\nsystemManaged0")))
                    .contains(QStringLiteral("command")));
        // Going from key to row and back must give the same key.
        QCOMPARE(screen.results.keyOfRow(screen.results.rowOfKey(QStringLiteral("item:systemManaged\nsystemManaged0"))),
            QStringLiteral("item:systemManaged\nsystemManaged0"));
        // Rows just outside both ends, -1 and rowCount(), give an empty key instead of reading
        // beyond the list.
        QVERIFY(screen.results.keyOfRow(-1).isEmpty());
        QVERIFY(screen.results.keyOfRow(screen.results.rowCount()).isEmpty());
    }

    // What removal gives back: nothing is said where it is all of the measured size; otherwise the
    // item's detail carries the text report's line and each reason with its command, and the
    // category's header its range.
    void whatRemovalGivesBack_data()
    {
        QTest::addColumn<std::optional<ReclaimableRange>>("range");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("header");

        QTest::newRow("no range") << std::optional<ReclaimableRange>() << QString() << QStringList() << QStringList()
                                  << QString();
        // Both bounds equal the measured 4.6 GB, so there is nothing to explain, and the result is
        // the same as with no range.
        QTest::newRow("exact range") << std::optional(ReclaimableRange::exactly(4'600'000'000)) << QString()
                                     << QStringList() << QStringList() << QString();
        // The bounds are equal but below the measured size: 4.6 - 1.6 = 3 GB. The line then gives
        // one figure without "at least" or "up to", and the header adds the second item: 3 + 4.6 =
        // 7.6 GB.
        QTest::newRow("hard links inside, counted once")
            << std::optional(ReclaimableRange{3'000'000'000,
                   3'000'000'000,
                   {{ReclaimReasonKind::hardLinksInside,
                       1'600'000'000,
                       "1 more hard link lies inside: the file is counted once",
                       std::nullopt}}})
            << QStringLiteral("Comes back if removed: 3 GB (hard links inside, counted once: 1.6 GB)")
            << QStringList{QStringLiteral("1 more hard link lies inside: the file is counted once")}
            << QStringList{QString()} << QStringLiteral("comes back: 7.6 GB");
        // The lower bound leaves out what the hard links may hold: 4.6 - 3.4 = 1.2 GB. With the
        // second item's 4.6 GB the header runs from 5.8 to 9.2 GB and writes the shared unit once.
        QTest::newRow("hard links elsewhere")
            << std::optional(ReclaimableRange{1'200'000'000,
                   4'600'000'000,
                   {{ReclaimReasonKind::hardLinksElsewhere,
                       3'400'000'000,
                       "3 hard links lead here from elsewhere",
                       std::nullopt}}})
            << QStringLiteral(
                   "Comes back if removed: at least 1.2 GB, up to 4.6 GB (hard links from elsewhere: 3.4 GB)")
            << QStringList{QStringLiteral("3 hard links lead here from elsewhere")} << QStringList{QString()}
            << QStringLiteral("comes back: 5.8–9.2 GB");
        // The two reasons add up to the full size, 4 GB + 600 MB = 4.6 GB, so the lower bound is
        // 0. The detail's reasons start with a capital although the report's do not, and each
        // keeps its place beside its own command, empty for the first.
        QTest::newRow("shared and compressed, with a command")
            << std::optional(ReclaimableRange{0,
                   4'600'000'000,
                   {{ReclaimReasonKind::sharedExtents,
                        4'000'000'000,
                        "shares blocks with other files or snapshots: only what nothing else holds is sure to come "
                        "back",
                        std::nullopt},
                       {ReclaimReasonKind::compressed,
                           600'000'000,
                           "compressed: uses less than measured",
                           "sudo compsize /home/me/.cache/big"}}})
            << QStringLiteral(
                   "Comes back if removed: at least Zero KB, up to 4.6 GB (shared blocks: 4 GB; compressed: 600 MB)")
            << QStringList{QStringLiteral("Shares blocks with other files or snapshots: only what nothing else "
                                          "holds is sure to come back"),
                   QStringLiteral("Compressed: uses less than measured")}
            << QStringList{QString(), QStringLiteral("sudo compsize /home/me/.cache/big")}
            << QStringLiteral("comes back: 4.6–9.2 GB");
        // Here 4.6 - 3.8 leaves 800 MB, so the line gives each bound its own unit. The header's
        // sums, 5.4 and 9.2, are both in GB and share one.
        QTest::newRow("bounds in different units")
            << std::optional(ReclaimableRange{800'000'000,
                   4'600'000'000,
                   {{ReclaimReasonKind::hardLinksElsewhere,
                       3'800'000'000,
                       "2 hard links lead here from elsewhere",
                       std::nullopt}}})
            << QStringLiteral(
                   "Comes back if removed: at least 800 MB, up to 4.6 GB (hard links from elsewhere: 3.8 GB)")
            << QStringList{QStringLiteral("2 hard links lead here from elsewhere")} << QStringList{QString()}
            << QStringLiteral("comes back: 5.4–9.2 GB");
    }

    void whatRemovalGivesBack()
    {
        QFETCH(std::optional<ReclaimableRange>, range);
        QFETCH(QString, line);
        QFETCH(QStringList, reasons);
        QFETCH(QStringList, commands);
        QFETCH(QString, header);

        // Two items of 4.6 GB each make the 9.2 GB in the header. The first gets the range under
        // test, and the second stays without one as a comparison.
        CategorySummary category = makeCategory(StorageCategory::cachesAndLogs, 2, 4'600'000'000);
        category.items[0].reclaimable = range;
        // The category's own range, over the same files: the first item's bounds and all of the second.
        if (range) {
            // The second item comes back whole, so its 4.6 GB is added to both bounds. For the
            // exact range this gives 9.2 GB twice, equal to the measured size, and the header
            // stays silent.
            category.reclaimable = ReclaimableRange{
                range->atLeastBytes + 4'600'000'000, range->atMostBytes + 4'600'000'000, range->reasons};
        }
        Screen screen(reportWith({category}));
        screen.results.toggleCategory(QStringLiteral("cachesAndLogs"));

        // An open category's header has the key prefix "open-category:", a closed one "category:".
        // The lookup must use the form that matches the current state.
        const int headerRow = screen.results.rowOfKey(QStringLiteral("open-category:cachesAndLogs"));
        QVERIFY(headerRow >= 0);
        QCOMPARE(screen.at(headerRow, Role::bytesText).toString(), QStringLiteral("9.2 GB"));
        QCOMPARE(screen.at(headerRow, Role::rangeText).toString(), header);

        const QString first = QStringLiteral("cachesAndLogs0");
        QCOMPARE(screen.itemRole(first, Role::reclaimText).toString(), line);
        const QVariantList rows = screen.itemRole(first, Role::reclaimReasons).toList();
        // Comparing the sizes first keeps the loop below within the expected lists, as it runs
        // over the rows and indexes the other two with the same number.
        QCOMPARE(rows.size(), reasons.size());
        for (qsizetype index = 0; index < rows.size(); ++index) {
            const QVariantMap reason = rows[index].toMap();
            QCOMPARE(reason.value(QStringLiteral("text")).toString(), reasons[index]);
            QCOMPARE(reason.value(QStringLiteral("command")).toString(), commands[index]);
            // Without a clipboard here, only the refusals are checked.
            if (commands[index].isEmpty()) {
                // A reason without a command has nothing to copy, so the call must return false.
                QVERIFY(!screen.results.copyReclaimCommand(first, int(index)));
            }
        }
        // An index one past the last reason is refused, as is -1. When the item has no reasons,
        // this first call asks for index 0.
        QVERIFY(!screen.results.copyReclaimCommand(first, int(rows.size())));
        QVERIFY(!screen.results.copyReclaimCommand(first, -1));
        // The second item shares nothing: its detail says nothing of it.
        QVERIFY(screen.itemRole(QStringLiteral("cachesAndLogs1"), Role::reclaimText).toString().isEmpty());
        QVERIFY(screen.itemRole(QStringLiteral("cachesAndLogs1"), Role::reclaimReasons).toList().isEmpty());
    }

    // The header's short form of a category's range, straight from its own bounds.
    void aCategorysRangeInItsHeader_data()
    {
        QTest::addColumn<qint64>("atLeast");
        QTest::addColumn<qint64>("atMost");
        QTest::addColumn<QString>("header");
        // Both bounds equal the single item's 4.6 GB, so the header has nothing to add to the size
        // it already shows.
        QTest::newRow("as measured") << qint64(4'600'000'000) << qint64(4'600'000'000) << QString();
        QTest::newRow("same unit") << qint64(1'200'000'000) << qint64(4'600'000'000)
                                   << QStringLiteral("comes back: 1.2–4.6 GB");
        QTest::newRow("different units") << qint64(800'000'000) << qint64(4'600'000'000)
                                         << QStringLiteral("comes back: 800 MB–4.6 GB");
        // A lower bound of 0 is left out in favour of "up to", unlike the item's own line, which
        // writes "at least Zero KB".
        QTest::newRow("nothing certain") << qint64(0) << qint64(4'600'000'000)
                                         << QStringLiteral("comes back: up to 4.6 GB");
        // Equal bounds below the measured size become one figure, not a range from 3 to 3.
        QTest::newRow("both bounds below the size")
            << qint64(3'000'000'000) << qint64(3'000'000'000) << QStringLiteral("comes back: 3 GB");
    }

    void aCategorysRangeInItsHeader()
    {
        QFETCH(qint64, atLeast);
        QFETCH(qint64, atMost);
        QFETCH(QString, header);
        CategorySummary category = makeCategory(StorageCategory::cachesAndLogs, 1, 4'600'000'000);
        // The reasons are left empty because the header's text depends on the two bounds and the
        // measured size.
        category.reclaimable = ReclaimableRange{atLeast, atMost, {}};
        Screen screen(reportWith({category}));
        // The category is never opened here, so its header has the key of a closed one. The range
        // is shown without opening it.
        const int headerRow = screen.results.rowOfKey(QStringLiteral("category:cachesAndLogs"));
        QVERIFY(headerRow >= 0);
        QCOMPARE(screen.at(headerRow, Role::rangeText).toString(), header);
    }

    void anItemsFullPathIsItsLocationElseItsReviewPath()
    {
        // Item 0 has both a location and a review path, item 1 only a review path, and item 2
        // neither, which covers the order of choice and the case with no path.
        CategorySummary category = makeCategory(StorageCategory::cachesAndLogs, 3);
        category.items[0].classification.reviewPath = Text::literal("/elsewhere/review");
        category.items[1].location.reset();
        category.items[1].classification.reviewPath = Text::literal("/home/someone/.cache/a b#c");
        category.items[2].location.reset();
        Screen screen(reportWith({category}));
        screen.results.toggleCategory(QStringLiteral("cachesAndLogs"));
        // The observed location wins over the review path when an item has both.
        QCOMPARE(screen.itemRole(QStringLiteral("cachesAndLogs0"), Role::itemPath).toString(),
            QStringLiteral("/root/cachesAndLogs0"));
        // The path is given as it is, with its space and # unchanged, because it is meant to be
        // copied as a path and not as a URL.
        QCOMPARE(screen.itemRole(QStringLiteral("cachesAndLogs1"), Role::itemPath).toString(),
            QStringLiteral("/home/someone/.cache/a b#c"));
        QVERIFY(screen.itemRole(QStringLiteral("cachesAndLogs2"), Role::itemPath).toString().isEmpty());
        // Nothing to copy without a path, nor for an item the report does not hold.
        QVERIFY(!screen.results.copyPath(QStringLiteral("cachesAndLogs2")));
        // An unknown id is refused in the same way as a known item without a path: the call
        // returns false.
        QVERIFY(!screen.results.copyPath(QStringLiteral("absent")));
    }

    void diskUseOfTheVolume()
    {
        ExplanationReport report = reportWith({makeCategory(StorageCategory::cachesAndLogs, 1)});
        // The Screen takes a copy, so the volume added to the report further down reaches only the
        // second Screen. Without a volume the texts are empty and the share is 0.
        Screen unknown(report);
        QVERIFY(unknown.results.diskUsedText().isEmpty());
        QVERIFY(unknown.results.diskFreeText().isEmpty());
        QCOMPARE(unknown.results.diskUsedShare(), 0.0);

        report.scan.volume = VolumeSnapshot(256'000'000'000, 12'800'000'000);
        Screen known(report);
        // Used space is the total less the free part: 256 - 12.8 = 243.2 GB.
        QCOMPARE(known.results.diskUsedText(), QStringLiteral("243.2 GB used of 256 GB"));
        QCOMPARE(known.results.diskFreeText(), QStringLiteral("12.8 GB free"));
        // The share is a fraction from 0 to 1, not a percentage: 243.2 / 256 = 0.95.
        QCOMPARE(known.results.diskUsedShare(), 0.95);
    }

    void theInvitationStaysHiddenAcrossReports()
    {
        Screen screen(reportWith({makeCategory(StorageCategory::cachesAndLogs, 1)}));
        screen.results.setExpandedCategoryID(QStringLiteral("cachesAndLogs"));
        // Hiding the invitation takes its row out of the list at once, which the count of 0
        // confirms.
        screen.results.setHideSupportInvitation(true);
        QCOMPARE(screen.count(Kind::invitation), 0);

        // A new check: the open category is open again when it is still there.
        screen.model.startExplanation(); // no roots: fails, report kept
        QCOMPARE(screen.count(Kind::invitation), 0);
        // The one item is listed only while its category is open, so a count of 1 shows that the
        // category is open after the new check.
        QCOMPARE(screen.count(Kind::item), 1);
    }
};

// The guiless main creates a QCoreApplication, which is enough to read a model and lets the tests
// run without a display. The clipboard belongs to QGuiApplication, so the tests check the copy
// methods only where they refuse.
QTEST_GUILESS_MAIN(ResultsListModelTest)
#include "ResultsListModelTest.moc"
