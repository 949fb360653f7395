// How long the window takes to show a large category: the time from the click that opens a
// category of 10,000 items, from the click on "Show 9995 more", and from each keystroke typed into
// the category's filter field (the list showing all its items), to the next frame on screen. Run
// under a display (Xvfb with QT_QUICK_BACKEND=software works). Prints milliseconds per step, the
// median of several rounds.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include "AppModel.h"
#include "Fakes.h"
#include "MainWindow.h"
#include "OrvikApplication/ScanStorageUseCase.h"
#include "PlatformWords.h"
#include "ResultsListModel.h"
#include "Support.h"

Q_IMPORT_QML_PLUGIN(LumidorPlugin)

namespace
{

using namespace orvik;

ExplanationReport largeReport(int items)
{
    ExplanationReport report(Profile::macOS);
    CategorySummary category;
    category.category = StorageCategory::cachesAndLogs;
    for (int index = 0; index < items; ++index) {
        ExplanationItem item;
        item.id = "cache::" + std::to_string(index);
        item.measuredBytes = 1'000'000'000 - index;
        // Titles repeat, as they do for unidentified entries; the filter finds items by location.
        item.classification.displayName = Text(std::string("Cache folder ") + std::to_string(index % 100));
        item.classification.risk = RiskLevel::rebuildable;
        item.location = ObservedLocation{"/cache/" + std::to_string(index), FileIdentity{1, std::uint64_t(index)}};
        category.measuredBytes += item.measuredBytes;
        category.items.push_back(std::move(item));
    }
    report.scan.measuredBytes = category.measuredBytes;
    report.categories.push_back(std::move(category));
    return report;
}

// Runs `change`, then waits for the next frame; the time in milliseconds.
double timeToNextFrame(QQuickWindow *window, const std::function<void()> &change)
{
    QEventLoop loop;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    change();
    window->requestUpdate();
    loop.exec();
    QObject::disconnect(connection);
    return double(timer.nsecsElapsed()) / 1e6;
}

void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// One key typed into the focused field of `window`.
void type(QQuickWindow *window, QChar character)
{
    const int key =
        character.isDigit() ? Qt::Key_0 + character.digitValue() : Qt::Key_A + (character.toUpper().unicode() - 'A');
    QKeyEvent press(
        QEvent::KeyPress, character == QLatin1Char('/') ? Qt::Key_Slash : key, Qt::NoModifier, QString(character));
    QKeyEvent release(
        QEvent::KeyRelease, character == QLatin1Char('/') ? Qt::Key_Slash : key, Qt::NoModifier, QString(character));
    QGuiApplication::sendEvent(window, &press);
    QGuiApplication::sendEvent(window, &release);
}

void erase(QQuickWindow *window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &press);
    QGuiApplication::sendEvent(window, &release);
}

// The first item from `item` down in the visual tree with the object name `name` (list rows are
// children of the list in that tree only).
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item == nullptr || item->objectName() == name) {
        return item;
    }
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    lumidor::setUpWindowApplication();
    // The report is there from the start: no check runs.
    const testing::FakeFileSystem fileSystem;
    const testing::FakeVolumeReader volumes;
    const testing::FakeClassifier classifier([](const StorageObservation &) {
        return Classification{};
    });
    const ScanStorageUseCase useCase(fileSystem, volumes, classifier, nullptr);
    const testing::NoRevealer revealer;
    lumidor::AppModel model(
        useCase, ScanRequest{}, revealer, lumidor::PlatformWords(Profile::macOS).failurePrefix(), largeReport(10'000));
    lumidor::SupportContact support([](const QUrl &) {
        return false;
    });

    lumidor::PlatformWords words(orvik::Profile::macOS);

    QQmlApplicationEngine engine;
    QQuickWindow *window = lumidor::loadMainWindow(engine, model, support, words);
    if (window == nullptr) {
        return 1;
    }
    auto *results = window->findChild<lumidor::ResultsListModel *>();
    if (results == nullptr) {
        return 1;
    }
    settle(1000);

    std::vector<double> open;
    std::vector<double> showAll;
    std::vector<double> showFewer;
    for (int round = 0; round < 7; ++round) {
        open.push_back(timeToNextFrame(window, [&] {
            results->toggleCategory(QStringLiteral("cachesAndLogs"));
        }));
        settle(300);
        showAll.push_back(timeToNextFrame(window, [&] {
            results->toggleShowAllItems(QStringLiteral("cachesAndLogs"));
        }));
        settle(300);
        showFewer.push_back(timeToNextFrame(window, [&] {
            results->toggleShowAllItems(QStringLiteral("cachesAndLogs"));
        }));
        settle(300);
        results->toggleCategory(QStringLiteral("cachesAndLogs"));
        settle(300);
    }

    // The filter: the category open with all its items shown, then "/cache/12" typed one key at a
    // time (each keystroke narrows 10,000 items: to 1,111, 111, 11, ...) and erased again.
    results->toggleCategory(QStringLiteral("cachesAndLogs"));
    results->toggleShowAllItems(QStringLiteral("cachesAndLogs"));
    settle(500);
    QQuickItem *list = findItem(window->contentItem(), QStringLiteral("resultsList"));
    QMetaObject::invokeMethod(list, "focusFilter");
    settle(300);
    QQuickItem *field = findItem(window->contentItem(), QStringLiteral("itemFilter"));
    if (field == nullptr || !field->hasActiveFocus()) {
        std::fprintf(stderr,
            "the filter field did not take the keyboard focus (%s, list %s)\n",
            field == nullptr ? "not found" : "found",
            list == nullptr ? "not found" : "found");
        return 1;
    }
    const QString typed = QStringLiteral("cache/12");
    std::vector<double> keystroke;
    std::vector<double> backspace;
    for (int round = 0; round < 5; ++round) {
        for (const QChar character : typed) {
            keystroke.push_back(timeToNextFrame(window, [&] {
                type(window, character);
            }));
            settle(50);
        }
        for (qsizetype index = 0; index < typed.size(); ++index) {
            backspace.push_back(timeToNextFrame(window, [&] {
                erase(window);
            }));
            settle(50);
        }
    }
    if (results->filterText() != QString()) {
        std::fputs("the filter field did not take the typed keys\n", stderr);
        return 1;
    }

    std::printf(
        "open a category of 10,000 items: %.1f ms to the next frame (median of %zu)\n", median(open), open.size());
    std::printf("Show 9995 more:                   %.1f ms\n", median(showAll));
    std::printf("Show fewer:                       %.1f ms\n", median(showFewer));
    std::printf("a key typed into the filter:      %.1f ms (median of %zu; slowest %.1f ms)\n",
        median(keystroke),
        keystroke.size(),
        *std::max_element(keystroke.begin(), keystroke.end()));
    std::printf("a key erased in the filter:       %.1f ms (slowest %.1f ms)\n",
        median(backspace),
        *std::max_element(backspace.begin(), backspace.end()));
    return 0;
}
