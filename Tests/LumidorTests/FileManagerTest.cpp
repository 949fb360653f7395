// How the desktop is asked to show an item, and what the answer says: selected in a file manager,
// the folder that holds it opened instead, or nothing that could be asked.
#include "FileManager.h"

#include <QList>
#include <QTest>

using namespace lumidor;
using orvik::RevealOutcome;

Q_DECLARE_METATYPE(orvik::RevealOutcome)

class FileManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void eachWayOfAskingHasItsOutcome_data()
    {
        QTest::addColumn<bool>("fileManagerAnswers");
        QTest::addColumn<bool>("folderOpenerRegistered");
        QTest::addColumn<bool>("folderOpened");
        QTest::addColumn<RevealOutcome>("outcome");
        QTest::addColumn<int>("foldersOpened");
        QTest::newRow("a file manager selects it") << true << true << true << RevealOutcome::shown << 0;
        QTest::newRow("its folder opened instead") << false << true << true << RevealOutcome::openedParentFolder << 1;
        QTest::newRow("nothing registered for folders") << false << false << true << RevealOutcome::noFileManager << 0;
        QTest::newRow("the opener refuses") << false << true << false << RevealOutcome::noFileManager << 1;
    }
    void eachWayOfAskingHasItsOutcome()
    {
        QFETCH(bool, fileManagerAnswers);
        QFETCH(bool, folderOpenerRegistered);
        QFETCH(bool, folderOpened);
        QFETCH(RevealOutcome, outcome);
        QFETCH(int, foldersOpened);
        QList<QByteArray> itemsAsked;
        QList<QByteArray> foldersAsked;
        DesktopCalls calls;
        calls.showItems = [&](const QByteArray &uri) {
            itemsAsked << uri;
            return fileManagerAnswers;
        };
        calls.hasFolderOpener = [&] {
            return folderOpenerRegistered;
        };
        calls.openFolder = [&](const QByteArray &uri) {
            foldersAsked << uri;
            return folderOpened;
        };
        QCOMPARE(showInFileManager("/home/someone/.cache/a b#c", calls), outcome);
        QCOMPARE(itemsAsked, QList<QByteArray>{"file:///home/someone/.cache/a%20b%23c"});
        QCOMPARE(foldersAsked.size(), foldersOpened);
        if (foldersOpened > 0) {
            QCOMPARE(foldersAsked.front(), QByteArray("file:///home/someone/.cache"));
        }
    }

    void withoutAnyWayNothingIsAsked()
    {
        QCOMPARE(showInFileManager("/home/someone", DesktopCalls{}), RevealOutcome::noFileManager);
    }

    void theParentFolderOfAPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("parent");
        QTest::newRow("nested") << "/a/b/c"
                                << "/a/b";
        QTest::newRow("in the root folder") << "/a"
                                            << "/";
        QTest::newRow("the root folder") << "/"
                                         << "/";
    }
    void theParentFolderOfAPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, parent);
        QCOMPARE(QString::fromStdString(parentFolder(path.toStdString())), parent);
    }
};

QTEST_GUILESS_MAIN(FileManagerTest)
#include "FileManagerTest.moc"
