import QtQuick
import QtQuick.Layouts
import Lumidor

// A disclosure: a title line that opens and closes the content below it. Closed when first shown;
// the open state is its own.
ColumnLayout {
    id: group
    property string title
    property string symbolName
    property color tint: Kit.orvikMuted
    property bool expanded: false
    default property alias content: body.data

    spacing: 0

    Item {
        id: titleLine
        Layout.fillWidth: true
        implicitHeight: Math.max(44, titleRow.implicitHeight)
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: group.title
        Accessible.description: group.expanded ? "Expanded" : "Collapsed"
        Keys.onSpacePressed: group.expanded = !group.expanded
        Keys.onReturnPressed: group.expanded = !group.expanded

        RowLayout {
            id: titleRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            SymbolIcon {
                name: "chevron.down"
                size: 11
                color: group.tint
                rotation: group.expanded ? 0 : -90
                Behavior on rotation { NumberAnimation { duration: Kit.motion(150) } }
            }
            SymbolIcon {
                visible: group.symbolName.length > 0
                name: group.symbolName
                size: 13
                color: group.tint
            }
            ReadingText {
                Layout.fillWidth: true
                text: group.title
                size: 13
                color: group.tint
            }
        }
        Rectangle {
            anchors.fill: parent
            color: "transparent"
            radius: 6
            border.width: titleLine.activeFocus ? 2 : 0
            border.color: Kit.orvikBlue
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: group.expanded = !group.expanded
        }
    }

    ColumnLayout {
        id: body
        Layout.fillWidth: true
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        visible: group.expanded
        spacing: 12
    }
}
