import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumidor

// A menu item that shows its keyboard shortcut at the right, as desktop menus do. The shortcut
// itself is a Shortcut of the window; `shortcutText` is its text in the platform's notation.
MenuItem {
    id: item
    property string shortcutText

    Accessible.name: text
    Accessible.description: shortcutText
    contentItem: RowLayout {
        spacing: 24
        Text {
            Layout.fillWidth: true
            text: item.text
            font: item.font
            color: item.highlighted ? item.palette.highlightedText : item.palette.windowText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        Text {
            visible: item.shortcutText.length > 0
            text: item.shortcutText
            font: item.font
            color: item.highlighted ? item.palette.highlightedText : Kit.orvikMuted
            verticalAlignment: Text.AlignVCenter
        }
    }
}
