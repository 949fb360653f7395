#pragma once

#include <vector>

#include "OrvikDomain/ScanModels.h"

namespace orvik::ScanRootNormalizer
{

// Cleans up the roots of a request before a walk. Pure.
// - Every path is brought to its lexical form; a root whose form is empty is dropped.
// - Roots with the same form collapse into one that takes the display name and optionality of
//   the last of them.
// - A root that lies inside another root (its path begins with the other's path followed by
//   "/"; every absolute path lies inside "/") is dropped, so no entry is walked twice.
// - The result is in ascending byte order of the paths (Unicode scalar order for UTF-8), which
//   is the walking order, whatever order the request listed them in.
[[nodiscard]] std::vector<ScanRoot> normalize(const std::vector<ScanRoot> &roots);

} // namespace orvik::ScanRootNormalizer
