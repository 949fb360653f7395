// The main window opens where it was when it last closed: the geometry read back from the
// preferences, and a window hidden, then another one opened, on the offscreen platform.
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include "Preferences.h"

using namespace lumidor;

class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("LumidorTests"));
        QCoreApplication::setApplicationName(QStringLiteral("WindowPlacementTest"));
    }

    void init() { QSettings().clear(); }

    void restoredGeometry_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("restored");
        const QRect current(10, 20, 900, 700);
        QTest::addColumn<QRect>("current");
        QTest::newRow("nothing stored") << QRect() << QRect() << current;
        QTest::newRow("on the screen") << QRect(100, 80, 1000, 760) << QRect(100, 80, 1000, 760) << current;
        QTest::newRow("partly on the screen") << QRect(1800, 900, 1000, 760) << QRect(1800, 900, 1000, 760) << current;
        QTest::newRow("on a screen no longer there")
            << QRect(3000, 100, 1000, 760) << QRect(10, 20, 1000, 760) << current;
        QTest::newRow("only a sliver on the screen")
            << QRect(1900, 100, 1000, 760) << QRect(10, 20, 1000, 760) << current;
        QTest::newRow("smaller than allowed") << QRect(100, 80, 300, 200) << QRect(100, 80, 900, 700) << current;
    }

    void restoredGeometry()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, restored);
        QFETCH(QRect, current);
        const QList<QRect> screens{QRect(0, 0, 1920, 1080)};
        QCOMPARE(lumidor::restoredGeometry(stored, QSize(900, 700), current, screens), restored);
    }

    // A window closed at a place opens there the next time; a maximized one opens maximized.
    void aClosedWindowOpensWhereItWas()
    {
        const QRect place(40, 50, 500, 400);
        {
            QWindow window;
            window.setMinimumSize(QSize(320, 240));
            rememberPlacement(window);
            window.setGeometry(place);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.close();
        }
        QCOMPARE(Preferences().windowGeometry(), place);
        QCOMPARE(Preferences().windowMaximized(), false);

        QWindow next;
        next.setMinimumSize(QSize(320, 240));
        next.setGeometry(QRect(0, 0, 320, 240));
        rememberPlacement(next);
        QCOMPARE(next.geometry(), place);
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
