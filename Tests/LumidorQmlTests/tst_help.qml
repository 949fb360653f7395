import QtQuick
import QtTest
import Lumidor

// The help view: Escape asks to close the window, Return writes to support; with no mail
// application the offer to copy the address appears over this view's window.
Item {
    id: root
    width: 600
    height: 620

    SystemDataHelpView {
        id: help
        anchors.fill: parent
        focus: true
        supportContact: harness.supportContact
        words: harness.macWords
    }

    SignalSpy {
        id: fallback
        target: harness.supportContact
        signalName: "copyFallbackRequested"
    }
    SignalSpy {
        id: closing
        target: help
        signalName: "closeRequested"
    }

    TestCase {
        name: "Help"
        when: windowShown
        visible: true

        function test_escapeAndReturn() {
            verify(help.versionLine.startsWith("Version "))
            keyClick(Qt.Key_Return)
            tryCompare(fallback, "count", 1) // composing fell back: no mail application here
            const alert = help.copyAddressAlert
            tryCompare(alert, "opened", true)
            compare(alert.parent.Window.window, root.Window.window)
            compare(closing.count, 0)
            keyClick(Qt.Key_Escape) // answers the alert first
            tryCompare(alert, "opened", false)
            compare(closing.count, 0)
            keyClick(Qt.Key_Escape)
            tryCompare(closing, "count", 1)
        }
    }
}
