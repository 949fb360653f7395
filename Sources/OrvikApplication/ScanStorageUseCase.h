#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <variant>

#include "OrvikApplication/DiskAccountUseCase.h"
#include "OrvikApplication/ExplainStorageUseCase.h"
#include "OrvikApplication/ReadOnlyServices.h"
#include "OrvikApplication/Stopping/StopToken.h"
#include "OrvikDomain/ExplanationReport.h"
#include "OrvikDomain/ScanModels.h"

namespace orvik
{

// The outcome of a check.
struct ScanCompleted {
    ExplanationReport report;
};
struct ScanStopped {
    ExplanationReport partialReport;
};
struct ScanFailed {
    std::exception_ptr error; // the file-system port's own error, unchanged
    std::string message; // its what(), or a generic text for errors that are not exceptions
};
using ScanOutcome = std::variant<ScanCompleted, ScanStopped, ScanFailed>;

// Runs one check from a scan request to an explanation report through the ports.
// Holds the ports by reference: they must outlive the use case. Holds no state between checks;
// one instance may run several checks, one after another or at the same time.
class ScanStorageUseCase
{
public:
    // `simulatorReader` may be null: then no simulator names are attached. `diskAccount` may be
    // null: then a completed report has no volume accounts.
    ScanStorageUseCase(const FileSystemReading &fileSystem,
        const VolumeReading &volumeReader,
        const StorageClassifying &classifier,
        const SimulatorMetadataReading *simulatorReader,
        const DiskAccountUseCase *diskAccount = nullptr) noexcept;

    // Normalises the request's roots (see ScanRootNormalizer), walks them, each walker of the
    // scan classifying and aggregating what it measures into a table of its own
    // (WalkerAggregator), merges the tables, reads the capacity of the volume that holds the
    // first root ("/" when there is none), builds the report, moving the items into it, and
    // attaches simulator names to the simulator-device items that have a measured location, then
    // (with the Linux profile) tells apart the used space of the volumes it walked.
    // Runs on the calling thread and the scanner's threads.
    //
    // `onProgress` (may be empty) receives every progress of the walk, on a thread of the scanner.
    // A stop requested through `stop` — seen by the walk or while names are attached — ends the
    // check with ScanStopped: the report of everything gathered before the stop (without
    // simulator names), marked by a single `cancelled` issue whose path is the area of the last
    // progress. An exception of a port (or any other) ends it with ScanFailed holding that very
    // exception. Never throws for a stop or a failed walk.
    [[nodiscard]] ScanOutcome run(
        const ScanRequest &request, const ProgressCallback &onProgress, const StopToken &stop) const;

    // Measures the rest of each volume of a completed report's accounts (the whole-volume walk,
    // DiskAccountUseCase::measureRest), with the same walker. False, with the accounts as they
    // were, when `stop` was requested; without accounts or a disk account it does nothing.
    // Other failures of a port are thrown.
    bool measureRest(ExplanationReport &report, const ProgressCallback &onProgress, const StopToken &stop) const;

    // Message of the issue that marks a stopped check.
    static constexpr std::string_view kCancelledMessage =
        "The check was stopped before every selected location was examined.";
    // Area of the progress before the scanner's first report.
    static constexpr std::string_view kPreparingArea = "Preparing";

private:
    class ProgressSnapshot;

    // run() without its handling of exceptions: a failure of a port is thrown.
    [[nodiscard]] ScanOutcome check(
        const ScanRequest &request, const ProgressCallback &onProgress, const StopToken &stop) const;

    // Fills in the simulator of every simulator-device item with a location; false, with `report`
    // unchanged, when `stop` was requested before all items were looked at.
    [[nodiscard]] bool attachSimulatorNames(ExplanationReport &report, const StopToken &stop) const;

    const FileSystemReading *m_fileSystem;
    const VolumeReading *m_volumeReader;
    ExplainStorageUseCase m_explainer;
    const SimulatorMetadataReading *m_simulatorReader;
    const DiskAccountUseCase *m_diskAccount;
};

} // namespace orvik
