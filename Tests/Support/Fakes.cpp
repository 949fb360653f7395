#include "Fakes.h"

#include <type_traits>
#include <utility>

namespace orvik::testing
{

ScanSummary FakeFileSystem::scan(const ScanRequest &request,
    const ObservationCallback &onObservation,
    const ProgressCallback &onProgress,
    std::stop_token stop) const
{
    {
        const std::lock_guard guard(m_lock);
        m_requests.push_back(request);
    }
    for (const auto &step : script) {
        if (stop.stop_requested()) {
            throw ScanCancelled();
        }
        std::visit(
            [&](const auto &value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, StorageObservation>) {
                    onObservation(value);
                } else if constexpr (std::is_same_v<T, ScanProgress>) {
                    onProgress(value);
                } else {
                    throw ScanCancelled();
                }
            },
            step);
    }
    if (stop.stop_requested()) {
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
    const auto found = devices.find(location.path);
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
