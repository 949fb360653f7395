import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.qmlmodels
import Lumidor

// The results screen: the headline card, the completeness notice, the "This disk" part (Linux
// profile), the categories with their
// items, the visibility disclosure and the support invitation, as one lazily built list so that a
// category of thousands of items stays responsive.
ListView {
    id: overview
    objectName: "resultsList"
    required property ResultsListModel results
    required property PlatformWords words
    // The account of the checked disks: the "This disk" part.
    required property VolumeAccountModel account
    // The history of checks, when there is one: the hero tells what changed since the last check.
    property CheckHistoryModel history: null
    // Asks the cockpit to reveal an item; it raises the alert when that fails.
    signal revealRequested(string itemId)

    model: results
    clip: true
    cacheBuffer: 600
    boundsBehavior: Flickable.StopAtBounds
    activeFocusOnTab: false
    ScrollBar.vertical: MarginScrollBar {
        flickable: overview
        policyWhenItFits: ScrollBar.AsNeeded
    }

    // Ctrl+F brings the open category's filter field into view and puts the cursor in it.
    function focusFilter() {
        if (!overview.results.expandedCategoryFilterable)
            return
        const row = overview.results.rowOfKey("filter:" + overview.results.expandedCategoryID)
        if (row < 0)
            return
        overview.positionViewAtIndex(row, ListView.Contain)
        const field = overview.itemAtIndex(row) as ItemFilter
        if (field !== null)
            field.focusField()
    }
    Shortcut {
        sequence: "Ctrl+F"
        onActivated: overview.focusFilter()
    }

    // Keyboard use: Tab goes through the rows in the order they stand; the row of the focused
    // control is kept in view; and when a toggle replaces the focused row (an open category or
    // item is another row than its closed form), the focus goes to the row that took its place.
    FocusOrder {
        container: overview.contentItem
    }
    // The key of the row that last held the focus, without its open or closed form.
    property string focusedRowKey: ""
    function rowItemOf(item) {
        let row = item
        while (row !== null && row.parent !== overview.contentItem)
            row = row.parent
        return row
    }
    function plainKey(key) {
        return key.replace(/^open-/, "")
    }
    function keepInView(item) {
        const top = item.mapToItem(overview.contentItem, 0, 0).y - 8
        const bottom = top + item.height + 16
        const lowest = Math.max(overview.originY, overview.originY + overview.contentHeight - overview.height)
        if (top < overview.contentY || bottom - top > overview.height)
            overview.contentY = Math.min(Math.max(top, overview.originY), lowest)
        else if (bottom > overview.contentY + overview.height)
            overview.contentY = Math.min(bottom - overview.height, lowest)
    }
    function followFocus() {
        const item = overview.Window.activeFocusItem
        if (item === null)
            return
        if (item === overview) {
            focusReturn.restart()
            return
        }
        const row = overview.rowItemOf(item)
        if (row === null)
            return
        const index = overview.indexAt(row.x + 1, row.y + 1)
        if (index >= 0)
            overview.focusedRowKey = overview.plainKey(overview.results.keyOfRow(index))
        overview.keepInView(item)
    }
    function restoreFocus() {
        if (overview.Window.activeFocusItem !== overview || overview.focusedRowKey.length === 0)
            return
        for (const key of [overview.focusedRowKey, "open-" + overview.focusedRowKey]) {
            const index = overview.results.rowOfKey(key)
            if (index < 0)
                continue
            overview.positionViewAtIndex(index, ListView.Contain)
            const row = overview.itemAtIndex(index)
            const target = row === null ? null : row.nextItemInFocusChain(true)
            if (target !== null && overview.rowItemOf(target) === row)
                target.forceActiveFocus(Qt.TabFocusReason)
            return
        }
    }
    // The focus goes back once the rows that replaced the focused one are in place.
    Timer {
        id: focusReturn
        interval: 0
        onTriggered: overview.restoreFocus()
    }
    Connections {
        target: overview.Window.window
        function onActiveFocusItemChanged() { overview.followFocus() }
    }

    // Rows fade in and out and the rest slide into place; with reduce motion on, all of it
    // happens at once.
    add: Kit.reduceMotion ? null : addition
    remove: Kit.reduceMotion ? null : removal
    displaced: Kit.reduceMotion ? null : displacement
    Transition {
        id: addition
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 220 }
    }
    Transition {
        id: removal
        NumberAnimation { property: "opacity"; to: 0; duration: 160 }
    }
    Transition {
        id: displacement
        NumberAnimation { property: "y"; duration: 240; easing.type: Easing.OutCubic }
    }

    // The rows are built by the list inside this file's context, where `overview` resolves. The
    // Qt 6.4 qmllint cannot tell: only `pragma ComponentBehavior: Bound` would say so, and Qt
    // 6.4's Loader refuses to build bound components, so the pragma is not used in this module.
    // Hence `qmllint disable unqualified` on the lines that use that id. Every row takes its
    // `index`: FocusOrder orders the rows by it.
    delegate: DelegateChooser {
        role: "kind"

        DelegateChoice {
            roleValue: ResultsListModel.RowKind.hero
            ResultHero {
                required property int index
                width: ListView.view.width
                results: overview.results // qmllint disable unqualified
                words: overview.words // qmllint disable unqualified
                history: overview.history // qmllint disable unqualified
                onItemOpened: function (categoryId, itemId) {
                    const row = overview.results.rowOfKey("open-item:" + categoryId + "\n" + itemId) // qmllint disable unqualified
                    if (row >= 0)
                        overview.positionViewAtIndex(row, ListView.Contain) // qmllint disable unqualified
                }
            }
        }
        DelegateChoice {
            roleValue: ResultsListModel.RowKind.notice
            Item {
                required property int index
                width: ListView.view.width
                implicitHeight: notice.implicitHeight + 10
                ReadingText {
                    id: notice
                    width: parent.width
                    text: overview.results.noticeText // qmllint disable unqualified
                    size: 13
                    color: Kit.orvikMuted
                }
            }
        }
        DelegateChoice {
            roleValue: ResultsListModel.RowKind.thisDisk
            DiskAccountCard {
                required property int index
                width: ListView.view.width
                account: overview.account // qmllint disable unqualified
            }
        }
        DelegateChoice {
            roleValue: ResultsListModel.RowKind.heading
            Item {
                required property int index
                width: ListView.view.width
                implicitHeight: headingRow.implicitHeight + 20
                RowLayout {
                    id: headingRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    ReadingText {
                        text: "What makes up the number"
                        size: 15
                        medium: true
                        Accessible.role: Accessible.Heading
                    }
                    Item { Layout.fillWidth: true }
                    ReadingText {
                        text: "Largest first"
                        size: 12
                        color: Kit.orvikMuted
                    }
                }
            }
        }
        DelegateChoice {
            roleValue: ResultsListModel.RowKind.line
            Item {
                required property int index
                width: ListView.view.width
                implicitHeight: 1 + 12
                SubtleLine {
                    width: parent.width
                    strength: 0.45
                }
            }
        }
        DelegateChoice {
            roleValue: ResultsListModel.RowKind.categoryHeader
            CategoryHeader {
                required property int index
                width: ListView.view.width
                results: overview.results // qmllint disable unqualified
                history: overview.history // qmllint disable unqualified
            }
        }
        DelegateChoice {
            roleValue: ResultsListModel.RowKind.item
            ItemAccordion {
                width: ListView.view.width
                results: overview.results // qmllint disable unqualified
                words: overview.words // qmllint disable unqualified
                history: overview.history // qmllint disable unqualified
                onRevealRequested: function (itemId) { overview.revealRequested(itemId) }
            }
        }
        DelegateChoice {
            roleValue: ResultsListModel.RowKind.filter
            ItemFilter {
                required property int index
                width: ListView.view.width
                results: overview.results // qmllint disable unqualified
            }
        }
        DelegateChoice {
            roleValue: ResultsListModel.RowKind.noMatches
            Item {
                id: noMatchesRow
                required property int index
                required property string summaryText
                width: ListView.view.width
                implicitHeight: noMatchesLabel.implicitHeight + 24
                CardSegment {
                    anchors.fill: parent
                    position: "middle"
                    stroke: Kit.openCardStroke
                }
                ReadingText {
                    id: noMatchesLabel
                    objectName: "noMatches"
                    x: 26
                    y: 12
                    width: parent.width - 52
                    text: noMatchesRow.summaryText
                    size: 13
                    color: Kit.orvikMuted
                }
            }
        }
        DelegateChoice {
            roleValue: ResultsListModel.RowKind.listToggle
            Item {
                id: toggleRow
                required property int index
                objectName: "toggle:" + categoryId
                required property string categoryId
                required property string toggleText
                width: ListView.view.width
                implicitHeight: 8 + Math.max(46, toggleLabel.implicitHeight + 16)
                CardSegment {
                    anchors.fill: parent
                    position: "middle"
                    stroke: Kit.openCardStroke
                }
                Item {
                    id: toggleButton
                    anchors.fill: parent
                    anchors.topMargin: 8
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: toggleRow.toggleText
                    Keys.onSpacePressed: overview.results.toggleShowAllItems(toggleRow.categoryId) // qmllint disable unqualified
                    Keys.onReturnPressed: overview.results.toggleShowAllItems(toggleRow.categoryId) // qmllint disable unqualified
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: toggleMouse.containsMouse ? Qt.rgba(Kit.foreground.r, Kit.foreground.g, Kit.foreground.b, 0.04) : "transparent"
                        border.width: toggleButton.activeFocus ? 2 : 0
                        border.color: Kit.orvikBlue
                    }
                    ReadingText {
                        id: toggleLabel
                        anchors.centerIn: parent
                        text: toggleRow.toggleText
                        size: 13
                        color: Kit.orvikMuted
                        Accessible.ignored: true
                    }
                    MouseArea {
                        id: toggleMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: overview.results.toggleShowAllItems(toggleRow.categoryId) // qmllint disable unqualified
                    }
                }
            }
        }
        DelegateChoice {
            roleValue: ResultsListModel.RowKind.categoryEnd
            Item {
                required property int index
                width: ListView.view.width
                implicitHeight: 12 + 12
                CardSegment {
                    width: parent.width
                    height: 12
                    position: "bottom"
                    stroke: Kit.openCardStroke
                }
            }
        }
        DelegateChoice {
            roleValue: ResultsListModel.RowKind.disclosure
            VisibilityDisclosure {
                required property int index
                width: ListView.view.width
                results: overview.results // qmllint disable unqualified
                words: overview.words // qmllint disable unqualified
            }
        }
        DelegateChoice {
            roleValue: ResultsListModel.RowKind.invitation
            DevelopmentSupportInvitation {
                required property int index
                width: ListView.view.width
                onHideForever: Preferences.hideDevelopmentSupportInvitation = true
            }
        }
    }
}
