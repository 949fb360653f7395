import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumidor

// The progress screen: what has been found so far, where the check is, and how long it has run.
// A one-second timer keeps the elapsed time moving even when no progress arrives.
Item {
    id: working
    required property AppModel model
    required property PlatformWords words
    property date now: new Date()

    Timer {
        interval: 1000
        running: true
        repeat: true
        onTriggered: working.now = new Date()
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width, 640)
        spacing: 20

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 96
            height: 96
            radius: 48
            color: Qt.rgba(Kit.orvikBlue.r, Kit.orvikBlue.g, Kit.orvikBlue.b, 0.08)
            BusyIndicator {
                anchors.centerIn: parent
                running: true
                width: 56
                height: 56
                palette.dark: Kit.orvikBlue
                Accessible.name: "Checking"
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            ReadingText {
                Layout.alignment: Qt.AlignHCenter
                text: "Finding the answer…"
                size: 22
                medium: true
            }
            ReadingText {
                Layout.alignment: Qt.AlignHCenter
                text: working.model.progressBytesText + " found so far"
                size: 17
                color: Kit.orvikBlue
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            spacing: 6
            ReadingText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Checking " + working.model.progressArea
                size: 14
                medium: true
            }
            ReadingText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: working.model.progressFilesText + " files · " + working.model.progressFoldersText
                      + " folders checked · " + working.model.elapsedTimeText(working.now)
                size: 13
                color: Kit.orvikMuted
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 580
            Layout.preferredWidth: 580
            spacing: 6
            ReadingText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: working.words.workingDurationText
                size: 13
                color: Kit.orvikMuted
            }
            ReadingText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: working.words.workingAccessText
                size: 13
                color: Kit.orvikMuted
            }
        }
    }
}
