#include "OrvikInfrastructure/Posix/VerifiedLocationRevealer.h"

#include <atomic>
#include <cstdio>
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
    bool answer = true;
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
    EXPECT_TRUE(recording.revealer.reveal({folder, identityOf(folder)}));
    EXPECT_TRUE(recording.revealer.reveal({file, identityOf(file)}));
    EXPECT_EQ(recording.shown, (std::vector<std::string>{folder, file}));

    // No file manager to ask, or one that could not take the request: nothing was shown.
    recording.answer = false;
    EXPECT_FALSE(recording.revealer.reveal({folder, identityOf(folder)}));
    EXPECT_FALSE(VerifiedLocationRevealer("/home/someone", nullptr).reveal({folder, identityOf(folder)}));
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
        EXPECT_FALSE(recording.revealer.reveal(location));
        EXPECT_TRUE(recording.shown.empty());
    }

    // The folder of the linked case, by its real path, is shown.
    const TempTree tree;
    const std::string folder = tree.makeDirectory("real/inner");
    Recording recording;
    EXPECT_TRUE(recording.revealer.reveal({folder, identityOf(folder)}));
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
        EXPECT_FALSE(recording.revealer.reveal({path, identity}));
    }
    EXPECT_EQ(calls.load(), 0);
    EXPECT_TRUE(recording.shown.empty());
}

} // namespace
} // namespace orvik
