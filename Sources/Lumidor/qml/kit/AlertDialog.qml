import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumidor

// A modal alert in the platform's manner: a message, an informative text, and one or two
// buttons. The first button is the default one (Return); the cancel button answers Escape.
Dialog {
    id: alert
    property string message
    property string informativeText
    property string acceptText: "OK"
    property string cancelText: ""  // no cancel button when empty

    signal acceptChosen()

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(440, (parent ? parent.width : 440) - 40)
    padding: 20
    background: Rectangle {
        radius: 12
        color: Kit.controlBackground
        border.color: Kit.separator
    }

    // The default button has an id so that it takes the keyboard focus each time the alert opens.
    // The id makes the dialog build its content at once rather than when first needed, which
    // changes nothing for content that is always shown (hence `qmllint disable
    // deferred-property-id`).
    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 10
        Text {
            Layout.fillWidth: true
            text: alert.message
            color: Kit.orvikInk
            font.weight: Font.Bold
            font.pointSize: 13 * Kit.pointsPerUnit
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            visible: text.length > 0
            text: alert.informativeText
            color: Kit.orvikInk
            font.pointSize: 12 * Kit.pointsPerUnit
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 8
            spacing: 8
            Button {
                id: cancelButton
                visible: alert.cancelText.length > 0
                text: alert.cancelText
                onClicked: alert.reject()
                Keys.onReturnPressed: clicked()
            }
            Button {
                id: acceptButton
                text: alert.acceptText
                highlighted: true
                focus: true
                onClicked: {
                    alert.acceptChosen()
                    alert.accept()
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }
    onOpened: acceptButton.forceActiveFocus()
}
