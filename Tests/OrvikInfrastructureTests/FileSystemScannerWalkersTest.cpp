// Scans by several walkers at once: whatever they share and whoever measures what, the result is
// that of the walk on one thread. Some cases force two walkers to meet inside one folder; others
// run more walkers than there are processors, to mix their steps, and are meant to be run under
// ThreadSanitizer as well.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "Fakes.h"
#include "OrvikApplication/ScanStorageUseCase.h"
#include "OrvikApplication/Stopping/StopSource.h"
#include "OrvikInfrastructure/Posix/FileSystemScanner.h"
#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "RecordBuilders.h"
#include "SameEverywhereRandom.h"
#include "ScanHarness.h"
#include "Support/PrintTo.h"
#include "Support/TempTree.h"

namespace orvik
{
namespace
{

using namespace std::chrono_literals;
using testing::issueLine;
using testing::issueLines;
using testing::kLocationNotReadable;
using testing::kStatusCall;
using testing::requestFor;
using testing::rootAt;
using testing::runScan;
using testing::ScanRun;
using testing::TempTree;

// `run` delivered exactly what `reference` delivered: the same observations in the same order,
// the same issues and the same totals.
void expectSameRun(const ScanRun &run, const ScanRun &reference)
{
    EXPECT_EQ(run.observations, reference.observations);
    EXPECT_EQ(issueLines(run.summary), issueLines(reference.summary));
    EXPECT_EQ(run.summary.issueCounts, reference.summary.issueCounts);
    EXPECT_EQ(run.summary.filesObserved, reference.summary.filesObserved);
    EXPECT_EQ(run.summary.directoriesObserved, reference.summary.directoriesObserved);
    EXPECT_EQ(run.summary.symbolicLinksSkipped, reference.summary.symbolicLinksSkipped);
    EXPECT_EQ(run.summary.measuredBytes, reference.summary.measuredBytes);
    EXPECT_EQ(run.summary.logicalBytes, reference.summary.logicalBytes);
    EXPECT_EQ(run.progress.back(), reference.progress.back());
}

// Stat calls on the names `inWide` accepts, by thread. With `rendezvous`, the first thread to make
// one waits (at most a few seconds, so a walk without a second thread still ends) until another
// thread makes one too: both threads of the scan then take part in measuring the wide folder.
class StatThreads
{
public:
    StatThreads(std::function<bool(std::string_view)> inWide, bool rendezvous)
        : m_inWide(std::move(inWide))
        , m_rendezvous(rendezvous)
    {
    }

    // From the fault injector; `beforeFirst` runs once, before the first such call is made.
    void onStat(std::string_view name, const std::function<void()> &beforeFirst = {})
    {
        if (!m_inWide(name)) {
            return;
        }
        std::unique_lock lock(m_mutex);
        if (m_threads.empty() && beforeFirst) {
            beforeFirst();
        }
        if (std::find(m_threads.begin(), m_threads.end(), std::this_thread::get_id()) == m_threads.end()) {
            m_threads.push_back(std::this_thread::get_id());
            m_met.notify_all();
        }
        if (m_rendezvous) {
            m_met.wait_for(lock, 10s, [this] {
                return m_threads.size() >= 2;
            });
        }
    }

    [[nodiscard]] std::size_t count()
    {
        const std::lock_guard lock(m_mutex);
        return m_threads.size();
    }

private:
    std::function<bool(std::string_view)> m_inWide;
    bool m_rendezvous;
    std::mutex m_mutex;
    std::condition_variable m_met;
    std::vector<std::thread::id> m_threads;
};

TEST(FileSystemScannerTest, TwoWalkersSharingAWideFolderGiveTheResultOfTheOneThreadWalk)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    for (int index = 0; index < 240; ++index) {
        tree.makeFile("area/wide/f" + std::to_string(index), index * 37);
    }
    for (int index = 0; index < 12; ++index) {
        tree.makeSymlink("area/wide/link" + std::to_string(index), index % 2 == 0 ? "f1" : "..");
        tree.makeFifo("area/wide/pipe" + std::to_string(index));
        tree.makeFile("area/wide/bad" + std::to_string(index), 1);
        tree.makeFile("area/wide/sub" + std::to_string(index) + "/inner/g", index);
    }
    tree.makeSocket("area/wide/socket");
    // Nested folders of a few entries each, deeper than the number of listings shared at a time.
    std::string nested = "area/wide/nest";
    for (int level = 0; level < 14; ++level) {
        for (int index = 0; index < 5; ++index) {
            tree.makeFile(nested + "/h" + std::to_string(index), level * 5 + index);
        }
        nested += "/n";
    }
    const int errors[] = {EACCES, EIO, ENOENT, EPERM};
    const ScanRequest request = requestFor({rootAt(root)});

    const auto scan = [&](bool oneThread, StatThreads &threads, bool withoutStatx = false) {
        const posix::ScopedFaultInjection faults([&](posix::Call call, std::string_view name) {
            if (call == posix::Call::extendedStatusAt && withoutStatx) {
                return ENOSYS;
            }
            if (call != posix::Call::extendedStatusAt && call != posix::Call::fileStatusAt) {
                return 0;
            }
            threads.onStat(name);
            return name.starts_with("bad") ? errors[(name.back() - '0') % 4] : 0;
        });
        return runScan(request, oneThread ? 1 : 2);
    };
    const auto isFile = [](std::string_view name) {
        return name.starts_with("f");
    };
    StatThreads alone(isFile, false);
    const ScanRun reference = scan(true, alone);
    StatThreads together(isFile, true);
    const ScanRun run = scan(false, together);

    EXPECT_EQ(alone.count(), 1U);
    EXPECT_EQ(together.count(), 2U);
    EXPECT_EQ(reference.summary.filesObserved, 240 + 12 + 12 + 1 + 70); // files, pipes, inner, socket, nest
    EXPECT_EQ(reference.summary.symbolicLinksSkipped, 12);
    EXPECT_EQ(reference.summary.issueCount(), 12); // every bad entry
    expectSameRun(run, reference);

    // Without statx both walkers fall back to fstatat, which tells the device, not the mount.
    StatThreads fallback(isFile, true);
    const ScanRun plain = scan(false, fallback, true);
    const auto withoutVolumes = [](const ScanRun &from) {
        std::vector<StorageObservation> result = from.observations;
        for (auto &observation : result) {
            observation.assign(observation.path(),
                observation.rootPath(),
                observation.logicalBytes(),
                observation.allocatedBytes(),
                observation.kind(),
                observation.modificationDate(),
                std::nullopt,
                observation.identity());
        }
        return result;
    };
    EXPECT_EQ(fallback.count(), 2U);
    EXPECT_EQ(withoutVolumes(plain), withoutVolumes(reference));
    EXPECT_EQ(issueLines(plain.summary), issueLines(reference.summary));
    EXPECT_EQ(plain.summary.measuredBytes, reference.summary.measuredBytes);
}

TEST(FileSystemScannerTest, ASlowWalkerBesideTheCallingThreadGivesTheResultOfTheOneThreadWalk)
{
    const TempTree tree;
    const std::string root = tree.makeDirectory("area");
    for (int index = 0; index < 24; ++index) {
        const std::string folder = "area/d" + std::to_string(index);
        for (int file = 0; file < 5; ++file) {
            tree.makeFile(folder + "/f" + std::to_string(file), index * 10 + file);
        }
        tree.makeFile(folder + "/inner/g", index);
    }
    tree.makeSymlink("area/d9/link", "../d3"); // a link to a folder: counted, never entered
    const ScanRequest request = requestFor({rootAt(root)});
    // The folder d7 cannot be opened, whoever tries.
    const auto fault = [](posix::Call call, std::string_view name) {
        if (call == posix::Call::openAt && name == "d7") {
            return EACCES;
        }
        return 0;
    };

    const auto reference = [&] {
        const posix::ScopedFaultInjection faults(fault);
        return runScan(request, 1);
    }();

    // The other walker is slowed down, so the calling thread's walker does most of the walk and
    // hands the slow one little.
    const std::thread::id delivering = std::this_thread::get_id();
    std::mutex mutex;
    std::set<std::string> openedHere;
    const posix::ScopedFaultInjection faults([&](posix::Call call, std::string_view name) {
        const bool here = std::this_thread::get_id() == delivering;
        if (!here && (call == posix::Call::extendedStatusAt || call == posix::Call::fileStatusAt) && !name.empty()) {
            std::this_thread::sleep_for(1ms);
        }
        if (here && call == posix::Call::openAt) {
            const std::lock_guard lock(mutex);
            openedHere.emplace(name);
        }
        return fault(call, name);
    });
    const ScanRun run = runScan(request, 2);

    EXPECT_EQ(reference.summary.filesObserved, 23 * 6);
    EXPECT_EQ(reference.summary.symbolicLinksSkipped, 1);
    EXPECT_EQ(issueLines(reference.summary),
        std::vector{issueLine(ScanIssueKind::permissionDenied, root + "/d7", kLocationNotReadable)});
    expectSameRun(run, reference);
    // The calling thread walked folders and their subfolders itself.
    EXPECT_TRUE(openedHere.contains("inner"));
    EXPECT_GE(std::count_if(openedHere.begin(),
                  openedHere.end(),
                  [](const std::string &name) {
                      return name.starts_with("d");
                  }),
        2);
}

TEST(FileSystemScannerTest, MeasuresWhatAWideFolderHoldsWhenItsEntriesChangeAfterTheListing)
{
    // Two equal trees: one is walked on one thread, the other by two walkers that share the
    // folder. In both, the folder changes after it was listed and before any of its entries is
    // measured.
    const TempTree tree;
    constexpr int kEntries = 200;
    for (const std::string area : {"one", "two"}) {
        for (int index = 0; index < kEntries; ++index) {
            tree.makeFile(area + "/w" + std::to_string(index), index);
        }
    }
    const auto change = [&](const std::string &area) {
        for (int index = 0; index < kEntries; ++index) {
            const std::string path = tree.path(area + "/w" + std::to_string(index));
            if (index % 3 == 0) {
                ASSERT_EQ(::unlink(path.c_str()), 0);
            } else if (index % 5 == 1) {
                ASSERT_EQ(::unlink(path.c_str()), 0);
                tree.makeFile(area + "/w" + std::to_string(index) + "/inside", 10);
            } else if (index % 7 == 2) {
                ASSERT_EQ(::unlink(path.c_str()), 0);
                tree.makeSymlink(area + "/w" + std::to_string(index), "w1");
            } else if (index % 4 == 3) {
                tree.makeFile(area + "/w" + std::to_string(index), 5000 + index);
            }
        }
    };
    const auto scan = [&](const std::string &area, bool oneThread) {
        StatThreads threads(
            [](std::string_view name) {
                return name.starts_with("w");
            },
            !oneThread);
        const posix::ScopedFaultInjection faults([&](posix::Call call, std::string_view name) {
            if (call == kStatusCall) {
                threads.onStat(name, [&] {
                    change(area);
                });
            }
            return 0;
        });
        ScanRun run = runScan(requestFor({rootAt(tree.path(area))}), oneThread ? 1 : 2);
        EXPECT_EQ(threads.count(), oneThread ? 1U : 2U);
        // What must match: everything but the identities and times of the two trees.
        std::vector<std::string> result;
        for (const auto &observation : run.observations) {
            result.push_back(observation.path().substr(tree.path(area).size()) + " "
                + std::string(toRawValue(observation.kind())) + " " + std::to_string(observation.logicalBytes()) + " "
                + std::to_string(observation.allocatedBytes().value_or(-1)));
        }
        for (const auto &issue : run.summary.issues) {
            result.push_back(issue.path.substr(tree.path(area).size()) + " " + std::string(toRawValue(issue.kind)));
        }
        result.push_back("links " + std::to_string(run.summary.symbolicLinksSkipped));
        return result;
    };
    const std::vector<std::string> reference = scan("one", true);
    const std::vector<std::string> result = scan("two", false);

    EXPECT_EQ(result, reference);
    const auto count = [&](std::string_view suffix) {
        return std::count_if(reference.begin(), reference.end(), [&](const std::string &line) {
            return line.ends_with(suffix);
        });
    };
    EXPECT_EQ(count(" transientFileChange"), (kEntries + 2) / 3);
    EXPECT_GT(count(" directory 0 0"), 10);
}

// A tree of three roots with folders of every width a few levels deep, links, special files,
// more folders that cannot be opened than a scan keeps issues for, and entries that cannot be
// measured; `locked` and `bad` tell the fault injector which.
struct BranchyTree {
    TempTree tree;
    ScanRequest request;

    BranchyTree()
    {
        std::mt19937 random(6);
        int serial = 0;
        for (const std::string root : {"one", "two", "three"}) {
            request.roots.push_back(rootAt(tree.makeDirectory(root), false, root));
            std::vector<std::string> folders{root};
            for (std::size_t next = 0; next < folders.size() && folders.size() < 120; ++next) {
                const std::string folder = folders[next];
                const int entries = testing::draw(random, 0, 40);
                for (int index = 0; index < entries; ++index) {
                    const std::string name = folder + "/e" + std::to_string(serial++);
                    switch (testing::draw(random, 0, 19)) {
                    case 0:
                    case 1:
                        folders.push_back(name);
                        tree.makeDirectory(name);
                        break;
                    case 2:
                        tree.makeDirectory(folder + "/locked" + std::to_string(serial));
                        break;
                    case 3:
                        tree.makeFile(folder + "/bad" + std::to_string(serial), 1);
                        break;
                    case 4:
                        tree.makeSymlink(name, "..");
                        break;
                    case 5:
                        tree.makeFifo(name);
                        break;
                    default:
                        tree.makeFile(name, index * 97 % 5000);
                        break;
                    }
                }
            }
        }
    }

    // Fails what the tree's names say.
    static int fault(posix::Call call, std::string_view name)
    {
        if (call == posix::Call::openAt && name.starts_with("locked")) {
            return EACCES;
        }
        if ((call == posix::Call::extendedStatusAt || call == posix::Call::fileStatusAt) && name.starts_with("bad")) {
            return EIO;
        }
        return 0;
    }
};

TEST(FileSystemScannerTest, ManyWalkersGiveTheResultOfTheOneThreadWalkEveryTime)
{
    const BranchyTree branchy;
    const posix::ScopedFaultInjection faults(&BranchyTree::fault);
    const ScanRun reference = runScan(branchy.request, 1);
    ASSERT_GT(reference.summary.issueCount(), 250); // more than are kept
    ASSERT_EQ(reference.summary.issues.size(), 250U);
    ASSERT_GT(reference.summary.filesObserved, 1500);
    for (const std::size_t walkers : {std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(std::to_string(walkers) + " walkers, round " + std::to_string(round));
            expectSameRun(runScan(branchy.request, walkers), reference);
        }
    }
}

TEST(FileSystemScannerTest, AStopOrAFailingSinkOnAnyWalkerEndsTheWholeScan)
{
    const BranchyTree branchy;
    const posix::ScopedFaultInjection faults(&BranchyTree::fault);
    const std::int64_t total = runScan(branchy.request, 1).summary.filesObserved;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        {
            // The stop comes from a walker's thread while the others walk on.
            StopSource source;
            std::atomic<int> seen{0};
            ScanRun run;
            EXPECT_THROW(testing::scanInto(
                             run,
                             branchy.request,
                             source.token(),
                             [&](const StorageObservation &) {
                                 if (++seen == 400) {
                                     source.requestStop();
                                 }
                             },
                             4),
                ScanCancelled);
            EXPECT_LT(static_cast<std::int64_t>(run.observations.size()), total);
            for (const auto &progress : run.progress) {
                EXPECT_NE(progress.currentArea, "Building your explanation");
            }
        }
        {
            // Every walker's sink fails at its 300th entry; the first failure is the scan's.
            std::deque<testing::CallbackSink> sinks;
            const FileSystemScanner reader(Profile::macOS, FileSystemScanner::Options{4});
            try {
                (void)reader.scan(
                    branchy.request,
                    [&]() -> ObservationSink & {
                        return sinks.emplace_back([seen = 0](const StorageObservation &) mutable {
                            if (++seen == 300) {
                                throw std::runtime_error("sink failed");
                            }
                        });
                    },
                    [](const ScanProgress &) {},
                    {});
                ADD_FAILURE() << "the scan did not fail";
            } catch (const std::runtime_error &error) {
                EXPECT_STREQ(error.what(), "sink failed");
            }
        }
    }
}

// Classifies so that what a report keeps depends on walk order: every file below the first root's
// first folder belongs to one item whose classification differs from file to file and whose
// evidence names more paths than an item keeps; every other entry belongs to the folder below its
// root that holds it, observed there as a reviewed location.
Classification orderSensitive(const StorageObservation &observation)
{
    const std::string &path = observation.path();
    const std::string &root = observation.rootPath();
    const std::string rest = path.size() > root.size() ? path.substr(root.size() + 1) : "";
    const std::string top = root + "/" + rest.substr(0, rest.find('/'));
    if (rest.starts_with("e0/")) {
        testing::ClassificationBuilder rule("mixed", StorageCategory::developerTools);
        rule.reviewPath(top);
        rule.value.explanation = Text(path);
        rule.value.evidence.clear();
        rule.evidence(EvidenceKind::path, "/evidence/" + std::to_string(std::hash<std::string>{}(path) % 17));
        return rule;
    }
    return testing::ClassificationBuilder("folder", StorageCategory::cachesAndLogs).reviewPath(top);
}

TEST(FileSystemScannerTest, TheReportOfManyWalkersIsTheReportOfOne)
{
    const BranchyTree branchy;
    const posix::ScopedFaultInjection faults(&BranchyTree::fault);
    const testing::FakeClassifier classifier(orderSensitive);
    testing::FakeVolumeReader volumes;
    const auto check = [&](std::size_t walkers) {
        const FileSystemScanner scanner(Profile::macOS, FileSystemScanner::Options{walkers});
        const ScanStorageUseCase useCase(scanner, volumes, classifier, nullptr);
        ScanOutcome outcome = useCase.run(branchy.request, {}, {});
        EXPECT_TRUE(std::holds_alternative<ScanCompleted>(outcome));
        ExplanationReport report = std::get<ScanCompleted>(std::move(outcome)).report;
        report.createdAt = {};
        report.scan.summary.duration = 0;
        return report;
    };
    const ExplanationReport reference = check(1);
    const auto mixed = std::find_if(reference.categories.begin(), reference.categories.end(), [](const auto &c) {
        return c.category == StorageCategory::developerTools;
    });
    ASSERT_NE(mixed, reference.categories.end());
    ASSERT_EQ(mixed->items.size(), 1U);
    EXPECT_EQ(mixed->items.front().technicalPaths.size(), 8U);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(check(5), reference);
    }
}

} // namespace
} // namespace orvik
