/*
 * Explains where the space of each volume went beyond what the report found. account ties roots,
 * items, trash, swap and open files to volumes by device number and lists causes, with a size
 * where one is known and often a command where it is not. measureRest then walks what is left of
 * the volumes that hold a checked place, sums it by part through one sink per walker, and appends
 * the parts as further causes. It works on the accounts that account made, because their mount
 * points, sized causes and wholeVolumeWalked flags decide what is walked and what is left out.
 */
#include "OrvikApplication/DiskAccountUseCase.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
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

// The day is taken in UTC. tm_year counts from 1900 and tm_mon from 0, so the fields 124, 0 and 5
// give "2024-01-05".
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
        // Dropping just the tilde keeps the slash: "~/Docs" with home "/home/u" becomes
        // "/home/u/Docs". Forms such as "~other/x" are returned unchanged.
        return std::string(homePath) + path.substr(1);
    }
    return path;
}

// The roots of the check, with the device each lies on.
struct WalkedRoot {
    std::string path;
    std::uint64_t device = 0;
};

// Both tests matter: a drive mounted below a root has a path inside that root but another device,
// and so does not count as walked.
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
    // Paths are quoted once for the inner sh, and the whole script is quoted again below for the
    // shell the user types into. The && keeps du from measuring a bare /mnt when the bind mount
    // fails.
    const std::string look = "mount --bind " + shellQuoted(folder.under->mountPoint) + " /mnt && du -sh "
        + shellQuoted("/mnt/" + folder.inside);
    return "sudo unshare -m sh -c " + shellQuoted(look);
}

AccountCause trashCause(const TrashFolder &trash, unsigned userId)
{
    AccountCause cause{AccountCauseKind::trash, trash.path, trash.bytes, std::nullopt, {}};
    const bool own = trash.ownerId == userId;
    // Trash that cannot be read returns early with a command that sizes it as root instead of one
    // that empties it.
    if (!trash.readable) {
        cause.text = "Trash of another user (" + std::to_string(trash.ownerId) + "), not readable";
        cause.command = "sudo du -sh " + shellQuoted(trash.path);
        return cause;
    }
    cause.text = own ? std::string("Trash") : "Trash of user " + std::to_string(trash.ownerId);
    if (trash.oldestDeletion) {
        cause.text += " · oldest deletion " + dayText(*trash.oldestDeletion);
    }
    // gio empties the trash of whoever runs it, so the command is offered only for the user's own.
    if (own) {
        cause.command = "gio trash --empty";
    }
    return cause;
}

// Sorts what the walk of the rest of a volume sees into the parts it is told in: the user's own
// folders, else the top-level folder (or file) an entry lies in. Entries already counted are left out.
class RestGrouping
{
public:
    RestGrouping(std::string mountPoint, std::vector<std::string> counted, std::vector<std::string> userFolders)
        : m_mountPoint(std::move(mountPoint))
        , m_counted(std::move(counted))
        , m_userFolders(std::move(userFolders))
    {
    }

    // The part `path` belongs to (a view of `path` or of this grouping), or empty when it is
    // counted already.
    [[nodiscard]] std::string_view partOf(std::string_view path) const
    {
        // Counted places are tested before user folders, so a checked folder inside a user folder
        // yields an empty part instead of being added to that folder.
        for (const std::string &counted : m_counted) {
            if (MountRules::isAtOrInside(path, counted)) {
                return {};
            }
        }
        // The first folder that holds the path wins, so the order of m_userFolders matters if one
        // lies inside another.
        for (const std::string &folder : m_userFolders) {
            if (MountRules::isAtOrInside(path, folder)) {
                return folder;
            }
        }
        if (path == m_mountPoint || !MountRules::isAtOrInside(path, m_mountPoint)) {
            return m_mountPoint;
        }
        // Start is the first character below the mount point. For "/mnt/data" and
        // "/mnt/data/films/a.mkv" it is 10, the next slash is at 15, and the part is
        // "/mnt/data/films". A file directly in the mount point has no further slash, so the whole
        // path is its part.
        const std::size_t start = m_mountPoint == "/" ? 1 : m_mountPoint.size() + 1;
        const std::size_t end = path.find('/', start);
        return path.substr(0, end);
    }

private:
    std::string m_mountPoint;
    std::vector<std::string> m_counted;
    std::vector<std::string> m_userFolders;
};

// One walker's sums by part.
class RestSink final : public ObservationSink
{
public:
    explicit RestSink(const RestGrouping &grouping) noexcept
        : m_grouping(&grouping)
    {
    }
    // m_last points into this sink's own map: a sink stays where it was made.
    RestSink(const RestSink &) = delete;
    RestSink &operator=(const RestSink &) = delete;
    RestSink(RestSink &&) = delete;
    RestSink &operator=(RestSink &&) = delete;
    ~RestSink() override = default;

    void observe(const StorageObservation &observation, const WalkPlace &) override
    {
        const std::string_view part = m_grouping->partOf(observation.path());
        if (part.empty()) {
            return;
        }
        // Entries come folder by folder, so most belong to the part of the one before.
        if (m_last == m_bytes.end() || m_last->first != part) {
            // Looked up by view first; a string is built only when the part is new.
            m_last = m_bytes.find(part);
            if (m_last == m_bytes.end()) {
                m_last = m_bytes.emplace(std::string(part), 0).first;
            }
        }
        m_last->second += observation.measuredBytes();
    }

    [[nodiscard]] const std::map<std::string, std::int64_t, std::less<>> &bytes() const noexcept { return m_bytes; }

private:
    // Not owned: the grouping must outlive the sink, as it does in measureRest, where it is
    // declared before the sinks.
    const RestGrouping *m_grouping;
    // The transparent comparator lets find take a string_view without making a string.
    std::map<std::string, std::int64_t, std::less<>> m_bytes;
    // Stays valid while the map grows, since inserting into a std::map does not invalidate
    // iterators. Declared after m_bytes because its initial value is taken from it.
    std::map<std::string, std::int64_t, std::less<>>::iterator m_last = m_bytes.end();
};

// A size in the units the report uses, for a figure inside a text.
std::string gigabytesText(std::int64_t bytes)
{
    // Decimal gigabytes: 2500000000 bytes read "2.50 GB".
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.2f GB", static_cast<double>(bytes) / 1e9);
    return text.data();
}

} // namespace

std::vector<VolumeAccount> DiskAccountUseCase::account(const ExplanationReport &report, std::string_view homePath) const
{
    // Must stay unchanged for the whole call, because mounts are passed around as pointers and one
    // is compared by address below.
    const std::vector<MountEntry> mounts = m_facts->mounts();
    const bool administrator = m_facts->isAdministrator();
    const unsigned userId = m_facts->userId();

    // The volumes that hold a checked place, in the order of the roots.
    std::vector<WalkedRoot> roots;
    std::vector<std::uint64_t> devices;
    std::set<std::uint64_t> wholeWalked;
    for (const ScanRoot &root : report.scan.summary.roots) {
        const auto device = m_facts->deviceOf(root.path);
        // A root whose device cannot be told takes no part in the account.
        if (!device) {
            continue;
        }
        roots.push_back({root.path, *device});
        if (std::find(devices.begin(), devices.end(), *device) == devices.end()) {
            devices.push_back(*device);
        }
        const MountEntry *holding = MountRules::mountHolding(root.path, *device, mounts);
        // A volume counts as wholly walked only if a root is the mount point itself and that mount
        // shows the file system from its own top; a bind mount of a subfolder shows only a part.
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
        // A device may be mounted in several places; matching the address of its main mount adds
        // it once and from that mount only.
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
        // A volume with a checked place but no items yields 0 here, as the map lookup creates a
        // zero entry.
        account.foundBytes = holdsCheckedPlace ? found[device] : 0;
        account.wholeVolumeWalked = wholeWalked.contains(device);
        account.holdsCheckedPlace = holdsCheckedPlace;

        // The trash of this drive (and the home trash when it lies here, unless the check measured it).
        if (MountRules::isLookableDrive(*mount, mounts)) {
            for (const TrashFolder &trash : m_facts->driveTrash(*mount, userId, administrator)) {
                // Readable trash under a walked root is already in the found bytes and would be
                // counted twice. Unreadable trash is listed even there, since its contents could
                // not be measured.
                if (!trash.readable || !walked(roots, device, trash.path)) {
                    account.causes.push_back(trashCause(trash, userId));
                }
            }
        }
        if (homeTrash && homeTrashDevice == device && !walked(roots, device, homeTrash->path)) {
            account.causes.push_back(trashCause(*homeTrash, userId));
        }
        if (!holdsCheckedPlace) {
            // A drive without a checked place earns an account only through its trash.
            if (account.causes.empty()) {
                continue;
            }
        } else {
            for (const UnreadableArea &area : report.unreadableAreas) {
                // Area paths may start with "~", which must be expanded before asking for the
                // device. A path without a known device matches no volume.
                if (m_facts->deviceOf(expandedHome(area.path, homePath)) == device) {
                    account.causes.push_back(
                        {AccountCauseKind::notReadable, area.path, std::nullopt, area.sizeCommand, area.name});
                }
            }
            // Several programs can hold the same deleted file open, yet its bytes are held only
            // once.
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
            // Without administrator rights, files held open by other users' programs can go
            // unseen, so the account adds this entry without a size and with a command to look.
            if (!administrator) {
                account.causes.push_back({AccountCauseKind::deletedButOpen,
                    mount->mountPoint,
                    std::nullopt,
                    "sudo lsof +L1 " + shellQuoted(mount->mountPoint),
                    "Deleted files other users' programs still hold open"});
            }
            const std::vector<MountRules::HiddenFolder> hidden = MountRules::hiddenFolders(device, mounts);
            // Runs parallel to `hidden`. An entry stays empty when its size is unknown, and the
            // loop below then offers a command instead.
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
                    // Bounded by both lengths, so a shorter answer leaves the remaining sizes
                    // unknown rather than reading past its end.
                    for (std::size_t k = 0; k < indexes.size() && k < sizes.size(); ++k) {
                        hiddenSizes[indexes[k]] = sizes[k];
                    }
                }
            }
            for (std::size_t i = 0; i < hidden.size(); ++i) {
                // Only a size known to be zero is dropped; an unknown one is still listed.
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
                // Only swap files are considered, and one under a walked root is already part of
                // the found bytes.
                if (swap.isFile && m_facts->deviceOf(swap.path) == device && !walked(roots, device, swap.path)) {
                    account.causes.push_back(
                        {AccountCauseKind::swapFile, swap.path, swap.bytes, std::nullopt, "Swap file"});
                }
            }
        }
        // Without a size, because snapshots share data with live files. The -s option limits the
        // list to snapshots.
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

        // If the volume cannot be queried, the account is still reported with its size fields left
        // as they were.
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

void DiskAccountUseCase::measureRest(std::vector<VolumeAccount> &accounts,
    const ExplanationReport &report,
    const FileSystemReading &fileSystem,
    const StorageClassifying &classifier,
    const ProgressCallback &onProgress,
    const StopToken &stop) const
{
    const std::vector<std::string> userFolders = m_facts->userFolders();
    for (VolumeAccount &account : accounts) {
        const std::optional<std::uint64_t> device = m_facts->deviceOf(account.mountPoint);
        // Nothing remains to be walked on a whole volume, and without a device no root could be
        // matched to it.
        if (account.wholeVolumeWalked || !device) {
            continue;
        }
        // What is counted already: the checked places, and the trash and swap files sized on their own.
        std::vector<std::string> counted;
        for (const ScanRoot &root : report.scan.summary.roots) {
            if (m_facts->deviceOf(root.path) == device) {
                counted.push_back(root.path);
            }
        }
        if (counted.empty()) {
            continue; // a drive named only for its trash
        }
        for (const AccountCause &cause : account.causes) {
            // Only causes with a size are left out of the walk; an entry without one has not been
            // counted.
            if (cause.bytes && (cause.kind == AccountCauseKind::trash || cause.kind == AccountCauseKind::swapFile)) {
                counted.push_back(cause.path);
            }
        }
        std::vector<std::string> ownFolders;
        for (const std::string &folder : userFolders) {
            if (m_facts->deviceOf(folder) == device && MountRules::isAtOrInside(folder, account.mountPoint)) {
                ownFolders.push_back(folder);
            }
        }
        const RestGrouping grouping(account.mountPoint, counted, ownFolders);
        // What the check measured is not walked again.
        const ScanRequest request{{ScanRoot{account.mountPoint, account.mountPoint, false}}, true, counted};
        // A deque, because each sink is handed out by reference and cannot be moved: adding at its
        // end leaves the existing sinks where they are.
        std::deque<RestSink> sinks;
        const ScanSummary summary = fileSystem.scan(
            request,
            [&]() -> ObservationSink & {
                return sinks.emplace_back(grouping);
            },
            onProgress,
            stop);

        // Walkers may each have seen entries of the same part, so their sums are joined once the
        // scan has returned.
        std::map<std::string, std::int64_t> parts;
        for (const RestSink &sink : sinks) {
            for (const auto &[part, bytes] : sink.bytes()) {
                parts[part] += bytes;
            }
        }
        std::vector<std::pair<std::string, std::int64_t>> largestFirst(parts.begin(), parts.end());
        // The map yields parts in path order, and the stable sort keeps that order among equal
        // sizes.
        std::stable_sort(largestFirst.begin(), largestFirst.end(), [](const auto &a, const auto &b) {
            return a.second > b.second;
        });
        for (const auto &[part, bytes] : largestFirst) {
            if (bytes <= 0) {
                continue;
            }
            AccountCause cause{AccountCauseKind::elsewhere, part, bytes, std::nullopt, "Elsewhere on this disk"};
            // The order of the tests decides overlaps: a user folder is named as such first, and
            // /usr mounted as its own volume reads "Installed software" rather than the top
            // folder.
            if (std::find(ownFolders.begin(), ownFolders.end(), part) != ownFolders.end()) {
                cause.text = "Your own folder";
            } else if (part == "/usr") {
                cause.text = "Installed software";
                if (const auto packages = m_facts->installedPackageBytes()) {
                    cause.text += " · the package manager counts " + gigabytesText(*packages);
                }
                // The doubled backslashes leave \t and \n for dpkg-query to interpret. Sorting
                // ascending and taking the tail shows the ten largest packages, the largest last.
                cause.command = "dpkg-query -Wf '${Installed-Size}\\t${Package}\\n' | sort -n | tail";
            } else if (part == account.mountPoint) {
                cause.text = "The top folder of this disk";
            }
            account.causes.push_back(std::move(cause));
        }
        // Places the walk was refused, other users' homes among them, once each.
        for (const UnreadableArea &area : UnreadableAreas::describe(summary.issues, request.roots, classifier)) {
            // account may already have listed the same path as not readable, so each area is
            // checked against the causes gathered so far.
            const bool named =
                std::any_of(account.causes.begin(), account.causes.end(), [&](const AccountCause &cause) {
                    return cause.kind == AccountCauseKind::notReadable && cause.path == area.path;
                });
            if (!named) {
                account.causes.push_back(
                    {AccountCauseKind::notReadable, area.path, std::nullopt, area.sizeCommand, area.name});
            }
        }
        // Also makes a second call skip this account, so its parts are not appended twice.
        account.wholeVolumeWalked = true;
    }
}

} // namespace orvik
