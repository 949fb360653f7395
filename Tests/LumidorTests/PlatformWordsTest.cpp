// The profile's words that are worked out rather than written down: the file manager named after
// the desktop, the support e-mail's system lines from os-release and the firmware's DMI files,
// and the notice when the profile setting could not be used.
#include "PlatformWords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "AppModel.h"
#include "QtText.h"
#include "Support.h"

using lumidor::PlatformWords;
using lumidor::SystemFiles;
using orvik::Profile;

namespace
{

void write(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

class PlatformWordsTest : public QObject
{
    Q_OBJECT

private slots:
    void revealNamesTheDesktopsFileManager_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("failure");
        QTest::newRow("GNOME") << "GNOME"
                               << "Show in Files"
                               << "Files could not open this location";
        QTest::newRow("Ubuntu's GNOME") << "ubuntu:GNOME"
                                        << "Show in Files"
                                        << "Files could not open this location";
        QTest::newRow("KDE") << "KDE"
                             << "Show in Dolphin"
                             << "Dolphin could not open this location";
        QTest::newRow("XFCE") << "XFCE"
                              << "Show in Thunar"
                              << "Thunar could not open this location";
        QTest::newRow("Cinnamon") << "X-Cinnamon"
                                  << "Show in Nemo"
                                  << "Nemo could not open this location";
        QTest::newRow("MATE") << "MATE"
                              << "Show in Caja"
                              << "Caja could not open this location";
        QTest::newRow("LXQt") << "LXQt"
                              << "Show in PCManFM-Qt"
                              << "PCManFM-Qt could not open this location";
        QTest::newRow("unknown desktop") << "Hyprland"
                                         << "Show in File Manager"
                                         << "The file manager could not open this location";
        QTest::newRow("no desktop") << ""
                                    << "Show in File Manager"
                                    << "The file manager could not open this location";
    }
    void revealNamesTheDesktopsFileManager()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, action);
        QFETCH(QString, failure);
        const PlatformWords words(Profile::linuxOS, desktop);
        QCOMPARE(words.revealAction(), action);
        QCOMPARE(words.revealFailure(), failure);

        // The macOS profile always names Finder.
        const PlatformWords mac(Profile::macOS, desktop);
        QCOMPARE(mac.revealAction(), QStringLiteral("Show this item in Finder"));
        QCOMPARE(mac.revealFailure(), QStringLiteral("Finder could not open this location"));
    }

    void eachRevealOutcomeHasItsOwnAlert_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("changed") << "changed"
                                 << "Finder could not open this location"
                                 << "The item changed, moved, or is no longer accessible. Check again to refresh "
                                    "it. The app won’t open a different folder in its place.";
        QTest::newRow("no file manager")
            << "noFileManager"
            << "Finder could not open this location"
            << "No file manager could be asked to show it. The item has not changed since the check. You can copy "
               "its path instead.";
        QTest::newRow("parent folder") << "openedParentFolder"
                                       << "Opened the folder that holds this item"
                                       << "Nothing could select the item itself, so the folder that holds it was "
                                          "opened instead. Look for the item there.";
    }
    void eachRevealOutcomeHasItsOwnAlert()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const QVariantMap alert = PlatformWords(Profile::macOS).revealAlert(outcome);
        QCOMPARE(alert.value(QStringLiteral("title")).toString(), title);
        QCOMPARE(alert.value(QStringLiteral("text")).toString(), text);
        // Only the check can tell that an item changed: no other outcome says so.
        QCOMPARE(text.contains(QStringLiteral("changed, moved")), outcome == QStringLiteral("changed"));

        // Linux names its file manager where the macOS profile names Finder; the texts are the same.
        const QVariantMap linux = PlatformWords(Profile::linuxOS, QStringLiteral("KDE")).revealAlert(outcome);
        QCOMPARE(linux.value(QStringLiteral("title")).toString(),
            QString(title).replace(QStringLiteral("Finder"), QStringLiteral("Dolphin")));
        QCOMPARE(linux.value(QStringLiteral("text")).toString(), text);
    }

    void aShownItemHasNoAlert()
    {
        QVERIFY(PlatformWords(Profile::macOS).revealAlert(QStringLiteral("shown")).isEmpty());
    }

    void distributionNames_data()
    {
        QTest::addColumn<QByteArray>("osRelease");
        QTest::addColumn<QString>("name");
        QTest::newRow("pretty name") << QByteArray("NAME=\"Ubuntu\"\nVERSION=\"24.04.1 LTS (Noble Numbat)\"\n"
                                                   "PRETTY_NAME=\"Ubuntu 24.04.1 LTS\"\nID=ubuntu\n")
                                     << "Ubuntu 24.04.1 LTS";
        QTest::newRow("single quotes and escapes")
            << QByteArray("# comment\nPRETTY_NAME='Fedora Linux 40 (Workstation Edition)'\n")
            << "Fedora Linux 40 (Workstation Edition)";
        QTest::newRow("escaped quote") << QByteArray("PRETTY_NAME=\"My \\\"Own\\\" Linux\"") << "My \"Own\" Linux";
        QTest::newRow("name and version") << QByteArray("NAME=Gentoo\nVERSION=2.15\n") << "Gentoo 2.15";
        QTest::newRow("nothing") << QByteArray() << "Unknown";
    }
    void distributionNames()
    {
        QFETCH(QByteArray, osRelease);
        QFETCH(QString, name);
        QCOMPARE(lumidor::distributionName(osRelease), name);
    }

    void computerModels_data()
    {
        QTest::addColumn<QByteArray>("vendor"); // "-": no file
        QTest::addColumn<QByteArray>("product");
        QTest::addColumn<QString>("model");
        QTest::newRow("maker and model") << QByteArray("Dell Inc.\n") << QByteArray("XPS 13 9310\n")
                                         << "Dell Inc. XPS 13 9310";
        QTest::newRow("model repeats the maker")
            << QByteArray("HP\n") << QByteArray("HP EliteBook 840 G8\n") << "HP EliteBook 840 G8";
        QTest::newRow("placeholder maker")
            << QByteArray("To Be Filled By O.E.M.\n") << QByteArray("B550M DS3H\n") << "B550M DS3H";
        QTest::newRow("model not readable") << QByteArray("LENOVO\n") << QByteArray("-") << "LENOVO";
        QTest::newRow("neither readable") << QByteArray("-") << QByteArray("-") << "Unknown";
    }
    void computerModels()
    {
        QFETCH(QByteArray, vendor);
        QFETCH(QByteArray, product);
        QFETCH(QString, model);
        QTemporaryDir dmi;
        if (vendor != "-") {
            write(dmi.filePath(QStringLiteral("sys_vendor")), vendor);
        }
        if (product != "-") {
            write(dmi.filePath(QStringLiteral("product_name")), product);
        }
        QCOMPARE(lumidor::computerModel(dmi.path()), model);
    }

    // The e-mail names the distribution and the computer on Linux, the system and the Mac on
    // macOS.
    void supportLinesOfEachProfile()
    {
        QTemporaryDir system;
        write(system.filePath(QStringLiteral("os-release")), "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
        QVERIFY(QDir(system.path()).mkdir(QStringLiteral("dmi")));
        write(system.filePath(QStringLiteral("dmi/sys_vendor")), "LENOVO\n");
        write(system.filePath(QStringLiteral("dmi/product_name")), "21CBCTO1WW\n");
        const SystemFiles files{system.filePath(QStringLiteral("os-release")), system.filePath(QStringLiteral("dmi"))};

        const lumidor::SupportDetails linuxDetails = PlatformWords(Profile::linuxOS, {}, files).supportDetails();
        QVERIFY(lumidor::SupportEmail::body(linuxDetails)
                    .contains(QStringLiteral("\nDistribution: Debian GNU/Linux 12 (bookworm)\nComputer: LENOVO "
                                             "21CBCTO1WW\nProcessor: ")));

        lumidor::SupportDetails macDetails = PlatformWords(Profile::macOS, {}, files).supportDetails();
        QCOMPARE(macDetails, lumidor::SupportDetails::current());
        QVERIFY(
            lumidor::SupportEmail::body(macDetails)
                .contains(QLatin1Char('\n') + macDetails.systemName + QStringLiteral(": ") + macDetails.systemVersion
                    + QStringLiteral("\nMac: ") + macDetails.machineModel + QStringLiteral("\nProcessor: ")));
    }

    void failurePrefixNamesTheComputer()
    {
        QCOMPARE(PlatformWords(Profile::macOS).failurePrefix(), lumidor::qText(lumidor::AppModel::kFailurePrefix));
        QCOMPARE(PlatformWords(Profile::linuxOS).failurePrefix(),
            QStringLiteral("The check could not finish. Nothing on your computer was changed. "));
    }

    void profileNoticeSaysWhichProfileIsShown()
    {
        QCOMPARE(PlatformWords(Profile::linuxOS).profileNotice("LUMIDOR_PROFILE is empty: use macos or linux"),
            QStringLiteral("LUMIDOR_PROFILE is empty: use macos or linux. Showing the Linux profile."));
        QCOMPARE(PlatformWords(Profile::macOS).profileNotice("LUMIDOR_PROFILE \"beos\" is not a profile"),
            QStringLiteral("LUMIDOR_PROFILE \"beos\" is not a profile. Showing the macOS profile."));
    }
};

QTEST_GUILESS_MAIN(PlatformWordsTest)
#include "PlatformWordsTest.moc"
