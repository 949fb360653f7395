#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "OrvikApplication/HistoryStore.h"

namespace orvik
{

// The history kept as one file per check in a folder of its own (mode 0700, files 0600). A record
// is written to a hidden temporary file in the folder and renamed into place, so a reader never
// sees half a record. Records are named "check-<UTC time>.lumidor-history".
class HistoryFolder final : public HistoryStore
{
public:
    // Bytes available to the user on the volume that holds `path`, absent when unknown.
    using AvailableSpace = std::function<std::optional<std::int64_t>(const std::string &path)>;

    explicit HistoryFolder(std::string path, AvailableSpace availableSpace = availableBytes);

    // Where the history lives for the user whose home folder is `homePath`: on macOS
    // "~/Library/Application Support/Lumidor/History", elsewhere "$XDG_STATE_HOME/lumidor/history"
    // when XDG_STATE_HOME is an absolute path, else "~/.local/state/lumidor/history".
    [[nodiscard]] static std::string defaultPath(const std::string &homePath);
    // statvfs: available blocks times the fragment size.
    [[nodiscard]] static std::optional<std::int64_t> availableBytes(const std::string &path);

    [[nodiscard]] HistorySaveOutcome save(const HistoryRecord &record, int recordsKept) override;
    [[nodiscard]] StoredHistory load() const override;
    bool forget() override;
    [[nodiscard]] std::string location() const override { return m_path; }

private:
    void removeOldest(int recordsKept) const;

    std::string m_path;
    AvailableSpace m_availableSpace;
};

} // namespace orvik
