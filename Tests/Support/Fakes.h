#pragma once

#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "OrvikApplication/ReadOnlyServices.h"

// Fakes of the ports for the use-case tests. Each records what it was asked, under a lock, so a
// test can read it after the call it made returns (whatever thread the port was called on).
namespace orvik::testing
{

// Replays a script of observations and progress reports, one at a time, on the calling thread.
// Before every step it honours a requested stop by throwing ScanCancelled, as a real walk does
// between entries. A `StopHere` step throws ScanCancelled at that point whatever the token says;
// `failure`, when set, is thrown instead of returning the summary.
class FakeFileSystem : public FileSystemReading
{
public:
    struct StopHere {
    };
    using Step = std::variant<StorageObservation, ScanProgress, StopHere>;

    std::vector<Step> script;
    ScanSummary summary;
    std::exception_ptr failure;

    ScanSummary scan(const ScanRequest &request,
        const ObservationCallback &onObservation,
        const ProgressCallback &onProgress,
        std::stop_token stop) const override;

    // The requests scan() received, in order.
    [[nodiscard]] std::vector<ScanRequest> requests() const;

private:
    mutable std::mutex m_lock;
    mutable std::vector<ScanRequest> m_requests;
};

// Answers every path with the same snapshot (absent by default) and records the paths asked.
class FakeVolumeReader : public VolumeReading
{
public:
    std::optional<VolumeSnapshot> answer;

    std::optional<VolumeSnapshot> snapshot(std::string_view path) const override;
    [[nodiscard]] std::vector<std::string> paths() const;

private:
    mutable std::mutex m_lock;
    mutable std::vector<std::string> m_paths;
};

// A classifier that is a function.
class FakeClassifier : public StorageClassifying
{
public:
    explicit FakeClassifier(std::function<Classification(const StorageObservation &)> classifyFunction);
    Classification classify(const StorageObservation &observation) const override;

private:
    std::function<Classification(const StorageObservation &)> m_classify;
};

// Answers from a table keyed by path (absent for other paths) and records every location read.
// `onRead`, when set, runs at the start of each read on the reader's calling thread: a test
// can block there until it has requested a stop, or request one itself.
class FakeSimulatorReader : public SimulatorMetadataReading
{
public:
    std::map<std::string, SimulatorMetadata> devices;
    std::function<void(const ObservedLocation &)> onRead;

    std::optional<SimulatorMetadata> read(const ObservedLocation &location) const override;
    [[nodiscard]] std::vector<ObservedLocation> locations() const;

private:
    mutable std::mutex m_lock;
    mutable std::vector<ObservedLocation> m_locations;
};

} // namespace orvik::testing
