import QtQuick
import QtQuick.Layouts
import Lumidor

// A category accordion's header row: symbol, title and summary, size and the chevron. The whole
// row opens and closes the category. While closed it is the whole card; while open it is the
// card's top, continued by the item rows below.
Item {
    id: header
    required property ResultsListModel results
    required property string categoryId
    required property string title
    required property string summaryText
    required property string symbolName
    required property string bytesText
    // What removing the whole category would give back, where that differs from its size.
    required property string rangeText
    required property bool isExpanded
    // The history of checks, when there is one: the category's change since the last check.
    property CheckHistoryModel history: null

    implicitHeight: button.implicitHeight + (isExpanded ? 0 : 12)
    objectName: "category:" + categoryId

    CardSegment {
        width: parent.width
        height: button.height
        position: header.isExpanded ? "top" : "single"
        stroke: header.isExpanded ? Kit.openCardStroke
                                  : Qt.rgba(Kit.separator.r, Kit.separator.g, Kit.separator.b, Kit.separator.a * 0.32)
    }

    Item {
        id: button
        width: parent.width
        implicitHeight: Math.max(60, row.implicitHeight + 20)
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: header.title + ", " + header.bytesText + (header.rangeText.length > 0 ? ", " + header.rangeText : "")
        Accessible.description: header.isExpanded ? "Expanded" : "Collapsed"
        Keys.onSpacePressed: header.results.toggleCategory(header.categoryId)
        Keys.onReturnPressed: header.results.toggleCategory(header.categoryId)

        Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            radius: 12
            color: "transparent"
            border.width: button.activeFocus ? 2 : 0
            border.color: Kit.orvikBlue
        }

        RowLayout {
            id: row
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16

            // The box grows with the symbol at larger reading scales.
            Rectangle {
                objectName: "categorySymbolBox"
                Layout.preferredWidth: Math.max(36, categorySymbol.implicitWidth + 14)
                Layout.preferredHeight: Math.max(36, categorySymbol.implicitHeight + 10)
                radius: 9
                color: Kit.unemphasizedSelection
                SymbolIcon {
                    id: categorySymbol
                    anchors.centerIn: parent
                    name: header.symbolName
                    size: 18
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                ReadingText {
                    Layout.fillWidth: true
                    text: header.title
                    size: 15
                    medium: true
                    Accessible.ignored: true
                }
                ReadingText {
                    Layout.fillWidth: true
                    text: header.summaryText
                    size: 13
                    color: Kit.orvikMuted
                    Accessible.ignored: true
                }
            }
            ReadingText {
                objectName: "categoryChange"
                // hasDifference tells the binding when the difference is replaced.
                text: header.history !== null && header.history.hasDifference
                    ? header.history.changeOfCategory(header.categoryId) : ""
                visible: text.length > 0
                size: 13
                color: Kit.orvikBlue
                wrapMode: Text.NoWrap
            }
            ColumnLayout {
                spacing: 2
                ReadingText {
                    Layout.alignment: Qt.AlignRight
                    text: header.bytesText
                    size: 15
                    medium: true
                    wrapMode: Text.NoWrap
                    Accessible.ignored: true
                }
                ReadingText {
                    objectName: "categoryRange"
                    Layout.alignment: Qt.AlignRight
                    visible: header.rangeText.length > 0
                    text: header.rangeText
                    size: 12
                    color: Kit.orvikMuted
                    wrapMode: Text.NoWrap
                    Accessible.ignored: true
                }
            }
            Item {
                Layout.preferredWidth: 32
                Layout.preferredHeight: 44
                SymbolIcon {
                    anchors.centerIn: parent
                    name: "chevron.down"
                    size: 12
                    color: Kit.orvikMuted
                    rotation: header.isExpanded ? 180 : 0
                    Behavior on rotation { NumberAnimation { duration: Kit.motion(280); easing.type: Easing.OutCubic } }
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: header.results.toggleCategory(header.categoryId)
        }
    }
}
