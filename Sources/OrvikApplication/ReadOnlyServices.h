#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>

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

using ObservationCallback = std::function<void(const StorageObservation &)>;
using ProgressCallback = std::function<void(const ScanProgress &)>;

// Walks request.roots in the given order and returns the totals.
// onObservation is called once per measured entry and onProgress from time to time, one call at
// a time, never concurrently, possibly from a background thread; the observation passed in is
// only valid during the call. When `stop` is requested the scan ends at its next check and throws
// ScanCancelled; problems with single entries never throw, they become issues in the summary.
// Any other exception means the walk could not run at all.
class FileSystemReading
{
public:
    virtual ~FileSystemReading() = default;
    [[nodiscard]] virtual ScanSummary scan(const ScanRequest &request,
        const ObservationCallback &onObservation,
        const ProgressCallback &onProgress,
        std::stop_token stop) const = 0;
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
// the recorded identity; false when it refused or failed. Never throws.
class LocationRevealing
{
public:
    virtual ~LocationRevealing() = default;
    [[nodiscard]] virtual bool reveal(const ObservedLocation &location) const = 0;
};

// The device name and runtime of a simulator device folder, or absent. Never throws.
class SimulatorMetadataReading
{
public:
    virtual ~SimulatorMetadataReading() = default;
    [[nodiscard]] virtual std::optional<SimulatorMetadata> read(const ObservedLocation &location) const = 0;
};

} // namespace orvik
