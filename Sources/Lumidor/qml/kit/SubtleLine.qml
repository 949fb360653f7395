import QtQuick
import Lumidor

// A hairline: one unit high, full width, fading in from both ends.
Rectangle {
    id: line
    property real strength: 0.5
    readonly property real peak: Kit.increasedContrast ? strength : strength * 0.22

    implicitHeight: 1
    height: 1
    Accessible.ignored: true
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: "transparent" }
        GradientStop { position: 0.5; color: Qt.rgba(Kit.foreground.r, Kit.foreground.g, Kit.foreground.b, line.peak) }
        GradientStop { position: 1.0; color: "transparent" }
    }
}
