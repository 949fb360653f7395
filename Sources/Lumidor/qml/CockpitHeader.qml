import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumidor

// The header bar: the application's icon, name and tagline, the Text size menu and the phase
// button.
Item {
    id: header
    property string tagline
    property int phase: AppModel.Phase.onboarding
    property bool isStopping: false
    signal checkAgain()
    signal stop()

    implicitHeight: row.implicitHeight + 20

    FunctionalGlassBar {
        anchors.fill: parent
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 14

        Image {
            source: Artwork.appIcon
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            Accessible.ignored: true
        }

        ColumnLayout {
            spacing: 1
            ReadingText {
                text: "Lumidor"
                size: 15
                medium: true
                wrapMode: Text.NoWrap
            }
            ReadingText {
                text: header.tagline
                size: 12
                color: Kit.orvikMuted
                wrapMode: Text.NoWrap
            }
        }

        Item { Layout.fillWidth: true }

        ToolButton {
            id: textSizeButton
            Layout.minimumWidth: 44
            Layout.preferredHeight: 48
            focusPolicy: Qt.StrongFocus
            Accessible.name: "Text size"
            Accessible.description: "Opens the menu of text sizes"
            Accessible.role: Accessible.ButtonMenu
            contentItem: SymbolIcon {
                name: "textformat.size"
                size: 18
                scaled: false
            }
            background: Rectangle {
                radius: 6
                color: textSizeButton.hovered || textSizeButton.down ? Kit.unemphasizedSelection : "transparent"
                border.width: textSizeButton.visualFocus ? 2 : 0
                border.color: Kit.orvikBlue
            }
            onClicked: textSizeMenu.popup(textSizeButton, 0, textSizeButton.height)
            Keys.onReturnPressed: clicked()
            Keys.onSpacePressed: clicked()

            Menu {
                id: textSizeMenu
                MenuItem { text: "Standard text"; onTriggered: Preferences.readingScale = 1.0 }
                MenuItem { text: "Larger text"; onTriggered: Preferences.readingScale = 1.25 }
                MenuItem { text: "Extra large text"; onTriggered: Preferences.readingScale = 1.5 }
                MenuItem { text: "Largest text"; onTriggered: Preferences.readingScale = 2.0 }
            }
        }

        NativeActionButton {
            visible: header.phase === AppModel.Phase.working
            text: header.isStopping ? "Stopping safely…" : "Stop"
            symbolName: header.isStopping ? "hourglass" : "stop.fill"
            enabled: !header.isStopping
            minimumWidth: 160
            minimumHeight: 44
            onClicked: header.stop()
        }

        NativeActionButton {
            visible: header.phase === AppModel.Phase.results
            text: "Check Again"
            symbolName: "arrow.clockwise"
            minimumWidth: 128
            minimumHeight: 44
            onClicked: header.checkAgain()
        }
    }
}
