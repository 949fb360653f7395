#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "OrvikApplication/ReadOnlyServices.h"
#include "OrvikApplication/Stopping/StopToken.h"
#include "OrvikApplication/WalkOrder.h"
#include "OrvikDomain/FileIdentity.h"
#include "OrvikDomain/ScanModels.h"
#include "OrvikDomain/StorageObservation.h"
#include "OrvikInfrastructure/Posix/BlockSharing.h"
#include "OrvikInfrastructure/Posix/UniqueFd.h"
#include "OrvikInfrastructure/Posix/Walk/EntryStatus.h"
#include "OrvikInfrastructure/Posix/Walk/FolderListing.h"
#include "OrvikInfrastructure/Posix/Walk/IssueLog.h"
#include "OrvikInfrastructure/Posix/Walk/ProgressReporter.h"
#include "OrvikInfrastructure/Posix/Walk/WorkSharing.h"

// One walker of a scan.
namespace orvik::walk
{

// Thrown inside a walker when the scan's stop was requested.
struct WalkStopped {
};

// What the walkers of one scan share; it outlives them.
// The order of the passed-over folders: by device, then inode.
[[nodiscard]] inline bool identityOrder(const FileIdentity &a, const FileIdentity &b) noexcept
{
    return a.device != b.device ? a.device < b.device : a.inode < b.inode;
}

struct WalkSetup {
    const ScanRequest *request = nullptr;
    WorkSharing *sharing = nullptr;
    ProgressReporter *progress = nullptr;
    std::atomic<bool> *statxMissing = nullptr; // see readStatus
    std::size_t walkers = 1;
    // Folders of the upper levels keep their descriptor while their subfolders are walked;
    // deeper ones give it up and get it back through ".." of the subfolder.
    std::size_t levelsKeptOpen = 2;
    // The words of the issues that name the system or refuse a linked root.
    const IssueWording *wording = &kMacWording;
    // The request's passed-over folders as they were found when the scan began, sorted by
    // identityOrder.
    const std::vector<FileIdentity> *passedOver = nullptr;
    // Whether the block maps of large files are read where the file system can share blocks
    // (BlockSharing.h).
    bool readSharedBlocks = true;
};

// Walks depth first on the thread that calls it, measuring every entry with one stat call and
// handing each observation, with its place in walk order, to its own sink, where it is classified
// and aggregated on this same thread. A folder's whole listing is read before its entries are
// visited, in listing order, each subfolder's contents right after it (pre-order), so that a
// folder needs its descriptor only for the relative calls of its own entries.
//
// - Never follows a symbolic link (links are counted and passed over); with the request's
//   stayOnVolume never enters another mounted volume; never enters a folder that is one of its
//   own ancestors. Every folder is opened relative to its parent with O_NOFOLLOW | O_DIRECTORY,
//   so a folder swapped for a link after it was measured is never entered.
// - Not limited by PATH_MAX nor by the descriptor limit: at most levelsKeptOpen descriptors are
//   held for the upper levels (and one more per slice handed over), deeper folders are found
//   again through ".." of their subfolder, or down from the nearest level that kept its
//   descriptor, checking each folder's identity on the way. A folder that cannot be found again
//   is recorded as changed, and the rest of it passed over.
// - Before each entry it asks the scan's WorkSharing whether another walker waits; then it gives
//   away the later half of what is left of its uppermost folder that has anything left (with a
//   descriptor of its own for that folder, opened through the walker's), and walks on with the
//   rest.
// - Tells with each file how many hard links it has, and, on a volume whose file system can
//   share blocks, how the blocks of each regular file of at least BlockSharing::kSmallestReadBytes
//   are shared (one open and one block-map call more for such a file; none elsewhere).
// - Counts into its own progress counters and records problems in its own IssueLog, each at its
//   place in walk order, so that what a scan reports does not depend on which walker did what.
// - Checks the scan's stop before every entry and while listing a folder; throws WalkStopped.
//   What the sink throws goes through unchanged.
class Walker
{
public:
    Walker(const WalkSetup &setup, std::size_t index, ObservationSink &sink, StopToken stop);

    // Walks root `rootIndex` of the request, as far as no part of it is handed over.
    void walkRoot(std::size_t rootIndex);
    // Walks a slice another walker handed over.
    void walkSlice(FolderSlice &&slice);

    // The walker's own figures, once it is done.
    [[nodiscard]] std::int64_t symbolicLinks() const noexcept { return m_symbolicLinks; }
    [[nodiscard]] std::int64_t logicalBytes() const noexcept { return m_logicalBytes; }
    [[nodiscard]] IssueLog &issues() noexcept { return m_issues; }
    // The optional roots this walker found missing, by index in the request.
    [[nodiscard]] const std::vector<std::size_t> &absentRoots() const noexcept { return m_absentRoots; }

private:
    struct Frame {
        posix::UniqueFd fd;
        FileIdentity identity;
        std::size_t pathLength = 0; // length of the folder's path in m_path
        Listing listing;
        std::uint64_t firstIndex = 0; // the index of listing's first name in the folder's listing
        std::size_t next = 0; // the next entry of `listing` to visit
        std::size_t end = 0; // the entries from here on were handed over (or there are no more)
        std::uint64_t run = 0; // the run number of this visit of the folder (WalkPlace::run)
    };

    void checkStop() const;
    [[nodiscard]] std::uint64_t newRun() noexcept;

    void walkFrames();
    void visitEntry(std::size_t index);
    void enterFolder(std::size_t index, const FileIdentity &identity);
    void leaveFrame();
    [[nodiscard]] bool reopen(std::size_t level, int childFd);
    [[nodiscard]] bool isOnTheWayDown(const FileIdentity &identity) const noexcept;
    // Hands over part of the work left when another walker waits for some.
    void shareWork();

    // Entry `index` of the current folder: its place, and that place kept.
    [[nodiscard]] WalkPlace placeOf(std::size_t index) const noexcept;
    [[nodiscard]] WalkPosition positionOf(std::size_t index) const;

    void deliverDirectory(std::string_view path, const FileIdentity &identity, const WalkPlace &place);
    void deliverEntry(const EntryStatus &entry, StorageEntryKind kind, const WalkPlace &place, std::size_t index);
    // What the volume of `entry` allows, asked once per device through the current folder.
    [[nodiscard]] const BlockSharing::Volume &sharingOf(const EntryStatus &entry);

    WalkSetup m_setup;
    std::size_t m_index;
    ObservationSink *m_sink;
    StopToken m_stop;
    ProgressReporter::Counters *m_counters;

    std::int64_t m_symbolicLinks = 0;
    std::int64_t m_logicalBytes = 0;
    IssueLog m_issues;
    std::vector<std::size_t> m_absentRoots;

    // What is being walked: a root, or a slice of a folder below it.
    std::size_t m_rootIndex = 0;
    VolumeKey m_rootVolume;
    bool m_volumeCheck = false;
    std::vector<FileIdentity> m_ancestors; // the folders above the first frame, for a slice
    std::vector<Frame> m_frames;
    std::size_t m_depth = 0;
    std::string m_path; // the path of the entry being visited
    std::vector<std::uint64_t> m_chain; // the place of the current folder
    std::string m_scratchName;

    std::uint64_t m_runs = 0;
    std::size_t m_shareFrom = 0; // the uppermost frame that may have work to share
    unsigned m_shareBackoff = 0; // entries to pass before looking for work to share again
    std::vector<char> m_buffer;
    StorageObservation m_observation; // refilled for every entry
    VolumeText m_volumeText;
    std::uint64_t m_sharingDevice = 0;
    bool m_sharingKnown = false;
    BlockSharing::Volume m_sharingVolume;
};

} // namespace orvik::walk
