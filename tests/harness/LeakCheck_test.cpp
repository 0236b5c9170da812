// The leak checker at the end of a test program: it must not blame a test for what a library
// that was loaded and unloaded on the way kept in its own globals (as GL drivers do), and it
// must still see what the test and the engine lose while a window lives. It reports when a
// process ends, so each case runs in a process of its own (this program again, with one
// LeakCheckChild test).
#if defined(__SANITIZE_ADDRESS__)

#include "support/GLSetup.h"
#include "support/OutsideTools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zyn {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const char c_ChildCase[] = "VELMO_LEAK_CHECK_CHILD";

class LeakCheckChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv(c_ChildCase)) {
            GTEST_SKIP() << "run by LeakCheckTest in a process of its own";
        }
    }

    // Loads the stand-in driver and lets it allocate its block.
    static void * LoadStandIn()
    {
        void * library = dlopen(VELMO_DRIVER_STANDIN, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            ADD_FAILURE() << dlerror();
            return nullptr;
        }
        const auto detect = reinterpret_cast<bool (*)()>(dlsym(library, "VelmoStandInDetect"));
        EXPECT_TRUE(detect && detect());
        return library;
    }
};

TEST_F(LeakCheckChild, UnloadsTheStandIn)
{
    void * library = LoadStandIn();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(dlclose(library), 0);
}

// What a program without the test programs' own dlclose does: the C library's unloads it.
TEST_F(LeakCheckChild, UnloadsTheStandInForGood)
{
    void * library = LoadStandIn();
    ASSERT_NE(library, nullptr);
    const auto unload = reinterpret_cast<int (*)(void *)>(dlsym(RTLD_NEXT, "dlclose"));
    ASSERT_NE(unload, nullptr);
    EXPECT_EQ(unload(library), 0);
}

// Only the global holds the block until it is dropped: no copy is left on a stack.
int * volatile g_Lost = nullptr;

TEST_F(LeakCheckChild, LosesABlockWhileAGLSetupLives)
{
    const test::GLSetup gl;
    g_Lost = new int[24];
    g_Lost = nullptr;
}

// A thread whose block of the stand-in's thread-local data begins 16 bytes into a page, where
// the sanitizer runtime looks for a header in front of it, and which keeps a heap block only
// in that data until it is let go.
class ThreadWithPagedBlock {
public:
    explicit ThreadWithPagedBlock(void * library)
        : m_Block(reinterpret_cast<void * (*)()>(dlsym(library, "VelmoStandInThreadBlock")))
    {
    }

    // Starts threads until one's block lies so; false if none of them did.
    bool Start()
    {
        for (int attempt = 0; attempt < 64 && !m_Placed; ++attempt) {
            m_Thread = std::thread([this] { Run(); });
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Changed.wait(lock, [this] { return m_Tried; });
            m_Tried = false;
            if (!m_Placed) {
                lock.unlock();
                m_Thread.join();
            }
        }
        return m_Placed;
    }

    void LetGo()
    {
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            m_LetGo = true;
        }
        m_Changed.notify_all();
        m_Thread.join();
    }

private:
    // The heap hands out 32-byte blocks one after another, 48 bytes apart with its own
    // header: once one ends 16 bytes before a page, the next, the thread's block, begins 16
    // bytes into the page.
    void Run()
    {
        std::vector<void *> fillers;
        fillers.reserve(c_MostFillers);
        for (int i = 0; i < c_MostFillers; ++i) {
            fillers.push_back(std::malloc(32));
            if (reinterpret_cast<std::uintptr_t>(fillers.back()) % 4096 == 4096 - 32) {
                break;
            }
        }
        void * const block = m_Block();
        const bool placed = reinterpret_cast<std::uintptr_t>(block) % 4096 == 16;
        void * const held = std::malloc(40);
        std::memcpy(block, &held, sizeof held);
        for (void * filler : fillers) {
            std::free(filler);
        }
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Placed = placed;
        m_Tried = true;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_LetGo || !m_Placed; });
        std::free(held);
    }

    static constexpr int c_MostFillers = 100000;
    void * (*const m_Block)();
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Tried = false;
    bool m_Placed = false;
    bool m_LetGo = false;
};

// The leak checker scans a loaded library's thread-local data wherever the heap put it, and
// what a thread keeps only there is no leak.
TEST_F(LeakCheckChild, ScansALoadedLibrarysThreadDataWhereverItLies)
{
    void * library = dlopen(VELMO_THREAD_BLOCK_STANDIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    ThreadWithPagedBlock thread(library);
    ASSERT_TRUE(thread.Start()) << "no thread's block began 16 bytes into a page";
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
    thread.LetGo();
}

struct ChildRun {
    int status;
    std::string output;
};

// Runs LeakCheckChild.<name> with the leak checker on, alone and unsharded.
ChildRun RunChild(const std::string & name)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    ChildRun run{};
    run.status = test::RunCommand("env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u GTEST_OUTPUT " +
                                      std::string(c_ChildCase) + "=1 ASAN_OPTIONS=detect_leaks=1 " +
                                      test::QuoteForShell(self) + " --gtest_filter=LeakCheckChild." + name + " 2>&1",
                                  run.output);
    return run;
}

TEST(LeakCheckTest, ABlockThatAnUnloadedLibraryKeptInItsGlobalsIsNoLeakOfTheTest)
{
    const ChildRun unloaded = RunChild("UnloadsTheStandInForGood");
    EXPECT_NE(unloaded.status, 0);
    EXPECT_THAT(unloaded.output, HasSubstr("Direct leak of 128 byte(s) in 1 object(s)"))
        << "unloaded for good, the stand-in loses its block";

    const ChildRun kept = RunChild("UnloadsTheStandIn");
    EXPECT_EQ(kept.status, 0) << kept.output;
    EXPECT_THAT(kept.output, Not(HasSubstr("LeakSanitizer")));
    EXPECT_THAT(kept.output, HasSubstr("[  PASSED  ] 1 test."));
}

TEST(LeakCheckTest, ALoadedLibrarysThreadDataIsScannedWhereverItLies)
{
    const ChildRun run = RunChild("ScansALoadedLibrarysThreadDataWhereverItLies");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("LeakSanitizer")));
    EXPECT_THAT(run.output, HasSubstr("[  PASSED  ] 1 test."));
}

TEST(LeakCheckTest, ABlockLostWhileAGLSetupLivesIsReported)
{
    const ChildRun run = RunChild("LosesABlockWhileAGLSetupLives");
    EXPECT_NE(run.status, 0);
    EXPECT_THAT(run.output, HasSubstr("Direct leak of 96 byte(s) in 1 object(s)"));
    EXPECT_THAT(run.output, HasSubstr("LosesABlockWhileAGLSetupLives"));
}

} // namespace
} // namespace zyn

#endif
