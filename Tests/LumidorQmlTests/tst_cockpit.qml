import QtQuick
import QtTest
import Lumidor
import "Find.js" as Find

// One check through the window: the opening screen, the button, the working screen with its Stop
// button, and the results phase once the check ends.
Item {
    id: root
    width: 1120
    height: 820

    ContentView {
        id: content
        anchors.fill: parent
        appModel: harness.model
        words: harness.macWords
    }

    TestCase {
        name: "Cockpit"
        when: windowShown
        visible: true

        // The opening screen's button is reachable with Tab and starts the check with Space.
        function test_aKeyboardStart() {
            let reached = false
            for (let i = 0; i < 6 && !reached; ++i) {
                keyClick(Qt.Key_Tab)
                const focused = root.Window.activeFocusItem
                reached = focused !== null && focused.text === "Explain My System Data"
            }
            verify(reached, "Tab reaches the button")
            keyClick(Qt.Key_Space)
            compare(harness.model.phase, AppModel.Phase.working)
            harness.model.stopExplanation()
            tryCompare(harness.model, "phase", AppModel.Phase.results)
        }

        function test_explainThenResults() {
            harness.model.returnToStart()
            compare(harness.model.phase, AppModel.Phase.onboarding)
            const explain = Find.byText(content, "Explain My System Data")
            verify(explain, "the opening screen's button")
            mouseClick(explain)
            compare(harness.model.phase, AppModel.Phase.working)
            tryVerify(() => Find.byText(content, "Finding the answer…") !== null)
            tryVerify(() => Find.byText(content, "Checking Library") !== null)
            verify(Find.byText(content, "Stop") !== null)

            harness.openGate()
            tryCompare(harness.model, "phase", AppModel.Phase.results)
            verify(Find.byText(content, "Check Again") !== null)
        }
    }
}
