#include "OrvikInfrastructure/Posix/DefaultScanScope.h"

#include <array>
#include <span>
#include <string_view>

namespace orvik
{

namespace
{

struct RootTemplate {
    bool belowHome;
    std::string_view path; // the suffix after the home path, or the path below the system root
    std::string_view displayName;
};

constexpr std::array<RootTemplate, 13> kMacRoots{{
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

// The home folder's hidden places first, then the system's. Folders that hold one another are
// merged by root normalisation; missing ones are skipped.
constexpr std::array<RootTemplate, 38> kLinuxRoots{{
    {true, "/.cache", "Your app caches"},
    {true, "/.local/share", "Your app data"},
    {true, "/.config", "Your app settings"},
    {true, "/.var/app", "Flatpak app data"},
    {true, "/snap", "Snap app data"},
    {true, "/.npm", "npm"},
    {true, "/.yarn", "Yarn"},
    {true, "/.cargo", "Cargo"},
    {true, "/.rustup", "Rust toolchains"},
    {true, "/go", "Go modules"},
    {true, "/.gradle", "Gradle"},
    {true, "/.m2", "Maven"},
    {true, "/.conda", "Conda"},
    {true, "/miniconda3", "Miniconda"},
    {true, "/anaconda3", "Anaconda"},
    {true, "/.android", "Android development"},
    {true, "/Android", "Android SDK"},
    {true, "/.vscode", "Visual Studio Code extensions"},
    {true, "/.vscode-server", "Visual Studio Code remote servers"},
    {true, "/.docker", "Docker"},
    {true, "/.ollama", "Ollama models"},
    {true, "/.pyenv", "pyenv Python versions"},
    {true, "/.nvm", "nvm Node.js versions"},
    {true, "/.rbenv", "rbenv Ruby versions"},
    {true, "/.asdf", "asdf tool versions"},
    {true, "/.sdkman", "SDKMAN! SDKs"},
    {true, "/VirtualBox VMs", "VirtualBox machines"},
    {false, "/var/cache", "System caches"},
    {false, "/var/log", "System logs"},
    {false, "/var/lib", "System service data"},
    {false, "/var/tmp", "Kept temporary files"},
    {false, "/snap", "Snap packages"},
    {false, "/boot", "Boot files and kernels"},
    {false, "/usr/lib/modules", "Kernel modules"},
    {false, "/home/linuxbrew/.linuxbrew", "Homebrew"},
    {false, "/usr/share/ollama", "Ollama models"},
    {false, "/.snapshots", "System snapshots"},
    {false, "/timeshift", "Timeshift snapshots"},
}};

// Linux's /tmp, last, when it lies on the disk.
constexpr RootTemplate kTemporaryFolder{false, "/tmp", "Temporary files"};

std::span<const RootTemplate> rootsOf(Profile profile) noexcept
{
    switch (profile) {
    case Profile::macOS:
        break;
    case Profile::linuxOS:
        return kLinuxRoots;
    }
    return kMacRoots;
}

} // namespace

ScanRequest DefaultScanScope::makeRequest() const
{
    const std::span<const RootTemplate> roots = rootsOf(profile);
    // The system root without its trailing "/": "/" itself adds nothing before an absolute path.
    std::string_view systemBase = systemRoot;
    while (systemBase.ends_with('/')) {
        systemBase.remove_suffix(1);
    }
    ScanRequest request;
    request.stayOnVolume = true;
    request.roots.reserve(roots.size());
    for (const RootTemplate &root : roots) {
        std::string path;
        const std::string_view base = root.belowHome ? std::string_view(homePath) : systemBase;
        path.reserve(base.size() + root.path.size());
        path.append(base);
        path.append(root.path);
        request.roots.push_back(ScanRoot{std::move(path), std::string(root.displayName), true});
    }
    if (profile == Profile::linuxOS && temporaryFolderOnDisk) {
        std::string path(systemBase);
        path.append(kTemporaryFolder.path);
        request.roots.push_back(ScanRoot{std::move(path), std::string(kTemporaryFolder.displayName), true});
    }
    return request;
}

} // namespace orvik
