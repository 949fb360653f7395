// Runs the tst_*.qml files against the application's QML module. Each test reaches a fake check
// through the context property `harness`: a model whose walk waits at a gate the test opens, and
// the words of each profile.
#include <memory>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "AppModel.h"
#include "Fakes.h"
#include "OrvikApplication/ScanStorageUseCase.h"
#include "PlatformWords.h"
#include "Preferences.h"
#include "RecordBuilders.h"
#include "Support.h"

Q_IMPORT_QML_PLUGIN(LumidorPlugin)

namespace
{

using namespace orvik;

// Two categories: developer tools with six items (one to keep, one without a verified location,
// the rest revealable, one of them with hard links from elsewhere and compressed blocks, so that
// less of it and of its category would come back than they measure) and caches with one item whose guidance names a
// command; one permission issue; a disk of 256 GB with 19.2 GB free.
ExplanationReport fixedReport(Profile profile)
{
    ExplanationReport report(profile);
    const auto category = [](StorageCategory kind, int items) {
        CategorySummary summary;
        summary.category = kind;
        for (int index = 0; index < items; ++index) {
            ExplanationItem item;
            item.id = std::string(toRawValue(kind)) + std::to_string(index);
            item.measuredBytes = 1'000'000 * (items - index);
            item.classification = testing::ClassificationBuilder("rule." + item.id, kind)
                                      .displayName(item.id)
                                      .risk(RiskLevel::review)
                                      .guidanceKind(ReviewKind::buildFiles);
            item.location = ObservedLocation{"/root/" + item.id, FileIdentity{1, 2}};
            summary.measuredBytes += item.measuredBytes;
            summary.items.push_back(std::move(item));
        }
        return summary;
    };
    report.categories.push_back(category(StorageCategory::developerTools, 6));
    report.categories.push_back(category(StorageCategory::cachesAndLogs, 1));
    report.categories[0].items[1].classification.risk = RiskLevel::expected;
    report.categories[0].items[2].location.reset();
    {
        // Items share their guidance: the item gets a changed copy.
        ReviewGuidance guidance = *report.categories[1].items[0].classification.guidance;
        guidance.command = Text::literal("journalctl --disk-usage");
        report.categories[1].items[0].classification.guidance = guidance;
    }
    // developerTools4 measures 2 MB; the category 21 MB.
    report.categories[0].items[4].reclaimable = ReclaimableRange{500'000,
        2'000'000,
        {{ReclaimReasonKind::hardLinksElsewhere, 1'000'000, "2 hard links lead here from elsewhere", std::nullopt},
            {ReclaimReasonKind::compressed,
                500'000,
                "compressed: uses less than measured",
                "sudo compsize /root/developerTools4"}}};
    report.categories[0].reclaimable =
        ReclaimableRange{19'500'000, 21'000'000, report.categories[0].items[4].reclaimable->reasons};
    report.scan.volume = VolumeSnapshot(256'000'000'000, 19'200'000'000);
    report.scan.measuredBytes = report.categories[0].measuredBytes + report.categories[1].measuredBytes;
    report.scan.summary.issueCounts = {{ScanIssueKind::permissionDenied, 3}};
    report.unreadableAreas = {
        {"/var/lib/docker", "Docker Engine Data", "sudo du -sh /var/lib/docker", "docker system df", 2},
        {"/var/lib/private", "Private System Data", "sudo du -sh /var/lib/private", std::nullopt, 1},
    };
    return report;
}

// Answers every reveal as the test last chose (no file manager to ask, at first).
class AnsweringRevealer : public LocationRevealing
{
public:
    RevealOutcome answer = RevealOutcome::noFileManager;
    RevealOutcome reveal(const ObservedLocation &) const override { return answer; }
};
// One category of caches whose items have the given titles, each at /data/<its position>/<title>,
// largest first; with no titles, a report of a check that found nothing in its two locations.
ExplanationReport reportWithTitles(const QStringList &titles)
{
    ExplanationReport report(Profile::linuxOS);
    report.scan.summary.roots = {ScanRoot{"/home/user/.cache", "Caches", true},
        ScanRoot{"/home/user/.local/share/Trash", "Trash", true},
        ScanRoot{"/var/tmp", "Temporary Files", true}};
    // The trash was looked for and is not there.
    report.scan.summary.absentRoots = {"/home/user/.local/share/Trash"};
    if (titles.isEmpty()) {
        return report;
    }
    CategorySummary category;
    category.category = StorageCategory::cachesAndLogs;
    for (qsizetype index = 0; index < titles.size(); ++index) {
        ExplanationItem item;
        item.id = "item" + std::to_string(index);
        item.measuredBytes = 1'000'000 * (titles.size() - index);
        const std::string title = titles[index].toStdString();
        item.classification = testing::ClassificationBuilder("rule.cache", StorageCategory::cachesAndLogs)
                                  .displayName(title)
                                  .risk(RiskLevel::review)
                                  .guidanceKind(ReviewKind::buildFiles);
        item.location = ObservedLocation{"/data/" + std::to_string(index) + "/" + title, FileIdentity{1, 2}};
        category.measuredBytes += item.measuredBytes;
        category.items.push_back(std::move(item));
    }
    report.scan.measuredBytes = category.measuredBytes;
    report.categories.push_back(std::move(category));
    return report;
}

} // namespace

class Harness : public QObject
{
    Q_OBJECT
    Q_PROPERTY(lumidor::AppModel *model READ model CONSTANT)
    Q_PROPERTY(lumidor::SupportContact *supportContact READ supportContact CONSTANT)
    Q_PROPERTY(lumidor::PlatformWords *macWords READ macWords CONSTANT)
    Q_PROPERTY(lumidor::PlatformWords *linuxWords READ linuxWords CONSTANT)

public:
    Harness()
    {
        // Three files in the caches, then the walk waits at the gate.
        m_fileSystem.files = 3;
        m_fileSystem.bytesPerFile = 1'500'000;
        m_fileSystem.folder = "/root/cache";
        m_fileSystem.currentArea = "Library";
        m_fileSystem.gated = true;
        ScanRequest request;
        request.roots.push_back(ScanRoot{"/root", "root", false});
        m_model = std::make_unique<lumidor::AppModel>(m_useCase, request, m_revealer, m_macWords.failurePrefix());
    }
    [[nodiscard]] lumidor::AppModel *model() const { return m_model.get(); }
    [[nodiscard]] lumidor::SupportContact *supportContact() { return &m_support; }
    [[nodiscard]] lumidor::PlatformWords *macWords() { return &m_macWords; }
    [[nodiscard]] lumidor::PlatformWords *linuxWords() { return &m_linuxWords; }
    [[nodiscard]] const lumidor::PlatformWords &wordsOf(Profile profile) const
    {
        return profile == Profile::linuxOS ? m_linuxWords : m_macWords;
    }

    Q_INVOKABLE void openGate() const { m_fileSystem.open(); }
    // The outcome of every later reveal, by its raw value.
    Q_INVOKABLE void setRevealAnswer(const QString &outcome)
    {
        for (const RevealOutcome answer : {RevealOutcome::shown,
                 RevealOutcome::openedParentFolder,
                 RevealOutcome::changed,
                 RevealOutcome::noFileManager}) {
            if (outcome.toStdString() == toRawValue(answer)) {
                m_revealer.answer = answer;
            }
        }
    }
    [[nodiscard]] Q_INVOKABLE static QString clipboardText() { return QGuiApplication::clipboard()->text(); }
    Q_INVOKABLE static void setClipboardText(const QString &text) { QGuiApplication::clipboard()->setText(text); }
    // A model that starts on the results of fixedReport() of the profile named "macos" or
    // "linux"; owned by the harness.
    Q_INVOKABLE lumidor::AppModel *modelWithReport(const QString &profile = QStringLiteral("macos"))
    {
        ScanRequest request;
        request.roots.push_back(ScanRoot{"/root", "root", false});
        const Profile reportProfile = fromRawValue<Profile>(profile.toStdString()).value_or(Profile::macOS);
        m_reportModels.push_back(std::make_unique<lumidor::AppModel>(
            m_useCase, request, m_revealer, wordsOf(reportProfile).failurePrefix(), fixedReport(reportProfile)));
        QQmlEngine::setObjectOwnership(m_reportModels.back().get(), QQmlEngine::CppOwnership);
        return m_reportModels.back().get();
    }

    // As modelWithReport, with the account of the disk that holds the checked folder: 10 GB of
    // its 40 GB used found, a sized trash and deleted files of other users not sized.
    Q_INVOKABLE lumidor::AppModel *modelWithDiskAccount(const QString &profile)
    {
        const Profile reportProfile = fromRawValue<Profile>(profile.toStdString()).value_or(Profile::macOS);
        ExplanationReport report = fixedReport(reportProfile);
        report.scan.summary.roots = {ScanRoot{"/root", "root", false}};
        VolumeAccount account;
        account.mountPoint = "/";
        account.totalBytes = 100'000'000'000;
        account.usedBytes = 40'000'000'000;
        account.reservedBytes = 5'000'000'000;
        account.availableBytes = 55'000'000'000;
        account.foundBytes = 10'000'000'000;
        account.causes = {
            {AccountCauseKind::trash, "/home/user/.local/share/Trash", 2'000'000'000, "gio trash --empty", "Trash"},
            {AccountCauseKind::deletedButOpen,
                "/",
                std::nullopt,
                "sudo lsof +L1 /",
                "Deleted files other users' programs still hold open"}};
        report.volumeAccounts = {account};
        m_reportModels.push_back(std::make_unique<lumidor::AppModel>(m_useCase,
            ScanRequest{{ScanRoot{"/root", "root", false}}, true},
            m_revealer,
            wordsOf(reportProfile).failurePrefix(),
            std::move(report)));
        m_reportModels.back()->setHomePath("/home/user");
        QQmlEngine::setObjectOwnership(m_reportModels.back().get(), QQmlEngine::CppOwnership);
        return m_reportModels.back().get();
    }

    // A model that starts on the results of reportWithTitles(titles); owned by the harness.
    Q_INVOKABLE lumidor::AppModel *modelWithTitles(const QStringList &titles)
    {
        ScanRequest request;
        request.roots.push_back(ScanRoot{"/root", "root", false});
        m_reportModels.push_back(std::make_unique<lumidor::AppModel>(
            m_useCase, request, m_revealer, m_linuxWords.failurePrefix(), reportWithTitles(titles)));
        m_reportModels.back()->setHomePath("/home/user");
        QQmlEngine::setObjectOwnership(m_reportModels.back().get(), QQmlEngine::CppOwnership);
        return m_reportModels.back().get();
    }

private:
    testing::GatedFileSystem m_fileSystem;
    testing::FakeVolumeReader m_volumes;
    testing::FakeClassifier m_classifier{[](const StorageObservation &) {
        return testing::ClassificationBuilder("caches.example", StorageCategory::cachesAndLogs)
            .displayName("Example caches")
            .reviewPath("/root/cache")
            .build();
    }};
    ScanStorageUseCase m_useCase{m_fileSystem, m_volumes, m_classifier, nullptr};
    AnsweringRevealer m_revealer;
    lumidor::SupportContact m_support{[](const QUrl &) {
        return false;
    }};
    lumidor::PlatformWords m_macWords{Profile::macOS};
    lumidor::PlatformWords m_linuxWords{Profile::linuxOS, QStringLiteral("ubuntu:GNOME")};
    std::unique_ptr<lumidor::AppModel> m_model;
    std::vector<std::unique_ptr<lumidor::AppModel>> m_reportModels;
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        QQuickStyle::setStyle(QStringLiteral("Basic"));
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_harness = std::make_unique<Harness>();
        engine->rootContext()->setContextProperty(QStringLiteral("harness"), m_harness.get());
    }
    void cleanupTestCase() { m_harness.reset(); }

private:
    std::unique_ptr<Harness> m_harness;
};

QUICK_TEST_MAIN_WITH_SETUP(LumidorQmlTests, Setup)
#include "main.moc"
