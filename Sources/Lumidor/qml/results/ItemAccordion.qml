import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumidor

// One item of an open category: the header row (risk symbol, title and subtitle, size, the
// plus that turns into a cross) and, while open, the item's detail.
Item {
    id: accordion
    required property ResultsListModel results
    required property PlatformWords words
    required property string itemId
    required property string title
    required property string subtitle
    required property string locationText
    required property string symbolName
    required property string bytesText
    required property bool isExpanded
    // The history of checks, when there is one: the item's change since the last check.
    property CheckHistoryModel history: null
    required property bool isFirstItem
    required property int index
    signal revealRequested(string itemId)

    // The detail's texts, read once per row position (a row leaving the list has no index).
    property var details: ({})
    function readDetails() {
        if (index >= 0)
            details = results.rowData(index)
    }
    onIndexChanged: readDetails()
    Component.onCompleted: readDetails()

    // The row's context menu (right click, the Menu key or Shift+F10): copy the item's full path,
    // confirmed briefly beside the row. Built when asked for, so that rows stay cheap to create.
    // The Qt 6.4 qmllint takes what createObject returns for a plain QObject and cannot find the
    // menu's popup (hence `qmllint disable type`).
    function openContextMenu(x, y) {
        rowMenu.createObject(accordion).popup(headerButton, x, y) // qmllint disable type
    }
    function copyPath() {
        if (results.copyPath(itemId))
            headerButton.ToolTip.show("Path copied", 2000)
    }
    Component {
        id: rowMenu
        Menu {
            onClosed: destroy()
            MenuItem {
                text: "Copy Path"
                enabled: (accordion.details.itemPath ?? "").length > 0 // qmllint disable unqualified
                onTriggered: accordion.copyPath() // qmllint disable unqualified
            }
        }
    }

    readonly property real topGap: isFirstItem ? 1 + 12 : 8
    implicitHeight: topGap + itemCard.implicitHeight
    objectName: "item:" + itemId

    CardSegment {
        anchors.fill: parent
        position: "middle"
        stroke: Kit.openCardStroke
    }
    SubtleLine {
        visible: accordion.isFirstItem
        x: 18
        width: parent.width - 36
        strength: 0.45
    }

    Rectangle {
        id: itemCard
        x: 12
        y: accordion.topGap
        width: parent.width - 24
        implicitHeight: column.implicitHeight
        radius: 10
        color: accordion.isExpanded ? Qt.rgba(Kit.orvikBlue.r, Kit.orvikBlue.g, Kit.orvikBlue.b, 0.08)
                               : Qt.rgba(Kit.windowBackground.r, Kit.windowBackground.g, Kit.windowBackground.b, 0.72)

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0

            Item {
                id: headerButton
                Layout.fillWidth: true
                implicitHeight: Math.max(52, headerRow.implicitHeight + 20)
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                // The risk is spoken with the row, unless the subtitle already names it.
                readonly property string riskText: accordion.details.riskText ?? ""
                Accessible.name: accordion.title
                                 + (accordion.locationText.length > 0 ? ", " + accordion.locationText : "")
                                 + ", " + accordion.subtitle
                                 + (riskText.length > 0 && riskText !== accordion.subtitle ? ", " + riskText : "")
                                 + ", " + accordion.bytesText
                Accessible.description: accordion.isExpanded ? "Expanded" : "Collapsed"
                Keys.onSpacePressed: accordion.results.toggleItem(accordion.itemId)
                Keys.onReturnPressed: accordion.results.toggleItem(accordion.itemId)
                Keys.onMenuPressed: accordion.openContextMenu(0, height)
                Keys.onPressed: function (event) {
                    if (event.key === Qt.Key_F10 && event.modifiers === Qt.ShiftModifier) {
                        accordion.openContextMenu(0, height)
                        event.accepted = true
                    }
                }

                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: "transparent"
                    border.width: headerButton.activeFocus ? 2 : 0
                    border.color: Kit.orvikBlue
                }
                RowLayout {
                    id: headerRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 13
                    Item {
                        Layout.preferredWidth: 30
                        Layout.preferredHeight: 30
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: accordion.symbolName
                            size: 14
                            color: Kit.orvikMuted
                            // The risk symbol stands for the risk badge.
                            Accessible.ignored: false
                            Accessible.role: Accessible.Graphic
                            Accessible.name: headerButton.riskText
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        // A very long title ends after two lines; the detail shows it whole.
                        ReadingText {
                            id: titleLabel
                            objectName: "itemTitle"
                            Layout.fillWidth: true
                            text: accordion.title
                            size: 14
                            medium: true
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            Accessible.ignored: true
                        }
                        // Where the item is, when another item of the category has its title.
                        ReadingText {
                            visible: text.length > 0
                            objectName: "itemLocation"
                            Layout.fillWidth: true
                            text: accordion.locationText
                            size: 11
                            monospaced: true
                            color: Kit.orvikMuted
                            wrapMode: Text.WrapAnywhere
                            maximumLineCount: 2
                            elide: Text.ElideMiddle
                            Accessible.ignored: true
                        }
                        ReadingText {
                            Layout.fillWidth: true
                            text: accordion.subtitle
                            size: 12
                            color: Kit.orvikMuted
                            Accessible.ignored: true
                        }
                    }
                    ReadingText {
                        objectName: "itemChange"
                        // hasDifference tells the binding when the difference is replaced.
                        text: accordion.history !== null && accordion.history.hasDifference
                            ? accordion.history.changeOfItem(accordion.itemId) : ""
                        visible: text.length > 0
                        size: 12
                        color: Kit.orvikBlue
                        wrapMode: Text.NoWrap
                    }
                    ReadingText {
                        text: accordion.bytesText
                        size: 14
                        medium: true
                        wrapMode: Text.NoWrap
                        Accessible.ignored: true
                    }
                    Item {
                        Layout.preferredWidth: 32
                        Layout.preferredHeight: 44
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: "plus"
                            size: 12
                            color: Kit.orvikMuted
                            rotation: accordion.isExpanded ? 45 : 0
                            Behavior on rotation { NumberAnimation { duration: Kit.motion(240); easing.type: Easing.OutCubic } }
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: function (mouse) {
                        if (mouse.button === Qt.RightButton)
                            accordion.openContextMenu(mouse.x, mouse.y)
                        else
                            accordion.results.toggleItem(accordion.itemId)
                    }
                }
            }

            // The detail is built by this loader inside this file's context, where `accordion` and
            // `detailLoader` resolve. qmllint 6.4 cannot tell: only `pragma ComponentBehavior:
            // Bound` would say so, and Qt 6.4's Loader refuses to build bound components. Hence
            // `qmllint disable unqualified` on the lines that use those ids.
            Loader {
                id: detailLoader
                Layout.fillWidth: true
                active: accordion.isExpanded
                visible: active
                sourceComponent: InlineItemDetail {
                    width: detailLoader.width // qmllint disable unqualified
                    row: accordion.details // qmllint disable unqualified
                    showsFullTitle: titleLabel.truncated // qmllint disable unqualified
                    results: accordion.results // qmllint disable unqualified
                    revealAction: accordion.words.revealAction // qmllint disable unqualified
                    onRevealRequested: accordion.revealRequested(accordion.itemId) // qmllint disable unqualified
                }
                onLoaded: {
                    if (Kit.reduceMotion)
                        return
                    detailLoader.item.opacity = 0
                    entrance.start()
                }
                NumberAnimation {
                    id: entrance
                    target: detailLoader.item
                    property: "opacity"
                    to: 1
                    duration: 240
                }
            }
        }
    }
}
