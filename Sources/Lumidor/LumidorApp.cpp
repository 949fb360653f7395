#include "LumidorApp.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "OrvikEngine/CatalogProfile.h"
#include "OrvikInfrastructure/AppleMetadata/InstalledAppReader.h"
#include "OrvikInfrastructure/Posix/DefaultScanScope.h"
#include "OrvikInfrastructure/Posix/DeviceNumber.h"
#include "OrvikInfrastructure/Posix/MemoryBackedFolder.h"
#include "OrvikInfrastructure/Posix/ModificationTime.h"
#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "OrvikInfrastructure/Posix/UserEnvironment.h"

namespace lumidor
{

using namespace orvik;

namespace
{

// The profile's places; Linux's /tmp among them when it lies on the disk, not in memory.
ScanRequest profileRequest(const std::string &homePath, Profile profile, const std::string &systemRoot)
{
    DefaultScanScope scope(homePath, profile, systemRoot);
    if (profile == Profile::linuxOS) {
        std::string temporaryFolder = systemRoot;
        while (temporaryFolder.ends_with('/')) {
            temporaryFolder.pop_back();
        }
        temporaryFolder.append("/tmp");
        scope.temporaryFolderOnDisk = !posix::isMemoryBacked(temporaryFolder.c_str());
    }
    return scope.makeRequest();
}

// $XDG_DATA_HOME, where the desktop keeps the home trash ("" when unset).
[[maybe_unused]] std::string dataHome()
{
    const char *value = std::getenv("XDG_DATA_HOME");
    return value != nullptr ? value : "";
}

[[maybe_unused]] std::string configHome()
{
    const char *value = std::getenv("XDG_CONFIG_HOME");
    return value != nullptr ? value : "";
}

} // namespace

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
#if defined(__linux__)
    , m_diskFacts(m_homePath, dataHome(), configHome())
    , m_diskAccount(m_diskFacts, m_volumeReader)
    , m_scanUseCase(std::make_unique<ScanStorageUseCase>(
          m_fileSystem, m_volumeReader, m_engine, &m_simulatorReader, &m_diskAccount))
#else
    , m_scanUseCase(std::make_unique<ScanStorageUseCase>(m_fileSystem, m_volumeReader, m_engine, &m_simulatorReader))
#endif
    , m_defaultRequest(profileRequest(m_homePath, profile, systemRoot))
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
    // As the scan reads it: absent when the clock cannot hold it.
    const std::optional<TimePoint> modified = posix::modificationTimePoint(info);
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
