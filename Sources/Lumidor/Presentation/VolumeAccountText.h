#pragma once

#include <string_view>

#include "OrvikDomain/VolumeAccount.h"
#include "TerminalText.h"

namespace lumidor
{

// The text report's section for one volume: its used space told apart into what the check found,
// each named cause with its size or the command that sizes it, and what is left: "Elsewhere on
// this disk" when the check did not walk the whole volume, else "Not accounted for" when that is
// at least 1 % of the used space and 1 MiB. Paths below `homePath` are written with a leading "~".
TerminalText volumeAccountText(const orvik::VolumeAccount &account, std::string_view homePath);

} // namespace lumidor
