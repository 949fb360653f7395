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
            tryCompare(cockpit(), "revealOutcome", "noFileManager")
            const alertTitle = Find.all(root.Window.contentItem, (item) => item.text === "Finder could not open this location" && item.visible)
            verify(alertTitle.length > 0, "the alert is shown")
            keyClick(Qt.Key_Return)
            tryCompare(cockpit(), "revealOutcome", "")
            compare(cockpit().expandedItemID, "developerTools0") // the results are unchanged
        }

        // Each outcome of a reveal says what really happened; an item that was shown needs no alert.
        function test_revealOutcomes_data() {
            return [
                { tag: "changed", outcome: "changed", title: "Finder could not open this location",
                  says: "The item changed, moved, or is no longer accessible. Check again to refresh it. The app won’t open a different folder in its place." },
                { tag: "no file manager", outcome: "noFileManager", title: "Finder could not open this location",
                  says: "No file manager could be asked to show it. The item has not changed since the check. You can copy its path instead." },
                { tag: "parent folder", outcome: "openedParentFolder", title: "Opened the folder that holds this item",
                  says: "Nothing could select the item itself, so the folder that holds it was opened instead. Look for the item there." },
                { tag: "shown", outcome: "shown", title: "", says: "" },
            ]
        }
        function test_revealOutcomes(data) {
            harness.setRevealAnswer(data.outcome)
            cockpit().expandedCategoryID = "developerTools"
            cockpit().expandedItemID = "developerTools0"
            bringIntoView("open-item:developerTools\ndeveloperTools0")
            mouseClick(byText("Show this item in Finder"))
            const shown = (text) => Find.all(root.Window.contentItem, (item) => item.text === text && item.visible).length > 0
            if (data.title === "") {
                compare(cockpit().revealOutcome, "")
                verify(!shown("Finder could not open this location"))
            } else {
                tryCompare(cockpit(), "revealOutcome", data.outcome)
                tryVerify(() => shown(data.title), 5000, "the alert's title")
                verify(shown(data.says), "the alert's text")
                keyClick(Qt.Key_Return)
                tryCompare(cockpit(), "revealOutcome", "")
                tryVerify(() => !shown(data.says))
            }
            harness.setRevealAnswer("noFileManager")
        }

        // The row (a child of the list's content) that holds the keyboard focus, by object name.
        function focusedRow() {
            const list = byName("resultsList")
            let row = root.Window.activeFocusItem
            while (row !== null && row.parent !== list.contentItem)
                row = row.parent
            return row === null ? "" : row.objectName
        }
        // The focused control is inside the list's visible part.
        function verifyFocusInView() {
            const list = byName("resultsList")
            const focused = root.Window.activeFocusItem
            tryVerify(() => {
                const top = focused.mapToItem(list, 0, 0).y
                return top >= 0 && top + focused.height <= list.height
            }, 5000, "the focused " + focusedRow() + " is in view")
        }

        // Tab follows the rows as they stand, toggling keeps the focus on the control toggled,
        // and the list scrolls to keep the focused control in view.
        function test_tabOrderFollowsTheRows() {
            const header = byName("category:developerTools")
            Find.all(header, (item) => item.activeFocusOnTab)[0].forceActiveFocus()
            compare(focusedRow(), "category:developerTools")
            keyClick(Qt.Key_Return)
            tryCompare(cockpit(), "expandedCategoryID", "developerTools")
            tryCompare(root.Window.activeFocusItem.Accessible, "description", "Expanded")
            compare(focusedRow(), "category:developerTools")

            // A long category's filter field stands between its header and its items.
            const order = ["filter:developerTools", "item:developerTools0", "item:developerTools1", "item:developerTools2",
                           "item:developerTools3", "item:developerTools4", "toggle:developerTools",
                           "category:cachesAndLogs"]
            for (const expected of order) {
                keyClick(Qt.Key_Tab)
                tryVerify(() => focusedRow() === expected, 5000, "Tab reaches " + expected + ", not " + focusedRow())
                verifyFocusInView()
            }
            keyClick(Qt.Key_Backtab)
            tryVerify(() => focusedRow() === "toggle:developerTools")
            keyClick(Qt.Key_Return) // Show 1 more: the toggle keeps the focus
            tryVerify(() => byText("developerTools5") !== null)
            compare(focusedRow(), "toggle:developerTools")
            waitForItemPolished(byName("resultsList")) // the new row is laid out
            keyClick(Qt.Key_Backtab)
            tryVerify(() => focusedRow() === "item:developerTools5", 5000, "the new item comes before the toggle, not " + focusedRow())

            // Opening an item keeps the focus on its header; Tab then enters its detail.
            for (let step = 0; step < 5; ++step)
                keyClick(Qt.Key_Backtab)
            tryVerify(() => focusedRow() === "item:developerTools0")
            keyClick(Qt.Key_Return)
            tryCompare(cockpit(), "expandedItemID", "developerTools0")
            tryCompare(root.Window.activeFocusItem.Accessible, "description", "Expanded")
            compare(focusedRow(), "item:developerTools0")
            verifyFocusInView()
            keyClick(Qt.Key_Tab)
            tryVerify(() => root.Window.activeFocusItem.objectName === "revealButton")
            compare(focusedRow(), "item:developerTools0")
            verifyFocusInView()
        }

        // Just after a category opens, while its rows still slide into place, Tab already follows
        // the order they are moving to.
        function test_tabOrderWhileRowsMove() {
            AccessibilitySettings.reduceMotion = false
            try {
                const header = byName("category:developerTools")
                Find.all(header, (item) => item.activeFocusOnTab)[0].forceActiveFocus()
                keyClick(Qt.Key_Return)
                tryCompare(cockpit(), "expandedCategoryID", "developerTools")
                waitForItemPolished(byName("resultsList")) // the rows exist; the ones below still move
                // Its filter, its items, its toggle and the next category, as the model lists them.
                const list = byName("resultsList")
                const first = list.model.rowOfKey("filter:developerTools")
                const last = list.model.rowOfKey("category:cachesAndLogs")
                verify(first > 0 && last > first + 4)
                for (let row = first; row <= last; ++row) {
                    const item = list.itemAtIndex(row)
                    if (Find.all(item, (child) => child.activeFocusOnTab).length === 0)
                        continue
                    keyClick(Qt.Key_Tab)
                    compare(focusedRow(), item.objectName)
                }
            } finally {
                AccessibilitySettings.reduceMotion = true
            }
        }

        // The path of an item: from its row's context menu, and from the button in its detail,
        // each confirmed on screen.
        function test_copyPath() {
            harness.setClipboardText("something else")
            mouseClick(byName("category:developerTools"))
            tryVerify(() => byText("developerTools3") !== null)
            bringIntoView("item:developerTools\ndeveloperTools3")
            mouseClick(byText("developerTools3"), 5, 5, Qt.RightButton)
            let entry = null
            tryVerify(() => (entry = Find.byText(root.Window.contentItem, "Copy Path")) !== null, 5000, "the row's menu")
            mouseClick(entry)
            tryVerify(() => harness.clipboardText() === "/root/developerTools3")
            tryVerify(() => Find.all(root.Window.contentItem, (item) => item.text === "Path copied" && item.visible).length > 0,
                      5000, "the row confirms the copy")

            harness.setClipboardText("something else")
            mouseClick(byText("developerTools3"))
            tryCompare(cockpit(), "expandedItemID", "developerTools3")
            bringIntoView("open-item:developerTools\ndeveloperTools3")
            tryVerify(() => byName("copyPathButton") !== null && byName("copyPathButton").visible)
            mouseClick(byName("copyPathButton"))
            tryVerify(() => harness.clipboardText() === "/root/developerTools3")
            compare(byName("copyPathButton").text, "Copied")
        }

        // What removal would give back: the category's range in its header, and in the item's
        // detail the text report's line, each reason in words and its command to copy.
        function test_whatRemovalGivesBack() {
            verify(byText("comes back: 19.5–21 MB") !== null)
            verify(byText("comes back: 19.5–21 MB").visible)
            mouseClick(byName("category:developerTools"))
            tryVerify(() => byText("developerTools4") !== null)
            bringIntoView("item:developerTools\ndeveloperTools4")
            mouseClick(byText("developerTools4"))
            tryCompare(cockpit(), "expandedItemID", "developerTools4")
            bringIntoView("open-item:developerTools\ndeveloperTools4")
            const line = "Comes back if removed: at least 500 KB, up to 2 MB (hard links from elsewhere: 1 MB; compressed: 500 KB)"
            tryVerify(() => byText(line) !== null && byText(line).visible)
            verify(byText("2 hard links lead here from elsewhere.") !== null)
            verify(byText("Compressed: uses less than measured.") !== null)
            const sections = Find.all(content, (item) => item.objectName === "reclaimSection" && item.visible)
            // The list's rows are reached both as its children and through its content item.
            verify(sections.length > 0 && sections.every((section) => section === sections[0]), "one open detail")
            // Only the compressed blocks' reason has a command.
            const copies = Find.all(sections[0], (item) => item.objectName === "copyCommand" && item.visible)
            verify(copies.length > 0 && copies.every((copy) => copy === copies[0]), "one command to copy")
            const copy = copies[0]
            harness.setClipboardText("something else")
            mouseClick(copy)
            tryVerify(() => harness.clipboardText() === "sudo compsize /root/developerTools4")

            // An item whose whole size would come back says nothing of it.
            bringIntoView("item:developerTools\ndeveloperTools3")
            mouseClick(byText("developerTools3"))
            tryCompare(cockpit(), "expandedItemID", "developerTools3")
            tryVerify(() => byText(line) === null)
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
