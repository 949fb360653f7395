#include "OrvikApplication/Stopping/StopCallback.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "OrvikApplication/JoiningThread.h"
#include "OrvikApplication/Stopping/StopSource.h"

namespace orvik
{
namespace
{

TEST(StopCallbackTest, RunsOnceOnTheRequestingThreadForEveryCallbackStillRegistered)
{
    StopSource source;
    std::vector<std::thread::id> ranOn;
    const StopCallback first(source.token(), [&] {
        ranOn.push_back(std::this_thread::get_id());
    });
    std::optional<StopCallback> gone;
    gone.emplace(source.token(), [&] {
        ranOn.push_back({});
    });
    const StopCallback second(source.token(), [&] {
        ranOn.push_back(std::this_thread::get_id());
    });
    gone.reset(); // deregistered before the stop: never runs

    std::thread::id requester;
    {
        const JoiningThread requesting([&] {
            requester = std::this_thread::get_id();
            source.requestStop();
            source.requestStop(); // a second request runs nothing again
        });
    }

    ASSERT_EQ(ranOn.size(), 2U);
    EXPECT_EQ(ranOn[0], requester);
    EXPECT_EQ(ranOn[1], requester);
}

TEST(StopCallbackTest, RegisteredAfterTheStopRunsAtOnceOnTheRegisteringThread)
{
    StopSource source;
    source.requestStop();
    std::thread::id ranOn;
    const StopCallback late(source.token(), [&] {
        ranOn = std::this_thread::get_id();
    });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(StopCallbackTest, OnATokenOfNoSourceNeverRuns)
{
    bool ran = false;
    {
        const StopCallback never(StopToken{}, [&] {
            ran = true;
        });
    }
    EXPECT_FALSE(ran);
}

// The callback runs on another thread and is still running when its StopCallback is destroyed:
// the destructor returns only after it has. `finished` is a plain variable on purpose: read after
// the destructor, it is a data race (ThreadSanitizer's finding) unless the destructor waited.
TEST(StopCallbackTest, DestroyingWaitsForTheCallbackRunningOnAnotherThread)
{
    StopSource source;
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    int finished = 0;
    auto callback = std::make_unique<StopCallback>(source.token(), [&] {
        entered.store(true);
        while (!release.load()) {
            std::this_thread::yield();
        }
        for (int round = 0; round < 1000; ++round) {
            std::this_thread::yield();
        }
        finished = 1;
    });
    const JoiningThread requesting([&] {
        source.requestStop();
    });
    while (!entered.load()) {
        std::this_thread::yield();
    }
    release.store(true);
    callback.reset();
    EXPECT_EQ(finished, 1);
}

TEST(StopCallbackTest, ACallbackMayEndItsOwnRegistration)
{
    StopSource source;
    std::optional<StopCallback> self;
    bool ran = false;
    self.emplace(source.token(), [&] {
        ran = true;
        self.reset();
    });
    source.requestStop();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(self.has_value());
}

// Threads keep registering and ending callbacks while another requests the stop: each callback
// runs at most once, one registered after the stop was seen runs during its construction, and
// every one registered before the request and alive through it has run once it returned.
TEST(StopCallbackTest, RegisteringAndEndingRaceWithTheRequest)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    StopSource source;
    std::atomic<int> started{0};
    std::atomic<bool> failed{false};
    std::atomic<bool> requestReturned{false};
    std::atomic<int> heldAcrossTheStop{0};
    {
        std::vector<JoiningThread> threads;
        for (int thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&] {
                started.fetch_add(1);
                for (int round = 0; round < kRounds; ++round) {
                    std::atomic<int> runs{0};
                    const bool stoppedBefore = source.stopRequested();
                    {
                        const StopCallback callback(source.token(), [&runs] {
                            runs.fetch_add(1);
                        });
                        if (stoppedBefore && runs.load() != 1) {
                            failed.store(true);
                        }
                        if (round == kRounds / 2) {
                            // Kept until the request has returned.
                            while (!requestReturned.load()) {
                                std::this_thread::yield();
                            }
                            if (runs.load() == 1) {
                                heldAcrossTheStop.fetch_add(1);
                            }
                        }
                    }
                    if (runs.load() > 1) {
                        failed.store(true);
                    }
                }
            });
        }
        while (started.load() < kThreads) {
            std::this_thread::yield();
        }
        source.requestStop();
        requestReturned.store(true);
    }
    EXPECT_FALSE(failed.load());
    EXPECT_EQ(heldAcrossTheStop.load(), kThreads);
}

} // namespace
} // namespace orvik
