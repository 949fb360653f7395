import QtQuick
import QtQuick.Layouts
import Lumidor

// What the results cover, the issues the check recorded, and the free space on the disk.
Item {
    id: visibility
    required property ResultsListModel results
    required property PlatformWords words
    implicitHeight: card.implicitHeight + 12

    Rectangle {
        id: card
        width: parent.width
        implicitHeight: group.implicitHeight + 20
        radius: 18
        color: Kit.controlBackground

        DisclosureGroup {
            id: group
            objectName: "visibilityDisclosure"
            x: 18
            y: 10
            width: parent.width - 36
            title: visibility.results.disclosureTitle
            symbolName: visibility.results.disclosureSymbol

            ReadingText {
                Layout.fillWidth: true
                text: visibility.words.coverageText
                size: 13
                color: Kit.orvikMuted
            }
            ReadingText {
                visible: text.length > 0
                Layout.fillWidth: true
                text: visibility.results.partialText
                size: 13
                color: Kit.orvikMuted
            }
            Repeater {
                model: visibility.results.issueRows
                delegate: LabeledRow {
                    required property var modelData
                    Layout.fillWidth: true
                    label: modelData.label
                    value: modelData.count
                }
            }
            ReadingText {
                visible: visibility.results.partialText.length > 0
                Layout.fillWidth: true
                text: "These are recorded issues, not a count of unique folders."
                size: 13
                color: Kit.orvikMuted
            }
            LabeledRow {
                visible: visibility.results.freeSpaceText.length > 0
                Layout.fillWidth: true
                label: "Free space on disk"
                value: visibility.results.freeSpaceText
            }
            ReadingText {
                visible: visibility.results.freeSpaceText.length > 0
                Layout.fillWidth: true
                text: visibility.words.freeSpaceNote
                size: 13
                color: Kit.orvikMuted
            }
        }
    }
}
