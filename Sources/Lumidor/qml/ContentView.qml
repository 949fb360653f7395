import QtQuick
import Lumidor

// The main window's root: holds the app model and builds the cockpit once per window.
Item {
    id: root
    required property AppModel appModel

    CockpitView {
        anchors.fill: parent
        model: root.appModel
    }
}
