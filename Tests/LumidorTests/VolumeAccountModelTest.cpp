// The window's "This disk" part on fixed accounts: its rows and texts (said in the words of the
// text report's section), the bar's parts, when it offers to measure the rest of the disk, that
// the results list gives it a row only for the Linux profile, and that it follows re-measured
// accounts.
#include "VolumeAccountModel.h"

#include <memory>

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "AppModel.h"
#include "Fakes.h"
#include "OrvikApplication/ScanStorageUseCase.h"
#include "QtText.h"
#include "ResultsListModel.h"
#include "VolumeAccountText.h"

using lumidor::AppModel;
using lumidor::VolumeAccountModel;
using Role = lumidor::VolumeAccountModel::Role;
using namespace orvik;

namespace
{

constexpr std::int64_t kGB = 1'000'000'000;

// A disk of 100 GB: 40 GB used, 5 GB reserved, 55 GB available; 10 GB found by a check of a
// folder in the home folder.
VolumeAccount diskOf(std::vector<AccountCause> causes, bool wholeVolumeWalked = false)
{
    VolumeAccount account;
    account.mountPoint = "/";
    account.totalBytes = 100 * kGB;
    account.usedBytes = 40 * kGB;
    account.reservedBytes = 5 * kGB;
    account.availableBytes = 55 * kGB;
    account.foundBytes = 10 * kGB;
    account.causes = std::move(causes);
    account.wholeVolumeWalked = wholeVolumeWalked;
    return account;
}

AccountCause trash(std::int64_t bytes)
{
    return {AccountCauseKind::trash, "/home/u/.local/share/Trash", bytes, "gio trash --empty", "Trash"};
}

AccountCause deletedByOthers()
{
    return {AccountCauseKind::deletedButOpen,
        "/",
        std::nullopt,
        "sudo lsof +L1 /",
        "Deleted files other users' programs still hold open"};
}

AccountCause elsewhere(const char *path, std::int64_t bytes, const char *text = "Elsewhere on this disk")
{
    return {AccountCauseKind::elsewhere, path, bytes, std::nullopt, text};
}

ExplanationReport reportWith(Profile profile, std::vector<VolumeAccount> accounts)
{
    ExplanationReport report(profile);
    report.scan.summary.roots = {{"/home/u/.cache", ".cache", false}};
    report.scan.summary.filesObserved = 1;
    report.volumeAccounts = std::move(accounts);
    return report;
}

// An app model showing a report, and the part's model on it.
struct Screen {
    testing::GatedFileSystem fileSystem;
    testing::FakeVolumeReader volumes;
    testing::FakeClassifier classifier{[](const StorageObservation &) {
        return Classification{};
    }};
    testing::SingleDiskFacts facts;
    DiskAccountUseCase diskAccount{facts, volumes};
    ScanStorageUseCase useCase{fileSystem, volumes, classifier, nullptr, &diskAccount};
    testing::NoRevealer revealer;
    std::unique_ptr<AppModel> app;
    VolumeAccountModel account;

    explicit Screen(ExplanationReport report)
    {
        app = std::make_unique<AppModel>(
            useCase, ScanRequest{}, revealer, lumidor::qText(AppModel::kFailurePrefix), std::move(report));
        app->setHomePath("/home/u");
        account.setAppModel(app.get());
    }

    [[nodiscard]] QVariant at(int row, Role role) const { return account.data(account.index(row), int(role)); }
    [[nodiscard]] QStringList segmentKinds(int row) const
    {
        QStringList kinds;
        for (const QVariant &segment : at(row, Role::segments).toList()) {
            kinds << segment.toMap()[QStringLiteral("kind")].toString();
        }
        return kinds;
    }
};

} // namespace

Q_DECLARE_METATYPE(VolumeAccount)

class VolumeAccountModelTest : public QObject
{
    Q_OBJECT

private slots:
    // What the part says for one disk, by what is known of its causes and how much is left.
    void rowsAndTexts_data()
    {
        QTest::addColumn<VolumeAccount>("disk");
        QTest::addColumn<QStringList>("causeLines"); // "text · path · size"
        QTest::addColumn<QStringList>("commands"); // lead and command of each cause, "|" between
        QTest::addColumn<QString>("remainder");
        QTest::addColumn<bool>("canMeasureRest");
        QTest::addColumn<QStringList>("segments");

        QTest::newRow("every size known, under 1 % left")
            << diskOf({trash(29'800'000'000)}) << QStringList{QStringLiteral("Trash · ~/.local/share/Trash · 29.8 GB")}
            << QStringList{QStringLiteral("|gio trash --empty")} << QString() << true
            << QStringList{"found", "causes", "free"};
        QTest::newRow("a size not known, the rest not measured")
            << diskOf({trash(2 * kGB), deletedByOthers()})
            << QStringList{QStringLiteral("Trash · ~/.local/share/Trash · 2 GB"),
                   QStringLiteral("Deleted files other users' programs still hold open · / · ")}
            << QStringList{QStringLiteral("|gio trash --empty"), QStringLiteral("To see its size:|sudo lsof +L1 /")}
            << QStringLiteral("Elsewhere on this disk, not measured by this check: 28 GB") << true
            << QStringList{"found", "causes", "unmeasured", "free"};
        QTest::newRow("after the whole-volume walk, over 1 % not accounted for")
            << diskOf({trash(2 * kGB),
                          elsewhere("/usr", 20 * kGB, "Installed software · the package manager counts 19.50 GB"),
                          elsewhere("/home/u/Documents", 3 * kGB, "Your own folder")},
                   true)
            << QStringList{QStringLiteral("Trash · ~/.local/share/Trash · 2 GB"),
                   QStringLiteral("Installed software · the package manager counts 19.50 GB · /usr · 20 GB"),
                   QStringLiteral("Your own folder · ~/Documents · 3 GB")}
            << QStringList{QStringLiteral("|gio trash --empty"), QStringLiteral("|"), QStringLiteral("|")}
            << QStringLiteral("Not accounted for: 5 GB (likely file-system metadata, or files changed while "
                              "the check ran)")
            << false << QStringList{"found", "causes", "elsewhere", "unaccounted", "free"};
        QTest::newRow("after the whole-volume walk, under 1 % left")
            << diskOf({elsewhere("/usr", 29'900'000'000)}, true)
            << QStringList{QStringLiteral("Elsewhere on this disk · /usr · 29.9 GB")}
            << QStringList{QStringLiteral("|")} << QString() << false << QStringList{"found", "elsewhere", "free"};
    }
    void rowsAndTexts()
    {
        QFETCH(VolumeAccount, disk);
        QFETCH(QStringList, causeLines);
        QFETCH(QStringList, commands);
        QFETCH(QString, remainder);
        QFETCH(bool, canMeasureRest);
        QFETCH(QStringList, segments);

        Screen screen(reportWith(Profile::linuxOS, {disk}));
        QVERIFY(screen.account.shown());
        QCOMPARE(screen.account.rowCount(), 1);
        QCOMPARE(screen.at(0, Role::mountPoint).toString(), QStringLiteral("/"));
        QCOMPARE(screen.at(0, Role::usedText).toString(), QStringLiteral("40 GB used of 100 GB"));
        QCOMPARE(screen.at(0, Role::reservedText).toString(), QStringLiteral("Reserved for the administrator: 5 GB"));
        QCOMPARE(screen.at(0, Role::foundText).toString(), QStringLiteral("Found by this check: 10 GB"));
        QCOMPARE(screen.at(0, Role::remainderText).toString(), remainder);
        QCOMPARE(screen.at(0, Role::canMeasureRest).toBool(), canMeasureRest);
        QCOMPARE(screen.segmentKinds(0), segments);

        QStringList lines;
        QStringList shownCommands;
        for (const QVariant &value : screen.at(0, Role::causes).toList()) {
            const QVariantMap cause = value.toMap();
            lines << cause[QStringLiteral("text")].toString() + QStringLiteral(" · ")
                    + cause[QStringLiteral("path")].toString() + QStringLiteral(" · ")
                    + cause[QStringLiteral("sizeText")].toString();
            shownCommands << cause[QStringLiteral("commandLead")].toString() + QLatin1Char('|')
                    + cause[QStringLiteral("command")].toString();
        }
        QCOMPARE(lines, causeLines);
        QCOMPARE(shownCommands, commands);

        // The window says what the text report's section says, line for line.
        const QString section = QString::fromStdString(lumidor::volumeAccountText(disk, "/home/u").text());
        QVERIFY2(section.contains(QStringLiteral("\n  ") + screen.at(0, Role::foundText).toString() + '\n'),
            qPrintable(section));
        QVERIFY2(section.contains(QStringLiteral(" · / · ") + screen.at(0, Role::usedText).toString() + '\n'),
            qPrintable(section));
        if (!remainder.isEmpty()) {
            QVERIFY2(section.contains(QStringLiteral("\n  ") + remainder + '\n'), qPrintable(section));
        }
        for (const QVariant &value : screen.at(0, Role::causes).toList()) {
            const QVariantMap cause = value.toMap();
            QString line = QStringLiteral("\n  ") + cause[QStringLiteral("text")].toString() + QStringLiteral(" · ")
                + cause[QStringLiteral("path")].toString();
            if (!cause[QStringLiteral("sizeText")].toString().isEmpty()) {
                line += QStringLiteral(": ") + cause[QStringLiteral("sizeText")].toString();
            }
            QVERIFY2(section.contains(line + '\n'), qPrintable(section));
            if (!cause[QStringLiteral("commandLead")].toString().isEmpty()) {
                QVERIFY2(section.contains(QStringLiteral("    ") + cause[QStringLiteral("commandLead")].toString()
                             + QLatin1Char(' ') + cause[QStringLiteral("command")].toString() + '\n'),
                    qPrintable(section));
            }
        }
    }

    // The bar spans used plus available space; each part its share of it.
    void theBarSharesAddUpToTheDisk()
    {
        Screen screen(reportWith(Profile::linuxOS, {diskOf({trash(2 * kGB), deletedByOthers()})}));
        const QVariantList segments = screen.at(0, Role::segments).toList();
        double sum = 0;
        for (const QVariant &segment : segments) {
            sum += segment.toMap()[QStringLiteral("share")].toDouble();
        }
        QCOMPARE(sum, 1.0);
        QCOMPARE(segments.front().toMap()[QStringLiteral("share")].toDouble(), 10.0 / 95.0);
        QCOMPARE(segments.back().toMap()[QStringLiteral("label")].toString(), QStringLiteral("Free"));
        QCOMPARE(segments.back().toMap()[QStringLiteral("bytesText")].toString(), QStringLiteral("55 GB"));
        QCOMPARE(screen.at(0, Role::accessibleSummary).toString(),
            QStringLiteral("This disk /: 40 GB used of 100 GB. Found by this check 10 GB, Named causes 2 GB, "
                           "Elsewhere, not measured 28 GB, Free 55 GB."));
    }

    // Only the disk that holds a checked place offers the walk: another drive, named for its
    // trash alone, does not, and neither does a disk without a reserve show a reserve line.
    void onlyTheCheckedDiskOffersTheWalk()
    {
        VolumeAccount usb = diskOf({trash(kGB)});
        usb.mountPoint = "/media/u/usb";
        usb.foundBytes = 0;
        usb.reservedBytes = 0;
        Screen screen(reportWith(Profile::linuxOS, {diskOf({}), usb}));
        QCOMPARE(screen.account.rowCount(), 2);
        QVERIFY(screen.at(0, Role::canMeasureRest).toBool());
        QVERIFY(!screen.at(1, Role::canMeasureRest).toBool());
        QCOMPARE(screen.at(1, Role::reservedText).toString(), QString());
    }

    // The macOS profile shows no part: no row, and no row of the results list for it.
    void theProfileDecidesWhetherThePartIsShown_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<bool>("withAccounts");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Linux with accounts") << int(Profile::linuxOS) << true << true;
        QTest::newRow("Linux without accounts") << int(Profile::linuxOS) << false << false;
        QTest::newRow("macOS with accounts") << int(Profile::macOS) << true << false;
    }
    void theProfileDecidesWhetherThePartIsShown()
    {
        QFETCH(int, profile);
        QFETCH(bool, withAccounts);
        QFETCH(bool, shown);
        Screen screen(reportWith(
            static_cast<Profile>(profile), withAccounts ? std::vector{diskOf({})} : std::vector<VolumeAccount>{}));
        QCOMPARE(screen.account.shown(), shown);
        QCOMPARE(screen.account.rowCount(), shown ? 1 : 0);

        lumidor::ResultsListModel results;
        results.setAppModel(screen.app.get());
        QStringList keys;
        for (int row = 0; row < results.rowCount(); ++row) {
            keys << results.data(results.index(row), int(lumidor::ResultsListModel::Role::key)).toString();
        }
        QCOMPARE(keys.contains(QStringLiteral("this-disk")), shown);
        if (shown) {
            QCOMPARE(keys.indexOf(QStringLiteral("this-disk")), keys.indexOf(QStringLiteral("hero")) + 1);
        }
    }

    // Once the rest of the disk is measured, the part tells the new account and no longer offers
    // the walk.
    void followsTheMeasuredAccounts()
    {
        Screen screen(reportWith(Profile::linuxOS, {diskOf({})}));
        screen.fileSystem.files = 2;
        screen.fileSystem.folder = "/srv";
        QSignalSpy resets(&screen.account, &QAbstractItemModel::modelReset);
        QVERIFY(screen.at(0, Role::canMeasureRest).toBool());
        screen.app->measureRestOfDisk();
        QTRY_VERIFY(!screen.app->isMeasuringRest());
        QCOMPARE(resets.count(), 1);
        QVERIFY(!screen.at(0, Role::canMeasureRest).toBool());
        const QVariantList causes = screen.at(0, Role::causes).toList();
        QCOMPARE(causes.size(), 1);
        QCOMPARE(causes[0].toMap()[QStringLiteral("path")].toString(), QStringLiteral("/srv"));
        QCOMPARE(causes[0].toMap()[QStringLiteral("sizeText")].toString(), QStringLiteral("200 bytes"));
        QVERIFY(screen.at(0, Role::remainderText).toString().startsWith(QStringLiteral("Not accounted for: ")));
    }

    void copyPutsExactlyTheCommandOnTheClipboard()
    {
        Screen screen(reportWith(Profile::linuxOS, {diskOf({trash(kGB), elsewhere("/usr", kGB), deletedByOthers()})}));
        QVERIFY(screen.account.copyCommand(0, 2));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("sudo lsof +L1 /"));
        QVERIFY(!screen.account.copyCommand(0, 1)); // no command
        QVERIFY(!screen.account.copyCommand(0, 3));
        QVERIFY(!screen.account.copyCommand(1, 0));
    }
};

QTEST_MAIN(VolumeAccountModelTest)
#include "VolumeAccountModelTest.moc"
