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

QByteArray fileUri(const std::string &absolutePath)
{
    const QByteArray bytes(absolutePath.data(), static_cast<qsizetype>(absolutePath.size()));
    return QByteArrayLiteral("file://") + bytes.toPercentEncoding("/");
}

bool showInFileManager(const std::string &absolutePath)
{
#ifdef Q_OS_MACOS
    return QProcess::startDetached(
        QStringLiteral("/usr/bin/open"), {QStringLiteral("-R"), QString::fromStdString(absolutePath)});
#else
    const QByteArray uri = fileUri(absolutePath);
#ifdef LUMIDOR_HAS_DBUS
    if (QDBusConnection bus = QDBusConnection::sessionBus(); bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("ShowItems"));
        call << QStringList{QString::fromLatin1(uri)} << QString();
        const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
        if (reply.type() == QDBusMessage::ReplyMessage) {
            return true;
        }
    }
#endif
    // No file manager on the bus: open the folder that holds the item instead.
    const auto slash = absolutePath.find_last_of('/');
    const std::string parent = slash == 0 || slash == std::string::npos ? "/" : absolutePath.substr(0, slash);
    return QDesktopServices::openUrl(QUrl::fromEncoded(fileUri(parent), QUrl::StrictMode));
#endif
}

} // namespace lumidor
