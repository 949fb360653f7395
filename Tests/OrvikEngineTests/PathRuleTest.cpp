/*
 * Feeds paths, a home folder and an entry kind to rule matchers and checks what each reports: the
 * matched location, the matched extension, or nothing. One table drives prefix and extension
 * matchers through the same match call, so every row runs against the same home folder. A second
 * test covers an empty home folder, where a home-relative prefix has to match nothing.
 */
#include "OrvikEngine/PathRule.h"

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

TEST(PathRuleTest, MatchersAcceptTheirLocationAtComponentBoundariesOnly)
{
    const auto logs = RuleMatcher::homePrefix("Library/Logs");
    const auto logsWithSlashes = RuleMatcher::homePrefix("/Library/Logs/");
    // Repeated and trailing slashes are dropped when the matcher is built, so a hit on swapfile0
    // is reported as /private/var/vm and not in the spelling given here.
    const auto vm = RuleMatcher::absolutePrefix("/private/var//vm/");
    const auto installers = RuleMatcher::fileExtensions({"dmg", "pkg", "zip", "xip"});
    const auto disks = RuleMatcher::fileExtensions({"vmdk", "vdi", "qcow2", "pvm"});
    constexpr auto F = StorageEntryKind::file;
    constexpr auto D = StorageEntryKind::directory;

    struct Case {
        const RuleMatcher *matcher;
        std::string_view path;
        StorageEntryKind kind;
        // The expected value is the rule's own location or lower-cased extension with its dot,
        // never the whole observed path: Setup.DMG gives .dmg. An empty optional means no match.
        std::optional<std::string_view> expected;
    };
    const Case cases[] = {
        {&logs, "/Users/ann/Library/Logs", D, "/Users/ann/Library/Logs"},
        {&logs, "/Users/ann/Library/Logs/x/y.log", F, "/Users/ann/Library/Logs"},
        {&logs, "/Users/ann/Library/LogsOld", D, std::nullopt},
        {&logs, "/Users/ann/library/logs", D, std::nullopt},
        {&logs, "/Users/annie/Library/Logs", D, std::nullopt},
        {&logsWithSlashes, "/Users/ann/Library/Logs", D, "/Users/ann/Library/Logs"},
        {&logsWithSlashes, "/Users/ann/Library/Logs/x/y.log", F, "/Users/ann/Library/Logs"},
        {&logsWithSlashes, "/Users/ann/Library/LogsOld", D, std::nullopt},
        {&vm, "/private/var/vm/swapfile0", F, "/private/var/vm"},
        {&vm, "/private/var/vmx", F, std::nullopt},
        {&installers, "/Users/ann/Downloads/Setup.DMG", F, ".dmg"},
        {&installers, "/Users/ann/Old.zip", D, std::nullopt},
        {&installers, "/Users/ann/archive.zip.part", F, std::nullopt},
        {&installers, "/Users/ann/Installer.pkg", StorageEntryKind::package, ".pkg"},
        {&installers, "/Users/ann/link.zip", StorageEntryKind::symbolicLink, std::nullopt},
        {&installers, "/Users/ann/pipe.zip", StorageEntryKind::other, std::nullopt},
        // A hidden file's name is not an extension.
        {&installers, "/Users/ann/.zip", F, std::nullopt},
        {&installers, "/Users/ann/..zip", F, ".zip"},
        {&installers, "/Users/ann/x.", F, std::nullopt},
        {&installers, "/Users/ann.dmg/readme", F, std::nullopt},
        {&disks, "/Users/ann/Parallels/Windows.pvm", StorageEntryKind::package, ".pvm"},
        // Extensions are lower-cased as Unicode text: a Kelvin sign (U+212A) reads as "k".
        {&disks, "/Users/ann/disk.VMD\u212A", F, ".vmdk"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.matcher->match(c.path, "/Users/ann", c.kind), c.expected);
    }
    // Equality looks past the spelling, so slashes around a prefix do not make a different rule.
    EXPECT_EQ(logs, logsWithSlashes);
}

TEST(PathRuleTest, NothingIsBelowAnEmptyHomeFolder)
{
    // Without a home folder the relative prefix must not turn into the absolute "/Library/Logs".
    EXPECT_EQ(
        RuleMatcher::homePrefix("Library/Logs").match("/Library/Logs/x", "", StorageEntryKind::file), std::nullopt);
}

} // namespace
} // namespace orvik
