#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace lumidor
{

// The application's own pictures, bundled as resources: its icon and the two example pictures of
// the opening screen's card.
class Artwork : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QUrl appIcon READ appIcon CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] static QUrl appIcon();
    // The example picture named by `rawValue` ("before", "after"), in its dark version for a dark
    // appearance where there is one, or an empty address when the application has no such picture.
    Q_INVOKABLE static QUrl exampleImage(const QString &rawValue, bool dark = false);
};

} // namespace lumidor
