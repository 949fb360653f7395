import QtQuick
import QtQuick.Layouts
import Lumidor

// An optional invitation to support development, hidden for good by "Never show again".
Item {
    id: invitation
    signal hideForever()
    implicitHeight: card.implicitHeight + 12
    objectName: "supportInvitation"

    Rectangle {
        id: card
        width: parent.width
        implicitHeight: row.implicitHeight + 24
        radius: 16
        color: Kit.controlBackground
        Accessible.role: Accessible.Grouping
        Accessible.name: "Did this help?"

        RowLayout {
            id: row
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            spacing: 18

            SymbolIcon {
                Layout.preferredWidth: 28
                name: "heart"
                size: 17
                color: Kit.orvikMuted
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                ReadingText {
                    text: "Did this help?"
                    size: 14
                    medium: true
                }
                ReadingText {
                    Layout.fillWidth: true
                    text: "Support continued development with an optional $4.99 purchase."
                    size: 13
                    color: Kit.orvikMuted
                }
            }
            Item {
                id: neverButton
                objectName: "neverShowAgain"
                implicitWidth: neverLabel.implicitWidth + 8
                implicitHeight: Math.max(44, neverLabel.implicitHeight)
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: "Never show again"
                Keys.onSpacePressed: invitation.hideForever()
                Keys.onReturnPressed: invitation.hideForever()
                ReadingText {
                    id: neverLabel
                    anchors.centerIn: parent
                    text: "Never show again"
                    size: 13
                    color: Kit.orvikMuted
                    wrapMode: Text.NoWrap
                    font.underline: neverButton.activeFocus || neverMouse.containsMouse
                    Accessible.ignored: true
                }
                MouseArea {
                    id: neverMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: invitation.hideForever()
                }
            }
            NativeActionButton {
                text: "Support Development"
                textSize: 13
                minimumWidth: 154
                minimumHeight: 44
                onClicked: Qt.openUrlExternally(DevelopmentSupportLink.url)
            }
        }
    }
}
