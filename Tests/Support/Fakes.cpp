#include "Fakes.h"

#include <type_traits>
#include <utility>

#include "OrvikApplication/Stopping/StopCallback.h"
#include "OrvikApplication/Stopping/StopToken.h"
#include "RecordBuilders.h"

namespace orvik::testing
{

ScanSummary FakeFileSystem::scan(
    const ScanRequest &request, const SinkFactory &newSink, const ProgressCallback &onProgress, StopToken stop) const
{
    {
        const std::lock_guard guard(m_lock);
        m_requests.push_back(request);
    }
    ObservationSink &sink = newSink();
    std::uint64_t index = 0;
    for (const auto &step : script) {
        if (stop.stopRequested()) {
            throw ScanCancelled();
        }
        std::visit(
            [&](const auto &value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, StorageObservation>) {
                    sink.observe(value, WalkPlace{{}, index++, 1});
                } else if constexpr (std::is_same_v<T, ScanProgress>) {
                    onProgress(value);
                } else {
                    throw ScanCancelled();
                }
            },
            step);
    }
    if (stop.stopRequested()) {
        throw ScanCancelled();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return summary;
}

std::vector<ScanRequest> FakeFileSystem::requests() const
{
    const std::lock_guard guard(m_lock);
    return m_requests;
}

ScanSummary GatedFileSystem::scan(
    const ScanRequest &request, const SinkFactory &newSink, const ProgressCallback &onProgress, StopToken stop) const
{
    {
        const std::lock_guard guard(m_lock);
        ++m_scans;
    }
    ObservationSink &sink = newSink();
    for (int index = 0; index < files; ++index) {
        sink.observe(fileObservation(folder + "/file" + std::to_string(index), bytesPerFile, bytesPerFile, "/root"),
            WalkPlace{{}, static_cast<std::uint64_t>(index), 1});
    }
    onProgress(ScanProgress{files, 1, files * bytesPerFile, currentArea});
    if (gated) {
        std::unique_lock guard(m_lock);
        m_waiting = true;
        m_changed.notify_all();
        StopCallback wake(stop, [this] {
            m_changed.notify_all();
        });
        m_changed.wait(guard, [&] {
            return m_open || (!ignoresStop && stop.stopRequested());
        });
        m_open = false;
    }
    if (!ignoresStop && stop.stopRequested()) {
        throw ScanCancelled();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    ScanSummary summary;
    summary.roots = request.roots;
    summary.filesObserved = files;
    summary.directoriesObserved = 1;
    summary.measuredBytes = files * bytesPerFile;
    return summary;
}

void GatedFileSystem::open() const
{
    const std::lock_guard guard(m_lock);
    m_open = true;
    m_changed.notify_all();
}

bool GatedFileSystem::waiting() const
{
    const std::lock_guard guard(m_lock);
    return m_waiting;
}

int GatedFileSystem::scans() const
{
    const std::lock_guard guard(m_lock);
    return m_scans;
}

std::optional<VolumeSnapshot> FakeVolumeReader::snapshot(std::string_view path) const
{
    const std::lock_guard guard(m_lock);
    m_paths.emplace_back(path);
    return answer;
}

std::vector<std::string> FakeVolumeReader::paths() const
{
    const std::lock_guard guard(m_lock);
    return m_paths;
}

FakeClassifier::FakeClassifier(std::function<Classification(const StorageObservation &)> classifyFunction)
    : m_classify(std::move(classifyFunction))
{
}

Classification FakeClassifier::classify(const StorageObservation &observation) const
{
    return m_classify(observation);
}

std::optional<SimulatorMetadata> FakeSimulatorReader::read(const ObservedLocation &location) const
{
    if (onRead) {
        onRead(location);
    }
    const std::lock_guard guard(m_lock);
    m_locations.push_back(location);
    const auto found = devices.find(location.path.str());
    if (found == devices.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<ObservedLocation> FakeSimulatorReader::locations() const
{
    const std::lock_guard guard(m_lock);
    return m_locations;
}

} // namespace orvik::testing
