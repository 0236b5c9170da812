#include "engine/platform/SingleInstanceLock.h"
#include "engine/runtime/FileSystem.h"

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

namespace zyn {
namespace {

using impl::SingleInstanceLock;

const char c_Class[] = "Velmocore-Window_Lock_Test";

mode_t ModeOf(const std::string & path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

class SingleInstanceLockTest : public testing::Test {
protected:
    std::string UserFolder() const { return m_Temporary / ("velmocore-" + std::to_string(::geteuid())); }

    std::string DataFolder() const { return m_Data / "share/velmocore-locks"; }

    test::TempFolder m_Temporary;
    test::TempFolder m_Runtime;
    test::TempFolder m_Data;
    test::ScopedEnvironment m_TemporaryVariable{"TMPDIR", m_Temporary.Path().c_str()};
    test::ScopedEnvironment m_DataVariable{"XDG_DATA_HOME", (m_Data / "share").c_str()};
    test::ScopedEnvironment m_RuntimeVariable{"XDG_RUNTIME_DIR", nullptr};
};

// Without a runtime folder, or with one that others may write to, the lock lives in a folder
// of the user's own in the temporary folder, made private; a second lock of the class finds
// the first.
TEST_F(SingleInstanceLockTest, TheLockLivesInAFolderOfTheUsersOwn)
{
    ASSERT_EQ(::chmod(m_Runtime.Path().c_str(), 0777), 0);
    for (const char * runtime : {static_cast<const char *>(nullptr), "", m_Runtime.Path().c_str()}) {
        SCOPED_TRACE(runtime ? runtime : "(unset)");
        const test::ScopedEnvironment scoped("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(SingleInstanceLock::GetLockPath(c_Class), UserFolder() + "/" + c_Class + ".lock");
        EXPECT_EQ(ModeOf(UserFolder()), S_IFDIR | 0700);
        auto first = std::make_unique<SingleInstanceLock>(c_Class);
        EXPECT_TRUE(first->IsAcquired());
        SingleInstanceLock second(c_Class);
        EXPECT_FALSE(second.IsAcquired());
        EXPECT_TRUE(second.IsHeldElsewhere());
        first.reset();
        SingleInstanceLock third(c_Class);
        EXPECT_TRUE(third.IsAcquired());
    }
    ASSERT_EQ(::chmod(m_Runtime.Path().c_str(), 0700), 0);
    const test::ScopedEnvironment private_("XDG_RUNTIME_DIR", m_Runtime.Path().c_str());
    EXPECT_EQ(SingleInstanceLock::GetLockPath("Game/../x"), m_Runtime / "Game_.._x.lock");
}

// A link planted under the lock's name (the game then runs without the lock), or in place of
// the user's folder, and a folder that others may write to are never used, and the file a link points to stays as it was. When
// someone else has the temporary folder's name, the lock lives in the user's data folder (made
// with its parents) and still keeps a second instance out; when that is open to others too,
// the game runs without the lock and is not told that another instance runs.
TEST_F(SingleInstanceLockTest, PlantedLinksAndOpenFoldersAreNeverUsed)
{
    const test::TempFolder elsewhere;
    test::WriteFileBytes(elsewhere / "precious.txt", "precious");
    const std::string victim = elsewhere / "precious.txt";
    const std::string lockName = std::string(c_Class) + ".lock";
    const auto openToOthers = [this] {
        ASSERT_EQ(::mkdir(UserFolder().c_str(), 0700), 0);
        ASSERT_EQ(::chmod(UserFolder().c_str(), 0777), 0);
    };
    struct Case {
        const char * what;
        std::function<void()> plant;
        std::string lockPath;
        bool acquired;
    };
    const Case cases[] = {
        {"link as lock file",
         [&] {
             ASSERT_EQ(::mkdir(UserFolder().c_str(), 0700), 0);
             ASSERT_EQ(::symlink(victim.c_str(), (UserFolder() + "/" + lockName).c_str()), 0);
         },
         UserFolder() + "/" + lockName, false},
        {"link as folder", [&] { ASSERT_EQ(::symlink(elsewhere.Path().c_str(), UserFolder().c_str()), 0); },
         DataFolder() + "/" + lockName, true},
        {"folder open to others", openToOthers, DataFolder() + "/" + lockName, true},
        {"data folder open to others too",
         [&] {
             openToOthers();
             FileSystem::Instance().CreateFolder(DataFolder());
             ASSERT_EQ(::chmod(DataFolder().c_str(), 0777), 0);
         },
         "", false},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.what);
        FileSystem::Instance().RemoveFolder(UserFolder());
        FileSystem::Instance().RemoveFolder(m_Data / "share");
        c.plant();
        EXPECT_EQ(SingleInstanceLock::GetLockPath(c_Class), c.lockPath);
        {
            SingleInstanceLock lock(c_Class);
            EXPECT_EQ(lock.IsAcquired(), c.acquired);
            EXPECT_FALSE(lock.IsHeldElsewhere());
            SingleInstanceLock second(c_Class);
            EXPECT_FALSE(second.IsAcquired());
            EXPECT_EQ(second.IsHeldElsewhere(), c.acquired);
        }
        if (c.acquired) {
            EXPECT_EQ(ModeOf(DataFolder()), S_IFDIR | 0700);
        }
        EXPECT_EQ(test::ReadFileBytes(victim), "precious");
        EXPECT_EQ(ModeOf(elsewhere / lockName), 0u);
    }
}

} // namespace
} // namespace zyn
