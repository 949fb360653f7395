#include "OrvikInfrastructure/macOS/MacEnvironment.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <pwd.h>

namespace orvik
{

namespace
{

struct RootTemplate {
    bool belowHome;
    std::string_view path; // the suffix after the home path, or the whole path
    std::string_view displayName;
};

constexpr std::array<RootTemplate, 13> kDefaultRoots{{
    {true, "/Library", "Your hidden application data"},
    {false, "/Library", "Shared application data"},
    {false, "/private/var", "macOS runtime data"},
    {false, "/opt/homebrew", "Homebrew"},
    {false, "/usr/local/Homebrew", "Homebrew"},
    {true, "/.gradle", "Gradle"},
    {true, "/.android", "Android development"},
    {true, "/.docker", "Docker"},
    {true, "/.npm", "Node development"},
    {true, "/.vscode", "Visual Studio Code extensions"},
    {true, "/Parallels", "Parallels virtual machines"},
    {true, "/Virtual Machines.localized", "VMware virtual machines"},
    {true, "/VirtualBox VMs", "VirtualBox machines"},
}};

std::string passwordDatabaseHome()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096U);
    for (;;) {
        struct ::passwd entry = {};
        struct ::passwd *found = nullptr;
        const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1U << 20U)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error == EINTR) {
            continue;
        }
        if (error != 0 || found == nullptr || found->pw_dir == nullptr) {
            return {};
        }
        return {found->pw_dir};
    }
}

} // namespace

std::string MacEnvironment::homePath()
{
    if (const char *home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return {home};
    }
    return passwordDatabaseHome();
}

ScanRequest DefaultScanScope::makeRequest() const
{
    ScanRequest request;
    request.stayOnVolume = true;
    request.roots.reserve(kDefaultRoots.size());
    for (const RootTemplate &root : kDefaultRoots) {
        std::string path;
        if (root.belowHome) {
            path.reserve(homePath.size() + root.path.size());
            path.append(homePath);
        }
        path.append(root.path);
        request.roots.push_back(ScanRoot{std::move(path), std::string(root.displayName), true});
    }
    return request;
}

} // namespace orvik
