import QtQuick
import QtTest
import Lumidor
import "Find.js" as Find

// The window in each profile's words: the results headline, the disk's use, the reveal button,
// the disclosure, the opening story and the help; the guidance's command with Copy; the notice
// when the profile setting could not be used.
Item {
    id: root
    width: 1120
    height: 820

    Component {
        id: contentView
        ContentView {
            anchors.fill: parent
        }
    }
    Component {
        id: helpView
        SystemDataHelpView {
            anchors.fill: parent
            supportContact: harness.supportContact
        }
    }

    TestCase {
        name: "Profiles"
        when: windowShown
        visible: true

        // A window on the fixed report of `profile`, in `words`.
        function showResults(profile, words, notice) {
            const view = createTemporaryObject(contentView, root, {
                appModel: harness.modelWithReport(profile), words: words, profileNotice: notice || ""
            })
            verify(view !== null, "the window is built")
            waitForItemPolished(Find.byName(view, "resultsList"))
            return view
        }
        // Scrolls the results so the row of `key` is on screen and waits until the list holds
        // still (an item that has just opened grows as its detail is laid out).
        function bringIntoView(view, key) {
            const list = Find.byName(view, "resultsList")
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
        function openItem(view, category, item) {
            bringIntoView(view, "category:" + category)
            mouseClick(Find.byName(view, "category:" + category))
            tryVerify(() => Find.byText(view, item) !== null)
            bringIntoView(view, "item:" + category + "\n" + item)
            mouseClick(Find.byText(view, item))
            bringIntoView(view, "open-item:" + category + "\n" + item)
        }

        function test_wordsOfTheProfile_data() {
            return [
                {
                    tag: "macos", profile: "macos", words: harness.macWords,
                    tagline: "Clarity for the space macOS does not explain",
                    found: "Storage found on this Mac",
                    disk: "",
                    reveal: "Show this item in Finder",
                    coverage: "This covers the locations checked, not every file on your Mac or Apple’s exact System Data total.",
                    headline: "130 GB called\n“System Data.”",
                    story: "My Mac showed this. If yours does too, find what’s taking space and what’s worth keeping.",
                    action: "Explain My System Data",
                    sample: "My Mac",
                    help: "The app measures storage information on this Mac, groups what it recognizes, and explains what deserves attention.",
                    keep: "<b>Keep:</b> The app or macOS likely relies on it."
                },
                {
                    tag: "linux", profile: "linux", words: harness.linuxWords,
                    tagline: "What fills your disk, and why",
                    found: "Storage found on this computer",
                    disk: "236.8 GB used of 256 GB",
                    reveal: "Show in Files",
                    coverage: "This covers the locations checked, not every file on your computer.",
                    headline: "Disk almost full?\nSee what the hidden places hold.",
                    story: "Logs, downloaded packages, old kernels, containers and app caches fill a disk quietly. Find what’s taking space and what’s worth keeping.",
                    action: "Explain My Disk Space",
                    sample: "Example: a 256 GB laptop, 95% full",
                    help: "The places where space hides on this computer: app caches and data in your home folder, developer toolchains and package caches, containers, Flatpak and Snap packages, and the system’s logs, downloaded packages and kernels. It groups what it recognizes and explains what deserves attention.",
                    keep: "<b>Keep:</b> The app or the system likely relies on it."
                }
            ]
        }
        function test_wordsOfTheProfile(data) {
            const view = showResults(data.profile, data.words)
            verify(Find.byText(view, data.tagline) !== null, "the tagline")
            verify(Find.byText(view, data.found) !== null, "the headline's label")
            const disk = Find.byName(view, "heroDisk")
            compare(disk.visible, data.disk.length > 0, "the disk's use beside the total")
            if (data.disk.length > 0) {
                compare(Find.byName(view, "heroDiskUsed").text, data.disk)
                compare(Find.byName(view, "heroDiskFree").text, "19.2 GB free")
            }

            openItem(view, "developerTools", "developerTools0")
            tryVerify(() => Find.byText(view, data.reveal) !== null, 5000, "the reveal button")

            bringIntoView(view, "disclosure")
            const disclosure = Find.byName(view, "visibilityDisclosure")
            disclosure.expanded = true
            tryVerify(() => Find.byText(view, data.coverage) !== null, 5000, "the coverage text")
            verify(Find.byText(view, data.words.freeSpaceNote) !== null, "the free space note")

            view.appModel.returnToStart()
            tryVerify(() => Find.byText(view, data.headline) !== null, 5000, "the opening headline")
            verify(Find.byText(view, data.story) !== null, "the opening story")
            verify(Find.byText(view, data.action) !== null, "the opening button")
            verify(Find.byText(view, data.sample) !== null, "the illustration card")

            const help = createTemporaryObject(helpView, root, { words: data.words })
            verify(Find.byText(help, data.help) !== null, "the first help topic")
            verify(Find.byText(help, data.keep) !== null, "the Keep label")
        }

        // The command is shown in both profiles; Copy puts exactly it on the clipboard, from the
        // mouse or the keyboard, and says so.
        // The first visible item named `name`: the disclosure holds command boxes of its own.
        function shown(view, name) {
            const found = Find.all(view, (item) => item.objectName === name && item.visible)
            return found.length > 0 ? found[0] : null
        }
        function test_commandAndCopy_data() {
            return [{ tag: "macos", profile: "macos", words: harness.macWords },
                    { tag: "linux", profile: "linux", words: harness.linuxWords }]
        }
        function test_commandAndCopy(data) {
            const view = showResults(data.profile, data.words)
            openItem(view, "developerTools", "developerTools0")
            tryVerify(() => Find.byName(view, "revealButton") !== null)
            verify(!Find.byName(view, "commandBox").visible, "no box without a command")

            openItem(view, "cachesAndLogs", "cachesAndLogs0")
            tryVerify(() => shown(view, "commandText") !== null && shown(view, "commandText").visible)
            bringIntoView(view, "open-item:cachesAndLogs\ncachesAndLogs0")
            compare(shown(view, "commandText").text, "journalctl --disk-usage")
            compare(shown(view, "commandText").font.family, "monospace")

            harness.setClipboardText("something else")
            const copy = shown(view, "copyCommand")
            compare(copy.Accessible.name, "Copy")
            mouseClick(copy)
            compare(harness.clipboardText(), "journalctl --disk-usage")
            tryCompare(copy, "text", "Copied")

            harness.setClipboardText("something else")
            copy.forceActiveFocus()
            verify(copy.activeFocus && copy.focusPolicy === Qt.StrongFocus)
            keyClick(Qt.Key_Return)
            compare(harness.clipboardText(), "journalctl --disk-usage")
        }

        // Every place the check was refused is named with the command that shows its size and,
        // where it has one, its owner's own command; Copy puts the one it stands beside on the
        // clipboard.
        function test_unreadablePlacesAreNamedWithTheirCommands() {
            const view = showResults("linux", harness.linuxWords)
            bringIntoView(view, "disclosure")
            Find.byName(view, "visibilityDisclosure").expanded = true
            const disclosure = Find.byName(view, "visibilityDisclosure")
            const unique = (items) => items.filter((item, index) => items.indexOf(item) === index)
            tryVerify(() => unique(Find.all(disclosure, (item) => item.objectName === "unreadableArea" && item.visible))
                      .length === 2, 5000, "both places")
            const places = unique(Find.all(disclosure, (item) => item.objectName === "unreadableArea"))
            verify(Find.byText(places[0], "Docker Engine Data") !== null)
            verify(Find.byText(places[0], "/var/lib/docker") !== null)
            const docker = unique(Find.all(places[0], (item) => item.objectName === "commandText"))
            compare(docker.map((item) => item.text), ["sudo du -sh /var/lib/docker", "docker system df"])
            const privateCommands = unique(Find.all(places[1], (item) => item.objectName === "commandText" && item.visible))
            compare(privateCommands.length, 1, "no owner's command where there is none")

            const copies = unique(Find.all(places[0], (item) => item.objectName === "copyCommand"))
            harness.setClipboardText("something else")
            copies[1].forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(harness.clipboardText(), "docker system df")
            copies[0].forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(harness.clipboardText(), "sudo du -sh /var/lib/docker")
        }

        // The "This disk" part: only in the Linux profile, at the top of the results; its figures,
        // its bar named for assistive technology, Copy beside a cause's command, and "Measure the
        // rest of this disk", all reachable from the keyboard.
        function test_thisDiskPart_data() {
            return [{ tag: "macos", profile: "macos", words: harness.macWords, shown: false },
                    { tag: "linux", profile: "linux", words: harness.linuxWords, shown: true }]
        }
        function test_thisDiskPart(data) {
            const model = harness.modelWithDiskAccount(data.profile)
            const view = createTemporaryObject(contentView, root, { appModel: model, words: data.words })
            waitForItemPolished(Find.byName(view, "resultsList"))
            const volume = shown(view, "thisDiskVolume")
            if (!data.shown) {
                verify(volume === null, "no part in the macOS profile")
                compare(Find.byName(view, "resultsList").model.rowOfKey("this-disk"), -1)
                return
            }
            verify(volume !== null)
            compare(Find.byName(volume, "thisDiskUsed").text, "40 GB used of 100 GB")
            compare(Find.byName(volume, "thisDiskReserved").text, "Reserved for the administrator: 5 GB")
            compare(Find.byName(volume, "thisDiskFound").text, "Found by this check: 10 GB")
            compare(Find.byName(volume, "thisDiskRemainder").text,
                    "Elsewhere on this disk, not measured by this check: 28 GB")
            compare(Find.byName(volume, "thisDiskBar").Accessible.name,
                    "This disk /: 40 GB used of 100 GB. Found by this check 10 GB, Named causes 2 GB, "
                    + "Elsewhere, not measured 28 GB, Free 55 GB.")
            verify(Find.byText(volume, "Trash · ~/.local/share/Trash") !== null)
            verify(Find.byText(volume, "To see its size:") !== null)

            const unique = (items) => items.filter((item, index) => items.indexOf(item) === index)
            const copies = unique(Find.all(volume, (item) => item.objectName === "copyCommand" && item.visible))
            compare(copies.length, 2)
            harness.setClipboardText("something else")
            copies[1].forceActiveFocus()
            verify(copies[1].activeFocus)
            keyClick(Qt.Key_Return)
            compare(harness.clipboardText(), "sudo lsof +L1 /")

            // Tab goes on from the last Copy to the walk's button; Return starts the walk.
            const measure = Find.byName(volume, "measureRest")
            compare(measure.Accessible.name, "Measure the rest of this disk")
            keyClick(Qt.Key_Tab)
            verify(measure.activeFocus, "the button follows in the Tab order")
            const measured = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: \"volumeAccountsChanged\" }", root)
            measured.target = model
            keyClick(Qt.Key_Return)
            tryCompare(measured, "count", 1, 5000)
            verify(!model.isMeasuringRest)
        }

        function test_profileNoticeIsShownUntilDismissed() {
            const notice = "LUMIDOR_PROFILE \"beos\" is not a profile: use macos or linux. Showing the Linux profile."
            const view = showResults("linux", harness.linuxWords, notice)
            verify(Find.byText(view, notice) !== null, "the notice")
            mouseClick(Find.byName(view, "dismissProfileNotice"))
            tryVerify(() => Find.byText(view, notice) === null)
            verify(!Find.byName(view, "profileNotice").visible)

            const quiet = showResults("linux", harness.linuxWords)
            verify(!Find.byName(quiet, "profileNotice").visible, "no notice when the setting was used")
        }
    }
}
