#include "OrvikApplication/ScanStorageUseCase.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <utility>

#include "OrvikApplication/BuildReportUseCase.h"
#include "OrvikApplication/ScanRootNormalizer.h"
#include "OrvikApplication/Stopping/StopToken.h"
#include "OrvikApplication/UnreadableAreas.h"
#include "OrvikApplication/WalkerAggregator.h"

namespace orvik
{

// The latest progress of the running check, so that a stop can tell how far the walk had got.
// Written on the scanner's thread, read by the check's own thread after the walk.
class ScanStorageUseCase::ProgressSnapshot
{
public:
    ProgressSnapshot() { m_progress.currentArea = kPreparingArea; }

    void store(const ScanProgress &progress)
    {
        const std::lock_guard guard(m_lock);
        m_progress = progress;
    }

    [[nodiscard]] ScanProgress load() const
    {
        const std::lock_guard guard(m_lock);
        return m_progress;
    }

private:
    mutable std::mutex m_lock;
    ScanProgress m_progress;
};

ScanStorageUseCase::ScanStorageUseCase(const FileSystemReading &fileSystem,
    const VolumeReading &volumeReader,
    const StorageClassifying &classifier,
    const SimulatorMetadataReading *simulatorReader,
    const DiskAccountUseCase *diskAccount) noexcept
    : m_fileSystem(&fileSystem)
    , m_volumeReader(&volumeReader)
    , m_explainer(classifier)
    , m_simulatorReader(simulatorReader)
    , m_diskAccount(diskAccount)
{
}

ScanOutcome ScanStorageUseCase::run(
    const ScanRequest &request, const ProgressCallback &onProgress, const StopToken &stop) const
{
    try {
        return check(request, onProgress, stop);
    } catch (const std::exception &error) {
        return ScanFailed{std::current_exception(), error.what()};
    } catch (...) {
        return ScanFailed{std::current_exception(), "The check could not run."};
    }
}

ScanOutcome ScanStorageUseCase::check(
    const ScanRequest &request, const ProgressCallback &onProgress, const StopToken &stop) const
{
    const ScanRequest walk{ScanRootNormalizer::normalize(request.roots), request.stayOnVolume, request.passedOver};
    BuildReportUseCase builder(m_explainer.profile());
    ProgressSnapshot snapshot;
    const auto start = std::chrono::steady_clock::now();

    // The volume of the first root that can be read (optional roots may be missing).
    const auto readVolume = [&]() -> std::optional<VolumeSnapshot> {
        if (walk.roots.empty()) {
            return m_volumeReader->snapshot("/");
        }
        for (const ScanRoot &root : walk.roots) {
            if (auto volume = m_volumeReader->snapshot(root.path)) {
                return volume;
            }
        }
        return std::nullopt;
    };

    // A stopped walk returns no summary: the partial report takes its figures from the last
    // progress, and its only issue says where the check was when it stopped.
    const auto stoppedSummary = [&](std::int64_t logicalBytes) {
        const ScanProgress progress = snapshot.load();
        ScanIssue issue{ScanIssueKind::cancelled, progress.currentArea, std::string(kCancelledMessage)};
        return ScanSummary(walk.roots,
            progress.filesObserved,
            progress.directoriesObserved,
            0,
            progress.measuredBytes,
            logicalBytes,
            {std::move(issue)},
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    };

    // Every walker of the scan classifies and aggregates what it measures into a table of its
    // own; the tables are merged, moving their items, once the walk is over.
    std::deque<WalkerAggregator> walkers;
    const SinkFactory newSink = [&]() -> ObservationSink & {
        return walkers.emplace_back(m_explainer);
    };
    std::optional<ScanSummary> summary;
    try {
        summary = m_fileSystem->scan(
            walk,
            newSink,
            [&](const ScanProgress &progress) {
                snapshot.store(progress);
                if (onProgress) {
                    onProgress(progress);
                }
            },
            stop);
    } catch (const ScanCancelled &) {
        // Handled below, outside the handler, so the partial report is built with no exception
        // in flight.
    }
    for (WalkerAggregator &walker : walkers) {
        builder.absorb(walker.takeItems());
    }
    walkers.clear();
    if (!summary) {
        return ScanStopped{builder.takeReport(stoppedSummary(builder.partialLogicalBytes()), readVolume())};
    }

    ExplanationReport report = builder.takeReport(*summary, readVolume());
    report.unreadableAreas =
        UnreadableAreas::describe(report.scan.summary.issues, walk.roots, m_explainer.classifier());
    // Reading device descriptions touches the disk once per device; it watches the check's own
    // stop, so a stop reaches it at its next item.
    if (m_simulatorReader != nullptr && !attachSimulatorNames(report, stop)) {
        // The report of a stop: the same items, with the figures of the last progress.
        report.scan.summary = stoppedSummary(report.scan.logicalBytes);
        report.scan.volume = readVolume();
        report.unreadableAreas.clear();
        report.createdAt = std::chrono::system_clock::now();
        return ScanStopped{std::move(report)};
    }
    if (m_diskAccount != nullptr && m_explainer.profile() == Profile::linuxOS) {
        report.volumeAccounts = m_diskAccount->account(report, m_explainer.classifier().homePath());
    }
    return ScanCompleted{std::move(report)};
}

bool ScanStorageUseCase::measureRest(
    ExplanationReport &report, const ProgressCallback &onProgress, const StopToken &stop) const
{
    if (m_diskAccount == nullptr || report.volumeAccounts.empty()) {
        return true;
    }
    std::vector<VolumeAccount> accounts = report.volumeAccounts;
    try {
        m_diskAccount->measureRest(accounts, report, *m_fileSystem, m_explainer.classifier(), onProgress, stop);
    } catch (const ScanCancelled &) {
        return false;
    }
    report.volumeAccounts = std::move(accounts);
    return true;
}

bool ScanStorageUseCase::attachSimulatorNames(ExplanationReport &report, const StopToken &stop) const
{
    // Names are gathered first and attached only when every item was looked at, so a stop leaves
    // the report untouched, without copying it.
    struct Found {
        ExplanationItem *item;
        std::optional<SimulatorMetadata> metadata;
    };
    std::vector<Found> found;
    for (auto &category : report.categories) {
        for (auto &item : category.items) {
            if (stop.stopRequested()) {
                return false;
            }
            const auto &guidance = item.classification.guidance;
            if (guidance && guidance->kind == ReviewKind::simulatorDevice && item.location) {
                found.push_back({&item, m_simulatorReader->read(*item.location)});
            }
        }
    }
    for (Found &device : found) {
        device.item->simulator = std::move(device.metadata);
    }
    return true;
}

} // namespace orvik
