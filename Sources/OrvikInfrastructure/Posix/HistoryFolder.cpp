#include "OrvikInfrastructure/Posix/HistoryFolder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "OrvikInfrastructure/History/HistoryRecordCodec.h"
#include "OrvikInfrastructure/Posix/UniqueFd.h"

namespace orvik
{

namespace
{

constexpr std::string_view kRecordPrefix = "check-";
constexpr std::string_view kRecordSuffix = ".lumidor-history";
// A record file larger than this is not read: no record of a real check comes near it.
constexpr off_t kLargestRecordFile = off_t{16} << 20;

bool isRecordName(std::string_view name)
{
    return name.size() > kRecordPrefix.size() + kRecordSuffix.size() && name.starts_with(kRecordPrefix)
        && name.ends_with(kRecordSuffix);
}

// "check-20240506T070809.010Z.lumidor-history"
std::string recordName(TimePoint createdAt, int attempt)
{
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(createdAt.time_since_epoch());
    const auto seconds = static_cast<std::time_t>(milliseconds.count() / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(),
        buffer.size(),
        "%04d%02d%02dT%02d%02d%02d.%03dZ",
        utc.tm_year + 1900,
        utc.tm_mon + 1,
        utc.tm_mday,
        utc.tm_hour,
        utc.tm_min,
        utc.tm_sec,
        static_cast<int>(((milliseconds.count() % 1000) + 1000) % 1000));
    // Appended piece by piece: GCC 12 at -O3 misreads "-" + std::to_string(…) as an overlapping copy.
    std::string name(kRecordPrefix);
    name.append(buffer.data());
    if (attempt > 0) {
        name.push_back('-');
        name.append(std::to_string(attempt + 1));
    }
    name.append(kRecordSuffix);
    return name;
}

// Creates the folders of `path` that are missing, each with mode 0700.
bool makeFolders(const std::string &path)
{
    struct stat status {
    };
    if (::stat(path.c_str(), &status) == 0) {
        return S_ISDIR(status.st_mode);
    }
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) {
        return false;
    }
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// The nearest folder of `path` that exists, `path` itself included.
std::string nearestExisting(std::string path)
{
    struct stat status {
    };
    while (!path.empty() && ::stat(path.c_str(), &status) != 0) {
        const auto slash = path.find_last_of('/');
        path = slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
    }
    return path.empty() ? std::string("/") : path;
}

bool writeAll(int descriptor, const std::vector<unsigned char> &bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// The file's bytes, or why it cannot be read. Never follows a symbolic link.
std::variant<std::vector<unsigned char>, std::string> readFile(int folder, const char *name)
{
    const posix::UniqueFd file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) {
        return std::string(errno == ELOOP ? "not a history record" : std::strerror(errno));
    }
    struct stat status {
    };
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::string("not a history record");
    }
    if (status.st_size > kLargestRecordFile) {
        return std::string("not a history record (too large)");
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t result = ::read(file.get(), bytes.data() + got, bytes.size() - got);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result < 0) {
            return std::string(std::strerror(errno));
        }
        if (result == 0) {
            break;
        }
        got += static_cast<std::size_t>(result);
    }
    bytes.resize(got);
    return bytes;
}

// The names in the folder but hidden ones: those are the temporary files of writes in progress
// (or cut short).
std::vector<std::string> visibleNames(int folder)
{
    std::vector<std::string> names;
    DIR *listing = ::fdopendir(::dup(folder));
    if (listing == nullptr) {
        return names;
    }
    while (const dirent *entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!name.starts_with('.')) {
            names.push_back(name);
        }
    }
    ::closedir(listing);
    return names;
}

struct NamedRecord {
    std::string name;
    HistoryRecord record;
};

// Every intact record of the folder with its file name, newest first, and the messages about the
// files that are not.
std::pair<std::vector<NamedRecord>, std::vector<std::string>> readFolder(const std::string &path)
{
    std::vector<NamedRecord> records;
    std::vector<std::string> messages;
    const posix::UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        if (errno != ENOENT) {
            messages.push_back(path + ": " + std::strerror(errno));
        }
        return {};
    }
    std::vector<std::string> names = visibleNames(folder.get());
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
        auto bytes = readFile(folder.get(), name.c_str());
        if (auto *failure = std::get_if<std::string>(&bytes)) {
            messages.push_back(name + ": " + *failure);
            continue;
        }
        auto decoded = HistoryRecordCodec::decode(std::get<std::vector<unsigned char>>(bytes));
        if (auto *failure = std::get_if<std::string>(&decoded)) {
            messages.push_back(name + ": " + *failure);
            continue;
        }
        records.push_back({name, std::get<HistoryRecord>(std::move(decoded))});
    }
    std::stable_sort(records.begin(), records.end(), [](const NamedRecord &a, const NamedRecord &b) {
        return a.record.createdAt > b.record.createdAt;
    });
    return {std::move(records), std::move(messages)};
}

} // namespace

HistoryFolder::HistoryFolder(std::string path, AvailableSpace availableSpace)
    : m_path(std::move(path))
    , m_availableSpace(std::move(availableSpace))
{
}

std::string HistoryFolder::defaultPath(const std::string &homePath)
{
#if defined(__APPLE__)
    return homePath + "/Library/Application Support/Lumidor/History";
#else
    const char *state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return std::string(state) + "/lumidor/history";
    }
    return homePath + "/.local/state/lumidor/history";
#endif
}

std::optional<std::int64_t> HistoryFolder::availableBytes(const std::string &path)
{
    struct statvfs volume {
    };
    if (::statvfs(path.c_str(), &volume) != 0) {
        return std::nullopt;
    }
    const auto bytes = static_cast<unsigned long long>(volume.f_bavail) * volume.f_frsize;
    return static_cast<std::int64_t>(std::min<unsigned long long>(bytes, INT64_MAX));
}

HistorySaveOutcome HistoryFolder::save(const HistoryRecord &record, int recordsKept)
{
    try {
        // Nothing is written, not even the folder, on a nearly full volume.
        const auto available = m_availableSpace(nearestExisting(m_path));
        if (!available || *available < kHistoryReserveBytes) {
            return {HistorySaving::notEnoughSpace, "less than 64 MiB available: the check was not kept in the history"};
        }
        if (!makeFolders(m_path)) {
            return {HistorySaving::failed, m_path + ": " + std::strerror(errno)};
        }
        const std::vector<unsigned char> bytes = HistoryRecordCodec::encode(record);
        std::string temporary = m_path + "/.check-XXXXXX";
        const posix::UniqueFd file(::mkstemp(temporary.data()));
        if (!file.valid()) {
            return {HistorySaving::failed, m_path + ": " + std::strerror(errno)};
        }
        const bool written = ::fchmod(file.get(), 0600) == 0 && writeAll(file.get(), bytes) && ::fsync(file.get()) == 0;
        if (!written) {
            const int error = errno;
            ::unlink(temporary.c_str());
            return {HistorySaving::failed, m_path + ": " + std::strerror(error)};
        }
        std::string target;
        struct stat existing {
        };
        for (int attempt = 0;; ++attempt) {
            target = m_path + "/" + recordName(record.createdAt, attempt);
            if (::lstat(target.c_str(), &existing) != 0) {
                break;
            }
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            return {HistorySaving::failed, m_path + ": " + std::strerror(error)};
        }
        removeOldest(recordsKept);
        return {};
    } catch (const std::exception &failure) {
        return {HistorySaving::failed, failure.what()};
    }
}

void HistoryFolder::removeOldest(int recordsKept) const
{
    const posix::UniqueFd folder(::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        return;
    }
    // Record names begin with the time they were made: newest first by name. The newest ones are
    // kept unread (a damaged one among them takes a place too); each older one is removed only
    // when it reads as an intact record.
    std::vector<std::string> names = visibleNames(folder.get());
    std::erase_if(names, [](const std::string &name) {
        return !isRecordName(name);
    });
    std::sort(names.begin(), names.end(), std::greater<>());
    for (std::size_t index = static_cast<std::size_t>(std::max(recordsKept, 1)); index < names.size(); ++index) {
        const auto bytes = readFile(folder.get(), names[index].c_str());
        const auto *content = std::get_if<std::vector<unsigned char>>(&bytes);
        if (content != nullptr && std::holds_alternative<HistoryRecord>(HistoryRecordCodec::decode(*content))) {
            ::unlinkat(folder.get(), names[index].c_str(), 0);
        }
    }
}

StoredHistory HistoryFolder::load() const
{
    try {
        auto [records, messages] = readFolder(m_path);
        StoredHistory stored;
        stored.messages = std::move(messages);
        stored.records.reserve(records.size());
        for (NamedRecord &named : records) {
            stored.records.push_back(std::move(named.record));
        }
        return stored;
    } catch (const std::exception &failure) {
        return {{}, {m_path + ": " + failure.what()}};
    }
}

bool HistoryFolder::forget()
{
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
    return !std::filesystem::exists(std::filesystem::symlink_status(m_path, error));
}

} // namespace orvik
