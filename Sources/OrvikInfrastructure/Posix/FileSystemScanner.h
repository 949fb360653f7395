#pragma once

#include <stop_token>
#include <string>

#include "OrvikApplication/ReadOnlyServices.h"

namespace orvik
{

// The read-only scanner: walks every scan root depth first (pre-order, hidden entries included)
// and hands one StorageObservation per measured entry to the caller.
//
// - Never writes anything, never follows a symbolic link (links are counted and passed over), and
//   with request.stayOnVolume never enters another mounted volume (one volumeBoundarySkipped issue
//   per crossing). A root is opened with ObservedFileAccess and walked from that very descriptor;
//   every folder below it is opened relative to its parent with O_NOFOLLOW | O_DIRECTORY, so a
//   folder swapped for a link during the walk is never entered.
// - One stat call per entry; not limited by PATH_MAX nor by the descriptor limit (descriptors are
//   held for the upper levels only). Memory does not grow with the number of entries, only with the
//   depth and the width of the folders being walked.
// - Problems with roots and entries become ScanIssues (the first 250 kept, all counted by kind);
//   issue paths carry the home folder as "~". Byte totals saturate at the largest 64-bit value.
// - The walk runs on a thread of its own; the calling thread delivers the observations and the
//   progress (at most one report per 0.2 s, then a final "Building your explanation") in walk
//   order, one call at a time. In between, it measures entries of wide folders and reads folders
//   ahead of the walk (what is delivered, and in which order, does not depend on which thread
//   measured an entry).
// - A stop requested on `stop` is noticed at the next entry; what is still queued is dropped and
//   scan throws ScanCancelled. An exception thrown by a callback stops the walk and is rethrown
//   once the walk's thread has ended.
//
// Immutable: any number of instances and concurrent scans may exist.
class FileSystemScanner final : public FileSystemReading
{
public:
    FileSystemScanner() = default;
    // Issues that say the system refused a location name it `systemName` ("macOS" by default).
    explicit FileSystemScanner(std::string systemName)
        : m_systemName(std::move(systemName))
    {
    }

    [[nodiscard]] ScanSummary scan(const ScanRequest &request,
        const SinkFactory &newSink,
        const ProgressCallback &onProgress,
        std::stop_token stop) const override;

private:
    std::string m_systemName = "macOS";
};

} // namespace orvik
