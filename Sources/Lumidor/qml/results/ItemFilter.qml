import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumidor

// The filter field of an open long category: typing narrows its items to those whose name or
// location contains the text, ignoring case (the results model does the filtering). Escape
// clears it.
Item {
    id: filterRow
    required property ResultsListModel results
    required property string categoryId

    implicitHeight: field.implicitHeight + 16
    objectName: "filter:" + categoryId

    function focusField() {
        field.forceActiveFocus()
        field.selectAll()
    }

    CardSegment {
        anchors.fill: parent
        position: "middle"
        stroke: Kit.openCardStroke
    }

    TextField {
        id: field
        objectName: "itemFilter"
        x: 12
        y: 8
        width: parent.width - 24
        leftPadding: 12 + searchSymbol.width + 8
        rightPadding: 12
        topPadding: 8
        bottomPadding: 8
        placeholderText: "Filter by name or location"
        placeholderTextColor: Kit.orvikMuted
        color: Kit.orvikInk
        selectionColor: Kit.orvikBlue
        font.pointSize: 13 * Kit.readingScale * Kit.pointsPerUnit
        text: filterRow.results.filterText
        Accessible.name: "Filter items"
        Accessible.description: "Shows only the items whose name or location contains the text"
        onTextEdited: filterRow.results.filterText = text
        Keys.onEscapePressed: function (event) {
            event.accepted = field.text.length > 0
            filterRow.results.filterText = ""
        }
        background: Rectangle {
            implicitHeight: 40
            radius: 8
            color: Kit.controlBackground
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? Kit.orvikBlue : Kit.separator
        }
        SymbolIcon {
            id: searchSymbol
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "magnifyingglass"
            size: 13
            color: Kit.orvikMuted
        }
    }
}
