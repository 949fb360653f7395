#include "OrvikApplication/DiskAccountUseCase.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "OrvikApplication/MountRules.h"
#include "OrvikApplication/UnreadableAreas.h"

namespace orvik
{

namespace
{

using UnreadableAreas::shellQuoted;

std::string dayText(TimePoint time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm fields{};
    ::gmtime_r(&seconds, &fields);
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday);
    return text.data();
}

std::string expandedHome(const std::string &path, std::string_view homePath)
{
    if (path == "~") {
        return std::string(homePath);
    }
    if (path.starts_with("~/")) {
        return std::string(homePath) + path.substr(1);
    }
    return path;
}

// The roots of the check, with the device each lies on.
struct WalkedRoot {
    std::string path;
    std::uint64_t device = 0;
};

bool walked(const std::vector<WalkedRoot> &roots, std::uint64_t device, std::string_view path)
{
    return std::any_of(roots.begin(), roots.end(), [&](const WalkedRoot &root) {
        return root.device == device && MountRules::isAtOrInside(path, root.path);
    });
}

// What lies under a folder with something mounted over it, seen without changing any mount anyone
// else sees: a bind mount of the file system in a namespace of its own, gone with the command.
std::string hiddenSizeCommand(const MountRules::HiddenFolder &folder)
{
    const std::string look = "mount --bind " + shellQuoted(folder.under->mountPoint) + " /mnt && du -sh "
        + shellQuoted("/mnt/" + folder.inside);
    return "sudo unshare -m sh -c " + shellQuoted(look);
}

AccountCause trashCause(const TrashFolder &trash, unsigned userId)
{
    AccountCause cause{AccountCauseKind::trash, trash.path, trash.bytes, std::nullopt, {}};
    const bool own = trash.ownerId == userId;
    if (!trash.readable) {
        cause.text = "Trash of another user (" + std::to_string(trash.ownerId) + "), not readable";
        cause.command = "sudo du -sh " + shellQuoted(trash.path);
        return cause;
    }
    cause.text = own ? std::string("Trash") : "Trash of user " + std::to_string(trash.ownerId);
    if (trash.oldestDeletion) {
        cause.text += " · oldest deletion " + dayText(*trash.oldestDeletion);
    }
    if (own) {
        cause.command = "gio trash --empty";
    }
    return cause;
}

} // namespace

std::vector<VolumeAccount> DiskAccountUseCase::account(const ExplanationReport &report, std::string_view homePath) const
{
    const std::vector<MountEntry> mounts = m_facts->mounts();
    const bool administrator = m_facts->isAdministrator();
    const unsigned userId = m_facts->userId();

    // The volumes that hold a checked place, in the order of the roots.
    std::vector<WalkedRoot> roots;
    std::vector<std::uint64_t> devices;
    std::set<std::uint64_t> wholeWalked;
    for (const ScanRoot &root : report.scan.summary.roots) {
        const auto device = m_facts->deviceOf(root.path);
        if (!device) {
            continue;
        }
        roots.push_back({root.path, *device});
        if (std::find(devices.begin(), devices.end(), *device) == devices.end()) {
            devices.push_back(*device);
        }
        const MountEntry *holding = MountRules::mountHolding(root.path, *device, mounts);
        if (holding != nullptr && holding->mountPoint == root.path && holding->root == "/") {
            wholeWalked.insert(*device);
        }
    }
    if (devices.empty()) {
        return {};
    }

    // What the check found, by the device of each item's place; an item without one counts on
    // the volume of the first root.
    std::map<std::uint64_t, std::int64_t> found;
    for (const CategorySummary &category : report.categories) {
        for (const ExplanationItem &item : category.items) {
            const std::uint64_t device = item.location ? item.location->identity.device : devices.front();
            found[device] += item.measuredBytes;
        }
    }

    const std::vector<DeletedOpenFile> deleted = m_facts->deletedOpenFiles();
    const std::vector<SwapArea> swaps = m_facts->swapAreas();
    const std::optional<TrashFolder> homeTrash = m_facts->homeTrash();
    const std::optional<std::uint64_t> homeTrashDevice = homeTrash ? m_facts->deviceOf(homeTrash->path) : std::nullopt;

    // Other local drives that keep trash get an account of their own.
    std::vector<std::uint64_t> accounted = devices;
    for (const MountEntry &mount : mounts) {
        if (std::find(accounted.begin(), accounted.end(), mount.device) == accounted.end()
            && MountRules::mainMount(mount.device, mounts) == &mount && MountRules::isLookableDrive(mount, mounts)) {
            accounted.push_back(mount.device);
        }
    }

    std::vector<VolumeAccount> accounts;
    for (const std::uint64_t device : accounted) {
        const bool holdsCheckedPlace = std::find(devices.begin(), devices.end(), device) != devices.end();
        const MountEntry *mount = MountRules::mainMount(device, mounts);
        if (mount == nullptr) {
            continue;
        }
        VolumeAccount account;
        account.mountPoint = mount->mountPoint;
        account.foundBytes = holdsCheckedPlace ? found[device] : 0;
        account.wholeVolumeWalked = wholeWalked.contains(device);

        // The trash of this drive (and the home trash when it lies here, unless the check measured it).
        if (MountRules::isLookableDrive(*mount, mounts)) {
            for (const TrashFolder &trash : m_facts->driveTrash(*mount, userId, administrator)) {
                if (!trash.readable || !walked(roots, device, trash.path)) {
                    account.causes.push_back(trashCause(trash, userId));
                }
            }
        }
        if (homeTrash && homeTrashDevice == device && !walked(roots, device, homeTrash->path)) {
            account.causes.push_back(trashCause(*homeTrash, userId));
        }
        if (!holdsCheckedPlace) {
            if (account.causes.empty()) {
                continue;
            }
        } else {
            for (const UnreadableArea &area : report.unreadableAreas) {
                if (m_facts->deviceOf(expandedHome(area.path, homePath)) == device) {
                    account.causes.push_back(
                        {AccountCauseKind::notReadable, area.path, std::nullopt, area.sizeCommand, area.name});
                }
            }
            std::set<std::uint64_t> inodes;
            for (const DeletedOpenFile &file : deleted) {
                // An empty file holds nothing back.
                if (file.device == device && file.bytes > 0 && inodes.insert(file.inode).second) {
                    account.causes.push_back({AccountCauseKind::deletedButOpen,
                        file.path,
                        file.bytes,
                        std::nullopt,
                        "Deleted, still held open by " + file.program + " (process " + std::to_string(file.processId)
                            + ")"});
                }
            }
            if (!administrator) {
                account.causes.push_back({AccountCauseKind::deletedButOpen,
                    mount->mountPoint,
                    std::nullopt,
                    "sudo lsof +L1 " + shellQuoted(mount->mountPoint),
                    "Deleted files other users' programs still hold open"});
            }
            const std::vector<MountRules::HiddenFolder> hidden = MountRules::hiddenFolders(device, mounts);
            std::vector<std::optional<std::int64_t>> hiddenSizes(hidden.size());
            if (administrator) {
                // One private view per file system that holds hidden folders.
                std::map<const MountEntry *, std::vector<std::size_t>> byMount;
                for (std::size_t i = 0; i < hidden.size(); ++i) {
                    byMount[hidden[i].under].push_back(i);
                }
                for (const auto &[under, indexes] : byMount) {
                    std::vector<std::string> paths;
                    for (const std::size_t i : indexes) {
                        paths.push_back(hidden[i].inside);
                    }
                    const auto sizes = m_facts->hiddenBytes(*under, paths);
                    for (std::size_t k = 0; k < indexes.size() && k < sizes.size(); ++k) {
                        hiddenSizes[indexes[k]] = sizes[k];
                    }
                }
            }
            for (std::size_t i = 0; i < hidden.size(); ++i) {
                if (hiddenSizes[i] && *hiddenSizes[i] == 0) {
                    continue; // nothing hidden there
                }
                account.causes.push_back({AccountCauseKind::hiddenUnderMountPoint,
                    hidden[i].mountPoint,
                    hiddenSizes[i],
                    hiddenSizes[i] ? std::nullopt : std::optional<std::string>(hiddenSizeCommand(hidden[i])),
                    "Under what is mounted at " + hidden[i].mountPoint});
            }
            for (const SwapArea &swap : swaps) {
                if (swap.isFile && m_facts->deviceOf(swap.path) == device && !walked(roots, device, swap.path)) {
                    account.causes.push_back(
                        {AccountCauseKind::swapFile, swap.path, swap.bytes, std::nullopt, "Swap file"});
                }
            }
        }
        if (mount->fileSystemType == "btrfs") {
            account.causes.push_back({AccountCauseKind::snapshot,
                mount->mountPoint,
                std::nullopt,
                "sudo btrfs subvolume list -s " + shellQuoted(mount->mountPoint),
                "btrfs snapshots keep what their files held"});
        }
        for (const std::string &folder : m_facts->snapshotFolders(*mount)) {
            const bool snapper = folder.ends_with("/.snapshots");
            account.causes.push_back({AccountCauseKind::snapshot,
                folder,
                std::nullopt,
                snapper ? std::string("sudo snapper list")
                        : "sudo timeshift --list && sudo du -sh " + shellQuoted(folder),
                snapper ? "Snapshots kept by snapper" : "Snapshots kept by Timeshift"});
        }

        if (const auto volume = m_volumes->snapshot(mount->mountPoint)) {
            account.totalBytes = volume->totalBytes();
            account.usedBytes = volume->usedBytes();
            account.reservedBytes = volume->reservedBytes();
            account.availableBytes = volume->freeBytes();
        }
        accounts.push_back(std::move(account));
    }
    return accounts;
}

} // namespace orvik
