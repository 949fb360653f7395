import QtQuick
import Lumidor

// One horizontal slice of a rounded, outlined card that spans several list rows: the top slice
// shows the top corners, the bottom slice the bottom corners, a middle slice only the sides.
Item {
    id: segment
    property string position: "single" // "top", "middle", "bottom" or "single"
    property real radius: 14
    property color fill: Kit.controlBackground
    property color stroke: Kit.separator

    readonly property bool openAbove: position === "middle" || position === "bottom"
    readonly property bool openBelow: position === "top" || position === "middle"
    clip: true

    Rectangle {
        x: 0
        width: segment.width
        y: segment.openAbove ? -2 * segment.radius : 0
        height: segment.height + (segment.openAbove ? 2 * segment.radius : 0) + (segment.openBelow ? 2 * segment.radius : 0)
        radius: segment.radius
        color: segment.fill
        border.width: 1
        border.color: segment.stroke
    }
}
