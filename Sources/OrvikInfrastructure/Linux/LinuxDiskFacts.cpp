/*
 * Gathers facts about disks by asking the system afresh on each call; the object holds just the
 * three folder strings it was built with, so its methods need no order. Facts kept as text are
 * read whole by fileText and handed to a parser, while the sizes of trash and hidden folders come
 * from walking them with allocatedBytes. A failed system call shows up as an empty or absent
 * result or a skipped entry, not as an error code.
 */
#include "OrvikInfrastructure/Linux/LinuxDiskFacts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "OrvikInfrastructure/Linux/MountTable.h"
#include "OrvikInfrastructure/Linux/PackageDatabase.h"
#include "OrvikInfrastructure/Linux/TrashConvention.h"
#include "OrvikInfrastructure/Linux/UserFolderSettings.h"
#include "OrvikInfrastructure/Posix/UniqueFd.h"

#include <fts.h>
#include <sched.h>

namespace orvik
{

namespace
{

// The whole text of a small file such as those of /proc (whose size stat(2) does not tell).
std::string fileText(const char *path)
{
    // A file that cannot be opened gives the same empty text as an empty file, and a read error
    // ends the text at what came so far.
    std::string text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return text;
    }
    std::array<char, 8192> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

// The allocated bytes of everything below `path`, on its own device, links not followed, each
// file with several names counted once; absent when `path` cannot be read.
std::optional<std::int64_t> allocatedBytes(const std::string &path)
{
    std::string copy = path;
    std::array<char *, 2> paths{copy.data(), nullptr};
    // Without FTS_NOCHDIR the walk would change the working directory, which the threads of a
    // process normally share.
    FTS *tree = ::fts_open(paths.data(), FTS_PHYSICAL | FTS_XDEV | FTS_NOCHDIR, nullptr);
    if (tree == nullptr) {
        return std::nullopt;
    }
    std::int64_t bytes = 0;
    bool readable = true;
    std::set<std::pair<dev_t, ino_t>> linked;
    while (FTSENT *entry = ::fts_read(tree)) {
        if (entry->fts_info == FTS_DNR || entry->fts_info == FTS_NS || entry->fts_info == FTS_ERR) {
            // Only a failure at the starting folder (level 0) makes the result absent; what cannot
            // be read deeper down is left out of the sum.
            if (entry->fts_level == 0) {
                readable = false;
            }
            continue;
        }
        // A folder comes up before and after its contents; skipping the second visit (FTS_DP)
        // counts its own blocks once.
        if (entry->fts_info == FTS_DP || entry->fts_statp == nullptr) {
            continue;
        }
        const struct stat &status = *entry->fts_statp;
        // emplace fails for a device and inode already in the set, so only the first name met is
        // counted. Folders are exempt, as their link count is commonly above 1 without a second
        // name.
        if (!S_ISDIR(status.st_mode) && status.st_nlink > 1 && !linked.emplace(status.st_dev, status.st_ino).second) {
            continue;
        }
        // st_blocks is in units of 512 bytes whatever the file system's block size: 8 blocks are
        // 4096 bytes.
        bytes += static_cast<std::int64_t>(status.st_blocks) * 512;
    }
    ::fts_close(tree);
    if (!readable) {
        return std::nullopt;
    }
    return bytes;
}

// lstat describes a link itself rather than its target, so isDirectory refuses a link to a folder,
// and isSharedTrashUsable is given the link's own mode.
std::optional<mode_t> linkStatusMode(const std::string &path)
{
    struct stat status {
    };
    if (::lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return status.st_mode;
}

// A trash folder as it is found: readable when its files/ (or, for an empty one, the folder
// itself) can be listed.
TrashFolder lookAtTrash(const std::string &path, unsigned owner)
{
    TrashFolder trash;
    trash.path = path;
    trash.ownerId = owner;
    DIR *folder = ::opendir(path.c_str());
    if (folder == nullptr) {
        return trash;
    }
    ::closedir(folder);
    trash.readable = true;
    trash.bytes = allocatedBytes(path + "/files").value_or(0);
    if (DIR *info = ::opendir((path + "/info").c_str())) {
        std::optional<long long> oldest;
        while (const dirent *entry = ::readdir(info)) {
            const std::string_view name(entry->d_name);
            if (!name.ends_with(".trashinfo")) {
                continue;
            }
            const std::string text = fileText((path + "/info/" + std::string(name)).c_str());
            // The earliest time wins. An info file in which deletionSeconds finds no time is
            // passed over, and if none has one, oldestDeletion is not set.
            if (const auto seconds = trash::deletionSeconds(text); seconds && (!oldest || *seconds < *oldest)) {
                oldest = seconds;
            }
        }
        ::closedir(info);
        if (oldest) {
            trash.oldestDeletion = std::chrono::system_clock::from_time_t(static_cast<std::time_t>(*oldest));
        }
    }
    return trash;
}

bool isDirectory(const std::string &path)
{
    const auto mode = linkStatusMode(path);
    return mode && S_ISDIR(*mode);
}

std::string joined(const std::string &folder, std::string_view name)
{
    return folder == "/" ? "/" + std::string(name) : folder + "/" + std::string(name);
}

// What lies below `inside` folders of the file system mounted at `mountPoint`, with nothing
// mounted over them: measured on a thread of its own in a mount namespace of its own, through a
// read-only copy of that one mount (without what is mounted inside it) that is attached nowhere
// and goes away with the thread. No mount any other process sees is changed.
std::vector<std::optional<std::int64_t>> measureUnderMounts(
    const std::string &mountPoint, const std::vector<std::string> &inside)
{
    // One slot per folder, in the order of `inside`; an early return in the worker leaves them all
    // absent.
    std::vector<std::optional<std::int64_t>> sizes(inside.size());
    std::thread worker([&] {
        // The order matters: the thread first gets its own mount namespace, then makes every mount
        // in it private, so that no later mount change spreads back. Both steps need administrator
        // rights, which hiddenBytes checks first.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return;
        }
        // Leaving out AT_RECURSIVE is what keeps inner mounts out of the copy and so uncovers the
        // folders beneath them.
        const int tree = static_cast<int>(
            ::syscall(SYS_open_tree, AT_FDCWD, mountPoint.c_str(), OPEN_TREE_CLONE | OPEN_TREE_CLOEXEC));
        if (tree < 0) {
            return;
        }
        const posix::UniqueFd owned(tree);
        struct mount_attr readOnly {
        };
        readOnly.attr_set = MOUNT_ATTR_RDONLY;
        if (::syscall(SYS_mount_setattr, tree, "", AT_EMPTY_PATH, &readOnly, sizeof readOnly) != 0) {
            return;
        }
        // The copy is attached nowhere, so its folders are reached through the descriptor, which
        // `owned` keeps open until the loop is done. An empty entry means the top of the mount:
        // with descriptor 5 it becomes "/proc/self/fd/5/.".
        const std::string base = "/proc/self/fd/" + std::to_string(tree);
        for (std::size_t i = 0; i < inside.size(); ++i) {
            const std::string folder = base + "/" + (inside[i].empty() ? std::string(".") : inside[i]);
            if (const auto bytes = allocatedBytes(folder)) {
                // The folder itself is also there with nothing mounted over it.
                const auto mode = linkStatusMode(folder);
                struct stat status {
                };
                const std::int64_t own = mode && ::lstat(folder.c_str(), &status) == 0
                    ? static_cast<std::int64_t>(status.st_blocks) * 512
                    : 0;
                // allocatedBytes includes the starting folder's own blocks: of 20480 bytes with
                // 4096 for the folder itself, 16384 are reported.
                sizes[i] = *bytes - own;
            }
        }
    });
    // The worker writes into `sizes` by reference, so it must have ended before the return.
    worker.join();
    return sizes;
}

} // namespace

LinuxDiskFacts::LinuxDiskFacts(std::string homePath, std::string dataHome, std::string configHome)
    : m_homePath(std::move(homePath))
    , m_dataHome(std::move(dataHome))
    , m_configHome(std::move(configHome))
{
}

std::vector<MountEntry> LinuxDiskFacts::mounts() const
{
    return linux_proc::parseMountInfo(fileText("/proc/self/mountinfo"));
}

std::optional<std::uint64_t> LinuxDiskFacts::deviceOf(std::string_view path) const
{
    const std::string terminated(path);
    // A zero byte inside the path would end it early for lstat, which would then answer for a
    // different path.
    if (terminated.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    struct stat status {
    };
    if (::lstat(terminated.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_dev);
}

// The link text of each descriptor picks the candidates, and the status of the open file settles
// them. A file held through several descriptors gives an entry for each, so a sum has to tell them
// apart by device and inode.
std::vector<DeletedOpenFile> LinuxDiskFacts::deletedOpenFiles() const
{
    constexpr std::string_view kDeleted = " (deleted)";
    std::vector<DeletedOpenFile> files;
    DIR *processes = ::opendir("/proc");
    if (processes == nullptr) {
        return files;
    }
    while (const dirent *process = ::readdir(processes)) {
        const std::string_view pid(process->d_name);
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string_view::npos) {
            continue;
        }
        const std::string fdFolder = "/proc/" + std::string(pid) + "/fd";
        const int folderFd = ::open(fdFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0) {
            continue; // another user's process, or gone
        }
        // On success the stream takes over folderFd, and closedir below closes it; only after a
        // failure is it closed by hand.
        DIR *descriptors = ::fdopendir(folderFd);
        if (descriptors == nullptr) {
            ::close(folderFd);
            continue;
        }
        std::string program;
        while (const dirent *descriptor = ::readdir(descriptors)) {
            if (descriptor->d_name[0] == '.') {
                continue;
            }
            std::array<char, 4096> target{};
            const ssize_t length = ::readlinkat(folderFd, descriptor->d_name, target.data(), target.size());
            // readlinkat cuts a long target without saying so, so a completely filled buffer is
            // treated as cut; 4095 bytes is the longest target accepted.
            if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
                continue;
            }
            const std::string_view link(target.data(), static_cast<std::size_t>(length));
            if (!link.starts_with('/') || !link.ends_with(kDeleted)) {
                continue;
            }
            struct stat status {
            };
            // Flags of 0 follow the link to the open file, which still answers after its name is
            // gone. The link count decides, because a living file may itself have a name ending in
            // " (deleted)", and a file with another name left is not freed by closing it.
            if (::fstatat(folderFd, descriptor->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode)
                || status.st_nlink != 0) {
                continue;
            }
            // Read at the first match only, so processes without such files cost no extra read.
            if (program.empty()) {
                program = fileText(("/proc/" + std::string(pid) + "/comm").c_str());
                while (!program.empty() && program.back() == '\n') {
                    program.pop_back();
                }
            }
            DeletedOpenFile file;
            file.path = std::string(link);
            file.device = static_cast<std::uint64_t>(status.st_dev);
            file.inode = static_cast<std::uint64_t>(status.st_ino);
            file.bytes = static_cast<std::int64_t>(status.st_blocks) * 512;
            file.processId = std::stoi(std::string(pid));
            file.program = program;
            files.push_back(std::move(file));
        }
        ::closedir(descriptors);
    }
    ::closedir(processes);
    return files;
}

std::vector<SwapArea> LinuxDiskFacts::swapAreas() const
{
    return linux_proc::parseSwaps(fileText("/proc/swaps"));
}

std::vector<TrashFolder> LinuxDiskFacts::driveTrash(const MountEntry &mount, unsigned userId, bool everyUser) const
{
    std::vector<TrashFolder> found;
    const std::string &topdir = mount.mountPoint;
    const bool shared = trash::isSharedTrashUsable(linkStatusMode(joined(topdir, ".Trash")));
    std::set<std::string> seen;
    const auto add = [&](const std::string &path, unsigned owner) {
        // The first offer of a path wins, so the user's own folders, added first, keep `userId` as
        // owner if the listings below meet them again.
        if (seen.insert(path).second && isDirectory(path)) {
            TrashFolder folder = lookAtTrash(path, owner);
            // Another user's trash is dropped only when everyUser is false and it was readable
            // with no bytes in it; an unreadable one stays, since its size is unknown.
            if (everyUser || owner == userId || !folder.readable || folder.bytes.value_or(0) > 0) {
                found.push_back(std::move(folder));
            }
        }
    };
    for (const std::string &path : trash::userTrashFolders(topdir, userId, shared)) {
        add(path, userId);
    }
    // Every other user's: listed by name at the top of the drive and in the shared folder.
    if (DIR *top = ::opendir(topdir.c_str())) {
        while (const dirent *entry = ::readdir(top)) {
            if (const auto owner = trash::ownerOfTopdirEntry(entry->d_name)) {
                add(joined(topdir, entry->d_name), *owner);
            }
        }
        ::closedir(top);
    }
    if (shared) {
        const std::string sharedFolder = joined(topdir, ".Trash");
        if (DIR *folder = ::opendir(sharedFolder.c_str())) {
            while (const dirent *entry = ::readdir(folder)) {
                if (const auto owner = trash::ownerOfSharedEntry(entry->d_name)) {
                    add(sharedFolder + "/" + entry->d_name, *owner);
                }
            }
            ::closedir(folder);
        }
    }
    return found;
}

std::optional<TrashFolder> LinuxDiskFacts::homeTrash() const
{
    // A relative setting is ignored like an empty one: "data" with the home "/home/u" gives
    // "/home/u/.local/share". With no home folder either, there is no home trash to look for.
    const std::string dataHome = !m_dataHome.empty() && m_dataHome.starts_with('/') ? m_dataHome
        : m_homePath.empty()                                                        ? std::string()
                                                                                    : m_homePath + "/.local/share";
    if (dataHome.empty()) {
        return std::nullopt;
    }
    const std::string path = dataHome + "/Trash";
    if (!isDirectory(path)) {
        return std::nullopt;
    }
    return lookAtTrash(path, userId());
}

std::vector<std::optional<std::int64_t>> LinuxDiskFacts::hiddenBytes(
    const MountEntry &mount, const std::vector<std::string> &hiddenPaths) const
{
    // Still one absent value per path, so results pair with `hiddenPaths` by index in either case.
    if (!isAdministrator()) {
        return std::vector<std::optional<std::int64_t>>(hiddenPaths.size());
    }
    return measureUnderMounts(mount.mountPoint, hiddenPaths);
}

std::vector<std::string> LinuxDiskFacts::snapshotFolders(const MountEntry &mount) const
{
    std::vector<std::string> folders;
    for (const std::string_view name : {".snapshots", "timeshift/snapshots", "timeshift-btrfs/snapshots"}) {
        const std::string path = joined(mount.mountPoint, name);
        if (isDirectory(path)) {
            folders.push_back(path);
        }
    }
    return folders;
}

std::vector<std::string> LinuxDiskFacts::userFolders() const
{
    if (m_homePath.empty()) {
        return {};
    }
    // Only an absolute setting is used, as in homeTrash, but here a missing home folder has
    // already ended the call even if the setting is there.
    const std::string configHome =
        !m_configHome.empty() && m_configHome.starts_with('/') ? m_configHome : m_homePath + "/.config";
    return linux_desktop::parseUserFolders(fileText((configHome + "/user-dirs.dirs").c_str()), m_homePath);
}

std::optional<std::int64_t> LinuxDiskFacts::installedPackageBytes() const
{
    // If the status file cannot be read, the parser gets an empty text and the result is absent
    // rather than 0.
    return linux_dpkg::installedBytes(fileText("/var/lib/dpkg/status"));
}

bool LinuxDiskFacts::isAdministrator() const
{
    return ::geteuid() == 0;
}

unsigned LinuxDiskFacts::userId() const
{
    return static_cast<unsigned>(::geteuid());
}

} // namespace orvik
