#include "OrvikInfrastructure/Posix/DefaultScanScope.h"

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "OrvikInfrastructure/Posix/FileSystemScanner.h"

namespace orvik
{
namespace
{

// The scope and the scanner's wording belong to a profile that is always given.
static_assert(!std::is_constructible_v<DefaultScanScope, std::string>);
static_assert(!std::is_default_constructible_v<FileSystemScanner>);
static_assert(!std::is_constructible_v<FileSystemScanner, FileSystemScanner::Options>);

TEST(DefaultScanScopeTest, BuildsTheThirteenRootsInOrder)
{
    struct Row {
        const char *path;
        const char *displayName;
    };
    const Row expected[] = {
        {"/Users/ann/Library", "Your hidden application data"},
        {"/Library", "Shared application data"},
        {"/private/var", "macOS runtime data"},
        {"/opt/homebrew", "Homebrew"},
        {"/usr/local/Homebrew", "Homebrew"},
        {"/Users/ann/.gradle", "Gradle"},
        {"/Users/ann/.android", "Android development"},
        {"/Users/ann/.docker", "Docker"},
        {"/Users/ann/.npm", "Node development"},
        {"/Users/ann/.vscode", "Visual Studio Code extensions"},
        {"/Users/ann/Parallels", "Parallels virtual machines"},
        {"/Users/ann/Virtual Machines.localized", "VMware virtual machines"},
        {"/Users/ann/VirtualBox VMs", "VirtualBox machines"},
    };
    const ScanRequest request = DefaultScanScope("/Users/ann", Profile::macOS).makeRequest();
    EXPECT_TRUE(request.stayOnVolume);
    ASSERT_EQ(request.roots.size(), std::size(expected));
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        SCOPED_TRACE(index + 1);
        EXPECT_EQ(request.roots[index], (ScanRoot{expected[index].path, expected[index].displayName, true}));
    }
}

TEST(DefaultScanScopeTest, AppendsSuffixesAsPlainTextAndIsRepeatable)
{
    struct Case {
        const char *home;
        const char *first;
        const char *last;
    };
    const Case cases[] = {
        {"/Users/ann/", "/Users/ann//Library", "/Users/ann//VirtualBox VMs"},
        {"", "/Library", "/VirtualBox VMs"},
        {"/home/b c", "/home/b c/Library", "/home/b c/VirtualBox VMs"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.home);
        const DefaultScanScope scope(test.home, Profile::macOS);
        const ScanRequest request = scope.makeRequest();
        ASSERT_EQ(request.roots.size(), 13U);
        EXPECT_EQ(request.roots.front().path, test.first);
        EXPECT_EQ(request.roots.back().path, test.last);
        EXPECT_EQ(request.roots[1].path, "/Library");
        EXPECT_EQ(scope.makeRequest(), request);
        EXPECT_EQ(scope.homePath, test.home);
    }
}

// Linux: the version managers' folders are checked, and /tmp only when it lies on the disk, after
// every other place and below the system root.
TEST(DefaultScanScopeTest, LinuxChecksTheVersionManagersAndTmpOnlyOnTheDisk)
{
    struct Case {
        const char *name;
        const char *systemRoot;
        bool onDisk;
        std::optional<std::string> tmp; // the last root when it is /tmp
    };
    const Case cases[] = {
        {"in memory", "/", false, std::nullopt},
        {"on the disk", "/", true, "/tmp"},
        {"below another root", "/mnt/rescue/", true, "/mnt/rescue/tmp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DefaultScanScope scope("/home/ann", Profile::linuxOS, c.systemRoot);
        scope.temporaryFolderOnDisk = c.onDisk;
        const ScanRequest request = scope.makeRequest();
        std::vector<std::string> paths;
        for (const ScanRoot &root : request.roots) {
            paths.push_back(root.path);
            EXPECT_TRUE(root.isOptional) << root.path;
        }
        for (const char *manager : {"/.pyenv", "/.nvm", "/.rbenv", "/.asdf", "/.sdkman"}) {
            EXPECT_NE(std::find(paths.begin(), paths.end(), "/home/ann" + std::string(manager)), paths.end())
                << manager;
        }
        const auto tmpRoots = std::count_if(paths.begin(), paths.end(), [](const std::string &path) {
            return path.ends_with("/tmp") && !path.ends_with("/var/tmp");
        });
        EXPECT_EQ(tmpRoots, c.tmp ? 1 : 0);
        if (c.tmp) {
            EXPECT_EQ(paths.back(), *c.tmp);
        }
    }
    // The macOS places never include it.
    DefaultScanScope mac("/Users/ann", Profile::macOS);
    mac.temporaryFolderOnDisk = true;
    EXPECT_EQ(mac.makeRequest().roots.size(), 13U);
}

} // namespace
} // namespace orvik
