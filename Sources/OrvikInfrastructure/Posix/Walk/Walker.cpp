#include "OrvikInfrastructure/Posix/Walk/Walker.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

#include "OrvikApplication/Stopping/StopToken.h"
#include "OrvikDomain/ByteCount.h"
#include "OrvikInfrastructure/Posix/DeviceNumber.h"
#include "OrvikInfrastructure/Posix/ObservedFileAccess.h"
#include "OrvikInfrastructure/Posix/PosixCalls.h"

namespace orvik::walk
{

namespace
{

// Folders are listed through a descriptor of their own. O_NOFOLLOW | O_DIRECTORY: a folder that
// was swapped for a link (or anything else) since it was measured is not entered.
constexpr int kListFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
// A folder reopened only to serve as the base of further relative calls.
constexpr int kBaseFlags = posix::kLookupOnlyOpen | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// After a walker could not open a descriptor to hand work over with, it looks again only after
// this many entries.
constexpr unsigned kShareBackoff = 64;

// The place after everything inside a folder: where a problem found on leaving it belongs.
constexpr std::uint64_t kAfterContents = std::numeric_limits<std::uint64_t>::max();

void addTo(std::atomic<std::int64_t> &counter, std::int64_t amount) noexcept
{
    // Written by its walker only.
    counter.store(saturatingAdd(counter.load(std::memory_order_relaxed), amount), std::memory_order_relaxed);
}

} // namespace

Walker::Walker(const WalkSetup &setup, std::size_t index, ObservationSink &sink, StopToken stop)
    : m_setup(setup)
    , m_index(index)
    , m_sink(&sink)
    , m_stop(std::move(stop))
    , m_counters(&setup.progress->counters(index))
    , m_issues(*setup.wording)
    , m_buffer(kListingBufferSize)
{
}

void Walker::checkStop() const
{
    if (m_stop.stopRequested()) {
        throw WalkStopped{};
    }
}

std::uint64_t Walker::newRun() noexcept
{
    // Unique in the scan, never 0.
    return ++m_runs * m_setup.walkers + m_index + 1;
}

void Walker::walkRoot(std::size_t rootIndex)
{
    m_rootIndex = rootIndex;
    const ScanRoot &root = m_setup.request->roots[rootIndex];
    const WalkPosition rootPlace({}, rootIndex);
    // A path refused on its text alone never reaches the system and sets no error number; it is
    // reported rather than dropped, optional or not.
    // The root folder itself is walked when a whole disk is measured.
    const bool rootFolder = ObservedFileAccess::isRootFolder(root.path);
    if (!rootFolder && !ObservedFileAccess::acceptsPath(root.path)) {
        m_issues.record(ScanIssueKind::unavailableRoot, root.path, kAreaNotAvailable, rootPlace);
        return;
    }
    std::optional<posix::UniqueFd> opened =
        rootFolder ? ObservedFileAccess::openRootFolder() : ObservedFileAccess::openPath(root.path);
    if (!opened) {
        const int error = errno;
        if (error == EPERM || error == EACCES) {
            m_issues.record(ScanIssueKind::permissionDenied, root.path, kAreaNotAvailable, rootPlace);
        } else if (error == ELOOP) {
            m_issues.record(ScanIssueKind::unavailableRoot, root.path, m_setup.wording->linkedRoot, rootPlace);
        } else if (error == ENOENT && root.isOptional) {
            m_absentRoots.push_back(rootIndex);
        } else {
            m_issues.record(ScanIssueKind::unavailableRoot, root.path, kAreaNotAvailable, rootPlace);
        }
        return;
    }
    EntryStatus rootStatus;
    if (readStatus(opened->get(), "", rootStatus, *m_setup.statxMissing) != 0 || rootStatus.type != S_IFDIR) {
        m_issues.record(ScanIssueKind::unavailableRoot, root.path, kNotAFolder, rootPlace);
        return;
    }
    deliverDirectory(root.path, rootStatus.identity(), WalkPlace{{}, rootIndex, newRun()});

    // The walk starts from the descriptor that was opened and checked, never from the path again,
    // so a root swapped for a link after its check is not followed.
    posix::OpenResult listing = posix::openAt(opened->get(), ".", kListFlags);
    opened->reset();
    if (listing.error != 0) {
        if (listing.error == EACCES || listing.error == EPERM) {
            m_issues.record(ScanIssueKind::permissionDenied, root.path, m_setup.wording->areaNotEnumerated, rootPlace);
        } else {
            m_issues.record(ScanIssueKind::metadataUnavailable, root.path, kNotExamined, rootPlace);
        }
        return;
    }
    checkStop();
    m_rootVolume = rootStatus.volume();
    m_volumeCheck = m_setup.request->stayOnVolume;

    // Entries are named base + "/" + name: the root folder's base is empty.
    std::string_view base = root.path;
    while (!base.empty() && base.back() == '/') {
        base.remove_suffix(1);
    }
    m_path.assign(base);
    m_ancestors.clear();
    m_chain.assign(1, rootIndex);
    if (m_frames.empty()) {
        m_frames.emplace_back();
    }
    m_depth = 0;
    m_shareFrom = 0;
    Frame &frame = m_frames[0];
    frame.fd = std::move(listing.fd);
    frame.identity = rootStatus.identity();
    frame.pathLength = m_path.size();
    frame.firstIndex = 0;
    frame.next = 0;
    frame.run = newRun();
    const int error = readListing(frame.fd.get(), frame.listing, m_buffer, m_stop);
    if (error == ECANCELED && m_stop.stopRequested()) {
        throw WalkStopped{};
    }
    if (error != 0) {
        m_issues.recordFolderFailure(root.path, error, rootPlace);
    }
    frame.end = frame.listing.count();
    walkFrames();
}

void Walker::walkSlice(FolderSlice &&slice)
{
    m_rootIndex = slice.rootIndex;
    m_rootVolume = slice.rootVolume;
    m_volumeCheck = slice.volumeCheck;
    m_path = std::move(slice.path);
    m_chain = std::move(slice.chain);
    m_ancestors = std::move(slice.ancestors);
    if (m_frames.empty()) {
        m_frames.emplace_back();
    }
    m_depth = 0;
    m_shareFrom = 0;
    Frame &frame = m_frames[0];
    frame.fd = std::move(slice.fd);
    frame.identity = m_ancestors.back();
    m_ancestors.pop_back();
    frame.pathLength = m_path.size();
    frame.listing = std::move(slice.names);
    frame.firstIndex = slice.firstIndex;
    frame.next = 0;
    frame.end = frame.listing.count();
    frame.run = newRun();
    walkFrames();
}

void Walker::walkFrames()
{
    for (;;) {
        if (m_frames[m_depth].next >= m_frames[m_depth].end) {
            if (m_depth == 0) {
                m_frames[0].fd.reset();
                m_frames[0].listing.trim();
                return;
            }
            leaveFrame();
            continue;
        }
        if (m_setup.sharing->wanted()) {
            shareWork();
        }
        Frame &frame = m_frames[m_depth];
        if (frame.next >= frame.end) {
            continue; // all of it was handed over
        }
        const std::size_t index = frame.next++;
        m_path.resize(frame.pathLength);
        m_path.push_back('/');
        m_path.append(frame.listing.name(index), frame.listing.length(index));
        visitEntry(index);
        checkStop();
    }
}

WalkPlace Walker::placeOf(std::size_t index) const noexcept
{
    const Frame &frame = m_frames[m_depth];
    return WalkPlace{m_chain, frame.firstIndex + index, frame.run};
}

WalkPosition Walker::positionOf(std::size_t index) const
{
    return WalkPosition(placeOf(index));
}

// `index` is an entry of the current folder; the frames may move by what this does.
void Walker::visitEntry(std::size_t index)
{
    EntryStatus entry;
    const Frame &frame = m_frames[m_depth];
    if (const int error = readStatus(frame.fd.get(), frame.listing.name(index), entry, *m_setup.statxMissing);
        error != 0) {
        m_issues.recordEntryFailure(m_path, error, positionOf(index));
        return;
    }
    if (entry.type == S_IFLNK) {
        ++m_symbolicLinks;
        return;
    }
    if (m_volumeCheck && !entry.volume().sameVolume(m_rootVolume)) {
        m_issues.record(ScanIssueKind::volumeBoundarySkipped, m_path, kOtherVolume, positionOf(index));
        return;
    }
    if (entry.type == S_IFDIR) {
        const FileIdentity identity = entry.identity();
        if (m_setup.passedOver != nullptr && !m_setup.passedOver->empty()
            && std::binary_search(m_setup.passedOver->begin(), m_setup.passedOver->end(), identity, identityOrder)) {
            return;
        }
        addTo(m_counters->directories, 1);
        deliverDirectory(m_path, identity, placeOf(index));
        m_setup.progress->counted(*m_counters);
        if (isOnTheWayDown(identity)) {
            // A folder that is one of its own ancestors (a bind mount of a folder inside itself):
            // walking it again would never end.
            m_issues.record(ScanIssueKind::metadataUnavailable, m_path, kNotExamined, positionOf(index));
            return;
        }
        enterFolder(index, identity);
        return;
    }
    const StorageEntryKind kind = entry.type == S_IFREG ? StorageEntryKind::file : StorageEntryKind::other;
    addTo(m_counters->files, 1);
    addTo(m_counters->measuredBytes, entry.hasAllocated ? entry.allocatedBytes : entry.logicalBytes);
    m_logicalBytes = saturatingAdd(m_logicalBytes, entry.logicalBytes);
    deliverEntry(entry, kind, placeOf(index), index);
    m_setup.progress->counted(*m_counters);
}

void Walker::deliverDirectory(std::string_view path, const FileIdentity &identity, const WalkPlace &place)
{
    m_observation.assign(path,
        m_setup.request->roots[m_rootIndex].path,
        0,
        0,
        StorageEntryKind::directory,
        std::nullopt,
        std::nullopt,
        identity);
    m_sink->observe(m_observation, place);
}

const BlockSharing::Volume &Walker::sharingOf(const EntryStatus &entry)
{
    if (!m_sharingKnown || m_sharingDevice != entry.device) {
        m_sharingVolume = BlockSharing::volumeOf(m_frames[m_depth].fd.get());
        m_sharingDevice = entry.device;
        m_sharingKnown = true;
    }
    return m_sharingVolume;
}

void Walker::deliverEntry(const EntryStatus &entry, StorageEntryKind kind, const WalkPlace &place, std::size_t index)
{
    m_observation.assign(m_path,
        m_setup.request->roots[m_rootIndex].path,
        entry.logicalBytes,
        entry.allocated(),
        kind,
        entry.modified,
        m_volumeText.of(entry.volume()),
        kind == StorageEntryKind::file ? std::optional(entry.identity()) : std::nullopt);
    if (kind == StorageEntryKind::file) {
        FileSharing &sharing = m_observation.sharing();
        sharing.linkCount = entry.links;
        if (m_setup.readSharedBlocks && entry.allocatedBytes >= BlockSharing::kSmallestReadBytes) {
            if (const BlockSharing::Volume &volume = sharingOf(entry); volume.canShare) {
                const Frame &frame = m_frames[m_depth];
                if (!BlockSharing::read(frame.fd.get(), frame.listing.name(index), entry.identity(), sharing)) {
                    sharing.notChecked = true;
                }
                sharing.snapshots = volume.snapshots;
            }
        }
    }
    m_sink->observe(m_observation, place);
}

bool Walker::isOnTheWayDown(const FileIdentity &identity) const noexcept
{
    for (const FileIdentity &ancestor : m_ancestors) {
        if (ancestor == identity) {
            return true;
        }
    }
    for (std::size_t level = 0; level <= m_depth; ++level) {
        if (m_frames[level].identity == identity) {
            return true;
        }
    }
    return false;
}

// Enters the folder at entry `index` of the current frame, measured as `identity`.
void Walker::enterFolder(std::size_t index, const FileIdentity &identity)
{
    const std::size_t parent = m_depth;
    posix::OpenResult opened =
        posix::openAt(m_frames[parent].fd.get(), m_frames[parent].listing.name(index), kListFlags);
    if (opened.error != 0) {
        m_issues.recordFolderFailure(m_path, opened.error, positionOf(index));
        return;
    }
    m_chain.push_back(m_frames[parent].firstIndex + index);
    if (m_frames.size() <= parent + 1) {
        m_frames.emplace_back();
    }
    Frame &child = m_frames[parent + 1];
    child.fd = std::move(opened.fd);
    child.identity = identity;
    child.pathLength = m_path.size();
    child.firstIndex = 0;
    child.next = 0;
    child.run = newRun();
    m_depth = parent + 1;
    const int error = readListing(child.fd.get(), child.listing, m_buffer, m_stop);
    if (error == ECANCELED && m_stop.stopRequested()) {
        throw WalkStopped{};
    }
    if (error != 0) {
        // At the folder's own place: the end of the chain names it.
        m_issues.recordFolderFailure(m_path,
            error,
            WalkPosition(std::span<const std::uint64_t>(m_chain.data(), m_chain.size() - 1), m_chain.back()));
    }
    child.end = child.listing.count();
    if (parent >= m_setup.levelsKeptOpen) {
        m_frames[parent].fd.reset();
    }
}

void Walker::leaveFrame()
{
    const std::size_t child = m_depth;
    const std::size_t parent = child - 1;
    if (!m_frames[parent].fd && !reopen(parent, m_frames[child].fd.get())) {
        // The folder is no longer where the walk left it: the rest of it is passed over.
        WalkPosition place(std::span<const std::uint64_t>(m_chain.data(), m_chain.size() - 1), m_chain.back());
        place.append(kAfterContents);
        m_path.resize(m_frames[parent].pathLength);
        const std::string_view folder = m_path.empty() ? std::string_view("/") : std::string_view(m_path);
        m_issues.record(ScanIssueKind::transientFileChange, folder, kFileChanged, std::move(place));
        m_frames[parent].next = m_frames[parent].end;
    }
    m_frames[child].fd.reset();
    m_frames[child].listing.trim();
    m_chain.pop_back();
    m_depth = parent;
    m_shareFrom = std::min(m_shareFrom, m_depth);
}

namespace
{

bool stillNames(int fd, const FileIdentity &identity)
{
    struct ::stat status = {};
    return posix::fileStatus(fd, status) == 0 && posix::deviceKey(status.st_dev) == identity.device
        && static_cast<std::uint64_t>(status.st_ino) == identity.inode;
}

} // namespace

// Gives frame `level` a descriptor again: ".." of its subfolder when that is still the same
// folder, else down from the nearest frame above that has one, checking every folder on the way.
bool Walker::reopen(std::size_t level, int childFd)
{
    Frame &frame = m_frames[level];
    if (childFd >= 0) {
        posix::OpenResult up = posix::openAt(childFd, "..", kBaseFlags);
        if (up.error == 0 && stillNames(up.fd.get(), frame.identity)) {
            frame.fd = std::move(up.fd);
            return true;
        }
    }
    std::size_t first = level;
    while (first > 0 && !m_frames[first - 1].fd) {
        --first;
    }
    if (first == 0) {
        return false;
    }
    posix::UniqueFd current;
    int base = m_frames[first - 1].fd.get();
    for (std::size_t step = first; step <= level; ++step) {
        const std::size_t start = m_frames[step - 1].pathLength + 1;
        m_scratchName.assign(m_path, start, m_frames[step].pathLength - start);
        posix::OpenResult next = posix::openAt(base, m_scratchName.c_str(), kBaseFlags);
        if (next.error != 0 || !stillNames(next.fd.get(), m_frames[step].identity)) {
            return false;
        }
        current = std::move(next.fd);
        base = current.get();
    }
    frame.fd = std::move(current);
    return true;
}

void Walker::shareWork()
{
    if (m_shareBackoff > 0) {
        --m_shareBackoff;
        return;
    }
    // The uppermost folder with anything left: its entries hold the most work. Of a folder above
    // the current one, half of what is left, rounded up, may go (the walker is busy in its
    // subfolder); of the current one, the later half. Folders above m_shareFrom were found to have
    // nothing left, and a folder never gets more.
    for (std::size_t level = m_shareFrom; level <= m_depth; ++level) {
        Frame &frame = m_frames[level];
        const std::size_t left = frame.end - frame.next;
        const std::size_t given = level < m_depth ? (left + 1) / 2 : left / 2;
        if (given == 0 || !frame.fd) {
            if (left == 0 && level == m_shareFrom) {
                ++m_shareFrom;
            }
            continue;
        }
        // A descriptor of its own for the same folder, rather than a duplicate: two walkers that
        // measure entries of one folder then never count references on one open file.
        posix::OpenResult copy = posix::openAt(frame.fd.get(), ".", kBaseFlags);
        if (copy.error != 0) {
            m_shareBackoff = kShareBackoff;
            return;
        }
        const std::size_t from = frame.end - given;
        FolderSlice slice;
        slice.fd = std::move(copy.fd);
        slice.path.assign(m_path, 0, frame.pathLength);
        const std::size_t chainLength = m_chain.size() - (m_depth - level);
        slice.chain.assign(m_chain.begin(), m_chain.begin() + static_cast<std::ptrdiff_t>(chainLength));
        slice.ancestors = m_ancestors;
        for (std::size_t above = 0; above <= level; ++above) {
            slice.ancestors.push_back(m_frames[above].identity);
        }
        slice.names = frame.listing.part(from, frame.end);
        slice.firstIndex = frame.firstIndex + from;
        slice.rootIndex = m_rootIndex;
        slice.rootVolume = m_rootVolume;
        slice.volumeCheck = m_volumeCheck;
        frame.end = from;
        m_setup.sharing->give(std::move(slice));
        return;
    }
}

} // namespace orvik::walk
