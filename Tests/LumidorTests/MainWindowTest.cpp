// The real main window, built as the application builds it, on a fixed report: what a screen
// reader finds in it (through Qt's accessibility interface), the desktop's shortcuts, and which
// window an alert appears over.
#include "MainWindow.h"

#include <functional>
#include <optional>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include "AppModel.h"
#include "Fakes.h"
#include "OrvikApplication/ScanStorageUseCase.h"
#include "PlatformWords.h"
#include "RecordBuilders.h"
#include "Support.h"

Q_IMPORT_QML_PLUGIN(LumidorPlugin)

using namespace orvik;

namespace
{

// One category of two items: one with guidance, a command and a verified location, one known
// only by its review path.
ExplanationReport fixedReport()
{
    ExplanationReport report(Profile::macOS);
    CategorySummary category;
    category.category = StorageCategory::developerTools;
    for (int index = 0; index < 2; ++index) {
        ExplanationItem item;
        item.id = "tools" + std::to_string(index);
        item.measuredBytes = 2'000'000 - index;
        item.classification = testing::ClassificationBuilder("rule." + item.id, StorageCategory::developerTools)
                                  .displayName("Tool data " + std::to_string(index))
                                  .reviewPath("/root/" + item.id)
                                  .risk(RiskLevel::review)
                                  .guidanceKind(ReviewKind::buildFiles);
        category.measuredBytes += item.measuredBytes;
        category.items.push_back(std::move(item));
    }
    category.items[0].location = ObservedLocation{"/root/tools0", FileIdentity{1, 2}};
    {
        // Items share their guidance: the item gets a changed copy.
        ReviewGuidance guidance = *category.items[0].classification.guidance;
        guidance.command = Text::literal("tool clean");
        category.items[0].classification.guidance = guidance;
    }
    report.scan.measuredBytes = category.measuredBytes;
    report.categories.push_back(std::move(category));
    return report;
}

struct Node {
    QAccessible::Role role;
    QString name;
    QString description;
};

// Every node of the accessibility tree below `root` that is on screen, depth first.
void collect(QAccessibleInterface *root, QList<Node> &nodes, int depth = 0)
{
    if (root == nullptr || depth > 200 || root->state().invisible) {
        return;
    }
    nodes << Node{root->role(), root->text(QAccessible::Name), root->text(QAccessible::Description)};
    for (int index = 0; index < root->childCount(); ++index) {
        collect(root->child(index), nodes, depth + 1);
    }
}

QList<Node> accessibleTree(QWindow *window)
{
    QList<Node> nodes;
    collect(QAccessible::queryAccessibleInterface(window), nodes);
    return nodes;
}

// A symbol drawn from the icon font is a code point of the private use area.
bool hasSymbolCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar character) {
        return character.unicode() >= 0xE000 && character.unicode() <= 0xF8FF;
    });
}

bool contains(const QList<Node> &nodes, QAccessible::Role role, const QString &name)
{
    return std::any_of(nodes.cbegin(), nodes.cend(), [&](const Node &node) {
        return node.role == role && node.name == name;
    });
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private:
    testing::FakeFileSystem m_fileSystem;
    testing::FakeVolumeReader m_volumes;
    testing::FakeClassifier m_classifier{[](const StorageObservation &) {
        return Classification{};
    }};
    ScanStorageUseCase m_useCase{m_fileSystem, m_volumes, m_classifier, nullptr};
    testing::NoRevealer m_revealer;
    std::optional<lumidor::AppModel> m_model;
    std::optional<lumidor::SupportContact> m_support;
    std::optional<lumidor::PlatformWords> m_words;
    std::optional<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    QQuickWindow *helpWindow() const { return m_window->findChild<QQuickWindow *>(QStringLiteral("helpWindow")); }
    static QObject *alertIn(QObject *owner) { return owner->findChild<QObject *>(QStringLiteral("copyAddressAlert")); }
    static bool isOpen(QObject *popup) { return popup->property("opened").toBool(); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        lumidor::setUpWindowApplication();
        m_model.emplace(m_useCase,
            ScanRequest{},
            m_revealer,
            lumidor::PlatformWords(Profile::macOS).failurePrefix(),
            fixedReport());
        // No mail application takes the message.
        m_support.emplace([](const QUrl &) {
            return false;
        });
        m_words.emplace(Profile::macOS);
        m_engine.emplace();
        m_window = lumidor::loadMainWindow(*m_engine, *m_model, *m_support, *m_words);
        QVERIFY(m_window != nullptr);
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    void cleanupTestCase()
    {
        m_engine.reset();
        m_model.reset();
    }

    void everyControlAndSymbolHasANameAndARole()
    {
        QObject *cockpit = m_window->findChild<QObject *>(QStringLiteral("cockpit"));
        QVERIFY(cockpit != nullptr);
        cockpit->setProperty("expandedCategoryID", QStringLiteral("developerTools"));
        cockpit->setProperty("expandedItemID", QStringLiteral("tools0"));
        QList<Node> nodes;
        QTRY_VERIFY(
            (nodes = accessibleTree(m_window), contains(nodes, QAccessible::Button, QStringLiteral("Copy Path"))));

        const QList<QAccessible::Role> controls = {QAccessible::Button,
            QAccessible::ButtonMenu,
            QAccessible::CheckBox,
            QAccessible::Link,
            QAccessible::MenuItem,
            QAccessible::Graphic};
        for (const Node &node : nodes) {
            if (!controls.contains(node.role)) {
                continue;
            }
            const QByteArray what = QByteArray::number(int(node.role), 16) + " \"" + node.name.toUtf8() + "\" ("
                + node.description.toUtf8() + ")";
            QVERIFY2(!node.name.trimmed().isEmpty(), "a control without a name: " + what);
            QVERIFY2(!hasSymbolCharacter(node.name), "a name that is a symbol's character: " + what);
        }

        // The symbol-only and the drawn controls, by what they do.
        const std::pair<QAccessible::Role, QString> expected[] = {
            {QAccessible::ButtonMenu, QStringLiteral("Text size")},
            {QAccessible::Button, QStringLiteral("Check Again")},
            {QAccessible::Button, QStringLiteral("Developer Tools, 4 MB")},
            {QAccessible::Button, QStringLiteral("Tool data 0, Check first, 2 MB")},
            {QAccessible::Button, QStringLiteral("Why the app identified this")},
            {QAccessible::Button, QStringLiteral("Show this item in Finder")},
            {QAccessible::Button, QStringLiteral("Copy")},
            {QAccessible::Graphic, QStringLiteral("Check first")},
        };
        for (const auto &[role, name] : expected) {
            QVERIFY2(contains(nodes, role, name), qPrintable(name));
        }
        // The disclosures say whether they are open.
        for (const Node &node : nodes) {
            if (node.role == QAccessible::Button && node.name == QStringLiteral("Why the app identified this")) {
                QCOMPARE(node.description, QStringLiteral("Collapsed"));
            }
        }
    }

    void theHelpMenuShowsEachShortcut()
    {
        QMap<QString, QString> shown;
        for (QObject *object : m_window->findChildren<QObject *>()) {
            if (object->property("shortcutText").isValid()) {
                shown.insert(object->property("text").toString(), object->property("shortcutText").toString());
            }
        }
        QCOMPARE(shown.value(QStringLiteral("Lumidor Help")),
            QKeySequence(QKeySequence::HelpContents).toString(QKeySequence::NativeText));
        // Ctrl+Q where the platform names no standard Quit key.
        const QKeySequence quit = QKeySequence(QKeySequence::Quit).isEmpty() ? QKeySequence(QStringLiteral("Ctrl+Q"))
                                                                             : QKeySequence(QKeySequence::Quit);
        QCOMPARE(shown.value(QStringLiteral("Quit")), quit.toString(QKeySequence::NativeText));
        QVERIFY(!shown.value(QStringLiteral("Lumidor Help")).isEmpty());
    }

    void helpOpensAndClosesFromTheKeyboard()
    {
        // Made when first asked for.
        QCOMPARE(helpWindow(), nullptr);
        QTest::keyClick(m_window, Qt::Key_F1);
        QQuickWindow *help = nullptr;
        QTRY_VERIFY((help = helpWindow()) != nullptr && help->isVisible());
        QCOMPARE(help->transientParent(), m_window);
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!help->isVisible());

        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QTest::keyClick(m_window, Qt::Key_F1);
        QTRY_VERIFY(help->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help, Qt::Key_Escape);
        QTRY_VERIFY(!help->isVisible());
    }

    // "Contact Support" in the help window, with no mail application: the offer to copy the
    // address appears over the help window, which stays usable; the main window is not blocked.
    void theCopyAlertAppearsOverTheWindowThatAsked()
    {
        QTest::keyClick(m_window, Qt::Key_F1);
        QQuickWindow *help = nullptr;
        QTRY_VERIFY((help = helpWindow()) != nullptr && help->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help, Qt::Key_Return);
        QObject *helpAlert = alertIn(help);
        QVERIFY(helpAlert != nullptr);
        QTRY_VERIFY(isOpen(helpAlert));
        QCOMPARE(qobject_cast<QQuickItem *>(helpAlert->property("parent").value<QObject *>())->window(), help);
        QObject *mainAlert = nullptr;
        for (QObject *candidate : m_window->findChildren<QObject *>(QStringLiteral("copyAddressAlert"))) {
            if (candidate != helpAlert) {
                mainAlert = candidate;
            }
        }
        QVERIFY(mainAlert != nullptr);
        QVERIFY(!isOpen(mainAlert));

        // Escape answers the alert, not the window; a second Escape closes the window.
        QTest::keyClick(help, Qt::Key_Escape);
        QTRY_VERIFY(!isOpen(helpAlert));
        QVERIFY(help->isVisible());
        QTest::keyClick(help, Qt::Key_Escape);
        QTRY_VERIFY(!help->isVisible());
    }

    void ctrlQQuits()
    {
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QSignalSpy quit(&*m_engine, &QQmlEngine::quit);
        QTest::keyClick(m_window, Qt::Key_Q, Qt::ControlModifier);
        QTRY_COMPARE(quit.count(), 1);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
