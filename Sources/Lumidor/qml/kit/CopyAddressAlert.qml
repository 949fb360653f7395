import Lumidor

// The offer to copy the support address when no mail application took the message. Each window
// that can write to support has its own, so the offer appears over the window that asked.
AlertDialog {
    required property SupportContact supportContact

    message: supportContact.fallbackMessage
    informativeText: supportContact.fallbackInformativeText
    acceptText: "Copy Email Address"
    cancelText: "Cancel"
    onAcceptChosen: supportContact.copyAddress()
}
