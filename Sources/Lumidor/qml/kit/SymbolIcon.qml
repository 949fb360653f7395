import QtQuick
import Lumidor

// A named symbol, drawn from the icon font (or its text stand-in). `size` is in points; with
// `scaled` false it ignores the reading scale.
Text {
    property string name
    property real size: 13
    property bool scaled: true

    text: SymbolCatalog.glyph(name)
    color: Kit.orvikInk
    // Qt.application is the Qt Quick application object, which has a font; qmllint 6.4 takes it
    // for the plain QML one, which has none (hence `qmllint disable type`).
    font.family: SymbolCatalog.fontAvailable ? SymbolCatalog.fontFamily : Qt.application.font.family // qmllint disable type
    font.pointSize: size * (scaled ? Kit.readingScale : 1.0) * Kit.pointsPerUnit * (SymbolCatalog.fontAvailable ? 1.15 : 1.0)
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
