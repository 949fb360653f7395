import QtQuick
import QtQuick.Controls
import QtTest
import Lumidor
import "Find.js" as Find

// The window at its smallest size and at every reading scale, on reports that are hard to show:
// nothing clipped in the header, rows as tall as their content, repeated titles told apart, the
// filter of a long category, names with control characters and right-to-left names, and a check
// that found nothing.
Item {
    id: root
    width: 900
    height: 700

    property AppModel reportModel: harness.modelWithReport()

    ContentView {
        id: content
        anchors.fill: parent
        appModel: root.reportModel
        words: harness.linuxWords
    }

    TestCase {
        name: "Layout"
        when: windowShown
        visible: true

        readonly property string longTitle: "A folder whose name goes on and on, far longer than any row of the list is wide, "
                                            + "so that it would need three or more lines to be shown whole at any reading scale, "
                                            + "even in the widest window this test opens, where a line holds a hundred letters or more"

        function byText(text) { return Find.byText(content, text) }
        function byName(name) { return Find.byName(content, name) }
        function cockpit() { return byName("cockpit") }
        function list() { return byName("resultsList") }
        function show(model) {
            root.reportModel = model
            cockpit().expandedCategoryID = ""
            cockpit().expandedItemID = ""
            waitForItemPolished(list())
        }
        function openCategory(id) {
            cockpit().expandedCategoryID = id
            waitForItemPolished(list())
        }
        // The row of `key`, on screen and laid out.
        function row(key) {
            const index = list().model.rowOfKey(key)
            verify(index >= 0, "a row " + JSON.stringify(key))
            list().positionViewAtIndex(index, ListView.Contain)
            let item = null
            tryVerify(() => { item = list().itemAtIndex(index); return item !== null }, 3000)
            waitForItemPolished(item)
            return item
        }
        // `item`'s box in the coordinates of `within`.
        function box(item, within) {
            const at = item.mapToItem(within, 0, 0)
            return { left: at.x, top: at.y, right: at.x + item.width, bottom: at.y + item.height }
        }

        function cleanup() {
            Preferences.readingScale = 1.0
            root.width = 900
            root.height = 700
        }

        // The text size control opens its menu from the keyboard and from a click, and a size
        // chosen there applies at once.
        function test_textSizeMenu() {
            const button = byName("textSizeButton")
            const menuItem = () => Find.byText(root.Overlay.overlay, "Larger text")
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(() => menuItem() !== null)
            keyClick(Qt.Key_Escape)
            tryVerify(() => menuItem() === null)
            mouseClick(button)
            tryVerify(() => menuItem() !== null && menuItem().width > 0)
            mouseClick(menuItem())
            compare(Preferences.readingScale, 1.25)
        }

        function test_headerFits_data() {
            return [
                { tag: "scale 1.0, smallest window", scale: 1.0, width: 900 },
                { tag: "scale 2.0, smallest window", scale: 2.0, width: 900 },
                { tag: "scale 2.0, narrower still", scale: 2.0, width: 560 },
            ]
        }
        // Every text and button of the header lies inside it, and no text is cut short; where the
        // button's name does not fit it shows its symbol, named for assistive technology.
        function test_headerFits(data) {
            Preferences.readingScale = data.scale
            root.width = data.width
            show(harness.modelWithReport("linux"))
            const header = byName("cockpitHeader")
            waitForItemPolished(header)
            const button = byName("checkAgainButton")
            verify(button.visible)
            compare(button.Accessible.name, "Check Again")
            const shown = Find.all(header, (item) => item.visible && item.width > 0 && (item.text !== undefined || item instanceof Button))
            verify(shown.length > 3)
            for (const item of shown) {
                const place = box(item, header)
                verify(place.left >= -0.5 && place.right <= header.width + 0.5,
                       JSON.stringify(item.text) + " lies inside the header: " + JSON.stringify(place))
                if (item.truncated !== undefined)
                    verify(!item.truncated, JSON.stringify(item.text) + " is whole")
                if (item.contentWidth !== undefined && item.wrapMode === Text.NoWrap)
                    verify(item.contentWidth <= item.width + 0.5, JSON.stringify(item.text) + " fits its box")
            }
        }

        function test_longTitlesKeepTheirRow_data() {
            return [ { tag: "scale 1.0", scale: 1.0 }, { tag: "scale 2.0", scale: 2.0 } ]
        }
        // A title too long for two lines is shortened there; the row grows with its text, keeps its
        // size in view, and the open item shows the whole title.
        function test_longTitlesKeepTheirRow(data) {
            Preferences.readingScale = data.scale
            show(harness.modelWithTitles([longTitle, "Short"]))
            openCategory("cachesAndLogs")
            const accordion = row("item:cachesAndLogs\nitem0")
            const title = Find.byName(accordion, "itemTitle")
            verify(title.lineCount <= 2)
            verify(title.truncated)
            const size = Find.byText(accordion, "2 MB")
            verify(size !== null, "the size")
            for (const part of [title, size]) {
                const place = box(part, accordion)
                verify(place.top >= 0 && place.bottom <= accordion.height,
                       JSON.stringify(part.text) + " lies inside its row: " + JSON.stringify(place) + " of " + accordion.height)
                verify(place.right <= accordion.width)
            }
            cockpit().expandedItemID = "item0"
            const open = row("open-item:cachesAndLogs\nitem0")
            tryVerify(() => Find.byName(open, "fullTitle") !== null && Find.byName(open, "fullTitle").visible)
            compare(Find.byName(open, "fullTitle").text, longTitle)
        }

        // Where titles repeat in a category, each of those items shows where it is.
        function test_repeatedTitlesShowTheirLocation() {
            show(harness.modelWithTitles(["Temporary Files", "Temporary Files", "Thumbnails"]))
            openCategory("cachesAndLogs")
            const expected = ["/data/0/Temporary Files", "/data/1/Temporary Files", ""]
            for (let index = 0; index < 3; ++index) {
                const location = Find.byName(row("item:cachesAndLogs\nitem" + index), "itemLocation")
                compare(location.text, expected[index])
                compare(location.visible, expected[index].length > 0)
            }
        }

        // A long category has a filter field: Ctrl+F puts the cursor in it, typing narrows the items
        // by name or location whatever the case, and Escape shows them all again.
        function test_filterOfALongCategory() {
            const titles = []
            for (let index = 0; index < 12; ++index)
                titles.push((index % 3 === 0 ? "Thumbnail cache " : "Browser cache ") + index)
            show(harness.modelWithTitles(titles))
            openCategory("cachesAndLogs")
            tryVerify(() => byText("Show 7 more") !== null)
            list().forceActiveFocus()
            keySequence(StandardKey.Find)
            const field = byName("itemFilter")
            tryVerify(() => field.activeFocus, 3000, "Ctrl+F focuses the filter")
            keyClick(Qt.Key_T)
            keyClick(Qt.Key_H)
            keyClick(Qt.Key_U)
            compare(list().model.filterText, "thu")
            tryVerify(() => byText("Thumbnail cache 0") !== null && byText("Browser cache 1") === null)
            verify(byText("Thumbnail cache 9") !== null)
            verify(byText("Show 7 more") === null)

            list().model.filterText = "/data/11/"
            tryVerify(() => byText("Browser cache 11") !== null && byText("Thumbnail cache 0") === null)
            list().model.filterText = "nothing like it"
            tryVerify(() => byName("noMatches") !== null && byName("noMatches").visible)
            field.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(list().model.filterText, "")
            tryVerify(() => byText("Show 7 more") !== null)
        }

        // Line breaks and control characters are shown as escapes; a right-to-left name reads
        // in its own direction but starts at the left edge, like the line under it.
        function test_namesAreShownAsTheyAre() {
            show(harness.modelWithTitles(["two\nlines\u001b[31m", "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", "third"]))
            openCategory("cachesAndLogs")
            const first = Find.byName(row("item:cachesAndLogs\nitem0"), "itemTitle")
            compare(first.text, "two\\nlines\\u{1B}[31m")
            const rightToLeft = Find.byName(row("item:cachesAndLogs\nitem1"), "itemTitle")
            compare(rightToLeft.effectiveHorizontalAlignment, Text.AlignLeft)
            verify(rightToLeft.contentWidth < rightToLeft.width / 2)
        }

        // A check that found nothing says so, names what it checked (not the optional locations this
        // computer does not have), and invites no purchase.
        function test_anEmptyResult() {
            show(harness.modelWithTitles([]))
            tryVerify(() => byName("heroEmpty") !== null && byName("heroEmpty").visible)
            compare(byName("heroEmpty").text, "Nothing was found: none of the checked locations hold anything.")
            const checked = [...new Set(Find.all(content, (item) => item.objectName === "checkedLocation"))].map((item) => item.text)
            compare(checked, ["Caches · ~/.cache", "Temporary Files · /var/tmp"])
            verify(byText("Zero KB") === null)
            verify(byText("Did this help?") === null)
            verify(byText("What makes up the number") === null)
        }

        // At the largest scale a category's symbol stays inside its box, and the Keep note's lock
        // stands beside its sentence.
        function test_symbolsAtTheLargestScale() {
            Preferences.readingScale = 2.0
            show(harness.modelWithReport("linux"))
            const symbolBox = Find.byName(row("category:developerTools"), "categorySymbolBox")
            const symbol = symbolBox.children[0]
            verify(symbol.implicitWidth <= symbolBox.width && symbol.implicitHeight <= symbolBox.height,
                   "symbol " + symbol.implicitWidth + " × " + symbol.implicitHeight + " in a box of "
                   + symbolBox.width + " × " + symbolBox.height)

            openCategory("developerTools")
            cockpit().expandedItemID = "developerTools1" // marked Keep
            const note = Find.byName(row("open-item:developerTools\ndeveloperTools1"), "keepNote")
            tryVerify(() => note.visible && note.width > 0)
            waitForItemPolished(note)
            const lock = note.children[0]
            const sentence = note.children[1]
            const lockBox = box(lock, note)
            const sentenceBox = box(sentence, note)
            verify(lockBox.right <= sentenceBox.left, "the lock is left of the sentence")
            verify(lockBox.top < sentenceBox.bottom && lockBox.bottom > sentenceBox.top, "on its line")
        }

        // The opening screen scrolls when larger text makes it taller than the window, and shows
        // its scroll bar while it does.
        function test_openingScreenScrolls() {
            Preferences.readingScale = 2.0
            root.height = 600
            root.reportModel = harness.model
            harness.model.returnToStart()
            const scroll = byName("openingScroll")
            tryVerify(() => scroll !== null && scroll.contentHeight > scroll.height)
            compare(scroll.ScrollBar.vertical.policy, ScrollBar.AlwaysOn)
            verify(box(scroll.ScrollBar.vertical, root).left >= box(scroll, root).right, "the scroll bar is beside the screen")
            verify(box(scroll.ScrollBar.vertical, root).right <= root.width)
            scroll.contentY = scroll.contentHeight - scroll.height
            verify(scroll.contentY > 0)
        }

        // The results' scroll bar stands beside the cards, not over their edges.
        function test_resultsScrollBarBesideTheCards() {
            const titles = []
            for (let index = 0; index < 30; ++index)
                titles.push("item " + index)
            show(harness.modelWithTitles(titles))
            openCategory("cachesAndLogs")
            tryVerify(() => list().contentHeight > list().height)
            const bar = list().ScrollBar.vertical
            compare(bar.policy, ScrollBar.AlwaysOn)
            verify(bar.visible && bar.width > 0)
            verify(box(bar, root).left >= box(row("item:cachesAndLogs\nitem0"), root).right, "the scroll bar is beside the cards")
            verify(box(bar, root).right <= root.width)
        }
    }
}
