import QtQuick
import Lumidor

// The main window's root: holds the app model and the profile's words and builds the cockpit
// once per window.
Item {
    id: root
    required property AppModel appModel
    required property PlatformWords words
    property string profileNotice
    property CheckHistoryModel checkHistory: null

    CockpitView {
        anchors.fill: parent
        model: root.appModel
        words: root.words
        profileNotice: root.profileNotice
        history: root.checkHistory
    }
}
