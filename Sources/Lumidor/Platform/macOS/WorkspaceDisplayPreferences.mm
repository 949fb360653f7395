// The display preferences of macOS, from the accessibility flags of NSWorkspace
// (AppKit: accessibilityDisplayShouldIncreaseContrast, accessibilityDisplayShouldReduceTransparency,
// accessibilityDisplayShouldReduceMotion; macOS 10.12 and later). The appearance is left to Qt's
// palette, which follows the system's light or dark setting.
#include "../SystemDisplayPreferences.h"

#import <AppKit/AppKit.h>

namespace lumidor
{

SystemDisplayPreferences readSystemDisplayPreferences()
{
    SystemDisplayPreferences preferences;
    @autoreleasepool {
        NSWorkspace *workspace = [NSWorkspace sharedWorkspace];
        preferences.increasedContrast = static_cast<bool>([workspace accessibilityDisplayShouldIncreaseContrast]);
        preferences.reducedTransparency = static_cast<bool>([workspace accessibilityDisplayShouldReduceTransparency]);
        preferences.reduceMotion = static_cast<bool>([workspace accessibilityDisplayShouldReduceMotion]);
    }
    return preferences;
}

} // namespace lumidor
