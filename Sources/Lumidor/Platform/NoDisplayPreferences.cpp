// A build without any way to ask the desktop: every preference stays absent, and the window
// follows its palette and the environment's switches.
#include "SystemDisplayPreferences.h"

namespace lumidor
{

SystemDisplayPreferences readSystemDisplayPreferences()
{
    return {};
}

} // namespace lumidor
