#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "OrvikDomain/ExplanationReport.h"
#include "OrvikDomain/Profile.h"
#include "OrvikDomain/ScanModels.h"
#include "OrvikDomain/StorageObservation.h"
#include "OrvikDomain/Text.h"

namespace orvik
{

// One item of a past check, as much as a comparison needs: what it is (the rule) and where. Made
// from a report, the texts share the report's characters.
struct HistoryItem {
    Text ruleID;
    Text path;
    std::int64_t measuredBytes = 0;
    std::int64_t logicalBytes = 0;
    std::int64_t fileCount = 0;

    friend bool operator==(const HistoryItem &, const HistoryItem &) = default;
};

// The compact trace one check leaves in the history.
struct HistoryRecord {
    TimePoint createdAt;
    Profile profile = Profile::macOS;
    std::string user; // the home folder of the user who checked; "" when unknown
    std::vector<std::string> places; // the checked folders, in walking order
    std::optional<VolumeSnapshot> volume;
    std::int64_t foundBytes = 0; // measured in the checked places
    bool isPartial = false; // stopped, or not everything could be read
    std::vector<HistoryItem> items;

    friend bool operator==(const HistoryRecord &, const HistoryRecord &) = default;
};

// Where an item is: its location, else its first technical path, else "".
[[nodiscard]] Text itemPath(const ExplanationItem &item);

// The record of `report`, checked by the user whose home folder is `user`. The places are the
// report's roots without those that were absent.
[[nodiscard]] HistoryRecord makeHistoryRecord(const ExplanationReport &report, std::string user);

} // namespace orvik
