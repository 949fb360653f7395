import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumidor

// The help window's content, in the profile's words: how a check works, what the labels mean,
// privacy and folder access, with Close (Escape) and Contact Support (Return) and the version
// line.
FocusScope {
    id: help
    required property SupportContact supportContact
    required property PlatformWords words
    signal closeRequested()

    implicitWidth: 520
    implicitHeight: 500
    property string versionLine: ""
    // The offer to copy the support address, shown over this view's window.
    readonly property alias copyAddressAlert: copyFallback
    // Read each time the view is shown.
    function refresh() {
        versionLine = supportContact.versionLine()
        keyTarget.forceActiveFocus()
    }
    Component.onCompleted: refresh()
    // Writes to support; when no mail application takes it, the offer to copy the address
    // appears over this window, the one that asked.
    function contactSupport() {
        if (!supportContact.composeEmail())
            copyFallback.open()
    }

    Rectangle {
        anchors.fill: parent
        color: Kit.windowBackground
    }

    // Escape is the window's cancel action (Close), Return its default action (Contact Support),
    // unless a focused control takes the key itself.
    ColumnLayout {
        id: keyTarget
        anchors.fill: parent
        spacing: 0
        focus: true
        Keys.onEscapePressed: help.closeRequested()
        Keys.onReturnPressed: help.contactSupport()
        Keys.onEnterPressed: help.contactSupport()

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 20
            Layout.bottomMargin: 20
            spacing: 14
            Image {
                source: Artwork.appIcon
                Layout.preferredWidth: 52
                Layout.preferredHeight: 52
                fillMode: Image.PreserveAspectFit
                mipmap: true
                Accessible.ignored: true
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                ReadingText {
                    text: "Lumidor Help"
                    size: 17
                    medium: true
                    Accessible.role: Accessible.Heading
                }
                ReadingText {
                    Layout.fillWidth: true
                    text: "Understand the result without becoming a storage expert."
                    size: 13
                    color: Kit.orvikMuted
                }
            }
        }

        Flickable {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: sections.implicitHeight + 36
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            ColumnLayout {
                id: sections
                x: 24
                y: 18
                width: body.width - 48
                spacing: 20

                Repeater {
                    model: help.words.helpTopics
                    delegate: RowLayout {
                        id: topic
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 12
                        Item {
                            Layout.preferredWidth: 36
                            Layout.alignment: Qt.AlignTop
                            implicitHeight: icon.implicitHeight
                            SymbolIcon {
                                id: icon
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: topic.modelData.symbol
                                size: 15
                                color: Kit.orvikBlue
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            spacing: 5
                            ReadingText {
                                text: topic.modelData.title
                                size: 14
                                medium: true
                            }
                            ReadingText {
                                visible: topic.modelData.text.length > 0
                                Layout.fillWidth: true
                                text: topic.modelData.text
                                size: 13
                                color: Kit.orvikMuted
                            }
                            ColumnLayout {
                                visible: topic.modelData.text.length === 0
                                Layout.fillWidth: true
                                spacing: 8
                                // The delegate is built inside this file's context, where `help`
                                // resolves; qmllint 6.4 cannot tell without `pragma
                                // ComponentBehavior: Bound`, which this module does not use.
                                Repeater {
                                    model: help.words.riskLabels // qmllint disable unqualified
                                    delegate: ReadingText {
                                        required property var modelData
                                        Layout.fillWidth: true
                                        textFormat: Text.StyledText
                                        text: "<b>" + modelData.label + ":</b> " + modelData.text
                                        size: 13
                                        color: Kit.orvikMuted
                                        Accessible.name: modelData.label + ": " + modelData.text
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 16
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                NativeActionButton {
                    objectName: "helpClose"
                    text: "Close"
                    minimumHeight: 44
                    onClicked: help.closeRequested()
                }
                Item { Layout.fillWidth: true }
                NativeActionButton {
                    objectName: "helpContactSupport"
                    text: "Contact Support"
                    minimumHeight: 44
                    onClicked: help.contactSupport()
                }
            }
            ReadingText {
                Layout.alignment: Qt.AlignHCenter
                text: help.versionLine
                size: 12
                color: Kit.orvikMuted
            }
        }
    }

    CopyAddressAlert {
        id: copyFallback
        objectName: "copyAddressAlert"
        supportContact: help.supportContact
        parent: Overlay.overlay
        onClosed: keyTarget.forceActiveFocus()
    }
}
