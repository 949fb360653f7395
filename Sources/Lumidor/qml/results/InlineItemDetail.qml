pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Lumidor

// An open item's detail: its guidance, the owning tool's command, the reveal line, the fallback
// steps and the technical facts. `row` is the item's row of the results list.
ColumnLayout {
    id: detail
    required property var row
    required property ResultsListModel results
    // The reveal button's text, in the profile's words.
    property string revealAction
    // The item's row shows its title shortened: the detail begins with the whole of it.
    property bool showsFullTitle: false
    // The command was just put on the clipboard.
    signal revealRequested()

    spacing: 0

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        Layout.bottomMargin: 18
        spacing: 14

        SubtleLine {
            Layout.fillWidth: true
            strength: 0.45
        }

        SelectableText {
            visible: detail.showsFullTitle
            objectName: "fullTitle"
            Layout.fillWidth: true
            text: detail.row.title
            size: 13
            color: Kit.orvikInk
            wrapMode: TextEdit.Wrap
        }

        // With guidance.
        ReadingText {
            visible: detail.row.hasGuidance
            Layout.fillWidth: true
            text: detail.row.summaryText
            size: 13
        }
        Repeater {
            model: detail.row.hasGuidance ? [
                { heading: "If removed", body: detail.row.consequence },
                { heading: "Can I get it back?", body: detail.row.recovery },
                { heading: "Next step", body: detail.row.nextStep }
            ] : []
            delegate: ColumnLayout {
                id: guidanceSection
                required property var modelData
                Layout.fillWidth: true
                spacing: 5
                ReadingText {
                    text: guidanceSection.modelData.heading
                    size: 12
                    color: Kit.orvikMuted
                }
                ReadingText {
                    Layout.fillWidth: true
                    text: guidanceSection.modelData.body
                    size: 13
                }
            }
        }

        // The owning tool's own command: shown for the user to run, never run by the app.
        ColumnLayout {
            visible: detail.row.command.length > 0
            Layout.fillWidth: true
            spacing: 5
            ReadingText {
                text: "Command to run yourself"
                size: 12
                color: Kit.orvikMuted
            }
            CommandBox {
                id: itemCommand
                objectName: "commandBox"
                Layout.fillWidth: true
                command: detail.row.command
                onCopyRequested: itemCommand.copied = detail.results.copyCommand(detail.row.itemId)
            }
        }

        // What removing it would give back, where that is less than its size, and why.
        ColumnLayout {
            visible: detail.row.reclaimText.length > 0
            objectName: "reclaimSection"
            Layout.fillWidth: true
            spacing: 5
            ReadingText {
                objectName: "reclaimText"
                Layout.fillWidth: true
                text: detail.row.reclaimText
                size: 13
            }
            Repeater {
                model: detail.row.reclaimReasons
                delegate: ColumnLayout {
                    id: reclaimReason
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 5
                    ReadingText {
                        Layout.fillWidth: true
                        text: reclaimReason.modelData.text + "."
                        size: 13
                        color: Kit.orvikMuted
                    }
                    CommandBox {
                        id: reasonCommand
                        visible: reclaimReason.modelData.command.length > 0
                        Layout.fillWidth: true
                        command: reclaimReason.modelData.command
                        copyHint: "Puts the command that shows the exact figure on the clipboard. The app does not run it."
                        onCopyRequested: {
                            reasonCommand.copied = detail.results.copyReclaimCommand(detail.row.itemId,
                                                                                     reclaimReason.index)
                        }
                    }
                }
            }
        }

        // The reveal line.
        RowLayout {
            visible: detail.row.hasGuidance && detail.row.revealMode === "keep"
            objectName: "keepNote"
            Layout.fillWidth: true
            Layout.minimumHeight: 44
            spacing: 6
            SymbolIcon {
                name: "lock.fill"
                size: 13
                color: Kit.orvikMuted
            }
            ReadingText {
                Layout.fillWidth: true
                text: "This item is marked Keep, so the app does not open its folder."
                size: 13
                color: Kit.orvikMuted
            }
        }
        RowLayout {
            visible: (detail.row.hasGuidance && detail.row.revealMode !== "keep") || detail.row.itemPath.length > 0
            Layout.fillWidth: true
            NativeActionButton {
                visible: detail.row.hasGuidance && detail.row.revealMode === "button"
                objectName: "revealButton"
                text: detail.revealAction
                symbolName: "folder"
                textSize: 13
                sidePadding: 12
                minimumHeight: 48
                accessibleHint: detail.row.revealHint
                onClicked: detail.revealRequested()
            }
            ReadingText {
                visible: detail.row.hasGuidance && detail.row.revealMode === "unverified"
                Layout.fillWidth: true
                text: "Location could not be verified. Check again before opening it."
                size: 13
                color: Kit.orvikMuted
            }
            Item { Layout.fillWidth: true }
            // Copies the item's full path; says "Copied" for two seconds, as a command's Copy does.
            NativeActionButton {
                id: copyPathButton
                property bool copied: false
                visible: detail.row.itemPath.length > 0
                objectName: "copyPathButton"
                text: copied ? "Copied" : "Copy Path"
                symbolName: copied ? "checkmark" : "doc.on.doc"
                textSize: 13
                sidePadding: 12
                minimumWidth: 128
                minimumHeight: 48
                accessibleHint: "Puts the item’s full path on the clipboard."
                onClicked: {
                    copied = detail.results.copyPath(detail.row.itemId)
                    pathCopiedReset.restart()
                }
                Timer {
                    id: pathCopiedReset
                    interval: 2000
                    onTriggered: copyPathButton.copied = false
                }
            }
        }

        DisclosureGroup {
            visible: detail.row.hasGuidance && detail.row.fallbackSteps.length > 0
            Layout.fillWidth: true
            title: detail.row.fallbackTitle
            Repeater {
                model: detail.row.fallbackSteps
                delegate: RowLayout {
                    id: fallbackStep
                    required property string modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 12
                    ReadingText {
                        Layout.alignment: Qt.AlignTop
                        text: (fallbackStep.index + 1) + "."
                        size: 13
                        color: Kit.orvikMuted
                    }
                    ReadingText {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        text: fallbackStep.modelData
                        size: 13
                    }
                }
            }
            ReadingText {
                visible: detail.row.showsSimulatorNote
                Layout.fillWidth: true
                text: "This app has not checked Xcode’s device list or whether this device is in use."
                size: 13
                color: Kit.orvikMuted
            }
        }

        // Without guidance.
        ReadingText {
            visible: !detail.row.hasGuidance
            Layout.fillWidth: true
            text: "Inspect this item before deciding. Its removal and recovery have not been assessed."
            size: 13
        }

        DisclosureGroup {
            Layout.fillWidth: true
            title: "Why the app identified this"

            LabeledRow {
                visible: detail.row.owner.length > 0
                Layout.fillWidth: true
                label: "Used by"
                value: detail.row.owner
            }
            LabeledRow {
                visible: detail.row.deviceName.length > 0
                Layout.fillWidth: true
                label: "Device name"
                value: detail.row.deviceName
            }
            SelectableText {
                visible: detail.row.runtimeText.length > 0
                Layout.fillWidth: true
                text: detail.row.runtimeText
            }
            ReadingText {
                visible: detail.row.deviceNameMissing
                Layout.fillWidth: true
                text: "The device name could not be read. The folder name is shown instead."
                size: 13
                color: Kit.orvikMuted
            }
            LabeledRow {
                Layout.fillWidth: true
                label: "Measured size"
                value: detail.row.measuredText
            }
            ReadingText {
                Layout.fillWidth: true
                text: "Size is not a promise of space you can recover. Files may change after this check."
                size: 13
                color: Kit.orvikMuted
            }
            SelectableText {
                visible: detail.row.reviewPath.length > 0
                Layout.fillWidth: true
                text: detail.row.reviewPath
                monospaced: true
                size: 12
            }
            Item {
                visible: detail.row.sourceUrl.length > 0
                Layout.fillWidth: true
                implicitHeight: Math.max(44, guideLink.implicitHeight)
                activeFocusOnTab: visible
                Accessible.role: Accessible.Link
                Accessible.name: "Read the supporting guide"
                Keys.onReturnPressed: Qt.openUrlExternally(detail.row.sourceUrl)
                ReadingText {
                    id: guideLink
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Read the supporting guide ↗"
                    size: 13
                    color: Kit.orvikBlue
                    font.underline: linkMouse.containsMouse || parent.activeFocus
                }
                MouseArea {
                    id: linkMouse
                    anchors.fill: guideLink
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Qt.openUrlExternally(detail.row.sourceUrl)
                }
            }
        }
    }
}
