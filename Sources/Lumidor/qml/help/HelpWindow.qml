import QtQuick
import QtQuick.Window
import Lumidor

// The single help window: shown and raised from the Help menu, centred the first time.
Window {
    id: window
    objectName: "helpWindow"
    required property SupportContact supportContact
    required property PlatformWords words

    title: "Help"
    minimumWidth: 520
    minimumHeight: 500
    width: 600
    height: 620
    color: Kit.windowBackground

    property bool placed: false
    onVisibleChanged: {
        if (!visible)
            return
        content.refresh()
        // `screen` holds the window's screen information; qmllint 6.4 knows it only as a QObject
        // and cannot find its virtualX (hence `qmllint disable type`).
        if (!placed) {
            x = screen.virtualX + (screen.width - width) / 2 // qmllint disable type
            y = screen.virtualY + (screen.height - height) / 2
            placed = true
        }
    }

    // The desktop's Close keys (Ctrl+W); Escape closes it too (the view's cancel action).
    // The Qt 6.4 qmllint does not know the StandardKey enumeration (hence `qmllint disable
    // unqualified`).
    Shortcut {
        sequences: [StandardKey.Close] // qmllint disable unqualified
        context: Qt.WindowShortcut
        onActivated: window.close()
    }

    SystemDataHelpView {
        id: content
        anchors.fill: parent
        focus: true
        supportContact: window.supportContact
        words: window.words
        onCloseRequested: window.close()
    }
}
