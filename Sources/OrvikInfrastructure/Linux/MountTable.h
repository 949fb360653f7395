#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "OrvikApplication/DiskFactsReading.h"

namespace orvik::linux_proc
{

// The mounts listed in the text of /proc/self/mountinfo (proc(5)): "ID PARENT MAJOR:MINOR ROOT
// MOUNTPOINT OPTIONS [OPTIONAL…] - TYPE SOURCE SUPEROPTIONS". Paths come back unescaped (the
// kernel writes a space, tab, line break and backslash as \040, \011, \012, \134). A line that does
// not have this form is left out.
[[nodiscard]] std::vector<MountEntry> parseMountInfo(std::string_view text);

// The swap areas listed in the text of /proc/swaps: "Filename Type Size Used Priority" under a
// heading, sizes in KiB, names escaped like mount points.
[[nodiscard]] std::vector<SwapArea> parseSwaps(std::string_view text);

// A path as the kernel escapes it in those tables, written back: "\ooo" (three octal digits)
// becomes the byte it stands for; anything else stays.
[[nodiscard]] std::string unescapedPath(std::string_view text);

} // namespace orvik::linux_proc
