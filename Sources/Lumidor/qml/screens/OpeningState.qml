import QtQuick
import QtQuick.Layouts
import Lumidor

// The opening screen: the invitation beside the illustration card, or above it when the reading
// scale is larger than 1.2.
Item {
    id: opening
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
                text: "130 GB called\n“System Data.”"
                size: 30
                medium: true
            }
            ReadingText {
                Layout.fillWidth: true
                text: "My Mac showed this. If yours does too, find what’s taking space and what’s worth keeping."
                size: 15
                color: Kit.orvikMuted
                lineHeightMode: Text.FixedHeight
                lineHeight: font.pixelSize > 0 ? font.pixelSize + 3 : (size * Kit.readingScale * 1.25 + 3)
            }
            NativeActionButton {
                text: "Explain My System Data"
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
                Accessible.name: "Private · Read-only · Stays on this Mac"
                SymbolIcon {
                    name: "lock.shield.fill"
                    size: 13
                    color: Kit.orvikMuted
                }
                ReadingText {
                    text: "Private · Read-only · Stays on this Mac"
                    size: 13
                    color: Kit.orvikMuted
                    Accessible.ignored: true
                }
            }
            ReadingText {
                Layout.fillWidth: true
                text: "The app cannot delete or change your files. No filenames or storage information leave this Mac."
                size: 13
                color: Kit.orvikMuted
            }
            ReadingText {
                Layout.fillWidth: true
                text: "The first check may take several minutes on a larger Mac. Nothing is changed while it runs."
                size: 13
                color: Kit.orvikMuted
            }
        }

        SystemDataSample {
            Layout.preferredWidth: 370
            Layout.maximumWidth: 370
            Layout.alignment: opening.stacked ? Qt.AlignLeft | Qt.AlignTop : Qt.AlignVCenter
        }
    }
}
