import QtQuick
import QtQuick.Layouts
import Lumidor

// The opening screen: the invitation beside the illustration card, or above it when the reading
// scale is larger than 1.2.
Item {
    id: opening
    required property PlatformWords words
    signal begin()

    readonly property bool stacked: Kit.readingScale > 1.2
    implicitHeight: layout.implicitHeight + 24

    GridLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        flow: opening.stacked ? GridLayout.TopToBottom : GridLayout.LeftToRight
        columns: opening.stacked ? 1 : 2
        rows: opening.stacked ? 2 : 1
        columnSpacing: 32
        rowSpacing: 24

        ColumnLayout {
            id: invitation
            Layout.fillWidth: true
            Layout.alignment: opening.stacked ? Qt.AlignLeft | Qt.AlignTop : Qt.AlignLeft | Qt.AlignVCenter
            spacing: 18

            ReadingText {
                Layout.fillWidth: true
                text: opening.words.openingHeadline
                size: 30
                medium: true
            }
            ReadingText {
                Layout.fillWidth: true
                text: opening.words.openingStory
                size: 15
                color: Kit.orvikMuted
                lineHeightMode: Text.FixedHeight
                lineHeight: font.pixelSize > 0 ? font.pixelSize + 3 : (size * Kit.readingScale * 1.25 + 3)
            }
            NativeActionButton {
                text: opening.words.openingAction
                textSize: 14
                medium: true
                minimumHeight: 48
                sidePadding: 18
                accessibleHint: "Finds and explains hidden storage without changing your files"
                onClicked: opening.begin()
            }
            RowLayout {
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: opening.words.privacyBadge
                SymbolIcon {
                    name: "lock.shield.fill"
                    size: 13
                    color: Kit.orvikMuted
                }
                ReadingText {
                    text: opening.words.privacyBadge
                    size: 13
                    color: Kit.orvikMuted
                    Accessible.ignored: true
                }
            }
            ReadingText {
                Layout.fillWidth: true
                text: opening.words.privacyText
                size: 13
                color: Kit.orvikMuted
            }
            ReadingText {
                Layout.fillWidth: true
                text: opening.words.firstCheckText
                size: 13
                color: Kit.orvikMuted
            }
        }

        SystemDataSample {
            words: opening.words
            Layout.preferredWidth: 370
            Layout.maximumWidth: 370
            Layout.alignment: opening.stacked ? Qt.AlignLeft | Qt.AlignTop : Qt.AlignVCenter
        }
    }
}
