#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "OrvikApplication/ReadOnlyServices.h"
#include "OrvikDomain/ExplanationReport.h"
#include "OrvikDomain/ScanModels.h"

namespace orvik::UnreadableAreas
{

// The places among `issues` that the check was not allowed to read (permissionDenied), each named
// as `classifier` knows the item it lies in, with the guidance's command, in the order of their
// first refusal. Refusals inside the same item (the same folder to review) are counted once
// together. `roots` are the normalised roots of the check: a refused path is classified as an
// entry below the root that holds it.
[[nodiscard]] std::vector<UnreadableArea> describe(
    const std::vector<ScanIssue> &issues, const std::vector<ScanRoot> &roots, const StorageClassifying &classifier);

// `text` as one word of a POSIX shell command: as it is when it holds only letters, digits and
// "/._-+:@%,=", else in single quotes (a "'" inside written as '\'').
[[nodiscard]] std::string shellQuoted(std::string_view text);

} // namespace orvik::UnreadableAreas
