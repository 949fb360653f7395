// The app model against fakes of the ports: its state table, the outcome of each kind of check
// end, and the stop semantics. The check runs on a real worker thread, so asynchronous outcomes are
// awaited with QTRY_*.
#include "AppModel.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include <QSignalSpy>
#include <QTest>

#include "Fakes.h"
#include "OrvikApplication/ScanStorageUseCase.h"
#include "QtText.h"
#include "RecordBuilders.h"

using lumidor::AppModel;
using Phase = lumidor::AppModel::Phase;
using namespace orvik;

namespace
{

class RecordingRevealer : public LocationRevealing
{
public:
    RevealOutcome answer = RevealOutcome::shown;
    mutable std::vector<ObservedLocation> asked;
    RevealOutcome reveal(const ObservedLocation &location) const override
    {
        asked.push_back(location);
        return answer;
    }
};

ScanRequest requestWithRoot()
{
    ScanRequest request;
    request.roots.push_back(ScanRoot{"/root", "root", false});
    return request;
}

// Everything a model needs, with the model built last.
struct Harness {
    testing::GatedFileSystem fileSystem;
    testing::FakeVolumeReader volumes;
    testing::FakeClassifier classifier{[](const StorageObservation &observation) {
        return testing::ClassificationBuilder("rule.files")
            .reviewPath("/root")
            .reviewName(observation.path().substr(0, 5))
            .build();
    }};
    ScanStorageUseCase useCase{fileSystem, volumes, classifier, nullptr};
    RecordingRevealer revealer;
    std::unique_ptr<AppModel> model;

    explicit Harness(ScanRequest request = requestWithRoot(), std::optional<ExplanationReport> initial = std::nullopt)
    {
        model = std::make_unique<AppModel>(
            useCase, std::move(request), revealer, lumidor::qText(AppModel::kFailurePrefix), std::move(initial));
    }
};

// A walk that reports its progress and ends only once released. The release is a relaxed flag on
// purpose: it orders nothing between the threads, so whatever orders the worker's reading of its
// model after the model let go of it is the model's own locking, which ThreadSanitizer checks.
class HeldBackFileSystem : public FileSystemReading
{
public:
    std::atomic<bool> released{false};

    ScanSummary scan(const ScanRequest &request,
        const SinkFactory & /*newSink*/,
        const ProgressCallback &onProgress,
        StopToken /*stop*/) const override
    {
        while (!released.load(std::memory_order_relaxed)) {
            std::this_thread::yield();
        }
        onProgress(ScanProgress{0, 1, 0, "Walking"});
        ScanSummary summary;
        summary.roots = request.roots;
        summary.directoriesObserved = 1;
        return summary;
    }
};

// A Linux check of "/root" on a disk of one volume, whose account can be measured further: the
// rest of the disk is walked by the same gated walk.
struct DiskHarness {
    testing::GatedFileSystem fileSystem;
    testing::FakeVolumeReader volumes;
    testing::FakeClassifier classifier{[](const StorageObservation &) {
        return testing::ClassificationBuilder("rule.files").reviewPath("/root").build();
    }};
    testing::SingleDiskFacts facts;
    DiskAccountUseCase diskAccount{facts, volumes};
    ScanStorageUseCase useCase{fileSystem, volumes, classifier, nullptr, &diskAccount};
    RecordingRevealer revealer;
    std::unique_ptr<AppModel> model;

    DiskHarness()
    {
        classifier.reportedProfile = Profile::linuxOS;
        volumes.answer = VolumeSnapshot(10'000'000, 5'000'000);
        fileSystem.files = 3;
        model =
            std::make_unique<AppModel>(useCase, requestWithRoot(), revealer, lumidor::qText(AppModel::kFailurePrefix));
    }

    // Runs the check, then holds the next walk (of the rest of the disk) at the gate, in /srv.
    void checkAndHoldTheNextWalk()
    {
        model->startExplanation();
        QTRY_COMPARE(model->phase(), Phase::results);
        fileSystem.folder = "/srv";
        fileSystem.gated = true;
    }
    [[nodiscard]] const VolumeAccount &account() const { return model->report()->volumeAccounts.at(0); }
};

ExplanationReport earlierReport()
{
    ExplanationReport report(Profile::macOS);
    report.scan.summary.filesObserved = 7;
    report.explainedBytes = 4242;
    return report;
}

} // namespace

class AppModelTest : public QObject
{
    Q_OBJECT

private slots:
    void startsOnTheOpeningScreenOrWithTheInitialReport()
    {
        Harness plain;
        QCOMPARE(plain.model->phase(), Phase::onboarding);
        QCOMPARE(QString::fromStdString(plain.model->progress().currentArea), QStringLiteral("Preparing"));
        QVERIFY(!plain.model->hasReport());
        QVERIFY(!plain.model->scanStartedAt().isValid());
        QVERIFY(!plain.model->hasErrorMessage());

        Harness withReport(requestWithRoot(), earlierReport());
        QCOMPARE(withReport.model->phase(), Phase::results);
        QCOMPARE(withReport.model->report()->explainedBytes, 4242);
    }

    void aCompletedCheckShowsItsReport()
    {
        Harness harness;
        harness.fileSystem.files = 3;
        QSignalSpy phases(harness.model.get(), &AppModel::phaseChanged);
        harness.model->startExplanation();
        QCOMPARE(harness.model->phase(), Phase::working);
        QVERIFY(harness.model->scanStartedAt().isValid());
        QCOMPARE(QString::fromStdString(harness.model->progress().currentArea), QStringLiteral("Getting ready"));

        QTRY_COMPARE(harness.model->phase(), Phase::results);
        QCOMPARE(harness.model->report()->scan.summary.filesObserved, 3);
        QCOMPARE(harness.model->report()->scan.measuredBytes, 300);
        QVERIFY(!harness.model->scanStartedAt().isValid());
        QVERIFY(!harness.model->isStopping());
        QCOMPARE(harness.model->progress().filesObserved, 3); // progress published on the UI thread
        QCOMPARE(phases.count(), 2);
    }

    void aSecondStartWhileWorkingIsIgnored()
    {
        Harness harness;
        harness.fileSystem.gated = true;
        harness.model->startExplanation();
        harness.model->startExplanation();
        QTRY_VERIFY(harness.fileSystem.waiting());
        harness.model->returnToStart(); // also ignored while working
        QCOMPARE(harness.model->phase(), Phase::working);
        harness.fileSystem.open();
        QTRY_COMPARE(harness.model->phase(), Phase::results);
        QCOMPARE(harness.fileSystem.scans(), 1);
    }

    void aRequestWithoutRootsFailsAtOnce()
    {
        Harness harness{ScanRequest{}};
        harness.model->startExplanation();
        QCOMPARE(harness.model->phase(), Phase::failed);
        QCOMPARE(harness.model->errorMessage(),
            QStringLiteral("The app could not find any hidden storage locations this version understands."));
        QCOMPARE(harness.fileSystem.scans(), 0);
        harness.model->returnToStart();
        QCOMPARE(harness.model->phase(), Phase::onboarding);
        QVERIFY(harness.model->hasErrorMessage()); // kept until the next start
    }

    // How a stop ends, by what was measured before it and what was shown before the check.
    void aStopShowsThePartialReportOrWhatCameBefore_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("hadReport");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<qint64>("shownFiles"); // -1: no report

        QTest::newRow("files measured, first check") << 2 << false << Phase::results << qint64(2);
        QTest::newRow("files measured, after an earlier check") << 2 << true << Phase::results << qint64(2);
        QTest::newRow("nothing measured, first check") << 0 << false << Phase::onboarding << qint64(-1);
        QTest::newRow("nothing measured, after an earlier check") << 0 << true << Phase::results << qint64(7);
    }
    void aStopShowsThePartialReportOrWhatCameBefore()
    {
        QFETCH(int, files);
        QFETCH(bool, hadReport);
        QFETCH(Phase, phase);
        QFETCH(qint64, shownFiles);

        Harness harness(requestWithRoot(), hadReport ? std::optional(earlierReport()) : std::nullopt);
        harness.fileSystem.files = files;
        harness.fileSystem.gated = true;
        harness.model->startExplanation();
        QTRY_VERIFY(harness.fileSystem.waiting());

        harness.model->stopExplanation();
        QVERIFY(harness.model->isStopping());
        QSignalSpy stopping(harness.model.get(), &AppModel::isStoppingChanged);
        harness.model->stopExplanation(); // a second press does nothing
        QCOMPARE(stopping.count(), 0);

        QTRY_COMPARE(harness.model->phase(), phase);
        QVERIFY(!harness.model->isStopping());
        QVERIFY(!harness.model->scanStartedAt().isValid());
        if (shownFiles < 0) {
            QVERIFY(!harness.model->hasReport());
        } else {
            QCOMPARE(harness.model->report()->scan.summary.filesObserved, shownFiles);
        }
        if (files > 0) {
            QVERIFY(harness.model->report()->isPartial());
        }
    }

    void aReportThatArrivesAfterAStopIsDropped()
    {
        for (const bool hadReport : {false, true}) {
            Harness harness(requestWithRoot(), hadReport ? std::optional(earlierReport()) : std::nullopt);
            harness.fileSystem.files = 5;
            harness.fileSystem.gated = true;
            harness.fileSystem.ignoresStop = true;
            harness.model->startExplanation();
            QTRY_VERIFY(harness.fileSystem.waiting());
            harness.model->stopExplanation();
            harness.fileSystem.open();
            QTRY_VERIFY(!harness.model->isStopping());
            QCOMPARE(harness.model->phase(), hadReport ? Phase::results : Phase::onboarding);
            if (hadReport) {
                QCOMPARE(harness.model->report()->scan.summary.filesObserved, 7);
            } else {
                QVERIFY(!harness.model->hasReport());
            }
        }
    }

    void aFailedCheckShowsItsMessageAndKeepsTheReport()
    {
        Harness harness(requestWithRoot(), earlierReport());
        harness.fileSystem.failure = std::make_exception_ptr(std::runtime_error("The disk went away."));
        harness.model->startExplanation();
        QTRY_COMPARE(harness.model->phase(), Phase::failed);
        QCOMPARE(harness.model->errorMessage(),
            QStringLiteral("The check could not finish. Nothing on your Mac was changed. The disk went away."));
        QCOMPARE(harness.model->report()->scan.summary.filesObserved, 7);

        // "Try Again" starts afresh: the message goes at once.
        harness.fileSystem.failure = nullptr;
        harness.model->startExplanation();
        QVERIFY(!harness.model->hasErrorMessage());
        QTRY_COMPARE(harness.model->phase(), Phase::results);
    }

    void revealPassesTheItemsLocationAndAnswersAsTheRevealer()
    {
        ExplanationReport report = earlierReport();
        CategorySummary category;
        ExplanationItem located;
        located.id = "rule::located";
        located.location = ObservedLocation{"/root/a", FileIdentity{1, 2}};
        ExplanationItem unlocated;
        unlocated.id = "rule::unlocated";
        category.items = {located, unlocated};
        report.categories.push_back(category);
        Harness harness(requestWithRoot(), report);

        QCOMPARE(harness.model->revealItem(QStringLiteral("rule::located")), QStringLiteral("shown"));
        QCOMPARE(harness.revealer.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(harness.revealer.asked.front().path.str()), QStringLiteral("/root/a"));
        // Each of the revealer's answers reaches the window by its own name.
        const std::pair<RevealOutcome, QString> answers[] = {
            {RevealOutcome::openedParentFolder, QStringLiteral("openedParentFolder")},
            {RevealOutcome::changed, QStringLiteral("changed")},
            {RevealOutcome::noFileManager, QStringLiteral("noFileManager")},
        };
        for (const auto &[answer, name] : answers) {
            harness.revealer.answer = answer;
            QCOMPARE(harness.model->revealItem(QStringLiteral("rule::located")), name);
        }
        // Without a location or an item, nothing is asked: it is not the item that was checked.
        QCOMPARE(harness.model->revealItem(QStringLiteral("rule::unlocated")), QStringLiteral("changed"));
        QCOMPARE(harness.model->revealItem(QStringLiteral("rule::absent")), QStringLiteral("changed"));
        QCOMPARE(harness.revealer.asked.size(), std::size_t(4));
    }

    void shuttingDownStopsARunningCheck()
    {
        Harness harness;
        harness.fileSystem.gated = true;
        harness.model->startExplanation();
        QTRY_VERIFY(harness.fileSystem.waiting());
        QVERIFY(harness.model->shutDown(std::chrono::seconds(5)));
        harness.model.reset(); // no outcome reaches a model that is gone
        QCoreApplication::processEvents();
    }

    // A model that stops waiting (the program is about to exit) leaves its worker behind; the
    // worker then finds that the model let go of it and delivers nothing, its progress included.
    void aModelThatStopsWaitingLeavesItsWorkerBehind()
    {
        // The worker left behind still uses the use case and its ports when the test ends, so
        // they are never freed, as at the end of the program.
        struct HeldBack {
            HeldBackFileSystem fileSystem;
            testing::FakeVolumeReader volumes;
            testing::FakeClassifier classifier{[](const StorageObservation &) {
                return testing::ClassificationBuilder("rule.files").build();
            }};
            ScanStorageUseCase useCase{fileSystem, volumes, classifier, nullptr};
            RecordingRevealer revealer;
        };
        auto *const held = new HeldBack; // NOLINT(cppcoreguidelines-owning-memory)
        AppModel model(held->useCase, requestWithRoot(), held->revealer, lumidor::qText(AppModel::kFailurePrefix));
        model.startExplanation();
        QSignalSpy progress(&model, &AppModel::progressChanged);
        QVERIFY(!model.shutDown(std::chrono::milliseconds(0)));
        QCOMPARE(model.phase(), Phase::working);

        held->fileSystem.released.store(true, std::memory_order_relaxed);
        QTRY_VERIFY(!held->volumes.paths().empty()); // the walk is over
        QCoreApplication::processEvents();
        QCOMPARE(progress.count(), 0);
        QCOMPARE(model.phase(), Phase::working);
    }

    // The rest of the disk is measured on a worker while the results stay shown; the measured
    // accounts replace the report's without a new report (so the history keeps no second check).
    void measuringTheRestFillsTheAccounts()
    {
        DiskHarness harness;
        harness.checkAndHoldTheNextWalk();
        QVERIFY(!harness.account().wholeVolumeWalked);
        QSignalSpy reports(harness.model.get(), &AppModel::reportChanged);
        QSignalSpy accounts(harness.model.get(), &AppModel::volumeAccountsChanged);
        QSignalSpy phases(harness.model.get(), &AppModel::phaseChanged);

        harness.model->measureRestOfDisk();
        QVERIFY(harness.model->isMeasuringRest());
        QTRY_VERIFY(harness.fileSystem.waiting());
        QTRY_COMPARE(harness.model->progress().filesObserved, 3); // its progress reaches the UI thread
        harness.model->measureRestOfDisk(); // a second press does nothing
        harness.fileSystem.open();
        QTRY_VERIFY(!harness.model->isMeasuringRest());
        QCOMPARE(harness.fileSystem.scans(), 2);
        QVERIFY(harness.account().wholeVolumeWalked);
        const AccountCause srv{AccountCauseKind::elsewhere, "/srv", 300, std::nullopt, "Elsewhere on this disk"};
        QVERIFY(std::find(harness.account().causes.begin(), harness.account().causes.end(), srv)
            != harness.account().causes.end());
        QCOMPARE(reports.count(), 0);
        QCOMPARE(accounts.count(), 1);
        QCOMPARE(phases.count(), 0);
        QVERIFY(harness.model->measureRestProblem().isEmpty());
    }

    void aStopLeavesTheAccountsAsTheyWere()
    {
        DiskHarness harness;
        harness.checkAndHoldTheNextWalk();
        QSignalSpy accounts(harness.model.get(), &AppModel::volumeAccountsChanged);
        harness.model->stopMeasuringRest(); // nothing to stop yet
        QVERIFY(!harness.model->isStopping());
        harness.model->measureRestOfDisk();
        QTRY_VERIFY(harness.fileSystem.waiting());
        harness.model->stopMeasuringRest();
        QVERIFY(harness.model->isStopping());
        QTRY_VERIFY(!harness.model->isMeasuringRest());
        QVERIFY(!harness.model->isStopping());
        QVERIFY(!harness.account().wholeVolumeWalked);
        QCOMPARE(accounts.count(), 0);
        QCOMPARE(harness.model->phase(), Phase::results);
    }

    // A new check stops the measuring first; what the stopped measuring sends after that never
    // reaches the model, which works on the check by then.
    void aCheckStartedWhileMeasuringStopsItFirst()
    {
        DiskHarness harness;
        harness.checkAndHoldTheNextWalk();
        QSignalSpy accounts(harness.model.get(), &AppModel::volumeAccountsChanged);
        harness.model->measureRestOfDisk();
        QTRY_VERIFY(harness.fileSystem.waiting());
        harness.model->startExplanation();
        QVERIFY(!harness.model->isMeasuringRest());
        QCOMPARE(harness.model->phase(), Phase::working);
        QTRY_COMPARE(harness.fileSystem.scans(), 3);
        harness.model->stopExplanation();
        QTRY_COMPARE(harness.model->phase(), Phase::results);
        QVERIFY(!harness.model->isStopping());
        QCOMPARE(accounts.count(), 0);
    }

    void aFailedMeasuringSaysWhyAndKeepsTheAccounts()
    {
        DiskHarness harness;
        harness.checkAndHoldTheNextWalk();
        harness.fileSystem.gated = false;
        harness.fileSystem.failure = std::make_exception_ptr(std::runtime_error("The disk went away."));
        harness.model->measureRestOfDisk();
        QTRY_VERIFY(!harness.model->isMeasuringRest());
        QCOMPARE(harness.model->measureRestProblem(), QStringLiteral("The disk went away."));
        QVERIFY(!harness.account().wholeVolumeWalked);
        QCOMPARE(harness.model->phase(), Phase::results);
    }

    // Without accounts (the macOS profile), or while no results are shown, nothing is measured.
    void measuringNeedsShownAccounts()
    {
        Harness harness(requestWithRoot(), earlierReport());
        harness.model->measureRestOfDisk();
        QVERIFY(!harness.model->isMeasuringRest());
        QCOMPARE(harness.fileSystem.scans(), 0);
    }

    void elapsedTimeText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << qint64(-5) << QStringLiteral("0s elapsed");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("0s elapsed");
        QTest::newRow("seven") << qint64(7) << QStringLiteral("7s elapsed");
        QTest::newRow("59") << qint64(59) << QStringLiteral("59s elapsed");
        QTest::newRow("60") << qint64(60) << QStringLiteral("1m 00s elapsed");
        QTest::newRow("125") << qint64(125) << QStringLiteral("2m 05s elapsed");
        QTest::newRow("3725") << qint64(3725) << QStringLiteral("62m 05s elapsed");
    }
    void elapsedTimeText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(lumidor::elapsedTimeText(seconds), text);
    }

    void elapsedTimeRunsFromTheStartOfTheCheck()
    {
        Harness harness;
        harness.fileSystem.gated = true;
        harness.model->startExplanation();
        const QDateTime started = harness.model->scanStartedAt();
        QCOMPARE(harness.model->elapsedTimeText(started.addMSecs(61'900)), QStringLiteral("1m 01s elapsed"));
        QCOMPARE(harness.model->elapsedTimeText(started.addSecs(-30)), QStringLiteral("0s elapsed"));
        harness.fileSystem.open();
        QTRY_COMPARE(harness.model->phase(), Phase::results);
    }
};

QTEST_GUILESS_MAIN(AppModelTest)
#include "AppModelTest.moc"
