import QtQuick
import QtQuick.Controls
import Lumidor

// The look of the main window's action buttons: a bordered button with an optional leading
// symbol, text in the scaled style, reachable and operable from the keyboard.
Button {
    id: button
    property string symbolName
    property real textSize: 13
    property bool medium: false
    property real minimumWidth: 0
    property real minimumHeight: 44
    property real sidePadding: 14
    property string accessibleHint
    // Shows the symbol alone where the name does not fit; the name stays the accessible name and
    // becomes the tooltip.
    property bool symbolOnly: false

    focusPolicy: Qt.StrongFocus
    implicitWidth: Math.max(minimumWidth, contentItem.implicitWidth + 2 * sidePadding)
    implicitHeight: Math.max(minimumHeight, contentItem.implicitHeight + 12)
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: accessibleHint
    ToolTip.visible: symbolOnly && hovered
    ToolTip.text: text
    ToolTip.delay: 500
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    // The symbol and the text, centred in the content area. The face is a component of its own
    // so that no id sits inside the content item, which the control builds only when needed.
    component Face: Item {
        id: face
        property string symbolName
        property string text
        property real textSize
        property bool medium
        property bool symbolOnly
        property color color
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            SymbolIcon {
                visible: face.symbolName.length > 0
                name: face.symbolName
                size: face.textSize
                color: face.color
                anchors.verticalCenter: parent.verticalCenter
            }
            ReadingText {
                visible: !face.symbolOnly
                text: face.text
                size: face.textSize
                medium: face.medium
                wrapMode: Text.NoWrap
                color: face.color
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    contentItem: Face {
        symbolName: button.symbolName
        text: button.text
        textSize: button.textSize
        medium: button.medium
        symbolOnly: button.symbolOnly && button.symbolName.length > 0
        color: button.enabled ? Kit.orvikInk : Kit.orvikMuted
    }
    background: Rectangle {
        radius: 8
        color: button.down ? Qt.darker(Kit.controlBackground, Kit.dark ? 0.8 : 1.08)
                           : (button.hovered ? Qt.lighter(Kit.controlBackground, Kit.dark ? 1.25 : 1.0) : Kit.controlBackground)
        border.width: button.visualFocus ? 2 : 1
        border.color: button.visualFocus ? Kit.orvikBlue : Kit.separator
    }
}
