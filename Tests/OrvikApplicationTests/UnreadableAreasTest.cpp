#include "OrvikApplication/UnreadableAreas.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Support/Fakes.h"

namespace orvik
{
namespace
{

// Classifies every path below /var/lib/docker as one item with a command, and anything else as
// an item of its own first two components without one; records what it was asked.
struct Recorder {
    std::vector<std::pair<std::string, std::string>> asked; // path, root path

    Classification classify(const StorageObservation &observation)
    {
        asked.emplace_back(observation.path(), observation.rootPath());
        Classification classification;
        const std::string path = observation.path();
        if (path.starts_with("/var/lib/docker")) {
            classification.displayName = Text("Docker Engine data");
            classification.reviewPath = Text("/var/lib/docker");
            ReviewGuidance guidance;
            guidance.command = Text("docker system df");
            classification.guidance = guidance;
        } else {
            classification.displayName = Text("Service data");
            classification.reviewName = Text(path.substr(path.rfind('/') + 1));
            classification.reviewPath = Text(path);
        }
        return classification;
    }
};

TEST(UnreadableAreasTest, NamesEachRefusedItemOnceWithItsCommandInOrderOfFirstRefusal)
{
    Recorder recorder;
    testing::FakeClassifier classifier([&](const StorageObservation &o) {
        return recorder.classify(o);
    });
    classifier.home = "/home/ann";
    const std::vector<ScanIssue> issues = {
        {ScanIssueKind::permissionDenied, "/var/lib/docker", "refused"},
        {ScanIssueKind::transientFileChange, "/var/lib/other", "changed"},
        {ScanIssueKind::permissionDenied, "~/.local/share/containers", "refused"},
        {ScanIssueKind::permissionDenied, "/var/lib/docker/overlay2/x", "refused"},
        {ScanIssueKind::metadataUnavailable, "/var/lib/docker", "not examined"},
    };
    const std::vector<ScanRoot> roots = {{"/var/lib", "Service data", true}, {"/home/ann/.local/share", "Data", true}};

    const std::vector<UnreadableArea> areas = UnreadableAreas::describe(issues, roots, classifier);

    const std::vector<UnreadableArea> expected = {
        {"/var/lib/docker", "Docker Engine data", "sudo du -sh /var/lib/docker", "docker system df", 2},
        {"~/.local/share/containers",
            "Service data · containers",
            "sudo du -sh /home/ann/.local/share/containers",
            std::nullopt,
            1},
    };
    EXPECT_EQ(areas, expected);
    // The home folder is read back into the path, and each path is classified below its root.
    ASSERT_EQ(recorder.asked.size(), 3U);
    EXPECT_EQ(recorder.asked[1],
        (std::pair<std::string, std::string>{"/home/ann/.local/share/containers", "/home/ann/.local/share"}));
}

TEST(UnreadableAreasTest, APathOutsideEveryRootIsItsOwnRootAndNoRefusalMeansNoArea)
{
    Recorder recorder;
    testing::FakeClassifier classifier([&](const StorageObservation &o) {
        return recorder.classify(o);
    });
    EXPECT_TRUE(UnreadableAreas::describe({{ScanIssueKind::cancelled, "/x", "stopped"}}, {}, classifier).empty());

    const auto areas =
        UnreadableAreas::describe({{ScanIssueKind::permissionDenied, "~/secret", "refused"}}, {}, classifier);
    ASSERT_EQ(areas.size(), 1U);
    // Without a home folder, "~" stays as it is.
    EXPECT_EQ(recorder.asked.back(), (std::pair<std::string, std::string>{"~/secret", "~/secret"}));
}

TEST(UnreadableAreasTest, PathsAreQuotedForTheShellOnlyWhenTheyNeedIt)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/var/lib/docker", "/var/lib/docker"},
        {"/home/ann/VirtualBox VMs", "'/home/ann/VirtualBox VMs'"},
        {"/srv/it's; rm -rf $HOME", "'/srv/it'\\''s; rm -rf $HOME'"},
        {"/srv/`x`\n", "'/srv/`x`\n'"},
        {"", "''"},
    };
    for (const auto &[text, quoted] : cases) {
        EXPECT_EQ(UnreadableAreas::shellQuoted(text), quoted) << text;
    }
}

} // namespace
} // namespace orvik
