// Takes the main window's screenshots on a real folder: the opening screen, a running check, and
// the results with a category and an item opened. The real composition (scanner, engine, use
// case, app model, profile words, QML) with two differences: the walk is slowed down so the
// running check stays on screen long enough to be photographed (10 ms per entry: use a small
// tree), and --volume can stand in for the disk's real figures, which differ on every machine.
//
// Usage: LumidorScreenshots --out DIR [--root DIR] [--system-root DIR] [--volume TOTAL,FREE]
//                           [--scale S] [--prefix PREFIX] [--size WIDTH,HEIGHT] [--measure-rest]
// The profile is LUMIDOR_PROFILE's, as in the window. Without --root the check uses the
// profile's default locations of the home folder (HOME) and of the system root (default "/").
// --volume gives the disk's size and free space in gigabytes; --size the window's size (at least
// its minimum size; "minimum" for exactly that); --show-open-item scrolls the results to the open
// category before the picture of its open item is taken. Run under a display (Xvfb). The
// reading scale is written to the preferences of the running user: point XDG_CONFIG_HOME
// somewhere temporary to leave the real ones alone.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <thread>

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include "Fakes.h"
#include "OrvikApplication/ScanStorageUseCase.h"
#include "OrvikApplication/Stopping/StopToken.h"
#include "OrvikEngine/CatalogProfile.h"
#include "OrvikEngine/ClassificationEngine.h"
#include "OrvikInfrastructure/AppleMetadata/SimulatorMetadataReader.h"
#include "OrvikInfrastructure/Posix/DefaultScanScope.h"
#include "OrvikInfrastructure/Posix/FileSystemScanner.h"
#include "OrvikInfrastructure/Posix/HistoryFolder.h"
#include "OrvikInfrastructure/Posix/UserEnvironment.h"
#include "OrvikInfrastructure/Posix/VolumeReader.h"
#if defined(__linux__)
#include "OrvikInfrastructure/Linux/LinuxDiskFacts.h"
#endif
#include "Presentation/AppModel.h"
#include "Presentation/CheckHistoryModel.h"
#include "Presentation/MainWindow.h"
#include "Presentation/PlatformWords.h"
#include "Presentation/Preferences.h"
#include "Presentation/ResultsListModel.h"
#include "Presentation/Support.h"
#include "ProfileSetting.h"

// Refers to the statically linked QML plugin by symbol. Without such a reference the linker may
// drop the plugin, and the engine would then not find the module's types when the window is
// loaded.
Q_IMPORT_QML_PLUGIN(LumidorPlugin)

namespace
{

// Every observation reaches its sink 10 ms late.
class SlowSink final : public orvik::ObservationSink
{
public:
    // The wrapped sink is held by reference and must outlive this object.
    explicit SlowSink(orvik::ObservationSink &inner)
        : m_inner(inner)
    {
    }
    void observe(const orvik::StorageObservation &observation, const orvik::WalkPlace &place) override
    {
        // The sleep blocks the calling thread before the observation is passed on, so it holds
        // back the walk itself: 300 entries through one sink take at least 3 seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        m_inner.observe(observation, place);
    }

private:
    orvik::ObservationSink &m_inner;
};

// Wraps another file system reader and changes only the sinks it writes to. Request, progress
// callback, stop token and summary pass through untouched, so a check gives the same results as at
// full speed.
class SlowFileSystem : public orvik::FileSystemReading
{
public:
    explicit SlowFileSystem(const orvik::FileSystemReading &inner)
        : m_inner(inner)
    {
    }
    orvik::ScanSummary scan(const orvik::ScanRequest &request,
        const orvik::SinkFactory &newSink,
        const orvik::ProgressCallback &onProgress,
        orvik::StopToken stop) const override
    {
        // The factory hands out references to these elements, so they must not move as more are
        // added. A deque keeps references valid on emplace_back, where a vector would not. They
        // live until scan returns, so the inner reader may not use a sink after that.
        std::deque<SlowSink> slowed;
        return m_inner.scan(
            request,
            [&]() -> orvik::ObservationSink & {
                // Each call asks the caller's factory for a fresh sink and wraps that one, which
                // keeps the pairing of one slowed sink to one real sink.
                return slowed.emplace_back(newSink());
            },
            onProgress,
            std::move(stop));
    }

private:
    const orvik::FileSystemReading &m_inner;
};

// A disk of fixed size and free space, whatever the path.
class FixedVolume : public orvik::VolumeReading
{
public:
    explicit FixedVolume(orvik::VolumeSnapshot volume)
        : m_volume(volume)
    {
    }
    std::optional<orvik::VolumeSnapshot> snapshot(std::string_view /*path*/) const override { return m_volume; }

private:
    orvik::VolumeSnapshot m_volume;
};

// "TOTAL,FREE" in gigabytes; absent when it is not two numbers with FREE at most TOTAL.
std::optional<orvik::VolumeSnapshot> volumeOption(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char(','));
    // Both flags start false and are set only by a successful conversion, so a value with one part
    // or three parts fails the check below without a test of its own.
    bool totalRead = false;
    bool freeRead = false;
    const double total = parts.size() == 2 ? parts[0].toDouble(&totalRead) : 0;
    const double free = parts.size() == 2 ? parts[1].toDouble(&freeRead) : 0;
    // "500,120" passes. "500" and "500,5,120" are refused for their number of parts, "0,0" for its
    // empty disk and "100,120" for more free space than the disk holds.
    if (!totalRead || !freeRead || total <= 0 || free < 0 || free > total) {
        return std::nullopt;
    }
    // Decimal gigabytes, not multiples of 1024: "500,120" becomes 500,000,000,000 and
    // 120,000,000,000 bytes. The cast drops any fraction of a byte.
    constexpr double kGigabyte = 1e9;
    return orvik::VolumeSnapshot(
        static_cast<std::int64_t>(total * kGigabyte), static_cast<std::int64_t>(free * kGigabyte));
}

// Runs `step` after `milliseconds`, then the next one, and so on.
void after(int milliseconds, std::function<void()> step)
{
    QTimer::singleShot(milliseconds, std::move(step));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    lumidor::setUpWindowApplication();
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("root"), QStringLiteral("Folder to check."), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("system-root"),
        QStringLiteral("Folder that stands for the system's root."),
        QStringLiteral("DIR"),
        QStringLiteral("/")});
    parser.addOption({QStringLiteral("volume"),
        QStringLiteral("The disk's size and free space in gigabytes."),
        QStringLiteral("TOTAL,FREE")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the pictures."), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("history"),
        QStringLiteral("History folder: each check is kept there and compared with the last one."),
        QStringLiteral("DIR")});
    parser.addOption(
        {QStringLiteral("scale"), QStringLiteral("Reading scale."), QStringLiteral("S"), QStringLiteral("1.0")});
    parser.addOption(
        {QStringLiteral("prefix"), QStringLiteral("File name prefix."), QStringLiteral("PREFIX"), QStringLiteral("")});
    parser.addOption(
        {QStringLiteral("size"), QStringLiteral("The window's size, or \"minimum\"."), QStringLiteral("WIDTH,HEIGHT")});
    parser.addOption({QStringLiteral("show-open-item"), QStringLiteral("Scroll to the open category.")});
    parser.addOption({QStringLiteral("measure-rest"),
        QStringLiteral("Account for the real disk and photograph the This disk part as its rest is measured.")});
    // An unknown option or a missing value ends the program here with a message, before any
    // preference or folder is touched.
    parser.process(app);
    const std::optional<orvik::VolumeSnapshot> fixedVolume =
        parser.isSet(QStringLiteral("volume")) ? volumeOption(parser.value(QStringLiteral("volume"))) : std::nullopt;
    // An absent fixedVolume has two meanings, option not given or option unreadable, so isSet is
    // asked again to tell them apart. Exit code 2 stands for bad arguments or settings, 1 for a
    // window or picture that failed.
    if (!parser.isSet(QStringLiteral("out")) || (parser.isSet(QStringLiteral("volume")) && !fixedVolume)) {
        std::fputs("LumidorScreenshots --out DIR [--root DIR] [--system-root DIR] [--volume TOTAL,FREE] [--scale S] "
                   "[--prefix PREFIX] [--size WIDTH,HEIGHT]\n",
            stderr);
        return 2;
    }
    const lumidor::ProfileSetting setting = lumidor::chooseProfile({}, std::getenv("LUMIDOR_PROFILE"));
    if (setting.problem) {
        std::fprintf(stderr, "LumidorScreenshots: %s\n", setting.problem->c_str());
        return 2;
    }
    const std::string systemRoot = QDir(parser.value(QStringLiteral("system-root"))).absolutePath().toStdString();
    const QString outFolder = parser.value(QStringLiteral("out"));
    // Creates missing parent folders too. A folder that can't be made shows up later, as pictures
    // that fail to save and an exit code of 1.
    QDir().mkpath(outFolder);
    const QString prefix = parser.value(QStringLiteral("prefix"));
    lumidor::Preferences().setReadingScale(parser.value(QStringLiteral("scale")).toDouble());

    const std::string home = orvik::UserEnvironment::homePath();
    const orvik::ClassificationEngine engine(orvik::CatalogProfile::of(setting.profile), home, {}, systemRoot);
    const orvik::FileSystemScanner fileSystem(setting.profile);
    const SlowFileSystem slowFileSystem(fileSystem);
    const orvik::VolumeReader realVolumes;
    const std::optional<FixedVolume> fixedVolumes =
        fixedVolume ? std::optional<FixedVolume>(*fixedVolume) : std::nullopt;
    // The cast gives both branches a common base type, so the reference binds to one of the two
    // existing objects. Both are locals of main and outlive the use case.
    const orvik::VolumeReading &volumes =
        fixedVolumes ? static_cast<const orvik::VolumeReading &>(*fixedVolumes) : realVolumes;
    const orvik::SimulatorMetadataReader simulators(home);
    const bool measureRest = parser.isSet(QStringLiteral("measure-rest"));
    // Stays empty without --measure-rest or on a platform other than Linux; the use case then
    // receives a null pointer below.
    std::optional<orvik::DiskAccountUseCase> diskAccount;
#if defined(__linux__)
    std::optional<orvik::LinuxDiskFacts> diskFacts;
    if (measureRest) {
        diskFacts.emplace(home,
            qEnvironmentVariable("XDG_DATA_HOME").toStdString(),
            qEnvironmentVariable("XDG_CONFIG_HOME").toStdString());
        diskAccount.emplace(*diskFacts, volumes);
    }
#endif
    // With --measure-rest the walk runs at full speed, since no picture of the running check is
    // taken in that mode.
    const orvik::ScanStorageUseCase useCase(
        measureRest ? static_cast<const orvik::FileSystemReading &>(fileSystem) : slowFileSystem,
        volumes,
        engine,
        &simulators,
        diskAccount ? &*diskAccount : nullptr);
    orvik::ScanRequest request = orvik::DefaultScanScope(home, setting.profile, systemRoot).makeRequest();
    if (parser.isSet(QStringLiteral("root"))) {
        const std::string root = QDir(parser.value(QStringLiteral("root"))).absolutePath().toStdString();
        // Replaces only the roots; the rest of the default request stays. The path is made
        // absolute first so that the root's name is a real folder name: "--root ." would otherwise
        // be called ".".
        request.roots = {orvik::ScanRoot{root, QDir(QString::fromStdString(root)).dirName().toStdString(), false}};
    }
    const orvik::testing::NoRevealer revealer;
    lumidor::PlatformWords words(setting.profile, qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    lumidor::AppModel model(useCase, request, revealer, words.failurePrefix());
    model.setHomePath(home);
    // The lambda keeps a reference to words, which is declared earlier and therefore destroyed
    // later.
    lumidor::SupportContact support(lumidor::SupportContact::systemOpener(), [&words] {
        return words.supportDetails();
    });

    // With a history folder the results tell what changed since the check kept there last.
    std::optional<orvik::HistoryFolder> historyFolder;
    std::optional<lumidor::CheckHistoryModel> history;
    if (parser.isSet(QStringLiteral("history"))) {
        historyFolder.emplace(parser.value(QStringLiteral("history")).toStdString());
        history.emplace(*historyFolder, home);
        // Attached before the check is started further down, so the history model follows it from
        // the beginning.
        history->follow(model);
    }

    // Declared after the models it shows: locals are destroyed in reverse order, so the QML goes
    // first and its bindings never see a destroyed model.
    QQmlApplicationEngine qml;
    QQuickWindow *window = lumidor::loadMainWindow(qml, model, support, words, {}, history ? &*history : nullptr);
    if (window == nullptr) {
        return 1;
    }
    if (parser.isSet(QStringLiteral("size"))) {
        const QStringList size = parser.value(QStringLiteral("size")).split(QLatin1Char(','));
        // Each side is raised to the minimum separately: with a minimum of 900 by 600, "400,1000"
        // gives 900 by 1000. A part that is no number reads as 0 and so becomes the minimum, and a
        // value without exactly two parts, such as "minimum", gives the minimum size.
        window->resize(size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()).expandedTo(window->minimumSize())
                                        : window->minimumSize());
    }
    int failures = 0;
    // Photographs the main window only. With --out shots and --prefix dark- the name "results"
    // gives shots/dark-results.png. A failed save is counted rather than ending the run, so the
    // remaining pictures are still tried; the path is printed either way.
    const auto grab = [&](const QString &name) {
        const QString path = outFolder + QLatin1Char('/') + prefix + name + QStringLiteral(".png");
        if (!window->grabWindow().save(path)) {
            ++failures;
        }
        std::fprintf(stderr, "%s\n", qPrintable(path));
    };
    const auto cockpit = [&] {
        return window->findChild<QQuickItem *>(QStringLiteral("cockpit"));
    };

    // The check's end drives the rest of the run, however long the walk takes. Other phases are
    // ignored.
    QObject::connect(&model, &lumidor::AppModel::phaseChanged, &app, [&] {
        if (model.phase() != lumidor::AppModel::Phase::results) {
            return;
        }
        if (measureRest) {
            // The pause lets the window draw the new phase before it is photographed.
            after(600, [&] {
                grab(QStringLiteral("this-disk"));
                // Connected before measuring is started, so that even a change signalled during
                // the call is noticed. The end of the measurement takes the last picture and ends
                // the program.
                QObject::connect(&model, &lumidor::AppModel::isMeasuringRestChanged, &app, [&] {
                    if (!model.isMeasuringRest()) {
                        after(600, [&] {
                            grab(QStringLiteral("this-disk-measured"));
                            QGuiApplication::exit(failures == 0 ? 0 : 1);
                        });
                    }
                });
                model.measureRestOfDisk();
                // Taken only if measuring still goes on. If it ends after 500 ms, the final
                // picture comes at about 1100 ms and the program exits before this timer fires; a
                // missing "measuring" picture is not a failure.
                after(1500, [&] {
                    if (model.isMeasuringRest()) {
                        grab(QStringLiteral("this-disk-measuring"));
                    }
                });
            });
            return;
        }
        // These nested steps run after the enclosing lambda has returned. They may capture main's
        // locals, which live until exec returns, but not locals of a step such as report or first.
        after(600, [&] {
            grab(QStringLiteral("results"));
            const auto &report = model.report();
            // Without a report or categories nothing is opened, and the later pictures are still
            // taken.
            if (QQuickItem *frame = cockpit(); frame != nullptr && report && !report->categories.empty()) {
                const auto &first = report->categories.front();
                // The property name must match the QML exactly: setProperty on an undeclared name
                // just adds a dynamic property, and the picture would show nothing opened. The
                // id's length is passed along, so it needs no terminating zero.
                frame->setProperty("expandedCategoryID",
                    QString::fromUtf8(first.id().data(), static_cast<qsizetype>(first.id().size())));
                if (!first.items.empty()) {
                    frame->setProperty("expandedItemID", QString::fromStdString(first.items.front().id));
                }
            }
            if (parser.isSet(QStringLiteral("show-open-item"))) {
                // Started together with the 800 ms timer below, so the scroll happens about 400 ms
                // before the picture.
                after(400, [&] {
                    auto *list = window->findChild<QQuickItem *>(QStringLiteral("resultsList"));
                    auto *results = window->findChild<lumidor::ResultsListModel *>();
                    if (list != nullptr && results != nullptr) {
                        const int row =
                            results->rowOfKey(QStringLiteral("open-category:") + results->expandedCategoryID());
                        // Mode 0 is ListView.Beginning, which puts the row at the top of the view.
                        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0));
                    }
                });
            }
            after(800, [&] {
                grab(QStringLiteral("results-expanded"));
                // Opened only after the expanded results are saved, then given 800 ms to appear.
                // Help is a window of its own, so grab can't photograph it and the step below
                // repeats its path and failure handling.
                QMetaObject::invokeMethod(window, "openHelp");
                after(800, [&] {
                    if (auto *help = window->findChild<QQuickWindow *>(QStringLiteral("helpWindow"))) {
                        const QString path = outFolder + QLatin1Char('/') + prefix + QStringLiteral("help.png");
                        if (!help->grabWindow().save(path)) {
                            ++failures;
                        }
                        std::fprintf(stderr, "%s\n", qPrintable(path));
                    } else {
                        // No help window means no picture, which counts as a failure like an
                        // unsaved one.
                        ++failures;
                    }
                    // Ends the event loop; the code becomes main's return value, 0 only when no
                    // picture failed.
                    QGuiApplication::exit(failures == 0 ? 0 : 1);
                });
            });
        });
    });
    // Starts the chain once the window has had time to appear. The opening picture must precede
    // startExplanation, which leaves that screen.
    after(800, [&] {
        if (!measureRest) {
            grab(QStringLiteral("opening"));
        }
        model.startExplanation();
        if (!measureRest) {
            // At 10 ms or more per entry, 700 ms is at most 70 entries through one sink, so a much
            // smaller tree may already be finished when this picture is taken.
            after(700, [&] {
                grab(QStringLiteral("working"));
            });
        }
    });
    return QGuiApplication::exec();
}
