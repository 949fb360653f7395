// Long on purpose for now: the stat layer, the hand-off to the delivering thread, measuring and
// reading ahead and the walk itself share state that is not yet behind small interfaces. It is to
// be rebuilt as small parts (walker, work sharing, folder listing, per-folder aggregation, merge).
#include "OrvikInfrastructure/Posix/FileSystemScanner.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#if defined(__linux__)
#include <sys/sysmacros.h>
#endif
#include <unistd.h>

#include "OrvikDomain/ByteCount.h"
#include "OrvikDomain/LexicalPath.h"
#include "OrvikInfrastructure/Posix/ObservationRing.h"
#include "OrvikInfrastructure/Posix/ObservedFileAccess.h"
#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "OrvikInfrastructure/Posix/UserEnvironment.h"
#if defined(__linux__)
#include "OrvikInfrastructure/Linux/LinuxCalls.h"
#endif

namespace orvik
{

namespace
{

using Clock = std::chrono::steady_clock;

constexpr auto kProgressInterval = std::chrono::milliseconds(200);
constexpr unsigned kEntriesPerClockRead = 8;
constexpr std::size_t kMaxKeptIssues = 250;
constexpr std::size_t kDirectoryBufferSize = std::size_t{64} * 1024;
// A frame's listing above this size is given back when the frame is left, so one huge folder does
// not pin its memory for the rest of the scan.
constexpr std::size_t kRetainedListingBytes = 1 << 20;
// Folders of the upper levels keep their descriptor while their subfolders are walked; deeper
// ones give it up and get it back through ".." of the subfolder. Kept well below the usual
// descriptor limit, since the rest of the process needs descriptors too.
constexpr std::size_t kMaxLevelsKeptOpen = 64;
// Measuring ahead on a second thread pays for a folder of a few entries and more. At most this
// many listings are shared with that thread at a time, each with a descriptor of its own.
constexpr std::size_t kMinEntriesShared = 4;
constexpr std::size_t kMaxListingsShared = 8;
constexpr std::size_t kMaxSpareListings = 16;
// Folders read ahead of the walk: at most this many wait for it at a time (each holds a
// descriptor), each of at most so many entries.
constexpr std::size_t kMaxFoldersReadAhead = 16;
constexpr std::size_t kMaxEntriesReadAhead = 4096;
// How long the walk spins on an entry the other thread is measuring before it yields the core.
constexpr unsigned kSpinsBeforeYield = 128;
// The delivering thread measures ahead of the walk while fewer than this many observations wait
// for it (the walk may fill the ring, and then waits itself), and looks this long for more work
// before it sleeps.
constexpr std::uint64_t kDeliveryBacklog = ObservationRing::kCapacity / 2;
constexpr auto kIdleWait = std::chrono::microseconds(50);
constexpr std::uint64_t kDeliveryChunk = 64;

constexpr std::string_view kWalkSystemName = "macOS"; // how the messages below name the system
constexpr std::string_view kBuildingExplanation = "Building your explanation";
constexpr std::string_view kAreaNotAvailable = "This scan area was not available.";
constexpr std::string_view kNotAFolder = "This location is not an available folder.";
constexpr std::string_view kAreaNotEnumerated = "macOS did not allow this scan area to be enumerated.";
constexpr std::string_view kFileChanged = "A file changed while the scan was running.";
constexpr std::string_view kMetadataUnreadable = "Metadata for this item could not be read.";
constexpr std::string_view kOtherVolume =
    "A different mounted volume was skipped to prevent accidental cross-volume scanning.";
constexpr std::string_view kLocationNotReadable = "macOS did not allow this location to be read.";
constexpr std::string_view kNotExamined = "This location could not be examined.";

// Folders are listed through a descriptor of their own. O_NOFOLLOW | O_DIRECTORY: a folder that
// was swapped for a link (or anything else) since it was measured is not entered.
constexpr int kListFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
// A folder reopened only to serve as the base of further relative calls.
constexpr int kBaseFlags = posix::kLookupOnlyOpen | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

constexpr std::int64_t kMaxBytes = std::numeric_limits<std::int64_t>::max();

[[maybe_unused]] std::int64_t clampToBytes(std::uint64_t value) noexcept
{
    return value > static_cast<std::uint64_t>(kMaxBytes) ? kMaxBytes : static_cast<std::int64_t>(value);
}

std::int64_t blocksToBytes(std::uint64_t blocks) noexcept
{
    return blocks > static_cast<std::uint64_t>(kMaxBytes) / 512U ? kMaxBytes : static_cast<std::int64_t>(blocks * 512U);
}

// A time stamp as a system_clock time point, or absent when it lies outside what the clock can
// represent (nanosecond ticks cover the years 1678 to 2261; file systems allow more).
std::optional<TimePoint> timePoint(std::int64_t seconds, std::int64_t nanoseconds) noexcept
{
    using Duration = TimePoint::duration;
    constexpr std::int64_t kTicksPerSecond = Duration::period::den / Duration::period::num;
    constexpr std::int64_t kMaxSeconds = std::numeric_limits<Duration::rep>::max() / kTicksPerSecond - 1;
    if (seconds > kMaxSeconds || seconds < -kMaxSeconds) {
        return std::nullopt;
    }
    return TimePoint(
        std::chrono::duration_cast<Duration>(std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds)));
}

// Which volume an entry is on: its mount when the system tells it (a bind mount keeps the device
// number of its source, so only the mount tells it apart), else its device.
struct VolumeKey {
    std::uint64_t device = 0;
    std::uint64_t mount = 0;
    bool hasMount = false;

    [[nodiscard]] bool sameVolume(const VolumeKey &other) const noexcept
    {
        return hasMount && other.hasMount ? mount == other.mount : device == other.device;
    }
    friend bool operator==(const VolumeKey &, const VolumeKey &) = default;
};

// The text form of a volume ("device:N" or "mount:N"), formatted again only when the volume
// changes.
class VolumeText
{
public:
    std::string_view of(const VolumeKey &volume) noexcept
    {
        if (m_length == 0 || !(volume == m_key)) {
            const std::string_view prefix = volume.hasMount ? "mount:" : "device:";
            char *const begin = m_text.data();
            std::memcpy(begin, prefix.data(), prefix.size());
            const auto result = std::to_chars(
                begin + prefix.size(), begin + m_text.size(), volume.hasMount ? volume.mount : volume.device);
            m_length = static_cast<std::size_t>(result.ptr - begin);
            m_key = volume;
        }
        return {m_text.data(), m_length};
    }

private:
    VolumeKey m_key;
    std::array<char, 32> m_text = {};
    std::size_t m_length = 0;
};

// What one stat call told about an entry. Kept compact (no optionals) so that it fits, together
// with its hand-over state, in one cache line of an EntryRecord.
struct EntryStatus {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t mount = 0;
    std::int64_t logicalBytes = 0;
    std::int64_t allocatedBytes = 0;
    TimePoint::rep modified = 0; // ticks since the epoch
    mode_t type = 0; // the S_IFMT bits
    bool hasAllocated = false;
    bool hasModified = false;
    bool hasMount = false;

    [[nodiscard]] FileIdentity identity() const noexcept { return FileIdentity{device, inode}; }
    [[nodiscard]] VolumeKey volume() const noexcept { return VolumeKey{device, mount, hasMount}; }
    [[nodiscard]] std::optional<std::int64_t> allocated() const noexcept
    {
        return hasAllocated ? std::optional(allocatedBytes) : std::nullopt;
    }
    [[nodiscard]] std::optional<TimePoint> modificationDate() const noexcept
    {
        return hasModified ? std::optional(TimePoint(TimePoint::duration(modified))) : std::nullopt;
    }
    void setModificationDate(std::optional<TimePoint> date) noexcept
    {
        hasModified = date.has_value();
        modified = date ? date->time_since_epoch().count() : 0;
    }
};

// One stat call: statx where the system has it, else fstatat. The first ENOSYS from statx sets
// `statxMissing`, shared by every thread of the scan, and fstatat is used from then on. `name`
// empty: `directoryFd` itself. Every field of `out` is written on success.
int readStatus(int directoryFd, const char *name, EntryStatus &out, std::atomic<bool> &statxMissing) noexcept
{
    const bool itself = *name == '\0';
#if defined(ORVIK_HAVE_STATX)
    if (!statxMissing.load(std::memory_order_relaxed)) {
        struct ::statx extended; // filled completely by the kernel
        constexpr unsigned kMask = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_MNT_ID;
        const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (itself ? AT_EMPTY_PATH : 0);
        const int error = posix::extendedStatusAt(directoryFd, name, flags, kMask, extended);
        if (error == 0) {
            const unsigned got = extended.stx_mask;
            out.type = (got & STATX_TYPE) != 0 ? static_cast<mode_t>(extended.stx_mode & S_IFMT) : 0;
            out.device = static_cast<std::uint64_t>(makedev(extended.stx_dev_major, extended.stx_dev_minor));
            out.inode = extended.stx_ino;
            out.logicalBytes = (got & STATX_SIZE) != 0 ? clampToBytes(extended.stx_size) : 0;
            out.hasAllocated = (got & STATX_BLOCKS) != 0;
            out.allocatedBytes = out.hasAllocated ? blocksToBytes(extended.stx_blocks) : 0;
            out.setModificationDate((got & STATX_MTIME) != 0
                    ? timePoint(extended.stx_mtime.tv_sec, extended.stx_mtime.tv_nsec)
                    : std::nullopt);
            out.hasMount = (got & STATX_MNT_ID) != 0;
            out.mount = extended.stx_mnt_id;
            return 0;
        }
        if (error != ENOSYS) {
            return error;
        }
        // The kernel (or a filter in front of it) lacks statx: fstatat for the rest of the scan.
        statxMissing.store(true, std::memory_order_relaxed);
    }
#else
    (void)statxMissing;
#endif
    struct ::stat plain = {};
    int error = 0;
#if defined(AT_EMPTY_PATH)
    error = posix::fileStatusAt(directoryFd, name, plain, AT_SYMLINK_NOFOLLOW | (itself ? AT_EMPTY_PATH : 0));
#else
    error = itself ? posix::fileStatus(directoryFd, plain)
                   : posix::fileStatusAt(directoryFd, name, plain, AT_SYMLINK_NOFOLLOW);
#endif
    if (error != 0) {
        return error;
    }
    out.type = static_cast<mode_t>(plain.st_mode & S_IFMT);
    out.device = static_cast<std::uint64_t>(plain.st_dev);
    out.inode = static_cast<std::uint64_t>(plain.st_ino);
    out.logicalBytes = plain.st_size > 0 ? static_cast<std::int64_t>(plain.st_size) : 0;
    out.hasAllocated = true;
    out.allocatedBytes = plain.st_blocks > 0 ? blocksToBytes(static_cast<std::uint64_t>(plain.st_blocks)) : 0;
    out.setModificationDate(
        timePoint(static_cast<std::int64_t>(plain.st_mtim.tv_sec), static_cast<std::int64_t>(plain.st_mtim.tv_nsec)));
    out.hasMount = false;
    out.mount = 0;
    return 0;
}

// A pause instruction for short spin waits: lets the other hardware thread of the core run.
inline void relaxCpu() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}

// Guards the few short sections the walk and the measuring side share. It spins, then yields,
// rather than sleeping: being put to sleep and woken costs far more than the sections it guards.
class SpinLock
{
public:
    void lock() noexcept
    {
        for (unsigned spins = 0; m_locked.exchange(true, std::memory_order_acquire);) {
            while (m_locked.load(std::memory_order_relaxed)) {
                if (++spins < kSpinsBeforeYield) {
                    relaxCpu();
                } else {
                    std::this_thread::yield();
                }
            }
        }
    }
    // The standard library's Lockable names (std::unique_lock calls try_lock).
    bool try_lock() noexcept // NOLINT(readability-identifier-naming)
    {
        return !m_locked.load(std::memory_order_relaxed) && !m_locked.exchange(true, std::memory_order_acquire);
    }
    void unlock() noexcept { m_locked.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_locked{false};
};

// Who measures an entry of a shared listing. An entry is claimed (compare-exchange from
// unclaimed) by exactly one of the two threads; the measuring side hands its result over by
// storing `done` with release order. A folder it measured may then be read ahead (`done` to
// `readingAhead` to `ready`, the listing published with the release of `ready`); the walk takes a
// done or ready entry by a compare-exchange to `taken`, so the two never both have it.
enum EntryState : std::uint8_t {
    kUnclaimed,
    kClaimedByWalker,
    kClaimedByHelper,
    kDone,
    kReadingAhead,
    kReady,
    kTaken,
};

struct alignas(64) EntryRecord {
    std::atomic<std::uint8_t> state{kUnclaimed};
    int error = 0;
    EntryStatus status;
};
static_assert(sizeof(EntryRecord) == 64, "one entry's hand-over fills one cache line");

// The complete listing of one folder. While it is shared with the measuring side (`shared`),
// that side reads the names and claims entries from the end; nothing else in the block changes
// until it has let go of it.
//
// A listing the measuring side read ahead belongs to that side until it marks the parent's entry
// ready; from then on it is the walk's, which finds it in the parent's `readAhead`.
struct Listing {
    Listing() = default;
    Listing(const Listing &) = delete;
    Listing &operator=(const Listing &) = delete;
    Listing(Listing &&) = delete;
    Listing &operator=(Listing &&) = delete;
    ~Listing() { countOutOfWaiting(); }

    std::vector<char> names; // the names, each followed by a NUL
    std::vector<std::size_t> starts{0}; // where each name begins in `names`, then names.size()
    // Runtime-sized arrays that keep their capacity from folder to folder (see resetRecords).
    std::unique_ptr<EntryRecord[]> records; // NOLINT(modernize-avoid-c-arrays): one per name while shared
    // One per name while shared: the subfolder's listing when it was read ahead.
    std::unique_ptr<std::shared_ptr<Listing>[]> readAhead; // NOLINT(modernize-avoid-c-arrays)
    std::size_t recordCapacity = 0;
    std::size_t recordsInUse = 0;

    // Set by the walk before it shares the listing: how deep the folder lies, and which volume
    // the walk stays on, for the folders read ahead.
    std::size_t depth = 0;
    VolumeKey rootVolume;
    bool volumeCheck = false;

    // Read ahead: the records already hold what was measured (`helperNext` tells from where on),
    // and `fd` is the folder's descriptor for the walk to take over.
    bool wasReadAhead = false;
    posix::UniqueFd fd;
    // While read ahead and not yet taken over by the walk: the counter it is counted in.
    std::atomic<std::size_t> *waitingCount = nullptr;

    posix::UniqueFd helperFd; // the measuring side's own descriptor of the folder
    std::size_t helperNext = 0; // measuring side only: the entries below this one are left to try
    std::size_t readAheadNext = 0; // measuring side only: the next entry to consider reading ahead
    // Set by the walk when it shares the listing; cleared (release) by whoever drops the last
    // use of it on the measuring side, after which that side never touches the block again.
    std::atomic<bool> shared{false};
    // Cleared when measuring ahead is of no more use: the walk is done with the folder, or the
    // listing was pushed out by newer ones.
    std::atomic<bool> useful{false};

    [[nodiscard]] std::size_t count() const noexcept { return starts.size() - 1; }
    [[nodiscard]] const char *name(std::size_t index) const noexcept { return names.data() + starts[index]; }
    [[nodiscard]] std::size_t length(std::size_t index) const noexcept { return starts[index + 1] - starts[index] - 1; }
    void clear() noexcept
    {
        names.clear();
        starts.resize(1);
    }
    void countOutOfWaiting() noexcept
    {
        if (waitingCount != nullptr) {
            waitingCount->fetch_sub(1, std::memory_order_relaxed);
            waitingCount = nullptr;
        }
    }
    // Records for every name, all unclaimed, no subfolder read ahead.
    void resetRecords()
    {
        const std::size_t count = this->count();
        recordsInUse = count;
        if (recordCapacity < count) {
            records.reset();
            readAhead.reset();
            records = std::make_unique<EntryRecord[]>(count); // NOLINT(modernize-avoid-c-arrays)
            readAhead = std::make_unique<std::shared_ptr<Listing>[]>(count); // NOLINT(modernize-avoid-c-arrays)
            recordCapacity = count;
            return;
        }
        for (std::size_t index = 0; index < count; ++index) {
            records[index].state.store(kUnclaimed, std::memory_order_relaxed);
            readAhead[index].reset();
        }
    }
    // Drops the subfolders read ahead that the walk did not take.
    void dropReadAhead() noexcept
    {
        for (std::size_t index = 0; index < recordsInUse; ++index) {
            if (readAhead[index]) {
                readAhead[index]->useful.store(false, std::memory_order_relaxed);
                readAhead[index].reset();
            }
        }
        recordsInUse = 0;
    }
    // Gives back the memory of an unusually wide folder, so it is not pinned for the rest of the
    // scan. Not while shared.
    void trim()
    {
        dropReadAhead();
        wasReadAhead = false;
        fd.reset();
        if (names.capacity() > kRetainedListingBytes) {
            std::vector<char>().swap(names);
        }
        if (starts.capacity() * sizeof(std::size_t) > kRetainedListingBytes) {
            std::vector<std::size_t>(1, 0).swap(starts);
        }
        if (recordCapacity * sizeof(EntryRecord) > kRetainedListingBytes) {
            records.reset();
            readAhead.reset();
            recordCapacity = 0;
        }
        starts.resize(1);
    }
};

void appendName(Listing &listing, const char *name)
{
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
        return;
    }
    const std::size_t length = std::strlen(name);
    listing.names.insert(listing.names.end(), name, name + length + 1);
    listing.starts.push_back(listing.names.size());
}

// Reads the names of the folder open as `fd` into `listing` (cleared first), with `buffer` for the
// system's records. Returns 0, the error that ended the listing early (what was read before
// stays), ECANCELED when `stop` was requested, or E2BIG once more than `maxEntries` were found.
int listNames(int fd,
    Listing &listing,
    std::vector<char> &buffer,
    const std::stop_token &stop,
    std::size_t maxEntries = std::numeric_limits<std::size_t>::max())
{
    listing.clear();
#if defined(ORVIK_HAVE_GETDENTS)
    for (;;) {
        if (stop.stop_requested()) {
            return ECANCELED;
        }
        const posix::ReadResult read = posix::readDirectoryEntries(fd, buffer.data(), buffer.size());
        if (read.error != 0) {
            return read.error;
        }
        if (read.bytes == 0) {
            return 0;
        }
        for (std::size_t offset = 0; offset < read.bytes;) {
            const auto *record = reinterpret_cast<const struct ::dirent64 *>(buffer.data() + offset);
            offset += record->d_reclen;
            appendName(listing, record->d_name);
        }
        if (listing.count() > maxEntries) {
            return E2BIG;
        }
    }
#else
    (void)buffer;
    // fdopendir takes the descriptor it is given, so it gets a duplicate.
    posix::OpenResult duplicate = posix::duplicate(fd);
    if (duplicate.error != 0) {
        return duplicate.error;
    }
    DIR *directory = ::fdopendir(duplicate.fd.get());
    if (directory == nullptr) {
        return errno;
    }
    (void)duplicate.fd.release();
    int error = 0;
    for (std::size_t count = 1;; ++count) {
        if (count % 1024 == 0 && stop.stop_requested()) {
            error = ECANCELED;
            break;
        }
        errno = 0;
        const struct ::dirent *record = ::readdir(directory);
        if (record == nullptr) {
            error = errno;
            break;
        }
        appendName(listing, record->d_name);
        if (listing.count() > maxEntries) {
            error = E2BIG;
            break;
        }
    }
    ::closedir(directory);
    return error;
#endif
}

// Measures entries ahead of the walk on a second thread: the walk stats by name, and a stat by
// name is mostly the kernel's lookup, which runs in parallel on another core. The second thread is
// the one that delivers the observations: it measures whenever it is not delivering, so the scan
// keeps two threads busy and no third one competes with them for the cores.
//
// The walk shares the listings of its folders; the measuring side works on the newest one (the
// deepest folder the walk has entered), from the last entry backwards, so that it and the walk,
// going forwards, meet in the middle. The walk takes a finished result, or measures the entry
// itself when it gets there first; what it delivers, and in which order, does not depend on who
// measured.
//
// When nothing is left to measure, the measuring side reads ahead the folders the walk comes to
// next: among the folders it measured in the deepest listing, the first one the walk has not
// reached is opened, listed and then measured like a shared listing, and the walk takes it over
// as it stands when it gets there. So it runs a little ahead of the walk, folder by folder.
//
// Bounded: at most `maxShared` listings are shared or kept for reading ahead at a time (the
// oldest is dropped for a new one), each with one duplicate descriptor of its folder; at most
// `maxReadAhead` folders read ahead wait for the walk (each holds a descriptor), each of at most
// kMaxEntriesReadAhead entries.
class StatAhead
{
public:
    StatAhead(std::atomic<bool> &statxMissing, std::size_t maxShared, std::size_t maxReadAhead)
        : m_statxMissing(statxMissing)
        , m_maxShared(maxShared)
        , m_maxReadAhead(maxReadAhead)
    {
        m_jobs.reserve(maxShared + 1);
        m_sources.reserve(maxShared + 1);
    }

    // Walk: shares `listing` (not shared now, holding at least one name); the measuring side gets
    // its own duplicate of `folderFd`. False when no descriptor is left to spare; the walk then
    // measures every entry itself. A listing that was read ahead keeps its records, and measuring
    // goes on from where it stopped.
    bool share(const std::shared_ptr<Listing> &listing, int folderFd)
    {
        posix::OpenResult copy = posix::duplicate(folderFd);
        if (copy.error != 0) {
            return false;
        }
        Listing &block = *listing;
        if (!block.wasReadAhead) {
            block.resetRecords();
            block.helperNext = block.count();
        }
        block.helperFd = std::move(copy.fd);
        block.useful.store(true, std::memory_order_relaxed);
        block.shared.store(true, std::memory_order_relaxed);

        const std::lock_guard lock(m_lock);
        addJob(listing);
        return true;
    }

    // Walk: takes over `listing`, read ahead and counted out of the waiting ones just now. When the
    // measuring side still has it, it becomes the newest job; when it was let go with entries left
    // to measure, it is shared again. True when the measuring side has it.
    bool takeOver(const std::shared_ptr<Listing> &listing, int folderFd)
    {
        {
            const std::lock_guard lock(m_lock);
            listing->useful.store(true, std::memory_order_relaxed);
            const auto listed = std::find(m_jobs.begin(), m_jobs.end(), listing);
            if (listed != m_jobs.end()) {
                std::rotate(listed, listed + 1, m_jobs.end());
                m_generation.store(m_generation.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
                updatePending();
                return true;
            }
            if (listing->shared.load(std::memory_order_relaxed)) {
                updatePending(); // a waiting place came free
                return true; // kept for reading ahead, or being worked on
            }
            updatePending();
        }
        return listing->helperNext >= kMinEntriesShared && share(listing, folderFd);
    }

    // Measuring side: whether there may be something to measure or read ahead.
    [[nodiscard]] bool pending() const noexcept { return m_pending.load(); }

    // Measuring side: measures entries of the shared listings, newest first, and reads folders
    // ahead when none is left, until there is nothing to do, `stop` is requested or
    // `interrupted()` answers true (asked before every entry). True when it did anything.
    template<typename Interrupted>
    bool work(const std::stop_token &stop, const Interrupted &interrupted)
    {
        if (!pending()) {
            return false;
        }
        bool worked = false;
        std::unique_lock lock(m_lock);
        while (!stop.stop_requested() && !interrupted()) {
            if (m_jobs.empty()) {
                if (!readAheadNext(lock, stop)) {
                    break;
                }
                worked = true;
                continue;
            }
            const std::shared_ptr<Listing> job = m_jobs.back();
            m_current = job.get();
            const std::uint64_t generation = m_generation.load(std::memory_order_relaxed);
            lock.unlock();
            const bool finished = measure(*job, generation, stop, interrupted);
            worked = true;
            lock.lock();
            m_current = nullptr;
            const auto listed = std::find(m_jobs.begin(), m_jobs.end(), job);
            if (listed == m_jobs.end()) {
                letGo(*job); // dropped by the walk while being worked on
            } else if (finished) {
                m_jobs.erase(listed);
                keepForReadingAhead(job);
            }
        }
        updatePending();
        return worked;
    }

private:
    // Under m_lock.
    void addJob(const std::shared_ptr<Listing> &listing)
    {
        // Listings the walk is done with go first; then the oldest when there are too many.
        dropUseless(m_jobs);
        dropUseless(m_sources);
        if (m_jobs.size() >= m_maxShared) {
            Listing &oldest = *m_jobs.front();
            oldest.useful.store(false, std::memory_order_relaxed);
            letGoUnlessCurrent(oldest);
            m_jobs.erase(m_jobs.begin());
        }
        m_jobs.push_back(listing);
        m_generation.store(m_generation.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        updatePending();
    }

    // Under m_lock: a listing measured as far as it goes is kept while it may hold folders to
    // read ahead (those the measuring side found lie at helperNext and after).
    void keepForReadingAhead(const std::shared_ptr<Listing> &listing)
    {
        if (m_maxReadAhead == 0 || listing->helperNext >= listing->count()
            || !listing->useful.load(std::memory_order_relaxed)) {
            letGo(*listing);
            return;
        }
        listing->readAheadNext = listing->helperNext;
        dropUseless(m_sources);
        if (m_sources.size() >= m_maxShared) {
            letGoUnlessCurrent(*m_sources.front());
            m_sources.erase(m_sources.begin());
        }
        m_sources.push_back(listing);
    }

    void dropUseless(std::vector<std::shared_ptr<Listing>> &listings)
    {
        std::erase_if(listings, [this](const std::shared_ptr<Listing> &listing) {
            if (listing->useful.load(std::memory_order_relaxed)) {
                return false;
            }
            letGoUnlessCurrent(*listing);
            return true;
        });
    }

    // Under m_lock.
    void updatePending()
    {
        // Sequentially consistent, paired with the delivering side's announcement that it waits
        // (see ObservationRing::nudge).
        m_pending.store(!m_jobs.empty()
            || (!m_sources.empty() && m_waitingReadAhead.load(std::memory_order_relaxed) < m_maxReadAhead));
    }

    // Under m_lock, for a listing taken off m_jobs or m_sources: the measuring side is done with it.
    void letGoUnlessCurrent(Listing &job) noexcept
    {
        if (&job != m_current) {
            letGo(job);
        }
    }

    static void letGo(Listing &job) noexcept
    {
        job.helperFd.reset();
        job.shared.store(false, std::memory_order_release);
    }

    // Measures the entries of `job` from the back until it meets the walk or the listing is of no
    // more use (true), or until a newer listing is shared, an interruption or a stop (false: come
    // back to this one later).
    template<typename Interrupted>
    bool measure(Listing &job, std::uint64_t generation, const std::stop_token &stop, const Interrupted &interrupted)
    {
        for (std::size_t index = job.helperNext; index > 0; --index) {
            job.helperNext = index;
            if (!job.useful.load(std::memory_order_relaxed)) {
                return true;
            }
            if (m_generation.load(std::memory_order_relaxed) != generation || stop.stop_requested() || interrupted()) {
                return false;
            }
            EntryRecord &record = job.records[index - 1];
            std::uint8_t expected = kUnclaimed;
            if (!record.state.compare_exchange_strong(expected, kClaimedByHelper, std::memory_order_relaxed)) {
                return true; // the walk got here first: everything before is its own
            }
            record.error = readStatus(job.helperFd.get(), job.name(index - 1), record.status, m_statxMissing);
            record.state.store(kDone, std::memory_order_release);
        }
        job.helperNext = 0;
        return true;
    }

    // Under m_lock (released meanwhile): reads ahead the first folder the walk has not reached in
    // the deepest listing kept for it. False when there was nothing to do.
    bool readAheadNext(std::unique_lock<SpinLock> &lock, const std::stop_token &stop)
    {
        dropUseless(m_sources);
        if (m_sources.empty() || m_waitingReadAhead.load(std::memory_order_relaxed) >= m_maxReadAhead) {
            return false;
        }
        const auto deepest = std::max_element(m_sources.begin(), m_sources.end(), [](const auto &a, const auto &b) {
            return a->depth < b->depth;
        });
        const std::shared_ptr<Listing> source = *deepest;
        m_current = source.get();
        lock.unlock();

        std::shared_ptr<Listing> folder;
        std::size_t index = source->readAheadNext;
        for (; index < source->count() && !folder && !stop.stop_requested(); ++index) {
            EntryRecord &record = source->records[index];
            // Measured on this thread, so its status is this thread's own to read.
            if (record.state.load(std::memory_order_relaxed) != kDone || record.error != 0
                || record.status.type != S_IFDIR
                || (source->volumeCheck && !record.status.volume().sameVolume(source->rootVolume))) {
                continue;
            }
            std::uint8_t expected = kDone;
            if (!record.state.compare_exchange_strong(expected, kReadingAhead, std::memory_order_relaxed)) {
                continue; // the walk has taken it
            }
            folder = readAhead(*source, index, stop);
            source->readAhead[index] = folder;
            record.state.store(kReady, std::memory_order_release);
        }
        source->readAheadNext = index;

        lock.lock();
        m_current = nullptr;
        const auto kept = std::find(m_sources.begin(), m_sources.end(), source);
        if (kept == m_sources.end()) {
            letGo(*source); // dropped meanwhile
        } else if (index >= source->count() || !source->useful.load(std::memory_order_relaxed)) {
            m_sources.erase(kept);
            letGo(*source);
        }
        if (folder) {
            addJob(folder);
        }
        return true;
    }

    // Opens and lists subfolder `index` of `source` for the walk. Nothing when it cannot be read
    // or is too wide; the walk then deals with it as with any other folder, and reports what goes
    // wrong.
    std::shared_ptr<Listing> readAhead(const Listing &source, std::size_t index, const std::stop_token &stop) noexcept
    {
        try {
            posix::OpenResult opened = posix::openAt(source.helperFd.get(), source.name(index), kListFlags);
            if (opened.error != 0) {
                return nullptr;
            }
            posix::OpenResult copy = posix::duplicate(opened.fd.get());
            if (copy.error != 0) {
                return nullptr;
            }
            auto folder = std::make_shared<Listing>();
            if (m_buffer.empty()) {
                m_buffer.resize(kDirectoryBufferSize);
            }
            if (listNames(opened.fd.get(), *folder, m_buffer, stop, kMaxEntriesReadAhead) != 0) {
                return nullptr;
            }
            folder->resetRecords();
            folder->helperNext = folder->count();
            folder->depth = source.depth + 1;
            folder->rootVolume = source.rootVolume;
            folder->volumeCheck = source.volumeCheck;
            folder->wasReadAhead = true;
            folder->fd = std::move(opened.fd);
            folder->helperFd = std::move(copy.fd);
            folder->useful.store(true, std::memory_order_relaxed);
            folder->shared.store(true, std::memory_order_relaxed);
            m_waitingReadAhead.fetch_add(1, std::memory_order_relaxed);
            folder->waitingCount = &m_waitingReadAhead;
            return folder;
        } catch (const std::bad_alloc &) {
            return nullptr;
        }
    }

    std::atomic<bool> &m_statxMissing;
    std::size_t m_maxShared;
    std::size_t m_maxReadAhead;
    std::vector<char> m_buffer; // for listing folders ahead
    // Declared before the listings: a listing read ahead counts itself out here when it goes.
    std::atomic<std::size_t> m_waitingReadAhead{0};

    SpinLock m_lock;
    std::vector<std::shared_ptr<Listing>> m_jobs; // oldest first; under m_lock
    std::vector<std::shared_ptr<Listing>> m_sources; // kept for reading ahead, oldest first; under m_lock
    Listing *m_current = nullptr; // the listing being measured or read ahead; under m_lock
    std::atomic<std::uint64_t> m_generation{0}; // counts shared listings; written under m_lock
    std::atomic<bool> m_pending{false}; // written under m_lock
};

struct WalkStopped {
};

// A folder read ahead that the walk does not enter after all (a link by now, another volume, one
// of its own ancestors, a stop): the measuring side need not go on with it.
struct ReadAheadUnused {
    std::shared_ptr<Listing> &listing;
    explicit ReadAheadUnused(std::shared_ptr<Listing> &watched) noexcept
        : listing(watched)
    {
    }
    ReadAheadUnused(const ReadAheadUnused &) = delete;
    ReadAheadUnused &operator=(const ReadAheadUnused &) = delete;
    ReadAheadUnused(ReadAheadUnused &&) = delete;
    ReadAheadUnused &operator=(ReadAheadUnused &&) = delete;
    ~ReadAheadUnused()
    {
        if (listing) {
            listing->useful.store(false, std::memory_order_relaxed);
        }
    }
};

struct WalkTotals {
    std::int64_t files = 0;
    std::int64_t directories = 0;
    std::int64_t symbolicLinks = 0;
    std::int64_t measuredBytes = 0;
    std::int64_t logicalBytes = 0;
    std::vector<ScanIssue> issues;
    IssueCounts issueCounts;
};

std::size_t descriptorLimit() noexcept
{
    struct ::rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return std::numeric_limits<std::size_t>::max();
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t levelsKeptOpen(std::size_t limit) noexcept
{
    return std::clamp<std::size_t>(limit / 16, 2, kMaxLevelsKeptOpen);
}

std::size_t listingsShared(std::size_t limit) noexcept
{
    return std::clamp<std::size_t>(limit / 128, 1, kMaxListingsShared);
}

std::size_t foldersReadAhead(std::size_t limit) noexcept
{
    return std::min<std::size_t>(limit / 64, kMaxFoldersReadAhead);
}

// The walk of one scan, on the scan's own thread. Iterative: one frame per folder on the way
// down, each holding the complete listing of its folder, so a frame needs its descriptor only for
// the relative calls of its own entries.
class Walker
{
public:
    Walker(const ScanRequest &request,
        ObservationRing &ring,
        StatAhead &statAhead,
        std::atomic<bool> &statxMissing,
        std::stop_token stop)
        : m_request(request)
        , m_ring(ring)
        , m_statAhead(statAhead)
        , m_statxMissing(statxMissing)
        , m_stop(std::move(stop))
        , m_limit(descriptorLimit())
        , m_levelsKeptOpen(levelsKeptOpen(m_limit))
        , m_buffer(kDirectoryBufferSize)
    {
    }

    // Walks every root, then queues the final progress. Throws WalkStopped at a cancellation check.
    void run()
    {
        for (std::size_t index = 0; index < m_request.roots.size(); ++index) {
            checkStop();
            walkRoot(index);
        }
        checkStop();
        ScanSlot &slot = claim();
        slot.type = ScanSlot::Type::finalProgress;
        slot.reportsProgress = false;
        fillCounters(slot);
        m_ring.commit();
    }

    [[nodiscard]] WalkTotals takeTotals() { return std::move(m_totals); }

private:
    struct Frame {
        posix::UniqueFd fd;
        FileIdentity identity;
        std::size_t pathLength = 0; // length of the folder's path in m_path
        std::shared_ptr<Listing> listing;
        std::size_t next = 0; // the next entry to visit
        bool shared = false; // the listing's records are in use (shared with the measuring side, or read ahead)
    };

    void checkStop() const
    {
        if (m_stop.stop_requested()) {
            throw WalkStopped{};
        }
    }
    ScanSlot &claim()
    {
        ScanSlot *slot = m_ring.claim(m_stop);
        if (slot == nullptr) {
            throw WalkStopped{};
        }
        return *slot;
    }

    void fillCounters(ScanSlot &slot) const noexcept
    {
        slot.rootIndex = m_rootIndex;
        slot.filesObserved = m_totals.files;
        slot.directoriesObserved = m_totals.directories;
        slot.measuredBytes = m_totals.measuredBytes;
    }

    void recordIssue(ScanIssueKind kind, std::string_view path, std::string_view message)
    {
        ++m_totals.issueCounts[kind];
        if (m_totals.issues.size() < kMaxKeptIssues) {
            // The home folder is read anew for every issue.
            m_totals.issues.push_back(
                ScanIssue{kind, abbreviateHome(path, UserEnvironment::homePath()), std::string(message)});
        }
    }

    // A folder that could not be opened or listed; the walk goes on without its contents.
    void recordFolderFailure(std::string_view path, int error)
    {
        if (error == EACCES || error == EPERM) {
            recordIssue(ScanIssueKind::permissionDenied, path, kLocationNotReadable);
        } else {
            recordIssue(ScanIssueKind::metadataUnavailable, path, kNotExamined);
        }
    }

    // An entry that was listed but could not be measured.
    void recordEntryFailure(std::string_view path, int error)
    {
        switch (error) {
        case ENOENT:
            recordIssue(ScanIssueKind::transientFileChange, path, kFileChanged);
            break;
        case EACCES:
        case EPERM:
            recordIssue(ScanIssueKind::permissionDenied, path, kMetadataUnreadable);
            break;
        default:
            recordIssue(ScanIssueKind::metadataUnavailable, path, kMetadataUnreadable);
            break;
        }
    }

    // The status of entry `index` of the current frame: measured here, or taken over from the
    // measuring side together with the folder's listing when it was read ahead. Returns the error
    // number, or 0.
    int entryStatus(const Frame &frame, std::size_t index, EntryStatus &out, std::shared_ptr<Listing> &readAhead)
    {
        Listing &listing = *frame.listing;
        if (!frame.shared) {
            return readStatus(frame.fd.get(), listing.name(index), out, m_statxMissing);
        }
        EntryRecord &record = listing.records[index];
        std::uint8_t state = record.state.load(std::memory_order_acquire);
        if (state == kUnclaimed
            && record.state.compare_exchange_strong(state, kClaimedByWalker, std::memory_order_acquire)) {
            return readStatus(frame.fd.get(), listing.name(index), out, m_statxMissing);
        }
        // Claimed by the other side, which is in the middle of one stat call or one folder read
        // ahead at most.
        for (unsigned spins = 0;;) {
            if ((state == kDone || state == kReady)
                && record.state.compare_exchange_weak(state, kTaken, std::memory_order_acquire)) {
                break;
            }
            if (state != kDone && state != kReady) {
                if (++spins < kSpinsBeforeYield) {
                    relaxCpu();
                } else {
                    checkStop();
                    std::this_thread::yield();
                }
                state = record.state.load(std::memory_order_acquire);
            }
        }
        out = record.status;
        if (state == kReady && listing.readAhead[index]) {
            readAhead = std::move(listing.readAhead[index]);
        }
        return record.error;
    }

    void emitDirectory(std::string_view path, const FileIdentity &identity, bool measured)
    {
        ScanSlot &slot = claim();
        slot.type = ScanSlot::Type::observation;
        slot.reportsProgress = measured;
        fillCounters(slot);
        slot.path.assign(path);
        slot.kind = StorageEntryKind::directory;
        slot.logicalBytes = 0;
        slot.allocatedBytes = 0;
        slot.hasAllocated = true;
        slot.hasModified = false;
        slot.hasVolume = false;
        slot.hasMount = false;
        slot.hasIdentity = true;
        slot.device = identity.device;
        slot.inode = identity.inode;
        m_ring.commit();
    }

    void emitEntry(const EntryStatus &entry, StorageEntryKind kind)
    {
        ScanSlot &slot = claim();
        slot.type = ScanSlot::Type::observation;
        slot.reportsProgress = true;
        fillCounters(slot);
        slot.path.assign(m_path);
        slot.kind = kind;
        slot.logicalBytes = entry.logicalBytes;
        slot.allocatedBytes = entry.allocatedBytes;
        slot.hasAllocated = entry.hasAllocated;
        slot.modified = entry.modified;
        slot.hasModified = entry.hasModified;
        slot.hasVolume = true;
        slot.device = entry.device;
        slot.inode = entry.inode;
        slot.mount = entry.mount;
        slot.hasMount = entry.hasMount;
        slot.hasIdentity = kind == StorageEntryKind::file;
        m_ring.commit();
    }

    void walkRoot(std::size_t index)
    {
        m_rootIndex = index;
        const ScanRoot &root = m_request.roots[index];
        // A path refused on its text alone never reaches the system and sets no error number;
        // it is reported rather than dropped, optional or not.
        if (!ObservedFileAccess::acceptsPath(root.path)) {
            recordIssue(ScanIssueKind::unavailableRoot, root.path, kAreaNotAvailable);
            return;
        }
        std::optional<posix::UniqueFd> opened = ObservedFileAccess::openPath(root.path);
        if (!opened) {
            const int error = errno;
            if (error == EPERM || error == EACCES) {
                recordIssue(ScanIssueKind::permissionDenied, root.path, kAreaNotAvailable);
            } else if (!(error == ENOENT && root.isOptional)) {
                recordIssue(ScanIssueKind::unavailableRoot, root.path, kAreaNotAvailable);
            }
            return;
        }
        EntryStatus rootStatus;
        if (readStatus(opened->get(), "", rootStatus, m_statxMissing) != 0 || rootStatus.type != S_IFDIR) {
            recordIssue(ScanIssueKind::unavailableRoot, root.path, kNotAFolder);
            return;
        }
        emitDirectory(root.path, rootStatus.identity(), false);

        // The walk starts from the descriptor that was opened and checked, never from the path
        // again, so a root swapped for a link after its check is not followed.
        posix::OpenResult listing = posix::openAt(opened->get(), ".", kListFlags);
        opened->reset();
        if (listing.error != 0) {
            if (listing.error == EACCES || listing.error == EPERM) {
                recordIssue(ScanIssueKind::permissionDenied, root.path, kAreaNotEnumerated);
            } else {
                recordIssue(ScanIssueKind::metadataUnavailable, root.path, kNotExamined);
            }
            return;
        }
        checkStop();
        m_rootVolume = rootStatus.volume();
        m_volumeCheck = m_request.stayOnVolume;

        std::string_view base = root.path;
        while (base.size() > 1 && base.back() == '/') {
            base.remove_suffix(1);
        }
        m_path.assign(base);
        if (m_frames.empty()) {
            m_frames.emplace_back();
        }
        m_depth = 0;
        Frame &frame = m_frames[0];
        frame.fd = std::move(listing.fd);
        frame.identity = rootStatus.identity();
        frame.pathLength = m_path.size();
        if (const int error = readListing(frame); error != 0) {
            recordFolderFailure(root.path, error);
        }
        shareListing(frame);
        walkFrames();
    }

    void walkFrames()
    {
        for (;;) {
            Frame &frame = m_frames[m_depth];
            if (frame.next >= frame.listing->count()) {
                if (m_depth == 0) {
                    frame.fd.reset();
                    doneWithListing(frame);
                    return;
                }
                leaveFrame();
                continue;
            }
            const std::size_t index = frame.next++;
            m_path.resize(frame.pathLength);
            m_path.push_back('/');
            m_path.append(frame.listing->name(index), frame.listing->length(index));
            visitEntry(frame, index);
            checkStop();
        }
    }

    // `frame` is the current one; it may be moved by what this does.
    void visitEntry(const Frame &frame, std::size_t index)
    {
        EntryStatus entry;
        std::shared_ptr<Listing> readAhead; // the folder's listing, when it was read ahead
        const ReadAheadUnused unused{readAhead};
        if (const int error = entryStatus(frame, index, entry, readAhead); error != 0) {
            recordEntryFailure(m_path, error);
            return;
        }
        if (entry.type == S_IFLNK) {
            ++m_totals.symbolicLinks;
            return;
        }
        if (m_volumeCheck && !entry.volume().sameVolume(m_rootVolume)) {
            recordIssue(ScanIssueKind::volumeBoundarySkipped, m_path, kOtherVolume);
            return;
        }
        if (entry.type == S_IFDIR) {
            ++m_totals.directories;
            const FileIdentity identity = entry.identity();
            emitDirectory(m_path, identity, true);
            if (isOnTheWayDown(identity)) {
                // A folder that is one of its own ancestors (a bind mount of a folder inside
                // itself): walking it again would never end.
                recordIssue(ScanIssueKind::metadataUnavailable, m_path, kNotExamined);
                return;
            }
            // The name stays where it is: only the frames vector may move, not the listing.
            enterFolder(frame.listing->name(index), identity, readAhead);
            return;
        }
        const StorageEntryKind kind = entry.type == S_IFREG ? StorageEntryKind::file : StorageEntryKind::other;
        ++m_totals.files;
        m_totals.measuredBytes =
            saturatingAdd(m_totals.measuredBytes, entry.hasAllocated ? entry.allocatedBytes : entry.logicalBytes);
        m_totals.logicalBytes = saturatingAdd(m_totals.logicalBytes, entry.logicalBytes);
        emitEntry(entry, kind);
    }

    [[nodiscard]] bool isOnTheWayDown(const FileIdentity &identity) const noexcept
    {
        for (std::size_t level = 0; level <= m_depth; ++level) {
            if (m_frames[level].identity == identity) {
                return true;
            }
        }
        return false;
    }

    // Enters the folder `name` of the current frame, measured as `identity`; `readAhead` is its
    // listing when the measuring side read it ahead (then taken from it).
    void enterFolder(const char *name, const FileIdentity &identity, std::shared_ptr<Listing> &readAhead)
    {
        posix::UniqueFd fd;
        if (readAhead) {
            fd = std::move(readAhead->fd);
        } else {
            posix::OpenResult opened = posix::openAt(m_frames[m_depth].fd.get(), name, kListFlags);
            if (opened.error != 0) {
                recordFolderFailure(m_path, opened.error);
                return;
            }
            fd = std::move(opened.fd);
        }
        const std::size_t parent = m_depth;
        if (m_frames.size() <= parent + 1) {
            m_frames.emplace_back();
        }
        Frame &child = m_frames[parent + 1];
        child.fd = std::move(fd);
        child.identity = identity;
        child.pathLength = m_path.size();
        m_depth = parent + 1;
        if (readAhead) {
            takeOver(child, std::move(readAhead));
        } else {
            if (const int error = readListing(child); error != 0) {
                recordFolderFailure(m_path, error);
            }
            shareListing(child);
        }
        if (parent >= m_levelsKeptOpen) {
            m_frames[parent].fd.reset();
        }
    }

    void leaveFrame()
    {
        const std::size_t child = m_depth;
        const std::size_t parent = child - 1;
        if (!m_frames[parent].fd && !reopen(parent, m_frames[child].fd.get())) {
            // The folder is no longer where the walk left it: the rest of it is passed over.
            m_path.resize(m_frames[parent].pathLength);
            recordIssue(ScanIssueKind::transientFileChange, m_path, kFileChanged);
            m_frames[parent].next = m_frames[parent].listing->count();
            m_frames[parent].listing->useful.store(false, std::memory_order_relaxed);
        }
        m_frames[child].fd.reset();
        doneWithListing(m_frames[child]);
        m_depth = parent;
    }
    [[nodiscard]] static bool stillNames(int fd, const FileIdentity &identity)
    {
        struct ::stat status = {};
        return posix::fileStatus(fd, status) == 0 && static_cast<std::uint64_t>(status.st_dev) == identity.device
            && static_cast<std::uint64_t>(status.st_ino) == identity.inode;
    }

    // Gives frame `level` a descriptor again: ".." of its subfolder when that is still the same
    // folder, else down from the nearest ancestor that has one, checking every folder on the way.
    bool reopen(std::size_t level, int childFd)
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

    // Reads the whole listing of `frame`'s folder into the frame; returns the error that ended
    // it early (what was read before stays), or 0.
    int readListing(Frame &frame)
    {
        frame.next = 0;
        frame.shared = false;
        if (!frame.listing || frame.listing->shared.load(std::memory_order_acquire)) {
            frame.listing = spareListing();
        }
        const int error = listNames(frame.fd.get(), *frame.listing, m_buffer, m_stop);
        if (error == ECANCELED && m_stop.stop_requested()) {
            throw WalkStopped{};
        }
        return error;
    }

    // Shares a wide enough listing with the measuring side.
    void shareListing(Frame &frame)
    {
        if (frame.fd && frame.listing->count() >= kMinEntriesShared) {
            frame.listing->depth = m_depth;
            frame.listing->rootVolume = m_rootVolume;
            frame.listing->volumeCheck = m_volumeCheck;
            frame.shared = m_statAhead.share(frame.listing, frame.fd.get());
            if (frame.shared) {
                m_ring.nudge(); // the delivering side may be waiting with nothing to do
            }
        }
    }

    // Makes a listing the measuring side read ahead `frame`'s own: its records hold what was
    // measured, and what is left is measured ahead again.
    void takeOver(Frame &frame, std::shared_ptr<Listing> readAhead)
    {
        if (frame.listing && m_spares.size() < kMaxSpareListings) {
            m_spares.push_back(std::move(frame.listing)); // its memory serves a later folder
        }
        readAhead->countOutOfWaiting();
        frame.listing = std::move(readAhead);
        frame.next = 0;
        frame.shared = true; // its records are in use either way
        if (m_statAhead.takeOver(frame.listing, frame.fd.get())) {
            m_ring.nudge();
        }
    }

    // The walk is done with `frame`'s listing. A block the measuring side still holds is set
    // aside until it lets go; any other keeps its memory for the next folder at this depth.
    void doneWithListing(Frame &frame)
    {
        frame.next = 0;
        if (!frame.listing) {
            return;
        }
        if (frame.shared) {
            frame.shared = false;
            frame.listing->useful.store(false, std::memory_order_relaxed);
            if (frame.listing->shared.load(std::memory_order_acquire)) {
                if (m_spares.size() >= kMaxSpareListings) {
                    m_spares.erase(m_spares.begin());
                }
                m_spares.push_back(std::move(frame.listing));
                return;
            }
        }
        frame.listing->trim();
    }

    // A listing block no other thread uses: one set aside earlier that has been let go, else a new one.
    std::shared_ptr<Listing> spareListing()
    {
        for (auto spare = m_spares.begin(); spare != m_spares.end(); ++spare) {
            if (!(*spare)->shared.load(std::memory_order_acquire)) {
                std::shared_ptr<Listing> listing = std::move(*spare);
                m_spares.erase(spare);
                listing->trim();
                return listing;
            }
        }
        return std::make_shared<Listing>();
    }

    const ScanRequest &m_request;
    ObservationRing &m_ring;
    StatAhead &m_statAhead;
    std::atomic<bool> &m_statxMissing;
    std::stop_token m_stop;
    std::size_t m_limit;
    std::size_t m_levelsKeptOpen;
    std::vector<char> m_buffer;

    WalkTotals m_totals;
    std::size_t m_rootIndex = 0;
    VolumeKey m_rootVolume;
    bool m_volumeCheck = false;

    std::vector<Frame> m_frames;
    std::size_t m_depth = 0;
    std::string m_path;
    std::string m_scratchName;
    std::vector<std::shared_ptr<Listing>> m_spares;
};

struct WalkOutcome {
    enum class State {
        running,
        completed,
        stopped,
        failed,
    };
    State state = State::running;
    WalkTotals totals;
    std::exception_ptr error;
};

} // namespace

ScanSummary FileSystemScanner::scan(const ScanRequest &request,
    const SinkFactory &newSink,
    const ProgressCallback &onProgress,
    std::stop_token stop) const
{
    const Clock::time_point start = Clock::now();
    if (stop.stop_requested()) {
        throw ScanCancelled();
    }
    // One sink, on this thread, which delivers in walk order: the places follow delivery.
    ObservationSink &sink = newSink();

    ObservationRing ring;
    std::atomic<bool> statxMissing{false};
    const std::size_t limit = descriptorLimit();
    StatAhead statAhead(statxMissing, listingsShared(limit), foldersReadAhead(limit));
    WalkOutcome outcome;
    // Declared after what it uses: on every way out (a stop, a callback that throws) its
    // destructor asks the walk to stop, which also ends a wait for room in the ring, and joins.
    std::jthread walker([&request, &ring, &statAhead, &statxMissing, &outcome](std::stop_token walkerStop) {
        try {
            Walker walk(request, ring, statAhead, statxMissing, std::move(walkerStop));
            walk.run();
            outcome.totals = walk.takeTotals();
            outcome.state = WalkOutcome::State::completed;
        } catch (const WalkStopped &) {
            outcome.state = WalkOutcome::State::stopped;
        } catch (...) {
            outcome.error = std::current_exception();
            outcome.state = WalkOutcome::State::failed;
        }
        ring.finish();
    });
    const std::stop_callback forwardStop(stop, [&walker] {
        walker.request_stop();
    });

    ScanProgress progress;
    StorageObservation observation; // refilled in place for every entry
    VolumeText volumeText;
    bool progressReported = false;
    Clock::time_point lastProgress{};
    unsigned sinceClockRead = 0;
    std::uint64_t next = 0;
    bool delivered = false;

    // While the walk leaves this thread little to deliver, it measures entries ahead of the walk.
    // It delivers once the walk has published a good part of the ring, when it has nothing to
    // measure, and at the latest every ObservationRing::kHandOffPatience, so that observations and
    // progress keep flowing on a slow file system too.
    const auto nextObservations = [&]() -> ObservationRing::Published {
        for (;;) {
            if (stop.stop_requested()) {
                throw ScanCancelled();
            }
            const ObservationRing::Published published = ring.peek();
            if (published.finished || published.end - next >= kDeliveryBacklog) {
                return published;
            }
            const Clock::time_point handOver = Clock::now() + ObservationRing::kHandOffPatience;
            bool patienceOver = false;
            // Asked before each entry measured here: one clock read costs far less than a stat.
            const auto interrupted = [&] {
                if (ring.publishedEnd() - next >= kDeliveryBacklog) {
                    return true;
                }
                patienceOver = Clock::now() >= handOver;
                return patienceOver;
            };
            if (statAhead.work(stop, interrupted)) {
                if (patienceOver) {
                    ring.requestHandOver();
                    if (ring.publishedEnd() != next) {
                        return ring.peek();
                    }
                }
                continue;
            }
            if (published.end != next) {
                return published;
            }
            // Nothing to deliver or measure: the walk shares its next folder or publishes within
            // microseconds as a rule, so look a little while before going to sleep (being woken
            // costs the walk a system call and the time until this thread runs).
            const Clock::time_point until = Clock::now() + kIdleWait;
            while (ring.publishedEnd() == next && !statAhead.pending() && !ring.peek().finished
                && !stop.stop_requested() && Clock::now() < until) {
                std::this_thread::yield();
            }
            if (ring.publishedEnd() == next && !statAhead.pending()) {
                const ObservationRing::Published woken = ring.waitBeyond(next, stop, [&statAhead] {
                    return statAhead.pending();
                });
                if (woken.finished || woken.end != next) {
                    return woken;
                }
            }
        }
    };

    while (!delivered) {
        const ObservationRing::Published published = nextObservations();
        // Delivered a few at a time, so a folder the walk shares meanwhile is measured soon.
        const std::uint64_t end = std::min(published.end, next + kDeliveryChunk);
        while (next < end && !delivered) {
            if (stop.stop_requested()) {
                throw ScanCancelled();
            }
            const ScanSlot &slot = ring.at(next);
            if (slot.type == ScanSlot::Type::finalProgress) {
                progress.filesObserved = slot.filesObserved;
                progress.directoriesObserved = slot.directoriesObserved;
                progress.measuredBytes = slot.measuredBytes;
                progress.currentArea.assign(kBuildingExplanation);
                onProgress(progress);
                // Everything has been delivered: a stop from now on comes too late to matter.
                delivered = true;
            } else {
                observation.assign(slot.path,
                    request.roots[slot.rootIndex].path,
                    slot.logicalBytes,
                    slot.hasAllocated ? std::optional(slot.allocatedBytes) : std::nullopt,
                    slot.kind,
                    slot.hasModified ? std::optional(TimePoint(TimePoint::duration(slot.modified))) : std::nullopt,
                    slot.hasVolume ? std::optional(volumeText.of(VolumeKey{slot.device, slot.mount, slot.hasMount}))
                                   : std::nullopt,
                    slot.hasIdentity ? std::optional(FileIdentity{slot.device, slot.inode}) : std::nullopt);
                sink.observe(observation, WalkPlace{{}, next, 1});
                // Throttled where it is delivered, and timed from the end of the previous report,
                // so no observer ever sees two reports less than 0.2 s apart. The clock is read
                // every few entries only: a report may come a few entries late, never early.
                if (slot.reportsProgress && (!progressReported || ++sinceClockRead == kEntriesPerClockRead)) {
                    sinceClockRead = 0;
                    if (!progressReported || Clock::now() - lastProgress >= kProgressInterval) {
                        progress.filesObserved = slot.filesObserved;
                        progress.directoriesObserved = slot.directoriesObserved;
                        progress.measuredBytes = slot.measuredBytes;
                        progress.currentArea.assign(request.roots[slot.rootIndex].displayName);
                        onProgress(progress);
                        progressReported = true;
                        lastProgress = Clock::now();
                    }
                }
            }
            ++next;
            if (next % ObservationRing::kReleaseBatch == 0) {
                ring.release(next);
            }
        }
        ring.release(next);
        if (delivered) {
            break;
        }
        if (stop.stop_requested()) {
            throw ScanCancelled();
        }
        if (published.finished && next == published.end) {
            // The walk ended without its final report: it was stopped or it failed.
            break;
        }
    }
    walker.join();

    switch (outcome.state) {
    case WalkOutcome::State::completed:
        break;
    case WalkOutcome::State::running:
    case WalkOutcome::State::stopped:
        throw ScanCancelled();
    case WalkOutcome::State::failed:
        std::rethrow_exception(outcome.error);
    }
    WalkTotals &totals = outcome.totals;
    // The walk names the system as macOS in its refusals; they are reworded for another one.
    if (m_systemName != kWalkSystemName) {
        for (ScanIssue &issue : totals.issues) {
            if (issue.message.starts_with(kWalkSystemName)) {
                issue.message.replace(0, kWalkSystemName.size(), m_systemName);
            }
        }
    }
    const double duration = std::chrono::duration<double>(Clock::now() - start).count();
    return {request.roots,
        totals.files,
        totals.directories,
        totals.symbolicLinks,
        totals.measuredBytes,
        totals.logicalBytes,
        std::move(totals.issues),
        duration,
        std::move(totals.issueCounts)};
}

} // namespace orvik
