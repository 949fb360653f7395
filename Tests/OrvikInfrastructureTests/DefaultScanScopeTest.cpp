#include "OrvikInfrastructure/Posix/DefaultScanScope.h"

#include <string>
#include <type_traits>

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

} // namespace
} // namespace orvik
