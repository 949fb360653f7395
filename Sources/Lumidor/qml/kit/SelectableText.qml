import QtQuick
import Lumidor

// Read-only text that can be selected and copied, in the scaled text style.
TextEdit {
    property real size: 13
    property bool monospaced: false

    readOnly: true
    selectByMouse: true
    selectByKeyboard: true
    wrapMode: TextEdit.WrapAnywhere
    textFormat: TextEdit.PlainText
    horizontalAlignment: TextEdit.AlignLeft
    color: Kit.orvikMuted
    selectionColor: Kit.orvikBlue
    font.pointSize: size * Kit.readingScale * Kit.pointsPerUnit
    // Qt.application is the Qt Quick application object, which has a font; qmllint 6.4 takes it
    // for the plain QML one, which has none (hence `qmllint disable type`).
    font.family: monospaced ? "monospace" : Qt.application.font.family // qmllint disable type
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
