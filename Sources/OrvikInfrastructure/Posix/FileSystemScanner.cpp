// The scan as a whole: how many walkers, their threads, the roots one after the other, and the
// totals of all walkers at the end. The parts, each with its contract in its header, are in Walk/:
// EntryStatus (one stat call), FolderListing (a folder's names), Walker (the walk of a root or of
// a slice of a folder), WorkSharing (slices handed from busy walkers to idle ones), IssueLog
// (issues in walk order) and ProgressReporter (reports from whichever walker comes by).
#include "OrvikInfrastructure/Posix/FileSystemScanner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "OrvikApplication/JoiningThread.h"
#include "OrvikApplication/Stopping/StopCallback.h"
#include "OrvikApplication/Stopping/StopSource.h"
#include "OrvikApplication/Stopping/StopToken.h"
#include "OrvikDomain/ByteCount.h"
#include "OrvikInfrastructure/Posix/DeviceNumber.h"
#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "OrvikInfrastructure/Posix/Walk/IssueLog.h"
#include "OrvikInfrastructure/Posix/Walk/ProgressReporter.h"
#include "OrvikInfrastructure/Posix/Walk/Walker.h"
#include "OrvikInfrastructure/Posix/Walk/WorkSharing.h"

namespace orvik
{

namespace
{

using Clock = std::chrono::steady_clock;

constexpr std::string_view kBuildingExplanation = "Building your explanation";
constexpr std::size_t kMaxWalkers = 8;
// Kept well below the usual descriptor limit, since the rest of the process needs descriptors
// too: all walkers together keep about a sixteenth of it for their upper levels.
constexpr std::size_t kMaxLevelsKeptOpen = 64;
constexpr std::size_t kDescriptorsPerWalker = 64;

std::size_t descriptorLimit() noexcept
{
    struct ::rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return std::numeric_limits<std::size_t>::max();
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t walkerCount(std::size_t requested, std::size_t limit) noexcept
{
    if (requested > 0) {
        return requested;
    }
    const std::size_t processors = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(std::min(processors, limit / kDescriptorsPerWalker), 1, kMaxWalkers);
}

std::size_t levelsKeptOpen(std::size_t limit, std::size_t walkers) noexcept
{
    return std::clamp<std::size_t>(limit / 16 / walkers, 2, kMaxLevelsKeptOpen);
}

// The first exception of any walker.
class FirstError
{
public:
    void keep(std::exception_ptr error)
    {
        const std::lock_guard guard(m_lock);
        if (!m_error) {
            m_error = std::move(error);
        }
    }
    void rethrowIfAny()
    {
        const std::lock_guard guard(m_lock);
        if (m_error) {
            std::rethrow_exception(m_error);
        }
    }

private:
    std::mutex m_lock;
    std::exception_ptr m_error;
};

// The folders a request passes over, as they are now (sorted); one that is not a folder, or
// cannot be read, has nothing to pass over.
std::vector<FileIdentity> foldersPassedOver(const ScanRequest &request)
{
    std::vector<FileIdentity> folders;
    for (const std::string &path : request.passedOver) {
        struct ::stat status = {};
        if (posix::fileStatusAt(AT_FDCWD, path.c_str(), status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode)) {
            folders.push_back(FileIdentity{posix::deviceKey(status.st_dev), static_cast<std::uint64_t>(status.st_ino)});
        }
    }
    std::sort(folders.begin(), folders.end(), walk::identityOrder);
    return folders;
}

} // namespace

ScanSummary FileSystemScanner::scan(
    const ScanRequest &request, const SinkFactory &newSink, const ProgressCallback &onProgress, StopToken stop) const
{
    const Clock::time_point start = Clock::now();
    if (stop.stopRequested()) {
        throw ScanCancelled();
    }
    const std::size_t limit = descriptorLimit();
    const std::size_t walkers = walkerCount(m_options.walkers, limit);

    StopSource walkStop;
    const StopCallback forwardStop(stop, [&walkStop] {
        walkStop.requestStop();
    });
    walk::WorkSharing sharing(walkers);
    walk::ProgressReporter progress(onProgress, walkers);
    std::atomic<bool> statxMissing{false};
    const std::vector<FileIdentity> passedOver = foldersPassedOver(request);
    const walk::WalkSetup setup{&request,
        &sharing,
        &progress,
        &statxMissing,
        walkers,
        levelsKeptOpen(limit, walkers),
        &walk::wordingOf(m_profile),
        &passedOver,
        m_options.readSharedBlocks};
    std::deque<walk::Walker> walkersOfScan;
    for (std::size_t index = 0; index < walkers; ++index) {
        walkersOfScan.emplace_back(setup, index, newSink(), walkStop.token());
    }
    FirstError error;
    const auto fail = [&] {
        error.keep(std::current_exception());
        walkStop.requestStop();
    };

    {
        std::vector<JoiningThread> helpers;
        // Destroyed before the threads are joined, on every way out: the walkers that wait for
        // work stop waiting.
        class Finish
        {
        public:
            explicit Finish(walk::WorkSharing &sharing) noexcept
                : m_sharing(sharing)
            {
            }
            Finish(const Finish &) = delete;
            Finish &operator=(const Finish &) = delete;
            Finish(Finish &&) = delete;
            Finish &operator=(Finish &&) = delete;
            ~Finish() { m_sharing.finish(); }

        private:
            walk::WorkSharing &m_sharing;
        } const finish(sharing);
        helpers.reserve(walkers - 1);
        for (std::size_t index = 1; index < walkers; ++index) {
            helpers.emplace_back([&, index] {
                try {
                    walk::Walker &walker = walkersOfScan[index];
                    bool busy = false;
                    while (std::optional<walk::FolderSlice> slice = sharing.next(busy, walkStop.token())) {
                        busy = true;
                        walker.walkSlice(std::move(*slice));
                    }
                } catch (const walk::WalkStopped &) {
                    // The scan's stop: nothing to keep.
                } catch (...) {
                    fail();
                }
            });
        }
        try {
            walk::Walker &first = walkersOfScan[0];
            for (std::size_t index = 0; index < request.roots.size() && !walkStop.stopRequested(); ++index) {
                progress.setArea(request.roots[index].displayName);
                sharing.startRoot();
                first.walkRoot(index);
                while (std::optional<walk::FolderSlice> slice = sharing.nextOfRoot(walkStop.token())) {
                    first.walkSlice(std::move(*slice));
                }
            }
        } catch (const walk::WalkStopped &) {
            // Below.
        } catch (...) {
            fail();
        }
    }
    error.rethrowIfAny();
    if (walkStop.stopRequested()) {
        throw ScanCancelled();
    }

    ScanProgress totals = progress.totals();
    totals.currentArea.assign(kBuildingExplanation);
    onProgress(totals);
    // Everything has been delivered: a stop from now on comes too late to matter.

    std::int64_t symbolicLinks = 0;
    std::int64_t logicalBytes = 0;
    walk::IssueLog issues(walk::wordingOf(m_profile));
    for (walk::Walker &walker : walkersOfScan) {
        symbolicLinks += walker.symbolicLinks();
        logicalBytes = saturatingAdd(logicalBytes, walker.logicalBytes());
        issues.merge(std::move(walker.issues()));
    }
    IssueCounts counts = issues.counts();
    std::vector<ScanIssue> kept = issues.takeIssues();
    const double duration = std::chrono::duration<double>(Clock::now() - start).count();
    ScanSummary summary(request.roots,
        totals.filesObserved,
        totals.directoriesObserved,
        symbolicLinks,
        totals.measuredBytes,
        logicalBytes,
        std::move(kept),
        duration,
        std::move(counts));
    // Roots are opened by the first walker only.
    for (const std::size_t index : walkersOfScan[0].absentRoots()) {
        summary.absentRoots.push_back(request.roots[index].path);
    }
    return summary;
}

} // namespace orvik
