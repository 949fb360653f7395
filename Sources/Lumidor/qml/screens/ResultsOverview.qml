import QtQuick
import QtQuick.Layouts
import Lumidor

// The results screen.
Item {
    id: results
    required property Item cockpit

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8
        ReadingText {
            text: "Results"
            size: 22
            medium: true
        }
    }
}
