#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "OrvikDomain/Classification.h"
#include "OrvikDomain/ExplanationReport.h"
#include "OrvikDomain/Profile.h"
#include "OrvikDomain/ScanModels.h"

namespace lumidor
{

struct ReportTextOptions {
    // Items listed per category; the rest are summed up as "and N more". 0 lists every item.
    std::size_t itemsPerCategory = 5;
    // With a limit per category: items measured below this many bytes are not listed, only
    // counted in "and N more" (kSmallItemBytes, or 0 to list them like any other).
    std::int64_t smallItemBytes = 0;
    // Paths below this folder are written with a leading "~".
    std::string homePath;
};

// The readable report of the command line: totals, free space, each category with its share and
// its items largest first (size, title, risk badge, next step), and the issues of a partial report.
std::string reportText(const orvik::ExplanationReport &report, const ReportTextOptions &options = {});

// What one path is: the classification and its guidance, as the item detail shows it.
std::string classificationText(
    std::string_view path, const orvik::Classification &classification, orvik::Profile profile);

// One line of live progress (no line break): area, files, folders, bytes found, elapsed time.
std::string progressText(const orvik::ScanProgress &progress, double elapsedSeconds);

} // namespace lumidor
