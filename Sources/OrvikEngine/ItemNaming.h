#pragma once

namespace orvik
{

// How the items a rule stands for are told apart below its folder: not at all (the rule's folder
// is reviewed as one), simulator devices (one UUID-named folder each), one folder per item, or
// archives (the bundle inside its date folder).
enum class ItemNaming { none, simulatorDevice, folder, archive };

} // namespace orvik
