#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lumidor
{

// The symbols the screens name (the names are data: categories, risks and screens carry them) and
// how each is drawn: a glyph of the Material Icons font when the application has it, else a
// short readable stand-in from ordinary text fonts.
class SymbolCatalog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool fontAvailable READ fontAvailable CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    explicit SymbolCatalog(QObject *parent = nullptr);

    // Loads the bundled icon font, once; the answer says whether it is usable.
    static bool loadIconFont();

    [[nodiscard]] bool fontAvailable() const;
    [[nodiscard]] QString fontFamily() const;

    // The text that draws `name` in fontFamily (when the font is available) or in the ordinary
    // text font (otherwise). Unknown names draw as a neutral dot.
    Q_INVOKABLE QString glyph(const QString &name) const;

    // The icon-font code point for `name`, or 0 when the name is not in the table.
    [[nodiscard]] static char32_t codePoint(const QString &name);
    // The readable stand-in for `name`.
    [[nodiscard]] static QString fallback(const QString &name);
};

} // namespace lumidor
