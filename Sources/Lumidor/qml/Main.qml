import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Lumidor

// The main window: the cockpit, the File and Help menus with the desktop's shortcuts, the help
// window and the support alert.
ApplicationWindow {
    id: window
    required property AppModel appModel
    required property SupportContact supportContact
    required property PlatformWords words
    // Why the profile setting was not used, shown until dismissed; empty when it was.
    property string profileNotice
    // The history of checks; without one the window shows no change and no history menu items.
    property CheckHistoryModel checkHistory: null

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

    // The help window is made the first time it is asked for: the first frame does without it.
    property HelpWindow helpWindow: null
    function openHelp() {
        if (window.helpWindow === null)
            window.helpWindow = helpWindowMaker.createObject(window, {
                supportContact: window.supportContact,
                words: window.words
            }) as HelpWindow
        window.helpWindow.show()
        window.helpWindow.raise()
        window.helpWindow.requestActivate()
    }

    menuBar: MenuBar {
        Menu {
            title: "&File"
            ShortcutMenuItem {
                objectName: "keepHistoryItem"
                visible: window.checkHistory !== null
                height: visible ? implicitHeight : 0
                text: "Keep a history of checks"
                checkable: true
                checked: window.checkHistory !== null && window.checkHistory.keepHistory
                onTriggered: window.checkHistory.keepHistory = checked
            }
            ShortcutMenuItem {
                objectName: "forgetHistoryItem"
                visible: window.checkHistory !== null
                height: visible ? implicitHeight : 0
                text: "Forget history"
                onTriggered: window.checkHistory.forgetHistory()
            }
            MenuSeparator {
                visible: window.checkHistory !== null
                height: visible ? implicitHeight : 0
            }
            ShortcutMenuItem {
                text: "Quit"
                shortcutText: quitShortcut.nativeText || quitFallback.nativeText
                onTriggered: Qt.quit()
            }
        }
        Menu {
            title: "&Help"
            ShortcutMenuItem {
                text: "Lumidor Help"
                shortcutText: helpShortcut.nativeText
                onTriggered: window.openHelp()
            }
            MenuSeparator {}
            ShortcutMenuItem {
                text: "Contact Support…"
                onTriggered: {
                    if (!window.supportContact.composeEmail())
                        copyFallback.open()
                }
            }
            ShortcutMenuItem {
                text: "Support Development…"
                onTriggered: window.supportContact.openDevelopmentSupport()
            }
        }
    }

    // The desktop's keys, from every window of the application: Quit (Ctrl+Q) and Help (F1; also
    // Ctrl+?, which needs Shift on most keyboards, so its shifted forms too). qmllint 6.4 does not
    // know the StandardKey enumeration the QML engine provides (hence `qmllint disable
    // unqualified` on those lines).
    Shortcut {
        id: quitShortcut
        sequence: StandardKey.Quit // qmllint disable unqualified
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
    // Where the platform has no standard Quit key (Windows' scheme, which the offscreen platform
    // follows), Ctrl+Q still quits.
    Shortcut {
        id: quitFallback
        enabled: quitShortcut.nativeText.length === 0
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
    Shortcut {
        id: helpShortcut
        sequence: StandardKey.HelpContents // qmllint disable unqualified
        context: Qt.ApplicationShortcut
        onActivated: window.openHelp()
    }
    Shortcut {
        sequences: ["Ctrl+?", "Ctrl+Shift+?", "Ctrl+/"]
        context: Qt.ApplicationShortcut
        onActivated: window.openHelp()
    }

    ContentView {
        anchors.fill: parent
        appModel: window.appModel
        words: window.words
        profileNotice: window.profileNotice
        checkHistory: window.checkHistory
    }

    Component {
        id: helpWindowMaker
        HelpWindow {}
    }

    // The offer to copy the address when "Contact Support…" finds no mail application; the help
    // window has its own.
    CopyAddressAlert {
        id: copyFallback
        objectName: "copyAddressAlert"
        supportContact: window.supportContact
    }
}
