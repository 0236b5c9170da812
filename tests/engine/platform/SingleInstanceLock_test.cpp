#include "engine/platform/SingleInstanceLock.h"

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace zyn {
namespace {

using impl::SingleInstanceLock;

mode_t ModeOf(const std::string & path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// The lock lives in the data home, made with its parents on the first start: two starts on
// one data home find each other whatever runtime and temporary folders their environments
// name, a start on another data home does not, and the lock is free again once its holder
// has gone.
TEST(SingleInstanceLockTest, OneDataHomeHoldsOneInstanceWhateverTheEnvironment)
{
    const test::TempFolder folder;
    const std::string home = folder / "share/Company/Game";
    const struct {
        const char * runtime;
        const char * temporary;
    } environments[] = {{"first-runtime", "first-temporary"}, {"second-runtime", "second-temporary"}, {nullptr, nullptr}};
    std::unique_ptr<SingleInstanceLock> first;
    for (const auto & environment : environments) {
        SCOPED_TRACE(environment.runtime ? environment.runtime : "(unset)");
        const std::string runtime = environment.runtime ? folder / environment.runtime : std::string();
        const std::string temporary = environment.temporary ? folder / environment.temporary : std::string();
        ::mkdir(runtime.c_str(), 0700);
        ::mkdir(temporary.c_str(), 0700);
        const test::ScopedEnvironment runtimeVariable("XDG_RUNTIME_DIR", environment.runtime ? runtime.c_str() : nullptr);
        const test::ScopedEnvironment temporaryVariable("TMPDIR", environment.temporary ? temporary.c_str() : nullptr);
        auto lock = std::make_unique<SingleInstanceLock>(home);
        EXPECT_EQ(lock->GetPath(), home + "/ProgramData/Instance.lock");
        if (!first) {
            EXPECT_TRUE(lock->IsAcquired());
            EXPECT_EQ(ModeOf(lock->GetPath()), S_IFREG | 0600);
            first = std::move(lock);
            continue;
        }
        EXPECT_FALSE(lock->IsAcquired());
        EXPECT_TRUE(lock->IsHeldElsewhere());
        SingleInstanceLock elsewhere(folder / "share/Company/Other Game");
        EXPECT_TRUE(elsewhere.IsAcquired());
    }
    first.reset();
    SingleInstanceLock again(home);
    EXPECT_TRUE(again.IsAcquired());
}

// A link planted under the lock's name is never opened, and the file it points to stays as it
// was; neither that nor a data home that cannot be made stops the game: it runs without the
// lock and is not told that another instance runs.
TEST(SingleInstanceLockTest, WithoutALockFileTheGameRunsWithoutTheLock)
{
    const test::TempFolder folder;
    test::WriteFileBytes(folder / "precious.txt", "precious");
    ASSERT_EQ(::mkdir((folder / "linked").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((folder / "linked/ProgramData").c_str(), 0700), 0);
    ASSERT_EQ(::symlink((folder / "precious.txt").c_str(), (folder / "linked/ProgramData/Instance.lock").c_str()), 0);
    test::WriteFileBytes(folder / "a-file", "not a folder");
    for (const std::string & home : {folder / "linked", folder / "a-file/Game"}) {
        SCOPED_TRACE(home);
        SingleInstanceLock lock(home);
        EXPECT_FALSE(lock.IsAcquired());
        EXPECT_FALSE(lock.IsHeldElsewhere());
        SingleInstanceLock second(home);
        EXPECT_FALSE(second.IsHeldElsewhere());
    }
    EXPECT_EQ(test::ReadFileBytes(folder / "precious.txt"), "precious");
    EXPECT_EQ(test::ReadFileBytes(folder / "a-file"), "not a folder");
}

} // namespace
} // namespace zyn
