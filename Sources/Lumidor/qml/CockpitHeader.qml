import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumidor

// The header bar: the application's icon, name and tagline, the Text size menu and the phase
// button. Nothing is cut off at any window width and reading scale: the tagline wraps, and where
// even then the phase button's name does not fit, the button shows its symbol alone (its name
// stays its accessible name and becomes its tooltip).
Item {
    id: header
    objectName: "cockpitHeader"
    property string tagline
    property int phase: AppModel.Phase.onboarding
    property bool isStopping: false
    signal checkAgain()
    signal stop()

    readonly property string actionText: phase === AppModel.Phase.working
                                         ? (isStopping ? "Stopping safely…" : "Stop") : "Check Again"
    readonly property string actionSymbol: phase === AppModel.Phase.working
                                           ? (isStopping ? "hourglass" : "stop.fill") : "arrow.clockwise"
    // The width the row needs with the phase button's name shown, measured on a twin that is
    // never shown.
    readonly property real widthWithNames: 44 + nameLabel.implicitWidth
                                           + textSizeButton.implicitWidth + namedTwin.implicitWidth + 3 * row.spacing
    readonly property bool symbolsOnly: row.width < widthWithNames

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
            Layout.fillWidth: true
            spacing: 1
            ReadingText {
                id: nameLabel
                text: "Lumidor"
                size: 15
                medium: true
                wrapMode: Text.NoWrap
            }
            ReadingText {
                objectName: "tagline"
                Layout.fillWidth: true
                text: header.tagline
                size: 12
                color: Kit.orvikMuted
            }
        }

        // Drawn from a plain item rather than a tool button: Qt 6.4's tool button tells assistive
        // technology it is a plain button whatever role it is given, and this one opens a menu.
        Rectangle {
            id: textSizeButton
            objectName: "textSizeButton"
            Layout.minimumWidth: 44
            Layout.preferredWidth: 44
            Layout.preferredHeight: 48
            activeFocusOnTab: true
            radius: 6
            color: textSizeHover.hovered || textSizeTap.pressed || textSizeMenu.visible ? Kit.unemphasizedSelection : "transparent"
            border.width: activeFocus ? 2 : 0
            border.color: Kit.orvikBlue
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: "Text size"
            Accessible.description: "Opens the menu of text sizes"
            Accessible.focusable: true
            Accessible.focused: activeFocus
            Accessible.onPressAction: open()

            function open() {
                textSizeMenu.popup(textSizeButton, 0, textSizeButton.height)
            }

            SymbolIcon {
                anchors.centerIn: parent
                name: "textformat.size"
                size: 18
                scaled: false
            }
            HoverHandler {
                id: textSizeHover
                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                id: textSizeTap
                onTapped: textSizeButton.open()
            }
            Keys.onReturnPressed: open()
            Keys.onEnterPressed: open()
            Keys.onSpacePressed: open()

            Menu {
                id: textSizeMenu
                MenuItem { text: "Standard text"; onTriggered: Preferences.readingScale = 1.0 }
                MenuItem { text: "Larger text"; onTriggered: Preferences.readingScale = 1.25 }
                MenuItem { text: "Extra large text"; onTriggered: Preferences.readingScale = 1.5 }
                MenuItem { text: "Largest text"; onTriggered: Preferences.readingScale = 2.0 }
            }
        }

        NativeActionButton {
            objectName: "stopButton"
            visible: header.phase === AppModel.Phase.working
            text: header.isStopping ? "Stopping safely…" : "Stop"
            symbolName: header.isStopping ? "hourglass" : "stop.fill"
            symbolOnly: header.symbolsOnly
            enabled: !header.isStopping
            minimumWidth: header.symbolsOnly ? 44 : 160
            minimumHeight: 44
            onClicked: header.stop()
        }

        NativeActionButton {
            objectName: "checkAgainButton"
            visible: header.phase === AppModel.Phase.results
            text: "Check Again"
            symbolName: "arrow.clockwise"
            symbolOnly: header.symbolsOnly
            minimumWidth: header.symbolsOnly ? 44 : 128
            minimumHeight: 44
            onClicked: header.checkAgain()
        }
    }

    NativeActionButton {
        id: namedTwin
        visible: false
        text: header.actionText
        symbolName: header.actionSymbol
        minimumWidth: header.phase === AppModel.Phase.working ? 160 : (header.phase === AppModel.Phase.results ? 128 : 0)
        minimumHeight: 44
        Accessible.ignored: true
    }
}
