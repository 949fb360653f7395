#pragma once

#include <cstddef>
#include <string_view>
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

// Number of user-perceived characters (extended grapheme clusters) of UTF-8 text; each byte
// that is not part of a valid UTF-8 sequence counts as one character of its own.
[[nodiscard]] std::size_t graphemeClusterCount(std::string_view text);

} // namespace orvik::ScanRootNormalizer
