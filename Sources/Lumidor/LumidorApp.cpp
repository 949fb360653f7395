#include "LumidorApp.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

#include "OrvikEngine/CatalogProfile.h"
#include "OrvikInfrastructure/AppleMetadata/InstalledAppReader.h"
#include "OrvikInfrastructure/Posix/DefaultScanScope.h"
#include "OrvikInfrastructure/Posix/DeviceNumber.h"
#include "OrvikInfrastructure/Posix/ModificationTime.h"
#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "OrvikInfrastructure/Posix/UserEnvironment.h"

namespace lumidor
{

using namespace orvik;

LumidorApp::LumidorApp(Profile profile, const std::string &systemRoot)
    : m_homePath(UserEnvironment::homePath())
    , m_engine(CatalogProfile::of(profile),
          m_homePath,
          InstalledAppReader().readInstalledApplications(m_homePath),
          systemRoot)
    , m_fileSystem(profile)
    , m_simulatorReader(m_homePath)
    , m_revealer(m_homePath,
          [this](const std::string &path) {
              return m_fileManagerCall ? m_fileManagerCall(path) : RevealOutcome::noFileManager;
          })
    , m_explainUseCase(m_engine)
    , m_scanUseCase(std::make_unique<ScanStorageUseCase>(m_fileSystem, m_volumeReader, m_engine, &m_simulatorReader))
    , m_defaultRequest(DefaultScanScope(m_homePath, profile, systemRoot).makeRequest())
    , m_history(HistoryFolder::defaultPath(m_homePath))
{
}

LumidorApp::~LumidorApp() = default;

std::optional<StorageObservation> LumidorApp::inspect(const std::string &path, const std::string &rootPath)
{
    struct stat info {
    };
    if (const int error = posix::fileStatusAt(AT_FDCWD, path.c_str(), info, AT_SYMLINK_NOFOLLOW); error != 0) {
        errno = error;
        return std::nullopt;
    }
    const auto type = info.st_mode & S_IFMT;
    const FileIdentity identity{posix::deviceKey(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    const struct timespec &changed = posix::modificationTime(info);
    // The clock's own unit may be coarser than nanoseconds (microseconds in some standard
    // libraries): the time is truncated to it.
    const TimePoint modified{std::chrono::duration_cast<TimePoint::duration>(
        std::chrono::seconds(changed.tv_sec) + std::chrono::nanoseconds(changed.tv_nsec))};
    if (type == S_IFDIR) {
        // Folders carry no bytes of their own; their contents are measured one by one.
        return StorageObservation(
            path, rootPath, 0, 0, StorageEntryKind::directory, std::nullopt, std::nullopt, identity);
    }
    const StorageEntryKind kind = type == S_IFREG ? StorageEntryKind::file
        : type == S_IFLNK                         ? StorageEntryKind::symbolicLink
                                                  : StorageEntryKind::other;
    return StorageObservation(path,
        rootPath,
        static_cast<std::int64_t>(info.st_size),
        static_cast<std::int64_t>(info.st_blocks) * 512,
        kind,
        modified,
        std::nullopt,
        type == S_IFREG ? std::optional(identity) : std::nullopt);
}

} // namespace lumidor
