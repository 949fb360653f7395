import QtQuick
import QtQuick.Controls

// The vertical scroll bar of a screen that sits in a centred column: shown whenever the content
// is taller than the screen, not only while scrolling, and standing in the margin to the right of
// the screen, clear of its cards' edges.
ScrollBar {
    required property Flickable flickable
    // The policy while the content fits.
    property int policyWhenItFits: ScrollBar.AlwaysOff

    parent: flickable.parent
    anchors.top: flickable.top
    anchors.bottom: flickable.bottom
    anchors.left: flickable.right
    anchors.leftMargin: 4
    policy: flickable.contentHeight > flickable.height ? ScrollBar.AlwaysOn : policyWhenItFits
}
