#include "OrvikInfrastructure/Linux/UserFolderSettings.h"

#include <algorithm>

namespace orvik::linux_desktop
{

namespace
{

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The folder a quoted value names, without a trailing "/"; empty when it names none.
std::string folderOf(std::string_view value, std::string_view homePath)
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        return {};
    }
    value = value.substr(1, value.size() - 2);
    std::string folder;
    if (value.starts_with("$HOME")) {
        const std::string_view rest = value.substr(5);
        if (!rest.empty() && rest.front() != '/') {
            return {}; // another variable, such as $HOMEDIR
        }
        folder = std::string(homePath) + std::string(rest);
    } else if (value.starts_with("/")) {
        folder = std::string(value);
    } else {
        return {};
    }
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    std::string home(homePath);
    while (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    return folder == home ? std::string() : folder;
}

} // namespace

std::vector<std::string> parseUserFolders(std::string_view text, std::string_view homePath)
{
    std::vector<std::string> folders;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos) {
            continue;
        }
        const std::string_view name = trimmed(line.substr(0, equals));
        if (!name.starts_with("XDG_") || !name.ends_with("_DIR")) {
            continue;
        }
        std::string folder = folderOf(trimmed(line.substr(equals + 1)), homePath);
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(std::move(folder));
        }
    }
    return folders;
}

} // namespace orvik::linux_desktop
