import QtQuick
import QtQuick.Layouts
import Lumidor

// The illustration card: "My Mac" before and after, each with its figure and picture.
Rectangle {
    id: card
    implicitWidth: 370
    implicitHeight: content.implicitHeight + 32
    radius: 16
    color: Kit.controlBackground
    border.width: 1
    border.color: Qt.rgba(Kit.separator.r, Kit.separator.g, Kit.separator.b, Kit.separator.a * 0.32)

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        ReadingText {
            text: "My Mac"
            size: 13
            color: Kit.orvikMuted
        }

        Repeater {
            model: [
                { raw: "before", name: "Before", figure: "130.03 GB" },
                { raw: "after", name: "After", figure: "75.34 GB" }
            ]
            delegate: ColumnLayout {
                id: sample
                required property var modelData
                Layout.fillWidth: true
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: sample.modelData.name + ": " + sample.modelData.figure + " of System Data on my Mac"

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    ReadingText {
                        text: sample.modelData.name
                        size: 13
                        Accessible.ignored: true
                        Layout.alignment: Qt.AlignBaseline
                    }
                    Item { Layout.fillWidth: true }
                    ReadingText {
                        text: sample.modelData.figure
                        size: 15
                        medium: true
                        wrapMode: Text.NoWrap
                        Accessible.ignored: true
                        Layout.alignment: Qt.AlignBaseline
                    }
                }
                // The pictures carry their own rounded corners. A missing picture leaves no line.
                Image {
                    readonly property url picture: Artwork.exampleImage(sample.modelData.raw)
                    visible: String(picture).length > 0 && status !== Image.Error
                    source: picture
                    Layout.fillWidth: true
                    Layout.preferredHeight: sourceSize.width > 0 ? width * sourceSize.height / sourceSize.width : 0
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                    Accessible.ignored: true
                }
            }
        }

        ReadingText {
            text: "I chose what to remove."
            size: 13
            color: Kit.orvikMuted
        }
    }
}
