#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvikDomain/HistoryRecord.h"

namespace orvik
{

// The records of past checks that could be read, and a message for each file that could not.
struct StoredHistory {
    std::vector<HistoryRecord> records; // newest first
    std::vector<std::string> messages; // "check-….lumidor-history: damaged: cut short"
};

// How keeping one record went.
enum class HistorySaving { saved, notEnoughSpace, failed };

struct HistorySaveOutcome {
    HistorySaving result = HistorySaving::saved;
    std::string message; // why it was not saved
};

// Below this much available space on its volume, the history writes nothing.
inline constexpr std::int64_t kHistoryReserveBytes = std::int64_t{64} << 20;

// The history of checks: one folder of records that belongs to the program. Writing there is the
// only writing a check does; nothing outside the folder is ever changed or removed.
class HistoryStore
{
public:
    virtual ~HistoryStore() = default;
    // Keeps `record` and then removes the oldest records beyond the newest `recordsKept`. Files
    // that are not intact records are never removed. Never throws.
    [[nodiscard]] virtual HistorySaveOutcome save(const HistoryRecord &record, int recordsKept) = 0;
    // Every intact record; damaged, cut short and foreign files are skipped with a message and
    // left as they are. Never throws.
    [[nodiscard]] virtual StoredHistory load() const = 0;
    // Removes the history folder and everything in it, and nothing else. False when it stays.
    virtual bool forget() = 0;
    // Where the folder is, for messages.
    [[nodiscard]] virtual std::string location() const = 0;
};

} // namespace orvik
