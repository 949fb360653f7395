pragma ComponentBehavior: Bound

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
            // Places the check was refused: never silently missing.
            ReadingText {
                visible: visibility.results.unreadableRows.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 6
                text: "Not allowed to read, so not counted"
                size: 13
                medium: true
            }
            Repeater {
                model: visibility.results.unreadableRows
                delegate: ColumnLayout {
                    id: unreadable
                    required property var modelData
                    required property int index
                    objectName: "unreadableArea"
                    Layout.fillWidth: true
                    spacing: 4
                    ReadingText {
                        Layout.fillWidth: true
                        text: unreadable.modelData.name
                        size: 13
                    }
                    SelectableText {
                        Layout.fillWidth: true
                        text: unreadable.modelData.path
                        monospaced: true
                        size: 12
                        color: Kit.orvikMuted
                    }
                    ReadingText {
                        Layout.fillWidth: true
                        text: "To see its size (administrator rights)"
                        size: 12
                        color: Kit.orvikMuted
                    }
                    CommandBox {
                        id: sizeCommand
                        Layout.fillWidth: true
                        command: unreadable.modelData.sizeCommand
                        onCopyRequested: sizeCommand.copied = visibility.results.copyUnreadableCommand(unreadable.index, false)
                    }
                    ReadingText {
                        visible: unreadable.modelData.command.length > 0
                        Layout.fillWidth: true
                        text: "Its owner’s own command"
                        size: 12
                        color: Kit.orvikMuted
                    }
                    CommandBox {
                        id: ownCommand
                        visible: unreadable.modelData.command.length > 0
                        Layout.fillWidth: true
                        command: unreadable.modelData.command
                        onCopyRequested: ownCommand.copied = visibility.results.copyUnreadableCommand(unreadable.index, true)
                    }
                }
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
