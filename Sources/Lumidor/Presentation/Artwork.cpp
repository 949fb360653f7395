#include "Artwork.h"

#include <QFile>

namespace lumidor
{

namespace
{
const QString kResourceFolder = QStringLiteral(":/qt/qml/Lumidor/resources/");
}

QUrl Artwork::appIcon()
{
    return QUrl(QStringLiteral("qrc") + kResourceFolder + QStringLiteral("AppIcon.png"));
}

QUrl Artwork::exampleImage(const QString &rawValue)
{
    if (rawValue.isEmpty() || rawValue.contains(QLatin1Char('/'))) {
        return {};
    }
    const QString path = kResourceFolder + QStringLiteral("examples/") + rawValue + QStringLiteral(".png");
    return QFile::exists(path) ? QUrl(QStringLiteral("qrc") + path) : QUrl();
}

} // namespace lumidor
