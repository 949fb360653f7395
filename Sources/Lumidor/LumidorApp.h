#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "OrvikApplication/ExplainStorageUseCase.h"
#include "OrvikApplication/ScanStorageUseCase.h"
#include "OrvikDomain/Profile.h"
#include "OrvikDomain/ScanModels.h"
#include "OrvikDomain/StorageObservation.h"
#include "OrvikEngine/ClassificationEngine.h"
#include "OrvikInfrastructure/AppleMetadata/SimulatorMetadataReader.h"
#include "OrvikInfrastructure/Posix/FileSystemScanner.h"
#include "OrvikInfrastructure/Posix/HistoryFolder.h"
#include "OrvikInfrastructure/Posix/VerifiedLocationRevealer.h"
#include "OrvikInfrastructure/Posix/VolumeReader.h"
#if defined(__linux__)
#include "OrvikInfrastructure/Linux/LinuxDiskFacts.h"
#endif

namespace lumidor
{

// The composition root: reads the home path and the installed applications once, builds the
// classification engine, the scanner, the volume reader, the simulator reader, the revealer, the
// disk account's facts (Linux), the history and the use cases, and owns them for the life of the application.
// Everything else holds references to what lives here.
class LumidorApp
{
public:
    // Explains `profile`; a system root other than "/" explains the system mounted there (its
    // absolute locations are read below it; the home folder stays the user's).
    explicit LumidorApp(orvik::Profile profile, const std::string &systemRoot = "/");
    LumidorApp(const LumidorApp &) = delete;
    LumidorApp &operator=(const LumidorApp &) = delete;
    ~LumidorApp();

    [[nodiscard]] orvik::Profile profile() const noexcept { return m_engine.profile(); }
    [[nodiscard]] const std::string &homePath() const noexcept { return m_homePath; }
    [[nodiscard]] const orvik::ScanRequest &defaultRequest() const noexcept { return m_defaultRequest; }
    [[nodiscard]] const orvik::ScanStorageUseCase &scanUseCase() const noexcept { return *m_scanUseCase; }
    [[nodiscard]] const orvik::ExplainStorageUseCase &explainUseCase() const noexcept { return m_explainUseCase; }
    [[nodiscard]] const orvik::LocationRevealing &locationRevealer() const noexcept { return m_revealer; }
    // The history of checks, in the user's state folder.
    [[nodiscard]] orvik::HistoryStore &history() noexcept { return m_history; }

    // How the platform shows a verified path selected in the file manager; until one is set (as
    // on the command line) the revealer shows nothing and answers noFileManager. Set on the UI thread,
    // before or between reveals.
    void setFileManagerCall(orvik::VerifiedLocationRevealer::ShowInFileManager call)
    {
        m_fileManagerCall = std::move(call);
    }

    // One existing entry observed without following it, as an entry below `rootPath`; absent
    // with errno set when it cannot be examined.
    static std::optional<orvik::StorageObservation> inspect(const std::string &path, const std::string &rootPath);

private:
    std::string m_homePath;
    orvik::ClassificationEngine m_engine;
    orvik::FileSystemScanner m_fileSystem;
    orvik::VolumeReader m_volumeReader;
    orvik::SimulatorMetadataReader m_simulatorReader;
    orvik::VerifiedLocationRevealer::ShowInFileManager m_fileManagerCall;
    orvik::VerifiedLocationRevealer m_revealer;
    orvik::ExplainStorageUseCase m_explainUseCase;
#if defined(__linux__)
    orvik::LinuxDiskFacts m_diskFacts;
    orvik::DiskAccountUseCase m_diskAccount;
#endif
    std::unique_ptr<orvik::ScanStorageUseCase> m_scanUseCase;
    orvik::ScanRequest m_defaultRequest;
    orvik::HistoryFolder m_history;
};

} // namespace lumidor
