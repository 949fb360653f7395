// The small presentation pieces: the reading scale, the platform settings switches, the symbol
// table against the bundled icon font, and the support e-mail.
#include <cmath>
#include <limits>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRawFont>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

#include "AccessibilitySettings.h"
#include "Preferences.h"
#include "Support.h"
#include "SymbolCatalog.h"

using namespace lumidor;

namespace
{

SupportDetails exampleDetails()
{
    return SupportDetails{QStringLiteral("1.2"),
        QStringLiteral("45"),
        QStringLiteral("14.5.0"),
        QStringLiteral("MacBookPro16,1"),
        QStringLiteral("Intel"),
        QStringLiteral("macOS")};
}

} // namespace

class PresentationKitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("LumidorTests"));
        QCoreApplication::setApplicationName(QStringLiteral("PresentationKitTest"));
        QSettings().clear();
    }

    void effectiveReadingScale_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("effective");
        QTest::newRow("standard") << 1.0 << 1.0;
        QTest::newRow("larger") << 1.25 << 1.25;
        QTest::newRow("largest") << 2.0 << 2.0;
        QTest::newRow("below range") << 0.5 << 1.0;
        QTest::newRow("above range") << 3.0 << 2.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1.0;
        QTest::newRow("negative infinity") << -std::numeric_limits<double>::infinity() << 1.0;
    }
    void effectiveReadingScale()
    {
        QFETCH(double, stored);
        QFETCH(double, effective);
        QCOMPARE(Preferences::effective(stored), effective);
    }

    void preferencesPersistAndNotify()
    {
        Preferences first;
        QCOMPARE(first.readingScale(), 1.0); // absent: the default
        QVERIFY(!first.hideDevelopmentSupportInvitation());
        QSignalSpy scaleChanges(&first, &Preferences::readingScaleChanged);
        first.setReadingScale(3.0);
        QCOMPARE(scaleChanges.count(), 1);
        QCOMPARE(first.effectiveReadingScale(), 2.0);
        first.setHideDevelopmentSupportInvitation(true);

        Preferences second; // another reader of the same store
        QCOMPARE(second.readingScale(), 3.0);
        QVERIFY(second.hideDevelopmentSupportInvitation());
        QSettings().setValue(QString::fromLatin1(Preferences::kReadingScaleKey), QStringLiteral("large"));
        QCOMPARE(second.effectiveReadingScale(), 1.0); // a stored value that is not a number
    }

    void settingsSwitchesFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected"); // -1 absent, 0 false, 1 true
        QTest::newRow("1") << QByteArray("1") << 1;
        QTest::newRow("on") << QByteArray(" On ") << 1;
        QTest::newRow("true") << QByteArray("TRUE") << 1;
        QTest::newRow("0") << QByteArray("0") << 0;
        QTest::newRow("off") << QByteArray("off") << 0;
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("other") << QByteArray("maybe") << -1;
    }
    void settingsSwitchesFromTheEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        const std::optional<bool> parsed = AccessibilitySettings::parseSwitch(value);
        QCOMPARE(parsed.has_value() ? int(*parsed) : -1, expected);
    }

    void forcedSettingsWin()
    {
        qputenv("LUMIDOR_REDUCE_MOTION", "1");
        qputenv("LUMIDOR_INCREASE_CONTRAST", "1");
        qputenv("LUMIDOR_APPEARANCE", "dark");
        AccessibilitySettings settings;
        settings.refresh();
        QVERIFY(settings.reduceMotion());
        QVERIFY(settings.increasedContrast());
        QVERIFY(settings.darkAppearance());
        QVERIFY(!settings.reducedTransparency());
        qunsetenv("LUMIDOR_REDUCE_MOTION");
        qunsetenv("LUMIDOR_INCREASE_CONTRAST");
        qunsetenv("LUMIDOR_APPEARANCE");
    }

    // Every symbol the screens name has a glyph in the bundled font and a readable stand-in.
    void everySymbolHasAGlyph()
    {
        if (!SymbolCatalog::loadIconFont()) {
            QSKIP("The icon font was not bundled into this build.");
        }
        const QRawFont font = QRawFont::fromFont(QFont(SymbolCatalog().fontFamily()));
        const QStringList names{QStringLiteral("textformat.size"),
            QStringLiteral("stop.fill"),
            QStringLiteral("hourglass"),
            QStringLiteral("arrow.clockwise"),
            QStringLiteral("lock.shield.fill"),
            QStringLiteral("lock.fill"),
            QStringLiteral("exclamationmark.circle"),
            QStringLiteral("eye.slash"),
            QStringLiteral("eye"),
            QStringLiteral("info.circle"),
            QStringLiteral("heart"),
            QStringLiteral("folder"),
            QStringLiteral("plus"),
            QStringLiteral("chevron.down"),
            QStringLiteral("checkmark.circle"),
            QStringLiteral("arrow.triangle.2.circlepath"),
            QStringLiteral("questionmark.circle"),
            QStringLiteral("checklist"),
            QStringLiteral("hand.raised"),
            QStringLiteral("folder.badge.questionmark"),
            QStringLiteral("doc.on.doc"),
            QStringLiteral("checkmark"),
            QStringLiteral("hammer"),
            QStringLiteral("iphone.and.arrow.forward"),
            QStringLiteral("paintpalette"),
            QStringLiteral("app.dashed"),
            QStringLiteral("cloud"),
            QStringLiteral("message"),
            QStringLiteral("clock.arrow.circlepath"),
            QStringLiteral("rectangle.3.group"),
            QStringLiteral("gearshape.2"),
            QStringLiteral("shippingbox"),
            QStringLiteral("questionmark.folder")};
        for (const QString &name : names) {
            const char32_t point = SymbolCatalog::codePoint(name);
            QVERIFY2(point != 0, qPrintable(name));
            QVERIFY2(font.supportsCharacter(uint(point)), qPrintable(name));
            QVERIFY2(!SymbolCatalog::fallback(name).isEmpty(), qPrintable(name));
        }
        QCOMPARE(SymbolCatalog::codePoint(QStringLiteral("no.such.symbol")), char32_t(0));
    }

    void supportBodyListsTheDetails()
    {
        const QString body = SupportEmail::body(exampleDetails());
        QVERIFY(body.startsWith(QStringLiteral("Hi Mirel,\n\nWhat happened?\n\n\nApp details\n")));
        QVERIFY(body.contains(
            QStringLiteral("\nLumidor: 1.2 (45)\nmacOS: 14.5.0\nMac: MacBookPro16,1\nProcessor: Intel\n")));
        QVERIFY(body.endsWith(QStringLiteral("\n\nPlease do not include private filenames or personal information.")));

        SupportDetails noBuild = exampleDetails();
        noBuild.build = QStringLiteral("Unknown");
        QVERIFY(SupportEmail::body(noBuild).contains(QStringLiteral("Lumidor: 1.2 (Unknown)\n")));
        SupportDetails linux = exampleDetails();
        linux.systemName = QStringLiteral("Debian GNU/Linux");
        linux.systemVersion = QStringLiteral("12.5.0");
        QVERIFY(SupportEmail::body(linux).contains(QStringLiteral("\nDebian GNU/Linux: 12.5.0\n")));
    }

    void supportLinkIsAMailtoWithSubjectThenBody()
    {
        const std::optional<QUrl> link = SupportEmail::url(exampleDetails());
        QVERIFY(link.has_value());
        QCOMPARE(link->scheme(), QStringLiteral("mailto"));
        QCOMPARE(link->path(), SupportEmail::address());
        const QByteArray encoded = link->toEncoded();
        const qsizetype subject = encoded.indexOf("?subject=Lumidor%20support");
        const qsizetype body = encoded.indexOf("&body=Hi%20Mirel%2C%0A%0AWhat%20happened%3F%0A%0A%0AApp");
        QVERIFY2(subject > 0 && body > subject, encoded.constData());
        QVERIFY(!encoded.contains(' '));
        QVERIFY(!encoded.contains('\n'));
        // The values come back exactly.
        const QUrlQuery query(*link);
        QCOMPARE(
            query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Lumidor support"));
        QCOMPARE(
            query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), SupportEmail::body(exampleDetails()));
    }

    void threePartVersions_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("three");
        QTest::newRow("three") << QStringLiteral("14.5.0") << QStringLiteral("14.5.0");
        QTest::newRow("one") << QStringLiteral("12") << QStringLiteral("12.0.0");
        QTest::newRow("two") << QStringLiteral("12.5") << QStringLiteral("12.5.0");
        QTest::newRow("kernel") << QStringLiteral("6.1.0-18-amd64") << QStringLiteral("6.1.0");
        QTest::newRow("four") << QStringLiteral("1.2.3.4") << QStringLiteral("1.2.3");
        QTest::newRow("not a version") << QStringLiteral("bookworm") << QStringLiteral("0.0.0");
    }
    void threePartVersions()
    {
        QFETCH(QString, version);
        QFETCH(QString, three);
        QCOMPARE(threePartVersion(version), three);
    }

    void currentDetailsAreNeverEmpty()
    {
        const SupportDetails details = SupportDetails::current();
        for (const QString *field : {&details.appVersion,
                 &details.build,
                 &details.systemVersion,
                 &details.machineModel,
                 &details.processor,
                 &details.systemName}) {
            QVERIFY(!field->isEmpty());
        }
        QCOMPARE(details.systemVersion.count(QLatin1Char('.')), 2);
    }

    void composingFallsBackToCopyingTheAddress()
    {
        QList<QUrl> opened;
        SupportContact accepted([&](const QUrl &link) {
            opened << link;
            return true;
        });
        QSignalSpy acceptedFallback(&accepted, &SupportContact::copyFallbackRequested);
        QVERIFY(accepted.composeEmail());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.front().scheme(), QStringLiteral("mailto"));
        QCOMPARE(acceptedFallback.count(), 0);

        SupportContact refused([](const QUrl &) {
            return false;
        });
        QSignalSpy refusedFallback(&refused, &SupportContact::copyFallbackRequested);
        QVERIFY(!refused.composeEmail());
        QCOMPARE(refusedFallback.count(), 1);
        QCOMPARE(refused.fallbackInformativeText(),
            QStringLiteral("You can contact support at ") + SupportEmail::address() + QStringLiteral("."));

        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        refused.copyAddress();
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), SupportEmail::address());
        QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});
    }

    void developmentSupportPageIsASecureAddress()
    {
        QVERIFY(DevelopmentSupport::url().isValid());
        QCOMPARE(DevelopmentSupport::url().scheme(), QStringLiteral("https"));
    }
};

QTEST_MAIN(PresentationKitTest)
#include "PresentationKitTest.moc"
