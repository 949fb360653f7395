#pragma once

#include <optional>

namespace lumidor
{

// What the desktop says about how the user wants things shown. Each value is absent when the
// platform has no such setting or did not answer.
struct SystemDisplayPreferences {
    std::optional<bool> increasedContrast;
    std::optional<bool> reducedTransparency;
    std::optional<bool> reduceMotion;
    std::optional<bool> darkAppearance;
};

// Reads the platform's settings once; quick, and never fails (what cannot be read stays absent).
// One implementation per platform:
// - Linux and other freedesktop systems: the settings portal over D-Bus
//   (DesktopPortalDisplayPreferences.cpp), nothing when the build has no D-Bus
//   (NoDisplayPreferences.cpp);
// - macOS: the workspace's accessibility flags (macOS/WorkspaceDisplayPreferences.mm).
SystemDisplayPreferences readSystemDisplayPreferences();

} // namespace lumidor
