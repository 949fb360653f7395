// WorkSharing on its own, with made-up work instead of folders: walkers on threads of their own
// give and take slices as scan walkers do, many times over, so that their steps mix (run under
// ThreadSanitizer as well).
#include "OrvikInfrastructure/Posix/Walk/WorkSharing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "OrvikApplication/JoiningThread.h"
#include "OrvikApplication/Stopping/StopCallback.h"
#include "OrvikApplication/Stopping/StopSource.h"

namespace orvik
{
namespace
{

using walk::FolderSlice;
using walk::Listing;
using walk::WorkSharing;

// Work that can be split anywhere: one "unit" per name; walking a unit whose number is a multiple
// of 7 finds a few more units below it, as a folder holds entries.
FolderSlice sliceOf(const std::vector<std::string> &units)
{
    FolderSlice slice;
    for (const std::string &unit : units) {
        slice.names.append(unit);
    }
    return slice;
}

class MadeUpWalker
{
public:
    MadeUpWalker(WorkSharing &sharing, std::atomic<int> &busyWalkers)
        : m_sharing(sharing)
        , m_busyWalkers(busyWalkers)
    {
    }

    // Walks the units of `slice` and what they hold, handing the later half of what is left over
    // whenever another walker waits.
    void walk(FolderSlice &&slice)
    {
        ++m_busyWalkers;
        std::deque<std::string> left;
        for (std::size_t index = 0; index < slice.names.count(); ++index) {
            left.emplace_back(slice.names.name(index));
        }
        while (!left.empty()) {
            if (m_sharing.wanted() && left.size() >= 2) {
                std::vector<std::string> given(left.begin() + static_cast<std::ptrdiff_t>(left.size() / 2), left.end());
                left.resize(left.size() / 2);
                m_sharing.give(sliceOf(given));
                ++slicesGiven;
            }
            const std::string unit = left.front();
            left.pop_front();
            walked.push_back(unit);
            const int number = std::stoi(unit.substr(unit.find('-') + 1));
            if (number % 7 == 0 && unit.size() < 24) {
                for (int below = 1; below <= 3; ++below) {
                    left.push_back(unit + "." + std::to_string(below) + "-" + std::to_string(number + below));
                }
            }
            if (walked.size() % 16 == 0) {
                std::this_thread::yield();
            }
        }
        --m_busyWalkers;
    }

    std::vector<std::string> walked;
    int slicesGiven = 0; // slices handed over

private:
    WorkSharing &m_sharing;
    std::atomic<int> &m_busyWalkers;
};

// Everything a walk of `units` (and what they hold) walks, on one thread.
std::vector<std::string> walkedAlone(const std::vector<std::string> &units)
{
    WorkSharing sharing(1);
    std::atomic<int> busy{0};
    MadeUpWalker walker(sharing, busy);
    walker.walk(sliceOf(units));
    std::sort(walker.walked.begin(), walker.walked.end());
    return walker.walked;
}

TEST(WorkSharingTest, EveryUnitIsWalkedOnceAndARootEndsOnlyWhenNoWalkerIsBusy)
{
    constexpr std::size_t kWalkers = 5;
    constexpr int kRoots = 30;
    WorkSharing sharing(kWalkers);
    std::atomic<int> busyWalkers{0};
    std::deque<MadeUpWalker> walkers;
    for (std::size_t index = 0; index < kWalkers; ++index) {
        walkers.emplace_back(sharing, busyWalkers);
    }
    std::vector<std::vector<std::string>> rootsWalked(kRoots);
    {
        std::vector<JoiningThread> helpers;
        for (std::size_t index = 1; index < kWalkers; ++index) {
            helpers.emplace_back([&, index] {
                bool busy = false;
                while (auto slice = sharing.next(busy, {})) {
                    busy = true;
                    walkers[index].walk(std::move(*slice));
                }
            });
        }
        for (int root = 0; root < kRoots; ++root) {
            std::vector<std::string> units;
            for (int unit = 0; unit < 20 + root * 13; ++unit) {
                units.push_back("r" + std::to_string(root) + "-" + std::to_string(unit));
            }
            sharing.startRoot();
            walkers[0].walk(sliceOf(units));
            while (auto slice = sharing.nextOfRoot({})) {
                walkers[0].walk(std::move(*slice));
            }
            // The root is done: nobody walks any more, and every unit was walked exactly once.
            EXPECT_EQ(busyWalkers.load(), 0) << "root " << root;
            std::vector<std::string> walked;
            for (MadeUpWalker &walker : walkers) {
                walked.insert(walked.end(), walker.walked.begin(), walker.walked.end());
                walker.walked.clear();
            }
            std::sort(walked.begin(), walked.end());
            EXPECT_EQ(walked, walkedAlone(units)) << "root " << root;
        }
        sharing.finish();
    }
    EXPECT_EQ(busyWalkers.load(), 0);
    int given = 0;
    for (const MadeUpWalker &walker : walkers) {
        given += walker.slicesGiven;
    }
    EXPECT_GE(given, kRoots); // the first walker gives half of every root at once
}

TEST(WorkSharingTest, AStopEndsTheWaitOfEveryWalker)
{
    constexpr std::size_t kWalkers = 4;
    WorkSharing sharing(kWalkers);
    StopSource stop;
    std::atomic<int> ended{0};
    std::atomic<bool> taken{false};
    {
        std::vector<JoiningThread> helpers;
        for (std::size_t index = 1; index < kWalkers; ++index) {
            helpers.emplace_back([&] {
                bool busy = false;
                while (auto slice = sharing.next(busy, stop.token())) {
                    // A walk that does not end before the stop.
                    busy = true;
                    taken = true;
                    taken.notify_all();
                    std::mutex lock;
                    std::condition_variable stopped;
                    const StopCallback wake(stop.token(), [&] {
                        const std::lock_guard held(lock);
                        stopped.notify_all();
                    });
                    std::unique_lock guard(lock);
                    stopped.wait(guard, [&] {
                        return stop.stopRequested();
                    });
                }
                ++ended;
            });
        }
        // The other walkers wait from the start: work is wanted before any of them asked.
        EXPECT_TRUE(sharing.wanted());
        sharing.startRoot();
        sharing.give(sliceOf({"r0-1"}));
        taken.wait(false);
        JoiningThread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            stop.requestStop();
        });
        // The first walker is done with its part while another is busy: the root is not done, so
        // only the stop ends its wait.
        EXPECT_FALSE(sharing.nextOfRoot(stop.token()).has_value());
        EXPECT_TRUE(stop.stopRequested());
    }
    EXPECT_EQ(ended.load(), 3);
}

TEST(WorkSharingTest, ARootNobodySharedEndsWhenItsFirstWalkerIsDone)
{
    for (const std::size_t walkers : {std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE(walkers);
        WorkSharing sharing(walkers);
        EXPECT_EQ(sharing.wanted(), walkers > 1);
        sharing.startRoot();
        EXPECT_FALSE(sharing.nextOfRoot({}).has_value());
        EXPECT_EQ(sharing.wanted(), walkers > 1);
        sharing.finish();
        EXPECT_FALSE(sharing.next(false, {}).has_value());
    }
}

} // namespace
} // namespace orvik
