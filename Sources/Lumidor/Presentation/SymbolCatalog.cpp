#include "SymbolCatalog.h"

#include <array>
#include <string_view>

#include <QFontDatabase>

namespace lumidor
{

namespace
{

struct Symbol {
    std::string_view name; // the symbol's name as the screens and records give it
    char32_t codePoint; // Material Icons glyph
    std::u16string_view plain; // stand-in from ordinary fonts
};

// One row per symbol the application draws.
constexpr std::array kSymbols{
    Symbol{"textformat.size", 0xe245, u"Aa"},
    Symbol{"stop.fill", 0xe047, u"\u25A0"},
    Symbol{"hourglass", 0xe88b, u"\u231B"},
    Symbol{"arrow.clockwise", 0xe5d5, u"\u21BB"},
    Symbol{"lock.shield.fill", 0xe32a, u"\u2713"},
    Symbol{"lock.fill", 0xe897, u"\u2022"},
    Symbol{"exclamationmark.circle", 0xe001, u"!"},
    Symbol{"eye.slash", 0xe8f5, u"\u2298"},
    Symbol{"eye", 0xe8f4, u"\u25C9"},
    Symbol{"info.circle", 0xe88f, u"i"},
    Symbol{"heart", 0xe87e, u"\u2661"},
    Symbol{"folder", 0xe2c7, u"\u25A1"},
    Symbol{"plus", 0xe145, u"+"},
    Symbol{"chevron.down", 0xe5cf, u"\u2304"},
    Symbol{"checkmark.circle", 0xe92d, u"\u2713"},
    Symbol{"arrow.triangle.2.circlepath", 0xe863, u"\u21BA"},
    Symbol{"questionmark.circle", 0xe8fd, u"?"},
    Symbol{"checklist", 0xe6b1, u"\u2630"},
    Symbol{"hand.raised", 0xe925, u"\u270B"},
    Symbol{"folder.badge.questionmark", 0xf1c9, u"?"},
    Symbol{"doc.on.doc", 0xe14d, u"\u2398"},
    Symbol{"checkmark", 0xe5ca, u"\u2713"},
    Symbol{"magnifyingglass", 0xe8b6, u"\u2315"},
    // Categories.
    Symbol{"hammer", 0xf10b, u"\u2692"},
    Symbol{"iphone.and.arrow.forward", 0xe325, u"\u2192"},
    Symbol{"paintpalette", 0xe40a, u"\u25D0"},
    Symbol{"app.dashed", 0xe5c3, u"\u25A6"},
    Symbol{"cloud", 0xe2bd, u"\u2601"},
    Symbol{"message", 0xe0cb, u"\u2709"},
    Symbol{"clock.arrow.circlepath", 0xe889, u"\u21BA"},
    Symbol{"rectangle.3.group", 0xe8f0, u"\u25A4"},
    Symbol{"gearshape.2", 0xe8b8, u"\u2699"},
    Symbol{"shippingbox", 0xe1a1, u"\u25A3"},
    Symbol{"questionmark.folder", 0xf1c9, u"?"},
};

const Symbol *find(const QString &name)
{
    for (const Symbol &symbol : kSymbols) {
        if (name == QLatin1String(symbol.name.data(), static_cast<qsizetype>(symbol.name.size()))) {
            return &symbol;
        }
    }
    return nullptr;
}

QString &iconFamily()
{
    static QString family;
    return family;
}

} // namespace

SymbolCatalog::SymbolCatalog(QObject *parent)
    : QObject(parent)
{
    loadIconFont();
}

bool SymbolCatalog::loadIconFont()
{
    static const bool loaded = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (families.isEmpty()) {
            return false;
        }
        iconFamily() = families.constFirst();
        return true;
    }();
    return loaded;
}

bool SymbolCatalog::fontAvailable() const
{
    return loadIconFont();
}

QString SymbolCatalog::fontFamily() const
{
    return loadIconFont() ? iconFamily() : QString();
}

QString SymbolCatalog::glyph(const QString &name) const
{
    if (fontAvailable()) {
        if (const char32_t point = codePoint(name); point != 0) {
            return QString::fromUcs4(&point, 1);
        }
    }
    return fallback(name);
}

char32_t SymbolCatalog::codePoint(const QString &name)
{
    const Symbol *symbol = find(name);
    return symbol != nullptr ? symbol->codePoint : 0;
}

QString SymbolCatalog::fallback(const QString &name)
{
    const Symbol *symbol = find(name);
    if (symbol == nullptr) {
        return QStringLiteral("\u2022");
    }
    return QString::fromUtf16(symbol->plain.data(), static_cast<qsizetype>(symbol->plain.size()));
}

} // namespace lumidor
