/*
 * Tests the runtime environment's start-up and services. Init seeds the engine's per-thread random
 * generator from the current second, except in debug mode, where the draws match those of an
 * unseeded thread. SafeRun hands back the exit result of the function it runs and logs one success
 * record. The check for another instance is left to an activator that the window layer installs.
 * Each sequence of draws is made on a fresh thread by DrawInNewThread, so it starts from that
 * thread's initial generator state.
 */
#include "engine/runtime/Random.h"
#include "engine/runtime/RuntimeEnvironment.h"

#include "support/LogCapture.h"
#include "support/ScopedDataLocation.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zyn {
namespace {

// The engine's generator keeps one state per thread, so a new thread starts unseeded.
std::vector<int> DrawInNewThread(const std::function<void()> & before)
{
    std::vector<int> numbers;
    // The lambda fills numbers by reference, and join returns only after all eight draws, so the
    // vector is complete when it is returned.
    std::thread([&] {
        before();
        for (int i = 0; i < 8; ++i) {
            numbers.push_back(Random::Next());
        }
    }).join();
    return numbers;
}

TEST(RuntimeEnvironmentTest, DebugRunsRepeatAndOthersSeedFromTheTime)
{
    test::ScopedDataLocation location(false);
    const std::vector<int> unseeded = DrawInNewThread([] {});
    // Init runs inside the new thread, so it acts on that thread's generator; in debug mode it
    // leaves the sequence the same as an unseeded one.
    EXPECT_EQ(DrawInNewThread([] { RuntimeEnvironment::Init(true, true); }), unseeded);
    EXPECT_TRUE(RuntimeEnvironment::IsDebugMode());
    EXPECT_TRUE(RuntimeEnvironment::IsLowPerformance());

    // Retried when the second changes between the two draws.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const time_t before = time(nullptr);
        const std::vector<int> seeded = DrawInNewThread([] { RuntimeEnvironment::Init(false, false); });
        // A fresh thread seeded with the second read just before gives the sequence that
        // Init(false, false) draws if it read that same second.
        const std::vector<int> expected = DrawInNewThread([before] { Random::Seed(static_cast<unsigned>(before)); });
        // The two sequences are compared only when the clock stayed in one second; otherwise the
        // loop tries again, and after three misses nothing is checked.
        if (time(nullptr) == before) {
            EXPECT_EQ(seeded, expected);
            EXPECT_NE(seeded, unseeded);
            break;
        }
    }
    // The flags come from the last Init call, which passed false twice.
    EXPECT_FALSE(RuntimeEnvironment::IsDebugMode());
    EXPECT_FALSE(RuntimeEnvironment::IsLowPerformance());
}

class ReturningFunction : public UnsafeFunction {
public:
    explicit ReturningFunction(int result) : m_Result(result) {}
    // The stored int is cast straight to the exit-result enum, so any value can be passed through
    // SafeRun.
    e_FunctionExitResult Run() override { return static_cast<e_FunctionExitResult>(m_Result); }

private:
    int m_Result;
};

TEST(RuntimeEnvironmentTest, SafeRunPassesTheResultOn)
{
    test::ScopedDataLocation location(false);
    for (int result : {0, 2, 7}) {
        // A new capture on each pass counts only the records from this pass's SafeRun call.
        test::LogCapture log;
        ReturningFunction function(result);
        EXPECT_EQ(static_cast<int>(RuntimeEnvironment::SafeRun(function)), result);
        ASSERT_EQ(log.Records().size(), 1u);
        EXPECT_EQ(log.Records()[0].second, "UnsafeRun called successfully.");
    }
}

TEST(RuntimeEnvironmentTest, OtherInstanceIsFoundThroughTheWindowLayer)
{
    // The window layer's own check takes the lock of a data home.
    RuntimeEnvironment::SetOtherInstanceActivator(nullptr);
    EXPECT_FALSE(RuntimeEnvironment::CheckOtherInstance("/home/a/data"));
    std::vector<std::string> asked;
    RuntimeEnvironment::SetOtherInstanceActivator([&asked](const std::string & dataHome) {
        asked.push_back(dataHome);
        return true;
    });
    EXPECT_TRUE(RuntimeEnvironment::CheckOtherInstance("/home/a/data"));
    EXPECT_EQ(asked, std::vector<std::string>{"/home/a/data"});
    // Resetting drops the lambda, which refers to the local vector, before the test returns.
    RuntimeEnvironment::SetOtherInstanceActivator(nullptr);
    EXPECT_FALSE(RuntimeEnvironment::CheckOtherInstance("/home/a/data"));
}

} // namespace
} // namespace zyn
