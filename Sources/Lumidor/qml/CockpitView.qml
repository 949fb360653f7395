import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumidor

// The window frame: the header bar across the top, the profile notice when there is one, and
// below them exactly one phase screen, in a centred column at most 1060 wide. Keeps the window's
// own state (the expanded category and item, the reveal alert, the dismissed notice) for the life
// of the window.
Item {
    id: cockpit
    objectName: "cockpit"
    required property AppModel model
    required property PlatformWords words
    // Why the profile setting was not used; shown until dismissed.
    property string profileNotice
    property bool noticeDismissed: false
    // The history of checks, when the window keeps one: the change since the last check.
    property CheckHistoryModel history: null

    // Which category and item are open; kept for the life of the window, across checks.
    property alias expandedCategoryID: resultsModel.expandedCategoryID
    property alias expandedItemID: resultsModel.expandedItemID
    // What came of the last reveal that did not show the item ("changed", "noFileManager",
    // "openedParentFolder"), while its alert is shown; empty otherwise.
    property string revealOutcome: ""

    function revealItem(itemId) {
        const outcome = cockpit.model.revealItem(itemId)
        cockpit.revealOutcome = outcome === "shown" ? "" : outcome
    }

    ResultsListModel {
        id: resultsModel
        appModel: cockpit.model
        hideSupportInvitation: Preferences.hideDevelopmentSupportInvitation
    }
    VolumeAccountModel {
        id: accountModel
        appModel: cockpit.model
    }

    Rectangle {
        anchors.fill: parent
        color: Kit.windowBackground
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CockpitHeader {
            Layout.fillWidth: true
            tagline: cockpit.words.tagline
            phase: cockpit.model.phase
            isStopping: cockpit.model.isStopping
            onCheckAgain: cockpit.model.startExplanation()
            onStop: cockpit.model.stopExplanation()
        }

        Rectangle {
            objectName: "profileNotice"
            visible: cockpit.profileNotice.length > 0 && !cockpit.noticeDismissed
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(cockpit.width - 48, 1060)
            Layout.topMargin: 12
            implicitHeight: noticeRow.implicitHeight + 16
            radius: 10
            color: Qt.rgba(Kit.orvikBlue.r, Kit.orvikBlue.g, Kit.orvikBlue.b, 0.1)
            border.width: 1
            border.color: Qt.rgba(Kit.orvikBlue.r, Kit.orvikBlue.g, Kit.orvikBlue.b, 0.35)
            Accessible.role: Accessible.AlertMessage
            Accessible.name: cockpit.profileNotice

            RowLayout {
                id: noticeRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 14
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                SymbolIcon {
                    name: "info.circle"
                    size: 15
                    color: Kit.orvikBlue
                }
                ReadingText {
                    Layout.fillWidth: true
                    text: cockpit.profileNotice
                    size: 13
                    Accessible.ignored: true
                }
                NativeActionButton {
                    objectName: "dismissProfileNotice"
                    text: "Dismiss"
                    minimumHeight: 44
                    accessibleHint: "Hides this notice"
                    onClicked: cockpit.noticeDismissed = true
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Loader {
                id: phaseScreen
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width - 48, 1060)
                sourceComponent: {
                    switch (cockpit.model.phase) {
                    case AppModel.Phase.onboarding: return scrollingOpening
                    case AppModel.Phase.working: return working
                    case AppModel.Phase.results: return cockpit.model.hasReport ? results : scrollingOpening
                    case AppModel.Phase.failed: return failure
                    }
                    return scrollingOpening
                }
            }
        }
    }

    // The phase screens, each built by the loader above inside this file's context, where
    // `cockpit` and `resultsModel` resolve. qmllint 6.4 cannot tell: only `pragma
    // ComponentBehavior: Bound` would say so, and Qt 6.4's Loader refuses to build bound
    // components. Hence `qmllint disable unqualified` on the lines that use those ids.
    Component {
        id: scrollingOpening
        Flickable {
            id: flick
            objectName: "openingScroll"
            contentWidth: width
            contentHeight: opening.implicitHeight + 44
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: MarginScrollBar { flickable: flick }
            OpeningState {
                id: opening
                y: 22
                width: flick.width
                words: cockpit.words // qmllint disable unqualified
                onBegin: cockpit.model.startExplanation() // qmllint disable unqualified
            }
        }
    }

    Component {
        id: working
        WorkingState {
            model: cockpit.model // qmllint disable unqualified
            words: cockpit.words // qmllint disable unqualified
        }
    }

    Component {
        id: failure
        FailureState {
            message: cockpit.model.hasErrorMessage ? cockpit.model.errorMessage : "The check could not finish." // qmllint disable unqualified
            onTryAgain: cockpit.model.startExplanation() // qmllint disable unqualified
            onGoBack: cockpit.model.returnToStart() // qmllint disable unqualified
        }
    }

    Component {
        id: results
        ResultsOverview {
            results: resultsModel // qmllint disable unqualified
            words: cockpit.words // qmllint disable unqualified
            account: accountModel // qmllint disable unqualified
            history: cockpit.history // qmllint disable unqualified
            onRevealRequested: function (itemId) { cockpit.revealItem(itemId) }
        }
    }

    AlertDialog {
        id: revealAlert
        objectName: "revealAlert"
        readonly property var texts: cockpit.words.revealAlert(cockpit.revealOutcome)
        parent: Overlay.overlay
        visible: cockpit.revealOutcome.length > 0
        message: texts.title ?? ""
        informativeText: texts.text ?? ""
        acceptText: "OK"
        onClosed: cockpit.revealOutcome = ""
    }
}
