#include "OrvikInfrastructure/Posix/DefaultScanScope.h"

#include <array>
#include <string_view>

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

} // namespace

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
