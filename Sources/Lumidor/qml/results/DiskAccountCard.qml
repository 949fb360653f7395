import QtQuick
import QtQuick.Layouts
import Lumidor

// "This disk": for each disk of the check, its used space told apart in a bar (found, named
// causes, elsewhere, not accounted for, free) and in figures, the reserve on its own line, each
// named cause with its size or the command that sizes it (shown, never run), what is left, and
// "Measure the rest of this disk" with its progress and Stop. The delegates are built inside this
// file's context, where `part` and `bar` resolve; Qt 6.4's qmllint cannot tell (see
// ResultsOverview.qml), hence `qmllint disable unqualified` on the lines that use them.
Item {
    id: part
    required property VolumeAccountModel account

    visible: account.shown
    implicitHeight: visible ? card.implicitHeight + 12 : 0

    // The colour of a part of the bar, in the window's light or dark appearance.
    function colorOf(kind) {
        switch (kind) {
        case "found":
            return Kit.orvikBlue
        case "causes":
            return Kit.dark ? "#ff9f0a" : "#c46a00"
        case "elsewhere":
            return Kit.dark ? "#bf5af2" : "#8944ab"
        case "unmeasured":
            return Qt.rgba(Kit.foreground.r, Kit.foreground.g, Kit.foreground.b, Kit.dark ? 0.38 : 0.3)
        case "unaccounted":
            return Kit.dark ? "#ff453a" : "#d70015"
        default:
            return Kit.unemphasizedSelection
        }
    }

    Rectangle {
        id: card
        width: parent.width
        implicitHeight: volumes.implicitHeight + 32
        radius: 16
        color: Kit.controlBackground
        border.width: 1
        border.color: Qt.rgba(Kit.separator.r, Kit.separator.g, Kit.separator.b, Kit.separator.a * 0.32)

        ColumnLayout {
            id: volumes
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            spacing: 18

            Repeater {
                model: part.account
                delegate: ColumnLayout {
                    id: volume
                    objectName: "thisDiskVolume"
                    required property int index
                    required property string mountPoint
                    required property string usedText
                    required property string reservedText
                    required property string foundText
                    required property var causes
                    required property string remainderText
                    required property bool canMeasureRest
                    required property var segments
                    required property string accessibleSummary
                    readonly property AppModel app: part.account.appModel // qmllint disable unqualified
                    Layout.fillWidth: true
                    spacing: 8

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        ReadingText {
                            text: "This disk"
                            size: 15
                            medium: true
                            wrapMode: Text.NoWrap
                            Accessible.role: Accessible.Heading
                            Accessible.name: "This disk " + volume.mountPoint
                        }
                        ReadingText {
                            Layout.fillWidth: true
                            text: volume.mountPoint
                            size: 13
                            color: Kit.orvikMuted
                            elide: Text.ElideMiddle
                            wrapMode: Text.NoWrap
                        }
                        ReadingText {
                            objectName: "thisDiskUsed"
                            text: volume.usedText
                            size: 15
                            medium: true
                            wrapMode: Text.NoWrap
                        }
                    }

                    // The proportions of the disk, one colour per part, and their names below.
                    Item {
                        id: bar
                        objectName: "thisDiskBar"
                        Layout.fillWidth: true
                        implicitHeight: 12
                        Accessible.role: Accessible.StaticText
                        Accessible.name: volume.accessibleSummary
                        Rectangle {
                            anchors.fill: parent
                            radius: 6
                            color: Kit.unemphasizedSelection
                        }
                        Row {
                            id: barParts
                            anchors.fill: parent
                            Repeater {
                                model: volume.segments
                                delegate: Rectangle {
                                    required property var modelData
                                    width: Math.max(modelData.share > 0 ? 2 : 0, bar.width * modelData.share) // qmllint disable unqualified
                                    height: bar.height // qmllint disable unqualified
                                    color: part.colorOf(modelData.kind) // qmllint disable unqualified
                                }
                            }
                        }
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 14 * Kit.readingScale
                        Repeater {
                            model: volume.segments
                            delegate: Row {
                                id: legend
                                required property var modelData
                                spacing: 6 * Kit.readingScale
                                Accessible.ignored: true
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 10 * Kit.readingScale
                                    height: width
                                    radius: width * 0.3
                                    color: part.colorOf(legend.modelData.kind) // qmllint disable unqualified
                                }
                                ReadingText {
                                    text: legend.modelData.label + " " + legend.modelData.bytesText
                                    size: 12
                                    color: Kit.orvikMuted
                                    wrapMode: Text.NoWrap
                                    Accessible.ignored: true
                                }
                            }
                        }
                    }

                    ReadingText {
                        objectName: "thisDiskReserved"
                        visible: volume.reservedText.length > 0
                        Layout.fillWidth: true
                        text: volume.reservedText
                        size: 13
                        color: Kit.orvikMuted
                    }
                    ReadingText {
                        objectName: "thisDiskFound"
                        Layout.fillWidth: true
                        text: volume.foundText
                        size: 13
                    }

                    // The named causes.
                    Repeater {
                        model: volume.causes
                        delegate: ColumnLayout {
                            id: cause
                            objectName: "thisDiskCause"
                            required property int index
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 4
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 10
                                ReadingText {
                                    Layout.fillWidth: true
                                    text: cause.modelData.text + " · " + cause.modelData.path
                                    size: 13
                                }
                                ReadingText {
                                    visible: cause.modelData.sizeText.length > 0
                                    Layout.alignment: Qt.AlignTop
                                    text: cause.modelData.sizeText
                                    size: 13
                                    medium: true
                                    wrapMode: Text.NoWrap
                                }
                            }
                            ReadingText {
                                visible: cause.modelData.commandLead.length > 0
                                Layout.fillWidth: true
                                text: cause.modelData.commandLead
                                size: 12
                                color: Kit.orvikMuted
                            }
                            CommandBox {
                                id: causeCommand
                                visible: cause.modelData.command.length > 0
                                Layout.fillWidth: true
                                command: cause.modelData.command
                                onCopyRequested: causeCommand.copied = part.account.copyCommand(volume.index, cause.index) // qmllint disable unqualified
                            }
                        }
                    }

                    ReadingText {
                        objectName: "thisDiskRemainder"
                        visible: volume.remainderText.length > 0
                        Layout.fillWidth: true
                        text: volume.remainderText
                        size: 13
                        medium: true
                    }

                    // The whole-volume walk: its button, or its progress and Stop while it runs.
                    RowLayout {
                        visible: volume.canMeasureRest
                        Layout.fillWidth: true
                        spacing: 12
                        NativeActionButton {
                            objectName: "measureRest"
                            visible: !volume.app.isMeasuringRest
                            text: "Measure the rest of this disk"
                            symbolName: "magnifyingglass"
                            accessibleHint: "Walks everything else on this disk to tell where its used space lies. Nothing is changed."
                            onClicked: {
                                const hadFocus = activeFocus
                                volume.app.measureRestOfDisk()
                                // The button gives way to Stop, which takes the keyboard focus over.
                                if (hadFocus && stopMeasuring.visible)
                                    stopMeasuring.forceActiveFocus(Qt.TabFocusReason)
                            }
                        }
                        NativeActionButton {
                            id: stopMeasuring
                            objectName: "stopMeasuringRest"
                            visible: volume.app.isMeasuringRest
                            enabled: !volume.app.isStopping
                            text: volume.app.isStopping ? "Stopping safely…" : "Stop"
                            symbolName: volume.app.isStopping ? "hourglass" : "stop.fill"
                            onClicked: volume.app.stopMeasuringRest()
                        }
                        ReadingText {
                            objectName: "measureRestProgress"
                            visible: volume.app.isMeasuringRest
                            Layout.fillWidth: true
                            text: "Measuring the rest of this disk… " + volume.app.progressBytesText + " in "
                                  + volume.app.progressFilesText + " files"
                            size: 13
                            color: Kit.orvikMuted
                        }
                    }
                    ReadingText {
                        visible: part.account.measureProblemText.length > 0 // qmllint disable unqualified
                        Layout.fillWidth: true
                        text: part.account.measureProblemText // qmllint disable unqualified
                        size: 13
                        color: Kit.orvikMuted
                    }
                }
            }
        }
    }
}
