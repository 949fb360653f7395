import QtQuick
import QtQuick.Layouts
import Lumidor

// The illustration card of the opening screen, in the profile's words: a title, rows each with
// a name and a figure and either a picture ("My Mac" before and after) or a bar and a location
// (an example Linux computer's hidden places), and a closing line.
Rectangle {
    id: card
    required property PlatformWords words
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
            Layout.fillWidth: true
            text: card.words.sampleTitle
            size: 13
            color: Kit.orvikMuted
        }

        Repeater {
            model: card.words.sampleRows
            delegate: ColumnLayout {
                id: sample
                required property var modelData
                Layout.fillWidth: true
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: sample.modelData.spoken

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
                // The share of the largest row, as a bar, with the row's location beneath.
                Rectangle {
                    visible: sample.modelData.share > 0
                    Layout.fillWidth: true
                    implicitHeight: 6
                    radius: 3
                    color: Kit.unemphasizedSelection
                    Rectangle {
                        width: parent.width * sample.modelData.share
                        height: parent.height
                        radius: 3
                        color: Kit.orvikBlue
                    }
                }
                ReadingText {
                    visible: sample.modelData.detail.length > 0
                    Layout.fillWidth: true
                    text: sample.modelData.detail
                    size: 11
                    monospaced: true
                    color: Kit.orvikMuted
                    Accessible.ignored: true
                }
                // The pictures carry their own rounded corners. A missing picture leaves no line.
                Image {
                    readonly property url picture: Artwork.exampleImage(sample.modelData.picture, Kit.dark)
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
            Layout.fillWidth: true
            text: card.words.sampleNote
            size: 13
            color: Kit.orvikMuted
        }
    }
}
