import QtQuick
import QtQuick.Layouts
import Lumidor

// The headline card: the measured total, where to start, how much of the disk is used and free
// (where the profile shows it and the volume is known), the largest category and, after an earlier
// check, what changed since then. Its blocks stand side by side, or one above the other when the
// reading scale is larger than 1.2.
Item {
    id: hero
    required property ResultsListModel results
    required property PlatformWords words
    property CheckHistoryModel history: null
    signal itemOpened(string categoryId, string itemId)
    readonly property bool stacked: Kit.readingScale > 1.2
    readonly property bool showsDisk: words.showsDiskUse && results.diskUsedText.length > 0

    implicitHeight: card.implicitHeight + 16 + 12

    Rectangle {
        id: card
        y: 16
        width: parent.width
        implicitHeight: layout.implicitHeight + 32
        radius: 16
        color: Kit.controlBackground
        border.width: 1
        border.color: Qt.rgba(Kit.separator.r, Kit.separator.g, Kit.separator.b, Kit.separator.a * 0.32)

        ColumnLayout {
            id: layout
            anchors.fill: parent
            anchors.margins: 16
            spacing: 14
            GridLayout {
                Layout.fillWidth: true
                columns: hero.stacked ? 1 : (hero.showsDisk ? 4 : 3)
                columnSpacing: 18
                rowSpacing: 16

                ColumnLayout {
                    spacing: 6
                    Layout.fillWidth: hero.results.isEmptyResult
                    Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
                    ReadingText {
                        text: hero.words.storageFoundLabel
                        size: 12
                        color: Kit.orvikMuted
                    }
                    ReadingText {
                        visible: !hero.results.isEmptyResult
                        objectName: "heroTotal"
                        text: hero.results.totalText
                        size: 26
                        medium: true
                    }
                    ReadingText {
                        objectName: "heroChange"
                        visible: hero.history !== null && hero.history.headline.length > 0
                        text: hero.history !== null ? hero.history.headline : ""
                        size: 14
                        medium: true
                        color: Kit.orvikBlue
                    }
                    // Nothing found: said plainly, with the locations that were checked.
                    ReadingText {
                        visible: hero.results.isEmptyResult
                        objectName: "heroEmpty"
                        Layout.fillWidth: true
                        text: hero.results.emptyText
                        size: 17
                        medium: true
                    }
                    ReadingText {
                        visible: hero.results.checkedLocations.length > 0
                        Layout.fillWidth: true
                        text: "Checked:"
                        size: 13
                        color: Kit.orvikMuted
                    }
                    Repeater {
                        model: hero.results.checkedLocations
                        delegate: ReadingText {
                            required property var modelData
                            objectName: "checkedLocation"
                            Layout.fillWidth: true
                            text: modelData.name + " · " + modelData.path
                            size: 13
                            color: Kit.orvikMuted
                        }
                    }
                    ReadingText {
                        visible: hero.results.hasCategories
                        text: hero.results.startWithText
                        size: 13
                        color: Kit.orvikMuted
                    }
                }
                ColumnLayout {
                    objectName: "heroDisk"
                    visible: hero.showsDisk
                    spacing: 6
                    Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
                    Layout.leftMargin: hero.stacked ? 0 : 28
                    // As wide as its figures need, not the card: the bar reads as a gauge.
                    Layout.fillWidth: false
                    Layout.preferredWidth: 240 * Kit.readingScale
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "This disk: " + hero.results.diskUsedText + ", " + hero.results.diskFreeText
                    ReadingText {
                        text: "This disk"
                        size: 12
                        color: Kit.orvikMuted
                        Accessible.ignored: true
                    }
                    ReadingText {
                        objectName: "heroDiskUsed"
                        Layout.fillWidth: true
                        text: hero.results.diskUsedText
                        size: 15
                        medium: true
                        Accessible.ignored: true
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 6
                        radius: 3
                        color: Kit.unemphasizedSelection
                        Rectangle {
                            width: parent.width * hero.results.diskUsedShare
                            height: parent.height
                            radius: 3
                            color: Kit.orvikBlue
                        }
                    }
                    ReadingText {
                        objectName: "heroDiskFree"
                        text: hero.results.diskFreeText
                        size: 13
                        color: Kit.orvikMuted
                        Accessible.ignored: true
                    }
                }
                Item {
                    visible: !hero.stacked
                    Layout.fillWidth: true
                }
                Rectangle {
                    visible: hero.results.hasCategories
                    Layout.alignment: hero.stacked ? Qt.AlignLeft : Qt.AlignRight | Qt.AlignVCenter
                    implicitWidth: Math.max(170, topBox.implicitWidth + 24)
                    implicitHeight: topBox.implicitHeight + 24
                    radius: 12
                    color: Kit.dark ? Qt.lighter(Kit.controlBackground, 1.35) : Qt.darker(Kit.controlBackground, 1.04)
                    ColumnLayout {
                        id: topBox
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 5
                        SymbolIcon {
                            Layout.alignment: Qt.AlignRight
                            name: hero.results.topCategorySymbol
                            size: 17
                            color: Kit.orvikMuted
                        }
                        ReadingText {
                            Layout.alignment: Qt.AlignRight
                            text: hero.results.topCategoryBytesText
                            size: 17
                            medium: true
                            wrapMode: Text.NoWrap
                        }
                        ReadingText {
                            Layout.alignment: Qt.AlignRight
                            text: hero.results.topCategoryTitle
                            size: 12
                            color: Kit.orvikMuted
                            wrapMode: Text.NoWrap
                        }
                    }
                }
            }
            Loader {
                Layout.fillWidth: true
                active: hero.history !== null && hero.history.comparable
                visible: active
                // Qt 6.4's qmllint does not know that an inline component sees the ids around it
                // (ComponentBehavior comes with 6.5), hence `qmllint disable unqualified`.
                sourceComponent: SinceLastCheck {
                    history: hero.history // qmllint disable unqualified
                    results: hero.results // qmllint disable unqualified
                    onItemOpened: function (categoryId, itemId) { hero.itemOpened(categoryId, itemId) }
                }
            }
        }
    }
}
