import QtQuick
import Lumidor

// The header bar's background: opaque with a stronger hairline under increased contrast or
// reduced transparency, translucent otherwise.
Item {
    readonly property bool opaque: Kit.increasedContrast || Kit.reducedTransparency

    Rectangle {
        anchors.fill: parent
        color: Kit.windowBackground
        opacity: parent.opaque ? 1.0 : 0.82
    }
    SubtleLine {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        strength: parent.opaque ? 0.75 : 0.65
    }
}
