#include "MainWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include "AppModel.h"
#include "CheckHistoryModel.h"
#include "PlatformWords.h"
#include "Support.h"
#include "SymbolCatalog.h"

namespace lumidor
{

void setUpWindowApplication()
{
    QGuiApplication::setOrganizationName(QStringLiteral("Lumidor"));
    // On macOS the settings live in the preferences domain named after the reversed organisation
    // domain and the application name, which is the bundle's identifier.
    QGuiApplication::setOrganizationDomain(QStringLiteral(LUMIDOR_ORGANIZATION_DOMAIN));
    QGuiApplication::setApplicationName(QStringLiteral("Lumidor"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Lumidor"));
    // The desktop entry the window belongs to: Wayland desktops match the window to its name and
    // icon by it (the program's own file name is lumidor-window).
    QGuiApplication::setDesktopFileName(QStringLiteral("lumidor"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    SymbolCatalog::loadIconFont();
}

QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine,
    AppModel &model,
    SupportContact &support,
    PlatformWords &words,
    const QString &profileNotice,
    CheckHistoryModel *history)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("appModel"), QVariant::fromValue(&model)},
        {QStringLiteral("supportContact"), QVariant::fromValue(&support)},
        {QStringLiteral("words"), QVariant::fromValue(&words)},
        {QStringLiteral("profileNotice"), profileNotice},
        {QStringLiteral("checkHistory"), QVariant::fromValue(history)}});
    QObject::connect(
        &engine,
        &QQmlApplicationEngine::objectCreationFailed,
        &engine,
        [] {
            QCoreApplication::exit(1);
        },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Lumidor/qml/Main.qml")));
    if (engine.rootObjects().isEmpty()) {
        return nullptr;
    }
    return qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
}

} // namespace lumidor
