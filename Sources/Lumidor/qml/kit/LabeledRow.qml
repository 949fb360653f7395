import QtQuick
import QtQuick.Layouts
import Lumidor

// A label at the left and its value at the right.
RowLayout {
    property string label
    property string value
    property color tint: Kit.orvikMuted
    spacing: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value
    ReadingText {
        text: parent.label
        size: 13
        color: parent.tint
        Layout.fillWidth: true
        Accessible.ignored: true
    }
    ReadingText {
        text: parent.value
        size: 13
        color: parent.tint
        wrapMode: Text.NoWrap
        Accessible.ignored: true
    }
}
