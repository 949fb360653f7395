import QtQuick
import Lumidor

// A text in the scaled text style: `size` points at reading scale 1.0, regular or medium weight,
// the default design or monospaced.
Text {
    property real size: 13
    property bool medium: false
    property bool monospaced: false
    property real scale: Kit.readingScale

    color: Kit.orvikInk
    font.pointSize: size * scale * Kit.pointsPerUnit
    font.weight: medium ? Font.Medium : Font.Normal
    font.family: monospaced ? "monospace" : Qt.application.font.family
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
