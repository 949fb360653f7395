#include "OrvikInfrastructure/Linux/TrashConvention.h"

#include <charconv>
#include <ctime>

#include <sys/stat.h>

namespace orvik::trash
{

namespace
{

std::string joined(std::string_view topdir, std::string_view name)
{
    std::string path(topdir);
    if (!path.ends_with('/')) {
        path += '/';
    }
    path += name;
    return path;
}

std::optional<unsigned> decimal(std::string_view text) noexcept
{
    unsigned value = 0;
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

bool isSharedTrashUsable(std::optional<mode_t> mode) noexcept
{
    return mode && S_ISDIR(*mode) && (*mode & S_ISVTX) != 0;
}

std::vector<std::string> userTrashFolders(std::string_view topdir, unsigned uid, bool sharedUsable)
{
    std::vector<std::string> folders;
    if (sharedUsable) {
        folders.push_back(joined(topdir, ".Trash/" + std::to_string(uid)));
    }
    folders.push_back(joined(topdir, ".Trash-" + std::to_string(uid)));
    return folders;
}

std::optional<unsigned> ownerOfTopdirEntry(std::string_view name) noexcept
{
    constexpr std::string_view kPrefix = ".Trash-";
    if (!name.starts_with(kPrefix)) {
        return std::nullopt;
    }
    return decimal(name.substr(kPrefix.size()));
}

std::optional<unsigned> ownerOfSharedEntry(std::string_view name) noexcept
{
    return decimal(name);
}

std::optional<long long> deletionSeconds(std::string_view trashInfo) noexcept
{
    constexpr std::string_view kKey = "DeletionDate=";
    std::size_t at = 0;
    while (at < trashInfo.size()) {
        const std::size_t end = std::min(trashInfo.find('\n', at), trashInfo.size());
        std::string_view line = trashInfo.substr(at, end - at);
        at = end + 1;
        if (!line.starts_with(kKey)) {
            continue;
        }
        line.remove_prefix(kKey.size());
        // YYYY-MM-DDThh:mm:ss
        if (line.size() < 19 || line[4] != '-' || line[7] != '-' || line[10] != 'T' || line[13] != ':'
            || line[16] != ':') {
            return std::nullopt;
        }
        const auto part = [&](std::size_t from, std::size_t length) {
            return decimal(line.substr(from, length));
        };
        const auto year = part(0, 4), month = part(5, 2), day = part(8, 2), hour = part(11, 2), minute = part(14, 2),
                   second = part(17, 2);
        if (!year || !month || !day || !hour || !minute || !second || *month < 1 || *month > 12 || *day < 1 || *day > 31
            || *hour > 23 || *minute > 59 || *second > 60) {
            return std::nullopt;
        }
        std::tm fields{};
        fields.tm_year = static_cast<int>(*year) - 1900;
        fields.tm_mon = static_cast<int>(*month) - 1;
        fields.tm_mday = static_cast<int>(*day);
        fields.tm_hour = static_cast<int>(*hour);
        fields.tm_min = static_cast<int>(*minute);
        fields.tm_sec = static_cast<int>(*second);
        return static_cast<long long>(::timegm(&fields));
    }
    return std::nullopt;
}

} // namespace orvik::trash
