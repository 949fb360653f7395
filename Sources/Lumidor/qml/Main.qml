import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Lumidor

// The main window: the cockpit, the Help menu, the help window and the support alert.
ApplicationWindow {
    id: window
    required property AppModel appModel
    required property SupportContact supportContact
    required property PlatformWords words
    // Why the profile setting was not used, shown until dismissed; empty when it was.
    property string profileNotice

    title: "Lumidor"
    width: 1120
    height: 820
    minimumWidth: 900
    minimumHeight: 700
    visible: true
    color: Kit.windowBackground
    // The controls the platform style draws (menus, scroll bars) follow the appearance too.
    palette.window: Kit.windowBackground
    palette.windowText: Kit.orvikInk
    palette.base: Kit.controlBackground
    palette.text: Kit.orvikInk
    palette.button: Kit.controlBackground
    palette.buttonText: Kit.orvikInk
    palette.highlight: Kit.orvikBlue
    palette.highlightedText: "#ffffff"
    palette.light: Kit.controlBackground
    palette.mid: Kit.separator
    palette.dark: Kit.orvikMuted

    function openHelp() {
        helpWindow.show()
        helpWindow.raise()
        helpWindow.requestActivate()
    }

    menuBar: MenuBar {
        Menu {
            title: "&Help"
            Action {
                text: "Lumidor Help"
                shortcut: "Ctrl+?"
                onTriggered: window.openHelp()
            }
            MenuSeparator {}
            Action {
                text: "Contact Support…"
                onTriggered: window.supportContact.composeEmail()
            }
            Action {
                text: "Support Development…"
                onTriggered: window.supportContact.openDevelopmentSupport()
            }
        }
    }

    // "?" needs Shift on most keyboards; accept the shifted form of the shortcut too.
    Shortcut {
        sequences: ["Ctrl+Shift+?", "Ctrl+/"]
        onActivated: window.openHelp()
    }

    ContentView {
        anchors.fill: parent
        appModel: window.appModel
        words: window.words
        profileNotice: window.profileNotice
    }

    HelpWindow {
        id: helpWindow
        supportContact: window.supportContact
        words: window.words
    }

    AlertDialog {
        id: copyFallback
        message: window.supportContact.fallbackMessage
        informativeText: window.supportContact.fallbackInformativeText
        acceptText: "Copy Email Address"
        cancelText: "Cancel"
        onAcceptChosen: window.supportContact.copyAddress()
    }

    Connections {
        target: window.supportContact
        function onCopyFallbackRequested() { copyFallback.open() }
    }
}
