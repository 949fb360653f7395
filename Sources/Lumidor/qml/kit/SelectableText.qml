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
    color: Kit.orvikMuted
    selectionColor: Kit.orvikBlue
    font.pointSize: size * Kit.readingScale * Kit.pointsPerUnit
    font.family: monospaced ? "monospace" : Qt.application.font.family
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
