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

QUrl Artwork::exampleImage(const QString &rawValue, bool dark)
{
    if (rawValue.isEmpty() || rawValue.contains(QLatin1Char('/'))) {
        return {};
    }
    const QString path = kResourceFolder + QStringLiteral("examples/") + rawValue;
    for (const QString &candidate :
        {dark ? path + QStringLiteral("-dark.png") : QString(), path + QStringLiteral(".png")}) {
        if (!candidate.isEmpty() && QFile::exists(candidate)) {
            return QUrl(QStringLiteral("qrc") + candidate);
        }
    }
    return {};
}

} // namespace lumidor
