import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumidor

// "Since the last check": the disk's change beside the checked places' change, and the largest
// changes found, each opening its item.
ColumnLayout {
    id: since
    required property CheckHistoryModel history
    required property ResultsListModel results
    // Asks the list to bring the opened item into view.
    signal itemOpened(string categoryId, string itemId)

    visible: history.comparable
    spacing: 6

    function openItem(categoryId, itemId) {
        if (itemId.length === 0)
            return
        if (since.results.expandedCategoryID !== categoryId)
            since.results.toggleCategory(categoryId)
        if (since.results.rowOfKey("item:" + categoryId + "\n" + itemId) < 0)
            since.results.toggleShowAllItems(categoryId)
        if (since.results.expandedItemID !== itemId)
            since.results.toggleItem(itemId)
        since.itemOpened(categoryId, itemId)
    }

    ReadingText {
        text: "Since the last check"
        size: 13
        medium: true
        Accessible.role: Accessible.Heading
    }
    ReadingText {
        objectName: "sinceVolume"
        Layout.fillWidth: true
        text: since.history.volumeSentence
        size: 13
        color: Kit.orvikMuted
    }
    Repeater {
        model: since.history.largestChanges
        delegate: AbstractButton {
            id: change
            required property var modelData
            objectName: "sinceChange"
            Layout.fillWidth: true
            enabled: modelData.itemId.length > 0
            focusPolicy: Qt.StrongFocus
            Accessible.name: modelData.title + ", " + modelData.kind + ", " + modelData.change
            // Qt 6.4's qmllint does not know that a delegate sees the ids around it
            // (ComponentBehavior comes with 6.5), hence `qmllint disable unqualified`.
            onClicked: since.openItem(modelData.categoryId, modelData.itemId) // qmllint disable unqualified
            background: Rectangle {
                radius: 6
                color: change.hovered || change.visualFocus ? Kit.unemphasizedSelection : "transparent"
            }
            contentItem: RowLayout {
                spacing: 10
                ReadingText {
                    Layout.preferredWidth: 90 * Kit.readingScale
                    text: change.modelData.change
                    size: 13
                    medium: true
                    wrapMode: Text.NoWrap
                }
                ReadingText {
                    Layout.fillWidth: true
                    text: change.modelData.title
                    size: 13
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                }
                ReadingText {
                    text: change.modelData.kind
                    size: 12
                    color: Kit.orvikMuted
                    wrapMode: Text.NoWrap
                }
            }
        }
    }
}
