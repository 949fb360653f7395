#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "OrvikApplication/DiskFactsReading.h"
#include "OrvikApplication/ReadOnlyServices.h"
#include "OrvikDomain/ExplanationReport.h"
#include "OrvikDomain/VolumeAccount.h"

namespace orvik
{

// Tells apart the used space of each volume that holds a checked place: what the check found
// there, and each named cause of the rest (places it could not read, deleted files still open,
// folders hidden under mount points, swap files, the trash of every user, snapshots), sized where
// this user may size it, else with the command that sizes it. Drives that hold no checked place
// but keep trash get an account of their own, so that every drive's trash is named on its drive.
// Reads only; never throws; call it from a background thread.
class DiskAccountUseCase
{
public:
    DiskAccountUseCase(const DiskFactsReading &facts, const VolumeReading &volumes) noexcept
        : m_facts(&facts)
        , m_volumes(&volumes)
    {
    }

    // `report` is a finished check; `homePath` the user's home folder, to which "~" in its
    // unreadable places refers.
    [[nodiscard]] std::vector<VolumeAccount> account(const ExplanationReport &report, std::string_view homePath) const;

    // Walks the rest of each volume in `accounts` that holds a checked place and was not walked
    // whole, with `fileSystem`'s walker and on that volume only, and adds what it holds as causes
    // of kind `elsewhere`: by top-level folder and by the user's own folders, installed software
    // beside the package manager's own total; places it may not read (other users' homes) join as
    // `notReadable`, named as `classifier` knows them. The checked places and the sized trash and
    // swap files are not counted again. Throws ScanCancelled when `stop` is requested.
    void measureRest(std::vector<VolumeAccount> &accounts,
        const ExplanationReport &report,
        const FileSystemReading &fileSystem,
        const StorageClassifying &classifier,
        const ProgressCallback &onProgress,
        const StopToken &stop) const;

private:
    const DiskFactsReading *m_facts;
    const VolumeReading *m_volumes;
};

} // namespace orvik
