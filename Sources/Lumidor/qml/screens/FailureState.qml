import QtQuick
import QtQuick.Layouts
import Lumidor

// The failure screen: what went wrong, with Back and Try Again.
Item {
    id: failure
    property string message
    signal tryAgain()
    signal goBack()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width, 600)
        spacing: 20

        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "exclamationmark.circle"
            size: 28
            color: Kit.orvikBlue
        }
        ReadingText {
            Layout.alignment: Qt.AlignHCenter
            text: "The check couldn’t finish"
            size: 22
            medium: true
        }
        ReadingText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: failure.message
            size: 13
            color: Kit.orvikMuted
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 14
            NativeActionButton {
                text: "Back"
                minimumWidth: 120
                minimumHeight: 48
                onClicked: failure.goBack()
            }
            NativeActionButton {
                text: "Try Again"
                minimumWidth: 160
                minimumHeight: 48
                onClicked: failure.tryAgain()
            }
        }
    }
}
