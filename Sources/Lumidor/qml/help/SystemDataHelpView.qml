import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Lumidor

// The help window: one instance, shown and raised from the Help menu.
Window {
    id: help
    required property SupportContact supportContact

    title: "Lumidor Help"
    minimumWidth: 520
    minimumHeight: 500
    width: 620
    height: 640
    color: Kit.windowBackground
}
