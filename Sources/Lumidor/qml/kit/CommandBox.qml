import QtQuick
import QtQuick.Layouts

// A command for the user to run themselves, in the technical font, with a Copy button. The app
// never runs it. Copy asks for the command to be put on the clipboard (copyRequested); whoever
// does it sets `copied` to say whether it could, which the button shows for two seconds.
Rectangle {
    id: box
    required property string command
    signal copyRequested()
    property string copyHint: "Puts the command on the clipboard. The app does not run it."
    property bool copied: false

    implicitHeight: commandRow.implicitHeight + 8
    radius: 8
    color: Kit.controlBackground
    border.width: 1
    border.color: Kit.separator

    RowLayout {
        id: commandRow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        SelectableText {
            objectName: "commandText"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: box.command
            monospaced: true
            size: 12
            color: Kit.orvikInk
        }
        NativeActionButton {
            objectName: "copyCommand"
            text: box.copied ? "Copied" : "Copy"
            symbolName: box.copied ? "checkmark" : "doc.on.doc"
            textSize: 13
            minimumWidth: 96
            minimumHeight: 44
            accessibleHint: box.copyHint
            onClicked: {
                box.copyRequested()
                copiedReset.restart()
            }
        }
    }
    Timer {
        id: copiedReset
        interval: 2000
        onTriggered: box.copied = false
    }
}
