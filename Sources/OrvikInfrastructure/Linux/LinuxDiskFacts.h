#pragma once

#include <string>

#include "OrvikApplication/DiskFactsReading.h"

namespace orvik
{

// The disk account's facts on Linux, read from /proc (mountinfo, swaps, each process's open
// files), from the trash folders of local drives and of the home folder, and, for an
// administrator, from folders hidden under mount points. Nothing is written, no mount anyone
// else sees is changed, and only local drives are looked into (MountRules::isLookableDrive).
class LinuxDiskFacts final : public DiskFactsReading
{
public:
    // `homePath` and `dataHome` ($XDG_DATA_HOME, empty for "~/.local/share") place the home trash;
    // `configHome` ($XDG_CONFIG_HOME, empty for "~/.config") the desktop's user-dirs.dirs.
    LinuxDiskFacts(std::string homePath, std::string dataHome, std::string configHome = {});

    [[nodiscard]] std::vector<MountEntry> mounts() const override;
    [[nodiscard]] std::optional<std::uint64_t> deviceOf(std::string_view path) const override;
    [[nodiscard]] std::vector<DeletedOpenFile> deletedOpenFiles() const override;
    [[nodiscard]] std::vector<SwapArea> swapAreas() const override;
    [[nodiscard]] std::vector<TrashFolder> driveTrash(
        const MountEntry &mount, unsigned userId, bool everyUser) const override;
    [[nodiscard]] std::optional<TrashFolder> homeTrash() const override;
    [[nodiscard]] std::vector<std::optional<std::int64_t>> hiddenBytes(
        const MountEntry &mount, const std::vector<std::string> &hiddenPaths) const override;
    [[nodiscard]] std::vector<std::string> snapshotFolders(const MountEntry &mount) const override;
    [[nodiscard]] std::vector<std::string> userFolders() const override;
    [[nodiscard]] std::optional<std::int64_t> installedPackageBytes() const override;
    [[nodiscard]] bool isAdministrator() const override;
    [[nodiscard]] unsigned userId() const override;

private:
    std::string m_homePath;
    std::string m_dataHome;
    std::string m_configHome;
};

} // namespace orvik
