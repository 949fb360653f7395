#include "FileManager.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#ifdef LUMIDOR_HAS_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace lumidor
{

using orvik::RevealOutcome;

QByteArray fileUri(const std::string &absolutePath)
{
    const QByteArray bytes(absolutePath.data(), static_cast<qsizetype>(absolutePath.size()));
    return QByteArrayLiteral("file://") + bytes.toPercentEncoding("/");
}

std::string parentFolder(const std::string &absolutePath)
{
    const auto slash = absolutePath.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : absolutePath.substr(0, slash);
}

DesktopCalls DesktopCalls::system()
{
    DesktopCalls calls;
    calls.showItems = [](const QByteArray &itemUri) {
#ifdef LUMIDOR_HAS_DBUS
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            return false;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("ShowItems"));
        call << QStringList{QString::fromLatin1(itemUri)} << QString();
        return bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
#else
        Q_UNUSED(itemUri);
        return false;
#endif
    };
    calls.hasFolderOpener = [] {
        // The default handler starts whatever is registered for folders, or fails quietly in the
        // background; ask first whether anything is registered at all.
        QProcess query;
        query.start(QStringLiteral("xdg-mime"),
            {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("inode/directory")});
        return query.waitForFinished(2000) && query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0
            && !query.readAllStandardOutput().trimmed().isEmpty();
    };
    calls.openFolder = [](const QByteArray &folderUri) {
        return QDesktopServices::openUrl(QUrl::fromEncoded(folderUri, QUrl::StrictMode));
    };
    return calls;
}

RevealOutcome showInFileManager(const std::string &absolutePath, const DesktopCalls &calls)
{
    if (calls.showItems && calls.showItems(fileUri(absolutePath))) {
        return RevealOutcome::shown;
    }
    // No file manager on the bus: open the folder that holds the item instead, and say so.
    if (calls.hasFolderOpener && calls.hasFolderOpener() && calls.openFolder
        && calls.openFolder(fileUri(parentFolder(absolutePath)))) {
        return RevealOutcome::openedParentFolder;
    }
    return RevealOutcome::noFileManager;
}

RevealOutcome showInFileManager(const std::string &absolutePath)
{
#ifdef Q_OS_MACOS
    return QProcess::startDetached(
               QStringLiteral("/usr/bin/open"), {QStringLiteral("-R"), QString::fromStdString(absolutePath)})
        ? RevealOutcome::shown
        : RevealOutcome::noFileManager;
#else
    static const DesktopCalls calls = DesktopCalls::system();
    return showInFileManager(absolutePath, calls);
#endif
}

} // namespace lumidor
