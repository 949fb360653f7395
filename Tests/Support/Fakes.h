#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "OrvikApplication/DiskFactsReading.h"
#include "OrvikApplication/ReadOnlyServices.h"
#include "OrvikApplication/Stopping/StopToken.h"

// Fakes of the ports for the tests (and for the programs that drive the window without a real
// check). Each records what it was asked, under a lock, so a test can read it after the call it
// made returns (whatever thread the port was called on).
namespace orvik::testing
{

// Replays a script of observations and progress reports, one at a time, on the calling thread, as
// one walker whose places follow the script's order.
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
        const SinkFactory &newSink,
        const ProgressCallback &onProgress,
        StopToken stop) const override;

    // The requests scan() received, in order.
    [[nodiscard]] std::vector<ScanRequest> requests() const;

private:
    mutable std::mutex m_lock;
    mutable std::vector<ScanRequest> m_requests;
};

// A walk a test holds at a gate. It reports `files` files of `bytesPerFile` bytes each in
// `folder` (below the root "/root") and one progress report naming `currentArea`, then, when
// `gated`, waits at the gate until the test opens it. One opening lets one walk through, whether
// it is already waiting or comes later; the gate closes behind it. While waiting the walk honours
// a stop (like a real walk) unless `ignoresStop`, in which case it finishes normally once the gate
// opens, as a walk that was already past its last stop check does. `failure`, when set, is thrown
// at the end. Set the fields before a walk starts.
class GatedFileSystem : public FileSystemReading
{
public:
    int files = 0;
    std::int64_t bytesPerFile = 100;
    std::string folder = "/root";
    std::string currentArea = "Walking";
    bool gated = false;
    bool ignoresStop = false;
    std::exception_ptr failure;

    ScanSummary scan(const ScanRequest &request,
        const SinkFactory &newSink,
        const ProgressCallback &onProgress,
        StopToken stop) const override;

    void open() const;
    // Whether a walk has reached the gate.
    [[nodiscard]] bool waiting() const;
    // How many walks have started.
    [[nodiscard]] int scans() const;

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable_any m_changed;
    mutable bool m_open = false;
    mutable bool m_waiting = false;
    mutable int m_scans = 0;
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
    [[nodiscard]] Profile profile() const noexcept override { return reportedProfile; }

    [[nodiscard]] const std::string &homePath() const noexcept override { return home; }

    Profile reportedProfile = Profile::macOS;
    std::string home;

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

// Shows nothing: every reveal answers that no file manager could be asked.
class NoRevealer : public LocationRevealing
{
public:
    RevealOutcome reveal(const ObservedLocation &) const override { return RevealOutcome::noFileManager; }
};

// One ext4 disk mounted at "/" (device 1) that holds every path, seen by its administrator:
// nothing deleted but open, no swap, trash, hidden folder, snapshot or user folder.
class SingleDiskFacts final : public DiskFactsReading
{
public:
    std::vector<MountEntry> mounts() const override { return {{1, 0, 1, "/", "/", "ext4", "/dev/sda1"}}; }
    std::optional<std::uint64_t> deviceOf(std::string_view path) const override
    {
        return path.starts_with('/') ? std::optional<std::uint64_t>(1) : std::nullopt;
    }
    std::vector<DeletedOpenFile> deletedOpenFiles() const override { return {}; }
    std::vector<SwapArea> swapAreas() const override { return {}; }
    std::vector<TrashFolder> driveTrash(const MountEntry &, unsigned, bool) const override { return {}; }
    std::optional<TrashFolder> homeTrash() const override { return std::nullopt; }
    std::vector<std::optional<std::int64_t>> hiddenBytes(
        const MountEntry &, const std::vector<std::string> &paths) const override
    {
        return std::vector<std::optional<std::int64_t>>(paths.size());
    }
    std::vector<std::string> snapshotFolders(const MountEntry &) const override { return {}; }
    std::vector<std::string> userFolders() const override { return {}; }
    std::optional<std::int64_t> installedPackageBytes() const override { return std::nullopt; }
    bool isAdministrator() const override { return true; }
    unsigned userId() const override { return 0; }
};

} // namespace orvik::testing
