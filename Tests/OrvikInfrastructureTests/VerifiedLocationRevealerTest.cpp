#include "OrvikInfrastructure/Posix/VerifiedLocationRevealer.h"

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "Support/TempTree.h"

namespace orvik
{
namespace
{

using testing::identityOf;
using testing::TempTree;

// A revealer whose file manager records what it was asked to show and answers `answer`.
struct Recording {
    std::vector<std::string> shown;
    RevealOutcome answer = RevealOutcome::shown;
    VerifiedLocationRevealer revealer{"/home/someone", [this](const std::string &path) {
                                          shown.push_back(path);
                                          return answer;
                                      }};
};

TEST(VerifiedLocationRevealerTest, ShowsAVerifiedFolderOrFileByItsPath)
{
    const TempTree tree;
    const std::string folder = tree.makeDirectory("Caches/App");
    const std::string file = tree.makeFile("Caches/App/data.bin", 10);
    Recording recording;
    EXPECT_EQ(recording.revealer.reveal({folder, identityOf(folder)}), RevealOutcome::shown);
    EXPECT_EQ(recording.revealer.reveal({file, identityOf(file)}), RevealOutcome::shown);
    EXPECT_EQ(recording.shown, (std::vector<std::string>{folder, file}));
}

TEST(VerifiedLocationRevealerTest, AVerifiedItemThatWasNotShownNeverReadsAsChanged)
{
    const TempTree tree;
    const std::string folder = tree.makeDirectory("Caches/App");
    const ObservedLocation location{folder, identityOf(folder)};
    struct Case {
        const char *name;
        VerifiedLocationRevealer::ShowInFileManager call;
        RevealOutcome expected;
    };
    const Case cases[] = {
        {"the folder that holds it opened instead",
            [](const std::string &) {
                return RevealOutcome::openedParentFolder;
            },
            RevealOutcome::openedParentFolder},
        {"nothing could be asked",
            [](const std::string &) {
                return RevealOutcome::noFileManager;
            },
            RevealOutcome::noFileManager},
        {"no file manager call at all", nullptr, RevealOutcome::noFileManager},
        {"a call that throws",
            [](const std::string &) -> RevealOutcome {
                throw std::runtime_error("no session bus");
            },
            RevealOutcome::noFileManager},
        {"a call that claims a change only the check can tell",
            [](const std::string &) {
                return RevealOutcome::changed;
            },
            RevealOutcome::noFileManager},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(VerifiedLocationRevealer("/home/someone", test.call).reveal(location), test.expected);
    }
}

TEST(VerifiedLocationRevealerTest, ShowsNothingWhenTheLocationChangedSinceItWasMeasured)
{
    struct Case {
        const char *name;
        // Returns the location to reveal, after changing the tree.
        ObservedLocation (*prepare)(const TempTree &tree);
    };
    const Case cases[] = {
        {"file deleted",
            [](const TempTree &tree) {
                const std::string file = tree.makeFile("gone.bin", 4);
                const ObservedLocation measured{file, identityOf(file)};
                ::unlink(file.c_str());
                return measured;
            }},
        {"file deleted and created again",
            [](const TempTree &tree) {
                const std::string file = tree.makeFile("again.bin", 4);
                const ObservedLocation measured{file, identityOf(file)};
                tree.makeFile("keep-inode-busy.bin", 4);
                std::rename(file.c_str(), tree.path("old.bin").c_str());
                tree.makeFile("again.bin", 4);
                return measured;
            }},
        {"folder reached through a linked parent",
            [](const TempTree &tree) {
                const std::string folder = tree.makeDirectory("real/inner");
                tree.makeSymlink("linked", tree.path("real"));
                return ObservedLocation{tree.path("linked/inner"), identityOf(folder)};
            }},
        {"a link in place of the item",
            [](const TempTree &tree) {
                const std::string folder = tree.makeDirectory("target");
                tree.makeSymlink("link", folder);
                return ObservedLocation{tree.path("link"), identityOf(folder)};
            }},
        {"a FIFO with the measured identity",
            [](const TempTree &tree) {
                const std::string fifo = tree.makeFifo("pipe");
                return ObservedLocation{fifo, identityOf(fifo)};
            }},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const TempTree tree;
        const ObservedLocation location = test.prepare(tree);
        Recording recording;
        EXPECT_EQ(recording.revealer.reveal(location), RevealOutcome::changed);
        EXPECT_TRUE(recording.shown.empty());
        // Without a file manager to ask, a changed item still reads as changed.
        EXPECT_EQ(VerifiedLocationRevealer("/home/someone", nullptr).reveal(location), RevealOutcome::changed);
    }

    // The folder of the linked case, by its real path, is shown.
    const TempTree tree;
    const std::string folder = tree.makeDirectory("real/inner");
    Recording recording;
    EXPECT_EQ(recording.revealer.reveal({folder, identityOf(folder)}), RevealOutcome::shown);
}

TEST(VerifiedLocationRevealerTest, RefusesARelativeOrDottedPathWithoutAnySystemCall)
{
    const TempTree tree;
    const std::string folder = tree.makeDirectory("a/b");
    const FileIdentity identity = identityOf(folder);
    const std::string paths[] = {"a/b", tree.path("a/../a/b"), tree.path("a/./b"), ""};
    Recording recording;
    std::atomic<int> calls{0};
    const posix::ScopedFaultInjection counting([&](posix::Call, std::string_view) {
        ++calls;
        return 0;
    });
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(recording.revealer.reveal({path, identity}), RevealOutcome::changed);
    }
    EXPECT_EQ(calls.load(), 0);
    EXPECT_TRUE(recording.shown.empty());
}

} // namespace
} // namespace orvik
