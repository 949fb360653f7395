#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "OrvikDomain/StorageObservation.h"

namespace orvik
{

// One line of the system's mount table: a file system (or a part of one, for a bind mount)
// mounted at `mountPoint`. `root` is the folder of the file system mounted there ("/" for the whole).
struct MountEntry {
    int id = 0;
    int parentId = 0;
    std::uint64_t device = 0; // as stat(2) reports it for files on this mount
    std::string root;
    std::string mountPoint;
    std::string fileSystemType;
    std::string source;

    friend bool operator==(const MountEntry &, const MountEntry &) = default;
};

// A file deleted while a program still holds it open: its blocks stay used until it is closed.
struct DeletedOpenFile {
    std::string path; // as the system shows it, ending in " (deleted)"
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t bytes = 0; // allocated
    int processId = 0;
    std::string program;

    friend bool operator==(const DeletedOpenFile &, const DeletedOpenFile &) = default;
};

// A swap area in use.
struct SwapArea {
    std::string path;
    bool isFile = false; // a file on some volume, not a partition
    std::int64_t bytes = 0;

    friend bool operator==(const SwapArea &, const SwapArea &) = default;
};

// A trash folder of one user on one drive (or the home trash).
struct TrashFolder {
    std::string path; // the folder holding files/ and info/
    unsigned ownerId = 0;
    bool readable = false;
    std::optional<std::int64_t> bytes; // allocated below files/, when readable
    std::optional<TimePoint> oldestDeletion; // from info/*.trashinfo

    friend bool operator==(const TrashFolder &, const TrashFolder &) = default;
};

// The read-only facts about volumes the disk account is made of. Never changes what anyone else
// sees; safe to call from any thread; never throws: what cannot be read is left out.
class DiskFactsReading
{
public:
    virtual ~DiskFactsReading() = default;
    [[nodiscard]] virtual std::vector<MountEntry> mounts() const = 0;
    // The device a path lies on, without following a last link; absent when it cannot be asked.
    [[nodiscard]] virtual std::optional<std::uint64_t> deviceOf(std::string_view path) const = 0;
    // Deleted files held open by the processes this user may look at.
    [[nodiscard]] virtual std::vector<DeletedOpenFile> deletedOpenFiles() const = 0;
    [[nodiscard]] virtual std::vector<SwapArea> swapAreas() const = 0;
    // The trash folders on the drive mounted at `mount` (following the desktop's trash
    // convention), of every user when `everyUser`, else of `userId` and the folders of others that
    // can be seen. Only drives of local disk file systems are looked at.
    [[nodiscard]] virtual std::vector<TrashFolder> driveTrash(
        const MountEntry &mount, unsigned userId, bool everyUser) const = 0;
    // The user's home trash, when it exists.
    [[nodiscard]] virtual std::optional<TrashFolder> homeTrash() const = 0;
    // What lies in the folders `hiddenPaths` (absolute, inside the file system mounted at `mount`)
    // under what is mounted over them, each absent when it cannot be measured. Needs the
    // administrator's rights; measured through a private view the rest of the system never sees.
    [[nodiscard]] virtual std::vector<std::optional<std::int64_t>> hiddenBytes(
        const MountEntry &mount, const std::vector<std::string> &hiddenPaths) const = 0;
    // The snapshot folders snapper (".snapshots") and Timeshift ("timeshift", "timeshift-btrfs")
    // keep at the top of the file system mounted at `mount`, those that exist.
    [[nodiscard]] virtual std::vector<std::string> snapshotFolders(const MountEntry &mount) const = 0;
    // The user's own folders (Documents, Downloads, …) as the desktop names them, absolute.
    [[nodiscard]] virtual std::vector<std::string> userFolders() const = 0;
    // What the package manager's database says the installed packages take, read without running
    // it; absent when there is no such database.
    [[nodiscard]] virtual std::optional<std::int64_t> installedPackageBytes() const = 0;
    [[nodiscard]] virtual bool isAdministrator() const = 0;
    [[nodiscard]] virtual unsigned userId() const = 0;
};

} // namespace orvik
