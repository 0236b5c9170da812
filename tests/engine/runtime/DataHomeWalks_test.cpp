// The data home's own walks through its folders (the start's removal of the old logs, the
// sweep of stale temporaries) against a mount made while they are on their way.
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/FrameworkSingleton.h"

#include "support/ChildRun.h"
#include "support/OutsideTools.h"
#include "support/PlantedEntries.h"
#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

// Told of every file this program removes by name in a folder, just before it goes: the walks
// remove as they pass, so a test makes its moment there, between a walk's listing of a folder
// and its opening of the next folder listed.
std::function<void(const char *)> s_DataHomeWalkUnlinkHook;

} // namespace

// Every removal by a folder's descriptor in this program passes here on its way to the system.
extern "C" int unlinkat(int folder, const char * name, int flags) noexcept
{
    if (s_DataHomeWalkUnlinkHook) {
        s_DataHomeWalkUnlinkHook(name);
    }
    return static_cast<int>(::syscall(SYS_unlinkat, folder, name, flags));
}

namespace zyn {
namespace {

// One of the data home's walks: the folder it walks, the name of the file that makes the
// moment in each of that folder's two folders (a file it removes), and what starts it.
struct WalkUser {
    const char * name;
    const char * tree;
    const char * momentEnd;
    std::function<void()> start;
};

// A folder elsewhere, holding files named as the data home's, is bound at one of two folders
// of the walked folder as the walk removes the file of the other, after it listed them both
// and before it opens the second: the walk passes it by, as one the listing found mounted, and
// nothing outside is removed, whichever of the data home's walks it is.
TEST(DataHomeWalkTest, AMountMadeWhileAWalkIsOnItsWayIsNeverEntered)
{
    const WalkUser users[] = {
        {"the start's removal of the old logs", "ProgramLog/Previous", ".log",
            [] {
                DebugLog::Instance().Enable(true);
                WriteFrameworkRecord(e_LogRecord::Info, "this run");
            }},
        {"the sweep of stale temporaries", "UserData", ".dat.tmp-ABCDEF", [] {}},
    };
    for (const WalkUser & user : users) {
        SCOPED_TRACE(user.name);
        const test::TempFolder folder;
        const std::string home = folder / "home";
        const std::string tree = home + "/" + user.tree;
        const std::string outside = folder / "outside";
        std::filesystem::create_directories(outside + "/deeper");
        for (const char * name : {"notes.tmp-ABCDEF", "precious.txt", "deeper/crash.dmp"}) {
            test::WriteFileBytes(outside + "/" + name, "outside the data home");
        }
        for (const char * sub : {"a", "b"}) {
            std::filesystem::create_directories(tree + "/" + sub);
            test::WriteFileBytes(tree + "/" + sub + "/moment-" + sub + user.momentEnd, "the data home's");
        }
        std::filesystem::create_directories(home + "/ProgramLog/Current");
        test::WriteFileBytes(home + "/ProgramLog/Current/zyn1-debug.log", "last run");
        const std::string untouched = test::SnapshotOf(outside);

        const std::string answer = test::RunInAChild(test::OwnMounts, [&] {
            std::string mounted;
            s_DataHomeWalkUnlinkHook = [&](const char * name) {
                const std::string file = name;
                if (!mounted.empty() || file.rfind("moment-", 0) != 0) {
                    return;
                }
                const std::string failure = test::Bind(outside, tree + "/" + (file[7] == 'a' ? "b" : "a"));
                mounted = failure.empty() ? "mounted" : "skipped: " + failure;
            };
            FrameworkSingletonFactory::DeleteAllObjects();
            test::HoldAsDataHome(home);
            // The sweep of the new data home.
            ApplicationDataStorage::Instance().SetCustomLocation(home);
            user.start();
            s_DataHomeWalkUnlinkHook = nullptr;
            // "mounted" tells that the walk removed the first folder's file, and went on.
            return mounted.empty() ? std::string("the moment never came") : mounted;
        });
        if (answer.rfind("skipped: ", 0) == 0) {
            GTEST_SKIP() << answer;
        }
        EXPECT_EQ(answer, "mounted");
        EXPECT_EQ(test::SnapshotOf(outside), untouched) << "entered a mount made while the walk was on its way";
    }
}

} // namespace
} // namespace zyn
