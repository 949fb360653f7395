#pragma once

#include <cstddef>

#include "OrvikApplication/ReadOnlyServices.h"
#include "OrvikApplication/Stopping/StopToken.h"
#include "OrvikDomain/Profile.h"

namespace orvik
{

// The read-only scanner: walks every scan root depth first (pre-order, hidden entries included)
// with a few walkers that share the work, and hands one StorageObservation per measured entry to
// the sink of the walker that measured it.
//
// - Never writes anything, never follows a symbolic link (links are counted and passed over), and
//   with request.stayOnVolume never enters another mounted volume (one volumeBoundarySkipped issue
//   per crossing). A root is opened with ObservedFileAccess and walked from that very descriptor;
//   every folder below it is opened relative to its parent with O_NOFOLLOW | O_DIRECTORY, so a
//   folder swapped for a link during the walk is never entered. A folder that is one of its own
//   ancestors is reported and not entered.
// - One stat call per entry; not limited by PATH_MAX nor by the descriptor limit (each walker
//   holds descriptors for the upper levels only). Memory does not grow with the number of
//   entries, only with the depth and the width of the folders being walked.
// - The walkers (Walk/Walker.h) run on the calling thread and on threads of their own. Roots are
//   walked one after the other: the calling thread's walker starts each one, and a walker that
//   runs out of work gets part of another's (Walk/WorkSharing.h). Each walker delivers what it
//   measures to its own sink, on its own thread, one entry at a time and without waiting for any
//   other thread, with the entry's place in walk order.
// - Problems with roots and entries become ScanIssues (the first 250 in walk order kept, all
//   counted by kind; Walk/IssueLog.h); issue paths carry the home folder as "~". Byte totals
//   saturate at the largest 64-bit value. Progress: at most one report per 0.2 s, from any walker
//   (Walk/ProgressReporter.h), then, once every walker is done, a final "Building your
//   explanation" on the calling thread.
// - A stop requested on `stop` is noticed by every walker at its next entry; scan throws
//   ScanCancelled once all of them have stopped. An exception thrown by a sink or by onProgress
//   stops every walker and is rethrown once all of them have stopped.
// - Issue messages that name the system (a folder it did not allow to be read), and the one for a
//   root that is a link, are worded for the profile given at construction.
//
// Immutable: any number of instances and concurrent scans may exist.
class FileSystemScanner final : public FileSystemReading
{
public:
    struct Options {
        // How many walkers a scan uses: 0 for one per processor (at most 8, and fewer when the
        // descriptor limit is low); 1 walks on the calling thread alone, in walk order.
        std::size_t walkers = 0;
        // Whether the block maps of large files are read where blocks can be shared, to tell
        // what removal would give back (Walk/Walker.h).
        bool readSharedBlocks = true;
    };

    // Issues are worded for `profile`.
    explicit FileSystemScanner(Profile profile) noexcept
        : m_profile(profile)
    {
    }
    FileSystemScanner(Profile profile, Options options) noexcept
        : m_profile(profile)
        , m_options(options)
    {
    }

    [[nodiscard]] ScanSummary scan(const ScanRequest &request,
        const SinkFactory &newSink,
        const ProgressCallback &onProgress,
        StopToken stop) const override;

private:
    Profile m_profile;
    Options m_options;
};

} // namespace orvik
