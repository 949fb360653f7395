#include "OrvikApplication/MountRules.h"

#include <algorithm>
#include <array>
#include <set>
#include <unordered_map>

namespace orvik::MountRules
{

bool isAtOrInside(std::string_view path, std::string_view folder) noexcept
{
    if (folder == "/") {
        return path.starts_with('/');
    }
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

bool isLocalDiskType(std::string_view fileSystemType) noexcept
{
    static constexpr std::array<std::string_view, 18> kTypes{"ext2",
        "ext3",
        "ext4",
        "xfs",
        "btrfs",
        "f2fs",
        "vfat",
        "msdos",
        "exfat",
        "ntfs",
        "ntfs3",
        "hfsplus",
        "zfs",
        "bcachefs",
        "jfs",
        "reiserfs",
        "nilfs2",
        "fuseblk"};
    return std::find(kTypes.begin(), kTypes.end(), fileSystemType) != kTypes.end();
}

bool isLookableDrive(const MountEntry &mount, const std::vector<MountEntry> &mounts)
{
    if (!isLocalDiskType(mount.fileSystemType)) {
        return false;
    }
    return std::none_of(mounts.begin(), mounts.end(), [&](const MountEntry &other) {
        return other.fileSystemType == "autofs" && isAtOrInside(mount.mountPoint, other.mountPoint);
    });
}

const MountEntry *mountHolding(
    std::string_view path, std::uint64_t device, const std::vector<MountEntry> &mounts) noexcept
{
    const MountEntry *best = nullptr;
    for (const MountEntry &mount : mounts) {
        if (mount.device == device && isAtOrInside(path, mount.mountPoint)
            && (best == nullptr || mount.mountPoint.size() >= best->mountPoint.size())) {
            best = &mount; // a later mount on the same point covers an earlier one
        }
    }
    return best;
}

const MountEntry *mainMount(std::uint64_t device, const std::vector<MountEntry> &mounts) noexcept
{
    const MountEntry *first = nullptr;
    const MountEntry *whole = nullptr;
    for (const MountEntry &mount : mounts) {
        if (mount.device != device) {
            continue;
        }
        if (first == nullptr) {
            first = &mount;
        }
        if (mount.root == "/" && (whole == nullptr || mount.mountPoint.size() < whole->mountPoint.size())) {
            whole = &mount;
        }
    }
    return whole != nullptr ? whole : first;
}

std::vector<HiddenFolder> hiddenFolders(std::uint64_t device, const std::vector<MountEntry> &mounts)
{
    std::unordered_map<int, const MountEntry *> byId;
    for (const MountEntry &mount : mounts) {
        byId.emplace(mount.id, &mount);
    }
    std::vector<HiddenFolder> folders;
    std::set<std::string, std::less<>> seen;
    for (const MountEntry &mount : mounts) {
        const auto parent = byId.find(mount.parentId);
        if (parent == byId.end() || parent->second == &mount || parent->second->device != device) {
            continue;
        }
        const MountEntry &under = *parent->second;
        if (mount.mountPoint == under.mountPoint || !isAtOrInside(mount.mountPoint, under.mountPoint)
            || !seen.insert(mount.mountPoint).second) {
            continue;
        }
        std::string inside =
            under.mountPoint == "/" ? mount.mountPoint.substr(1) : mount.mountPoint.substr(under.mountPoint.size() + 1);
        folders.push_back({&under, mount.mountPoint, std::move(inside)});
    }
    return folders;
}

} // namespace orvik::MountRules
