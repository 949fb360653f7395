#include "OrvikInfrastructure/AppleMetadata/InstalledAppReader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "OrvikApplication/Text/UnicodeText.h"
#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "OrvikInfrastructure/PropertyList/PropertyListReader.h"

namespace orvik
{

namespace
{

// Info.plist files are a few KiB; anything far larger is not one worth reading at start-up.
constexpr std::size_t kMaximumListSize = std::size_t{1} << 20;
// Entries directly in a folder are at level 1; applications are looked for down to level 3.
constexpr int kDeepestLevel = 3;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::string_view kIdentifierKey = "CFBundleIdentifier";
constexpr std::string_view kDisplayNameKey = "CFBundleDisplayName";
constexpr std::string_view kNameKey = "CFBundleName";
constexpr std::array kKeys{kIdentifierKey, kDisplayNameKey, kNameKey};

bool hasAppExtension(std::string_view name) noexcept
{
    static constexpr std::string_view kExtension = ".app";
    if (name.size() <= kExtension.size()) {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - kExtension.size());
    return std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char actual, char expected) {
        return (actual >= 'A' && actual <= 'Z' ? static_cast<char>(actual - 'A' + 'a') : actual) == expected;
    });
}

struct DirectoryCloser {
    void operator()(DIR *directory) const noexcept { ::closedir(directory); }
};
using Directory = std::unique_ptr<DIR, DirectoryCloser>;

// A folder opened for listing; takes ownership of the descriptor.
Directory openDirectory(posix::UniqueFd fd)
{
    DIR *directory = ::fdopendir(fd.get());
    if (directory == nullptr) {
        return nullptr;
    }
    (void)fd.release();
    return Directory(directory);
}

struct Entry {
    std::string name;
    bool maybeFolder = false;
};

// The names in a folder, hidden ones left out, in byte order.
std::vector<Entry> listEntries(DIR *directory)
{
    std::vector<Entry> entries;
    errno = 0;
    while (const dirent *entry = ::readdir(directory)) {
        const std::string_view name(entry->d_name);
        if (name.empty() || name.front() == '.') {
            continue;
        }
        entries.push_back({std::string(name), entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.name < b.name;
    });
    return entries;
}

// The whole of a regular file of at most kMaximumListSize bytes, opened without following a link
// and without blocking on a special file. `error` is ENOENT when nothing is there.
std::optional<std::string> readSmallFile(int folderFd, const char *name, int &error)
{
    posix::OpenResult opened = posix::openAt(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    error = opened.error;
    if (error != 0) {
        return std::nullopt;
    }
    struct ::stat status = {};
    if (posix::fileStatus(opened.fd.get(), status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0
        || static_cast<std::uint64_t>(status.st_size) > kMaximumListSize) {
        return std::nullopt;
    }
    // The cap holds for what is read, not only for the size stat gave: the file may grow meanwhile.
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const posix::ReadResult read = posix::readBytes(opened.fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (read.error != 0) {
            return std::nullopt;
        }
        if (read.bytes == 0) {
            break;
        }
        filled += read.bytes;
        if (filled > kMaximumListSize) {
            return std::nullopt;
        }
        if (filled == bytes.size()) {
            bytes.resize(std::min(bytes.size() * 2, kMaximumListSize + 1));
        }
    }
    bytes.resize(filled);
    return bytes;
}

// Contents/Info.plist, else Info.plist at the top of the bundle.
std::optional<std::string> readInformationList(int bundleFd)
{
    int error = 0;
    posix::OpenResult contents = posix::openAt(bundleFd, "Contents", kFolderFlags);
    if (contents.error == 0) {
        std::optional<std::string> list = readSmallFile(contents.fd.get(), "Info.plist", error);
        if (list || error != ENOENT) {
            return list;
        }
    } else if (contents.error != ENOENT) {
        return std::nullopt;
    }
    return readSmallFile(bundleFd, "Info.plist", error);
}

void examineBundle(int folderFd, const std::string &name, InstalledAppReader::Applications &applications)
{
    const posix::OpenResult bundle = posix::openAt(folderFd, name.c_str(), kFolderFlags);
    if (bundle.error != 0) {
        return;
    }
    const std::optional<std::string> list = readInformationList(bundle.fd.get());
    if (!list) {
        return;
    }
    std::optional<PropertyListReader::TextValues> values = PropertyListReader::readTextValues(*list, kKeys);
    if (!values) {
        return;
    }
    const auto identifier = values->find(kIdentifierKey);
    if (identifier == values->end() || identifier->second.empty()) {
        return;
    }
    std::string displayName;
    if (const auto display = values->find(kDisplayNameKey); display != values->end()) {
        displayName = std::move(display->second);
    } else if (const auto bundleName = values->find(kNameKey); bundleName != values->end()) {
        displayName = std::move(bundleName->second);
    } else {
        displayName = name.substr(0, name.size() - 4);
    }
    // Bundle identifiers are compared without regard to letter case, in Unicode's simple lower case.
    std::string key = UnicodeText::lowercased(identifier->second);
    applications.insert_or_assign(
        std::move(key), AppIdentity{std::move(identifier->second), std::move(displayName), std::nullopt});
}

// Visits the entries of an open folder, which are at `level`.
void walk(posix::UniqueFd folder, int level, InstalledAppReader::Applications &applications)
{
    const Directory directory = openDirectory(std::move(folder));
    if (!directory) {
        return;
    }
    const int folderFd = ::dirfd(directory.get());
    for (const Entry &entry : listEntries(directory.get())) {
        if (!entry.maybeFolder) {
            continue;
        }
        if (hasAppExtension(entry.name)) {
            examineBundle(folderFd, entry.name, applications);
        } else if (level < kDeepestLevel) {
            posix::OpenResult child = posix::openAt(folderFd, entry.name.c_str(), kFolderFlags);
            if (child.error == 0) {
                walk(std::move(child.fd), level + 1, applications);
            }
        }
    }
}

} // namespace

InstalledAppReader::Applications InstalledAppReader::readInstalledApplications(std::string_view homePath) const
{
    std::string userFolder(homePath);
    userFolder.append("/Applications");
    return readApplications({"/Applications", "/System/Applications", std::move(userFolder)});
}

InstalledAppReader::Applications InstalledAppReader::readApplications(const std::vector<std::string> &folders) const
{
    Applications applications;
    for (const std::string &folder : folders) {
        // The folder itself is taken as named (the platform's own folders may be links); nothing
        // inside it is followed.
        posix::OpenResult opened = posix::openAt(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (opened.error == 0) {
            walk(std::move(opened.fd), 1, applications);
        }
    }
    return applications;
}

} // namespace orvik
