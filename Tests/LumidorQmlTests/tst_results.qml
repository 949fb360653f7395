import QtQuick
import QtTest
import Lumidor
import "Find.js" as Find

// The results screen on a fixed report: categories and items opening one at a time, show more
// and fewer, the reveal line and its alert, the coverage texts and the support invitation.
Item {
    id: root
    width: 1120
    height: 820

    property AppModel reportModel: harness.modelWithReport()

    ContentView {
        id: content
        anchors.fill: parent
        appModel: root.reportModel
        words: harness.macWords
    }

    TestCase {
        name: "Results"
        when: windowShown
        visible: true

        function byText(text) { return Find.byText(content, text) }
        function byName(name) { return Find.byName(content, name) }
        function cockpit() { return byName("cockpit") }
        // Scrolls the results so the row of `key` is on screen (the test window is small), and
        // waits until the list holds still: an item that has just opened grows as its detail is
        // laid out, and the rows around it move.
        function bringIntoView(key) {
            const list = byName("resultsList")
            const row = list.model.rowOfKey(key)
            verify(row >= 0, "a row " + JSON.stringify(key))
            let last = ""
            tryVerify(() => {
                list.forceLayout()
                list.positionViewAtIndex(row, ListView.Contain)
                const item = list.itemAtIndex(row)
                if (item === null)
                    return false
                const place = [item.mapToItem(list, 0, 0).y, item.height, list.contentY, list.contentHeight].join()
                const still = place === last
                last = place
                return still
            }, 5000, "the row " + JSON.stringify(key) + " holds still on screen")
        }

        function init() {
            root.reportModel = harness.modelWithReport()
            Preferences.hideDevelopmentSupportInvitation = false
            cockpit().expandedCategoryID = ""
            cockpit().expandedItemID = ""
            waitForItemPolished(byName("resultsList")) // the list has built the new report's rows
        }

        function test_coverageTexts() {
            verify(byText("Some storage couldn’t be checked. Sizes may be incomplete.") !== null)
            verify(byText("Some storage couldn’t be checked") !== null)
            verify(byText("Start with developer tools.") !== null)
        }

        function test_oneCategoryAndOneItemAtATime() {
            mouseClick(byName("category:developerTools"))
            tryCompare(cockpit(), "expandedCategoryID", "developerTools")
            tryVerify(() => byText("Show 1 more") !== null)
            mouseClick(byText("developerTools0"))
            tryCompare(cockpit(), "expandedItemID", "developerTools0")

            bringIntoView("category:cachesAndLogs")
            mouseClick(byName("category:cachesAndLogs"))
            tryCompare(cockpit(), "expandedCategoryID", "cachesAndLogs")
            compare(cockpit().expandedItemID, "")
            tryVerify(() => byText("developerTools0") === null)
            mouseClick(byText("cachesAndLogs0"))
            tryCompare(cockpit(), "expandedItemID", "cachesAndLogs0")
            mouseClick(byName("category:cachesAndLogs"))
            tryCompare(cockpit(), "expandedCategoryID", "")
        }

        function test_showMoreAndFewer() {
            mouseClick(byName("category:developerTools"))
            tryVerify(() => byText("Show 1 more") !== null)
            verify(byText("developerTools5") === null)
            bringIntoView("toggle:developerTools")
            mouseClick(byText("Show 1 more"))
            tryVerify(() => byText("developerTools5") !== null)
            bringIntoView("toggle:developerTools")
            mouseClick(byText("Show fewer"))
            tryVerify(() => byText("developerTools5") === null)
        }

        function test_revealLineAndAlert() {
            mouseClick(byName("category:developerTools"))
            tryVerify(() => byText("developerTools1") !== null)
            bringIntoView("item:developerTools\ndeveloperTools1")
            mouseClick(byText("developerTools1")) // marked Keep
            tryVerify(() => byText("This item is marked Keep, so the app does not open its folder.") !== null)
            verify(byText("Show this item in Finder") === null)

            bringIntoView("item:developerTools\ndeveloperTools2")
            mouseClick(byText("developerTools2")) // no verified location
            tryVerify(() => byText("Location could not be verified. Check again before opening it.") !== null)

            bringIntoView("item:developerTools\ndeveloperTools0")
            mouseClick(byText("developerTools0"))
            tryVerify(() => byText("Show this item in Finder") !== null)
            bringIntoView("open-item:developerTools\ndeveloperTools0")
            mouseClick(byText("Show this item in Finder")) // the revealer refuses
            tryCompare(cockpit(), "showRevealError", true)
            const alertTitle = Find.all(root.Window.contentItem, (item) => item.text === "Finder could not open this location" && item.visible)
            verify(alertTitle.length > 0, "the alert is shown")
            keyClick(Qt.Key_Return)
            tryCompare(cockpit(), "showRevealError", false)
            compare(cockpit().expandedItemID, "developerTools0") // the results are unchanged
        }

        function test_neverShowAgain() {
            tryVerify(() => byText("Did this help?") !== null)
            mouseClick(byText("Never show again"))
            tryVerify(() => byText("Did this help?") === null)
            compare(Preferences.hideDevelopmentSupportInvitation, true)
            mouseClick(byText("Check Again"))
            tryCompare(root.reportModel, "phase", AppModel.Phase.working)
            harness.openGate()
            tryCompare(root.reportModel, "phase", AppModel.Phase.results)
            tryVerify(() => byText("Storage found on this Mac") !== null)
            verify(byText("Did this help?") === null)
        }
    }
}
