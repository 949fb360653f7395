pragma Singleton
import QtQuick
import Lumidor

// The shared look of both windows: the reading scale, the named colours (light and dark), the
// colour roles of cards and bars, and the accessibility settings the screens follow.
QtObject {
    readonly property real readingScale: Preferences.effectiveReadingScale
    readonly property bool dark: AccessibilitySettings.darkAppearance
    readonly property bool increasedContrast: AccessibilitySettings.increasedContrast
    readonly property bool reducedTransparency: AccessibilitySettings.reducedTransparency
    readonly property bool reduceMotion: AccessibilitySettings.reduceMotion

    // Design sizes are in points of 1/72 in at 96 dots per inch on screen: one layout unit each.
    readonly property real pointsPerUnit: 0.75

    readonly property color orvikBlue: dark ? (increasedContrast ? "#409cff" : "#0a84ff")
                                            : (increasedContrast ? "#0040dd" : "#007aff")
    readonly property color orvikInk: dark ? Qt.rgba(1, 1, 1, increasedContrast ? 1 : 0.85)
                                           : Qt.rgba(0, 0, 0, increasedContrast ? 1 : 0.85)
    readonly property color orvikMuted: dark ? Qt.rgba(1, 1, 1, increasedContrast ? 0.8 : 0.55)
                                             : Qt.rgba(0, 0, 0, increasedContrast ? 0.75 : 0.5)
    readonly property color windowBackground: dark ? "#1e1e1e" : "#ececec"
    readonly property color controlBackground: dark ? "#2b2b2b" : "#ffffff"
    readonly property color separator: dark ? Qt.rgba(1, 1, 1, increasedContrast ? 0.45 : 0.12)
                                            : Qt.rgba(0, 0, 0, increasedContrast ? 0.45 : 0.12)
    readonly property color foreground: dark ? "#ffffff" : "#000000"
    readonly property color unemphasizedSelection: dark ? "#464646" : "#dcdcdc"
    // The outline of an open category's card, from its header to its end.
    readonly property color openCardStroke: Qt.rgba(orvikBlue.r, orvikBlue.g, orvikBlue.b, 0.24)

    // Animation length: none while reduce motion is on.
    function motion(milliseconds) {
        return reduceMotion ? 0 : milliseconds
    }
}
