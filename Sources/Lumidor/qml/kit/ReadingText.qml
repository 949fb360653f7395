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
    // Qt.application is the Qt Quick application object, which has a font; qmllint 6.4 takes it
    // for the plain QML one, which has none (hence `qmllint disable type`).
    font.family: monospaced ? "monospace" : Qt.application.font.family // qmllint disable type
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    // Each text runs in its own direction (a right-to-left name reads right to left), but every
    // row is laid out from the left, so that names and the lines under them start at one edge.
    horizontalAlignment: Text.AlignLeft
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
