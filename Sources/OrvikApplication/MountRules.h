#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "OrvikApplication/DiskFactsReading.h"

namespace orvik::MountRules
{

// True when `path` is `folder` or lies below it; "/" holds every absolute path. Text only.
[[nodiscard]] bool isAtOrInside(std::string_view path, std::string_view folder) noexcept;

// True for the file systems of local drives, whose folders may be looked into without waking
// anything: ext2/3/4, XFS, btrfs, F2FS, FAT, exFAT, NTFS, HFS+, ZFS, bcachefs and FUSE block
// devices (ntfs-3g, exfat-fuse). Pseudo file systems (proc, sysfs, tmpfs, overlay, …), network
// file systems (nfs, cifs, sshfs, …) and autofs are not drives.
[[nodiscard]] bool isLocalDiskType(std::string_view fileSystemType) noexcept;

// True when `mount` is a local drive that is not mounted at or below an automount point: only such
// mounts are looked into for trash. Automounted file systems are never woken or walked.
[[nodiscard]] bool isLookableDrive(const MountEntry &mount, const std::vector<MountEntry> &mounts);

// The mount of the file system on `device` that holds `path` (the longest mount point at or above
// it among the mounts of that device), or nullptr.
[[nodiscard]] const MountEntry *mountHolding(
    std::string_view path, std::uint64_t device, const std::vector<MountEntry> &mounts) noexcept;

// The mount that best stands for the file system on `device`: one of its whole root ("/"),
// the shortest mount point first, else the first of that device; nullptr when there is none.
[[nodiscard]] const MountEntry *mainMount(std::uint64_t device, const std::vector<MountEntry> &mounts) noexcept;

// A folder of a file system that something else is mounted over, so that what it holds is hidden.
struct HiddenFolder {
    const MountEntry *under = nullptr; // the mount of the file system that holds the folder
    std::string mountPoint; // where the other file system is mounted, as everyone sees it
    std::string inside; // the folder relative to `under`'s mount point ("" for none)
};

// The mount points of other mounts (bind mounts included) that lie on the file system on `device`,
// one per mount point, in the order of the table. A mount stacked on the very point of its parent
// is left out: it hides a whole mount, not a folder of it.
[[nodiscard]] std::vector<HiddenFolder> hiddenFolders(std::uint64_t device, const std::vector<MountEntry> &mounts);

} // namespace orvik::MountRules
