#include "OrvikApplication/ScanStorageUseCase.h"

#include <atomic>
#include <latch>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Fakes.h"
#include "OrvikApplication/JoiningThread.h"
#include "OrvikApplication/Stopping/StopSource.h"
#include "PrintTo.h"
#include "RecordBuilders.h"

namespace orvik
{
namespace
{

using testing::ClassificationBuilder;
using testing::directoryObservation;
using testing::FakeFileSystem;
using testing::fileObservation;

constexpr const char *kBuilding = "Building your explanation";

struct WalkFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScanStorageUseCaseTest : public ::testing::Test
{
protected:
    // Adds a folder `path` (observed with `identity` when given) holding one file of `bytes`,
    // both classified by a rule that reviews the folder with guidance of `kind` (none when absent).
    void addFolder(const std::string &path,
        std::optional<ReviewKind> kind,
        std::optional<FileIdentity> identity,
        std::int64_t bytes)
    {
        ClassificationBuilder rule("rule" + path, StorageCategory::developerTools);
        rule.reviewPath(path);
        if (kind) {
            rule.guidanceKind(*kind);
        }
        classifications[path] = rule;
        classifications[path + "/data"] = rule;
        if (identity) {
            fileSystem.script.emplace_back(directoryObservation(path, "/", identity));
        }
        fileSystem.script.emplace_back(fileObservation(path + "/data", bytes));
    }

    void addProgress(std::int64_t files, std::int64_t directories, std::int64_t bytes, std::string area)
    {
        fileSystem.script.emplace_back(ScanProgress{files, directories, bytes, std::move(area)});
    }

    static std::vector<const ExplanationItem *> allItems(const ExplanationReport &report)
    {
        std::vector<const ExplanationItem *> items;
        for (const auto &category : report.categories) {
            for (const auto &item : category.items) {
                items.push_back(&item);
            }
        }
        return items;
    }

    std::map<std::string, Classification> classifications;
    FakeFileSystem fileSystem;
    testing::FakeVolumeReader volumeReader;
    testing::FakeClassifier classifier{[this](const StorageObservation &observation) {
        const auto found = classifications.find(observation.path());
        return found != classifications.end()
            ? found->second
            : ClassificationBuilder("generic", StorageCategory::unclassified, ExplanationLevel::unknown).build();
    }};
    testing::FakeSimulatorReader simulatorReader;
    std::vector<ScanProgress> reported;
    ProgressCallback onProgress = [this](const ScanProgress &progress) {
        reported.push_back(progress);
    };
};

TEST_F(ScanStorageUseCaseTest, WalksNormalisedRootsAndReturnsTheReportAsBuiltWithoutReader)
{
    addProgress(0, 0, 0, "Shared");
    addFolder("/Library/Developer/CoreSimulator/Devices/A", ReviewKind::simulatorDevice, FileIdentity{1, 10}, 100);
    addProgress(1, 1, 100, "Library");
    fileSystem.script.emplace_back(fileObservation("/Users/ann/Library/other", 20));
    addProgress(2, 1, 120, kBuilding);
    const std::vector<ScanRoot> roots{{"/Library", "Shared", false}, {"/Users/ann/Library", "Library", false}};
    fileSystem.summary = ScanSummary(roots, 2, 1, 3, 120, 120, {}, 0.5);
    volumeReader.answer = VolumeSnapshot(1000, 100);

    const ScanStorageUseCase useCase(fileSystem, volumeReader, classifier, nullptr);
    const ScanRequest request{{{"/Users/ann/Library/Caches", "Caches", false},
                                  {"/Users/ann/Library/", "Library", false},
                                  {"/Library", "Shared", false}},
        false};
    const ScanOutcome outcome = useCase.run(request, onProgress, {});

    ASSERT_TRUE(std::holds_alternative<ScanCompleted>(outcome));
    const ExplanationReport &report = std::get<ScanCompleted>(outcome).report;

    EXPECT_EQ(fileSystem.requests(), (std::vector<ScanRequest>{{roots, false}}));
    ASSERT_EQ(reported.size(), 3U);
    EXPECT_EQ(reported.back(), (ScanProgress{2, 1, 120, kBuilding}));
    EXPECT_EQ(volumeReader.paths(), std::vector<std::string>{"/Library"});
    EXPECT_EQ(report.scan.summary, fileSystem.summary);
    EXPECT_EQ(report.scan.volume, VolumeSnapshot(1000, 100));
    EXPECT_EQ(report.scan.measuredBytes, 120);
    EXPECT_FALSE(report.isPartial());
    const auto items = allItems(report);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_TRUE(items[0]->location.has_value());
    EXPECT_EQ(items[0]->simulator, std::nullopt);
}

TEST_F(ScanStorageUseCaseTest, ReadsTheVolumeOfTheFirstNormalisedRootThatAnswersOrOfSlash)
{
    struct Case {
        const char *name;
        std::vector<ScanRoot> roots;
        std::vector<std::string> expected;
        bool answers = true;
    };
    const Case cases[] = {
        {"first in walking order",
            {{"/opt/homebrew", "Homebrew", true},
                {"/Users/ann/Library", "Library", false},
                {"/Library", "Shared", false}},
            {"/Library"}},
        {"no roots", {}, {"/"}},
        {"only roots that normalise to nothing", {{".", "dot", false}, {"./.", "dots", false}}, {"/"}},
        {"normalised form", {{"/b/", "b", false}, {"/a/x/..", "a", false}}, {"/a"}},
        {"roots that cannot be read are passed over, in order",
            {{"/b", "b", true}, {"/a", "a", true}},
            {"/a", "/b"},
            false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testing::FakeVolumeReader volumes;
        if (c.answers) {
            volumes.answer = VolumeSnapshot(1000, 400);
        }
        const ScanStorageUseCase useCase(fileSystem, volumes, classifier, &simulatorReader);
        const ScanOutcome outcome = useCase.run({c.roots, true}, {}, {});
        EXPECT_EQ(volumes.paths(), c.expected);
        ASSERT_TRUE(std::holds_alternative<ScanCompleted>(outcome));
        EXPECT_EQ(std::get<ScanCompleted>(outcome).report.scan.volume.has_value(), c.answers);
    }
}

TEST_F(ScanStorageUseCaseTest, StopDuringTheWalkGivesAPartialReportFromTheLastProgress)
{
    struct Case {
        const char *name;
        bool stopBeforeStart;
        std::vector<FakeFileSystem::Step> script;
        ScanProgress expectedProgress;
        std::int64_t expectedLogicalBytes;
        std::int64_t expectedItemBytes;
    };
    const Case cases[] = {
        {"stop before anything happened",
            true,
            {fileObservation("/r/a", 10), ScanProgress{1, 0, 10, "R"}},
            {0, 0, 0, "Preparing"},
            0,
            0},
        {"stop before the first progress",
            false,
            {fileObservation("/r/a", 10, 4096),
                fileObservation("/r/b", 5),
                FakeFileSystem::StopHere{},
                ScanProgress{2, 0, 4101, "R"}},
            {0, 0, 0, "Preparing"},
            15,
            4101},
        {"stop after some progress",
            false,
            {ScanProgress{0, 0, 0, "R"},
                fileObservation("/r/a", 10),
                ScanProgress{1, 3, 10, "R"},
                fileObservation("/r/b", 5),
                FakeFileSystem::StopHere{}},
            {1, 3, 10, "R"},
            15,
            15},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fileSystem.script = c.script;
        volumeReader.answer = VolumeSnapshot(50, 20);
        const ScanStorageUseCase useCase(fileSystem, volumeReader, classifier, &simulatorReader);
        StopSource source;
        if (c.stopBeforeStart) {
            source.requestStop();
        }
        const ScanOutcome outcome = useCase.run({{{"/r/", "R", false}}, true}, {}, source.token());

        ASSERT_TRUE(std::holds_alternative<ScanStopped>(outcome)) << "the check was not stopped";
        const ExplanationReport &partial = std::get<ScanStopped>(outcome).partialReport;
        const ScanSummary &summary = partial.scan.summary;
        EXPECT_EQ(summary.roots, (std::vector<ScanRoot>{{"/r", "R", false}}));
        EXPECT_EQ(summary.filesObserved, c.expectedProgress.filesObserved);
        EXPECT_EQ(summary.directoriesObserved, c.expectedProgress.directoriesObserved);
        EXPECT_EQ(summary.measuredBytes, c.expectedProgress.measuredBytes);
        EXPECT_EQ(summary.symbolicLinksSkipped, 0);
        EXPECT_EQ(summary.logicalBytes, c.expectedLogicalBytes);
        EXPECT_EQ(summary.issues,
            (std::vector<ScanIssue>{{ScanIssueKind::cancelled,
                c.expectedProgress.currentArea,
                "The check was stopped before every selected location was examined."}}));
        EXPECT_EQ(summary.issueCount(), 1);
        EXPECT_GE(summary.duration, 0.0);
        EXPECT_TRUE(partial.isPartial());
        EXPECT_EQ(partial.scan.measuredBytes, c.expectedItemBytes);
        EXPECT_EQ(partial.scan.volume, VolumeSnapshot(50, 20));
    }
    EXPECT_TRUE(simulatorReader.locations().empty());
}

TEST_F(ScanStorageUseCaseTest, StopWhileAttachingNamesGivesThePartialReportWithoutNames)
{
    addFolder("/Sim/A", ReviewKind::simulatorDevice, FileIdentity{1, 1}, 200);
    addFolder("/Sim/B", ReviewKind::simulatorDevice, FileIdentity{1, 2}, 100);
    addProgress(2, 2, 300, kBuilding);
    fileSystem.summary = ScanSummary({{"/Sim", "Sim", false}}, 2, 2, 0, 300, 300, {}, 0.1);
    simulatorReader.devices = {{"/Sim/A", {"iPhone", "iOS"}}, {"/Sim/B", {"iPad", "iPadOS"}}};

    // The first read waits until the test has stopped the check from its own thread.
    std::latch entered(1);
    std::latch released(1);
    std::atomic<bool> first{true};
    simulatorReader.onRead = [&](const ObservedLocation &) {
        if (first.exchange(false)) {
            entered.count_down();
            released.wait();
        }
    };

    const ScanStorageUseCase useCase(fileSystem, volumeReader, classifier, &simulatorReader);
    StopSource source;
    std::optional<ScanOutcome> outcome;
    {
        JoiningThread check([&] {
            outcome = useCase.run({{{"/Sim", "Sim", false}}, true}, {}, source.token());
        });
        entered.wait();
        source.requestStop();
        released.count_down();
    }

    ASSERT_TRUE(outcome && std::holds_alternative<ScanStopped>(*outcome));
    const ExplanationReport &partial = std::get<ScanStopped>(*outcome).partialReport;
    EXPECT_EQ(partial.scan.summary.issues.at(0).path, kBuilding);
    EXPECT_EQ(partial.scan.summary.issueCount(), 1);
    EXPECT_EQ(partial.scan.summary.filesObserved, 2);
    EXPECT_EQ(partial.scan.summary.logicalBytes, 300);
    const auto items = allItems(partial);
    ASSERT_EQ(items.size(), 2U);
    for (const auto *item : items) {
        EXPECT_TRUE(item->location.has_value());
        EXPECT_EQ(item->simulator, std::nullopt) << item->id;
    }
    EXPECT_EQ(simulatorReader.locations().size(), 1U);
}

TEST_F(ScanStorageUseCaseTest, AttachesNamesOnlyToSimulatorDeviceItemsWithALocation)
{
    addFolder("/Sim/named", ReviewKind::simulatorDevice, FileIdentity{1, 1}, 500);
    addFolder("/Sim/unmeasured", ReviewKind::simulatorDevice, std::nullopt, 400);
    addFolder("/Sim/unreadable", ReviewKind::simulatorDevice, FileIdentity{1, 3}, 300);
    addFolder("/Sim/runtime", ReviewKind::simulatorRuntime, FileIdentity{1, 4}, 200);
    addFolder("/Sim/plain", std::nullopt, FileIdentity{1, 5}, 100);
    simulatorReader.devices = {{"/Sim/named", {"iPhone 15", "iOS 17.2"}},
        {"/Sim/unmeasured", {"never", std::nullopt}},
        {"/Sim/runtime", {"never", std::nullopt}},
        {"/Sim/plain", {"never", std::nullopt}}};

    const ScanStorageUseCase useCase(fileSystem, volumeReader, classifier, &simulatorReader);
    const ScanOutcome outcome = useCase.run({{{"/Sim", "Sim", false}}, true}, {}, {});

    ASSERT_TRUE(std::holds_alternative<ScanCompleted>(outcome));
    const auto items = allItems(std::get<ScanCompleted>(outcome).report);
    ASSERT_EQ(items.size(), 5U);
    EXPECT_EQ(items[0]->simulator, (SimulatorMetadata{"iPhone 15", "iOS 17.2"}));
    EXPECT_EQ(items[0]->title(), "iPhone 15");
    for (std::size_t n = 1; n < items.size(); ++n) {
        EXPECT_EQ(items[n]->simulator, std::nullopt) << items[n]->id;
    }
    EXPECT_EQ(simulatorReader.locations(),
        (std::vector<ObservedLocation>{{"/Sim/named", {1, 1}}, {"/Sim/unreadable", {1, 3}}}));
}

TEST_F(ScanStorageUseCaseTest, PassesOtherFailuresOfTheWalkOnUnchanged)
{
    const std::system_error ioError(std::make_error_code(std::errc::io_error));
    const struct {
        std::exception_ptr failure;
        std::string message;
    } cases[] = {
        {std::make_exception_ptr(WalkFailure("The walk could not start.")), "The walk could not start."},
        {std::make_exception_ptr(ioError), ioError.what()},
        {std::make_exception_ptr(42), "The check could not run."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        fileSystem.failure = c.failure;
        const ScanStorageUseCase useCase(fileSystem, volumeReader, classifier, &simulatorReader);
        const ScanOutcome outcome = useCase.run({}, {}, {});
        ASSERT_TRUE(std::holds_alternative<ScanFailed>(outcome)) << "the failure was not reported as one";
        EXPECT_EQ(std::get<ScanFailed>(outcome).error, c.failure);
        EXPECT_EQ(std::get<ScanFailed>(outcome).message, c.message);
    }
    EXPECT_TRUE(volumeReader.paths().empty());
    EXPECT_TRUE(simulatorReader.locations().empty());
}

} // namespace
} // namespace orvik
