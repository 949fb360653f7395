#pragma once

#include <cstdint>
#include <string>

#include "OrvikDomain/ReclaimableRange.h"

namespace lumidor
{

// The line that says what removing a set of files measuring `measuredBytes` would give back
// ("Comes back if removed: at least 1.2 GB, up to 4.6 GB (hard links from elsewhere: 3.4 GB)"),
// or empty where all of it would. The text report, explain and the window's item detail use it.
std::string reclaimableText(const orvik::ReclaimableRange &range, std::int64_t measuredBytes);

// The range alone, short enough for a category's header ("comes back: 1.2–4.6 GB", "comes back:
// up to 4.6 GB" where nothing is certain, "comes back: 1.2 GB" where both bounds agree), or empty
// where removal gives back exactly what was measured.
std::string reclaimableSpanText(const orvik::ReclaimableRange &range, std::int64_t measuredBytes);

} // namespace lumidor
