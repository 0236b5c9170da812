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

#include <cstdlib>
#include <filesystem>
#include <string>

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
