#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "OrvikApplication/RevealOutcome.h"
#include "OrvikApplication/Stopping/StopToken.h"
#include "OrvikApplication/WalkOrder.h"
#include "OrvikDomain/Classification.h"
#include "OrvikDomain/ObservedLocation.h"
#include "OrvikDomain/Profile.h"
#include "OrvikDomain/ScanModels.h"
#include "OrvikDomain/SimulatorMetadata.h"
#include "OrvikDomain/StorageObservation.h"

namespace orvik
{

// The ports through which the scan pipeline reaches the machine. Every port is read-only towards
// the machine, holds no state of its own and is safe to call from any thread.

// The one error a stopped scan fails with; no other error is ever used for a stop.
class ScanCancelled : public std::runtime_error
{
public:
    ScanCancelled()
        : std::runtime_error("The scan was stopped.")
    {
    }
};

// Receives what one walker of a scan measures. A scan gives each of its walkers a sink of its
// own and calls it from that walker only, one call at a time; sinks of different walkers are
// called at the same time from different threads.
class ObservationSink
{
public:
    virtual ~ObservationSink() = default;
    // One measured entry and its place in walk order; both are valid during the call only.
    virtual void observe(const StorageObservation &observation, const WalkPlace &place) = 0;
};

// Gives one more walker of a scan its sink: called on the thread that called scan, before any
// walker starts, once per walker. The sink stays the caller's and must outlive the scan.
using SinkFactory = std::function<ObservationSink &()>;
using ProgressCallback = std::function<void(const ScanProgress &)>;

// Walks request.roots in the given order and returns the totals.
// Every measured entry goes to the sink of the walker that measured it, with its place in walk
// order, which tells what comes first whichever walker measured what (WalkOrder.h). onProgress is
// called from time to time, one call at a time, never concurrently, from any thread of the scan.
// When `stop` is requested the scan ends at its next check and throws ScanCancelled; the sinks
// keep what they received. Problems with single entries never throw, they become issues in the
// summary. Any other exception (among them one thrown by a sink or by onProgress) ends the walk
// and is thrown once every walker has stopped: the walk could not run to its end.
class FileSystemReading
{
public:
    virtual ~FileSystemReading() = default;
    [[nodiscard]] virtual ScanSummary scan(const ScanRequest &request,
        const SinkFactory &newSink,
        const ProgressCallback &onProgress,
        StopToken stop) const = 0;
};

// The capacity of the volume that holds `path`, or absent when it cannot be read. Never throws.
class VolumeReading
{
public:
    virtual ~VolumeReading() = default;
    [[nodiscard]] virtual std::optional<VolumeSnapshot> snapshot(std::string_view path) const = 0;
};

// Turns one observation into one complete classification. Pure, fast, never throws; called once
// per observation, possibly from several threads at once.
class StorageClassifying
{
public:
    virtual ~StorageClassifying() = default;
    [[nodiscard]] virtual Classification classify(const StorageObservation &observation) const = 0;
    // The profile whose catalogue this classifier applies.
    [[nodiscard]] virtual Profile profile() const noexcept = 0;
    // The home folder it classifies for, normalised; empty when there is none.
    [[nodiscard]] virtual const std::string &homePath() const noexcept = 0;
    // The same answer written into `out`, for callers that classify many observations in a row
    // and keep one classification: a classifier may reuse `out`'s storage.
    virtual void classifyInto(const StorageObservation &observation, Classification &out) const
    {
        out = classify(observation);
    }
};

// Shows a location in the file manager after checking that the path still names the entry with
// the recorded identity, and says what came of it. Never throws.
class LocationRevealing
{
public:
    virtual ~LocationRevealing() = default;
    [[nodiscard]] virtual RevealOutcome reveal(const ObservedLocation &location) const = 0;
};

// The device name and runtime of a simulator device folder, or absent. Never throws.
class SimulatorMetadataReading
{
public:
    virtual ~SimulatorMetadataReading() = default;
    [[nodiscard]] virtual std::optional<SimulatorMetadata> read(const ObservedLocation &location) const = 0;
};

} // namespace orvik
