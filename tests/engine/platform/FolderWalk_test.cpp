#include "engine/platform/FolderWalk.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/SafeFileSaver.h"

#include "support/ChildRun.h"
#include "support/OutsideTools.h"
#include "support/PlantedEntries.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace zyn {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

bool WriteProcFile(const std::string & path, const std::string & text)
{
    std::ofstream file(path);
    file << text;
    file.flush();
    return static_cast<bool>(file);
}

// The child gets a mount namespace of its own (in a user namespace of its own, as its own
// root, where the test runs as another user), so that it may bind folders.
std::string OwnMounts()
{
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    if (user != 0 && (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteProcFile("/proc/self/setgroups", "deny") ||
                         !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
                         !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(group) + " 1"))) {
        return "no user namespace of its own";
    }
    if (user == 0 && ::unshare(CLONE_NEWNS) != 0) {
        return "no mount namespace of its own";
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? std::string() : "mounts not private";
}

std::string Bind(const std::string & from, const std::string & to)
{
    return ::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0 ? std::string() : "no bind mount at " + to;
}

// Walks that remove: entries and emptied folders go as the walk passes them.
FolderWalk RemovingWalk(const std::function<void(const std::string &)> & onEntry = nullptr)
{
    return FolderWalk(
        [onEntry](int parent, const std::string & name, const struct stat &) {
            if (onEntry) {
                onEntry(name);
            }
            return ::unlinkat(parent, name.c_str(), 0) == 0;
        },
        [](int parent, const std::string & name) { return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0; }, false);
}

// A folder moved out of the tree while the walk is inside it: the way back up leads into
// the folder it now lies in, which the walk never came down from, and the walk ends there
// rather than removing what it finds in it.
TEST(FolderWalkTest, TheWayBackUpEndsWhereTheFolderWasMovedAway)
{
    const test::TempFolder folder;
    const std::string tree = folder / "tree";
    const std::string elsewhere = folder / "elsewhere";
    std::filesystem::create_directories(tree + "/a/b");
    std::filesystem::create_directories(elsewhere);
    WriteFileBytes(tree + "/a/b/file", "walked");
    WriteFileBytes(elsewhere + "/kept", "not the tree's");
    const FolderWalk walk = RemovingWalk([&](const std::string & name) {
        if (name == "file") {
            std::filesystem::rename(tree + "/a", elsewhere + "/a");
        }
    });
    const int opened = ::open(tree.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    std::string failed;
    EXPECT_FALSE(walk.Run(opened, failed));
    EXPECT_EQ(errno, ESTALE);
    EXPECT_EQ(failed, "a");
    ::close(opened);
    EXPECT_TRUE(std::filesystem::is_directory(elsewhere + "/a")) << "removed in the folder the walk never came down from";
    EXPECT_EQ(ReadFileBytes(elsewhere + "/kept"), "not the tree's");
}

// A folder that cannot be opened is passed by where the walk is told so, and the walk goes
// on to every other folder: the sweep of stale temporaries removes those everywhere else,
// whichever folder the walk would have come to first.
TEST(FolderWalkTest, ASweepPassesByAFolderItCannotOpenAndGoesOn)
{
    const test::TempFolder folder;
    const std::string home = folder / "home";
    const int count = 6;
    for (int k = 0; k < count; ++k) {
        const std::string sub = home + "/sub" + std::to_string(k);
        std::filesystem::create_directories(sub);
        WriteFileBytes(sub + "/save.dat.tmp-ABCDEF", "cut short");
    }
    // The walk goes into the folders last listed first: the one it comes to first is closed.
    std::string first;
    DIR * listing = ::opendir(home.c_str());
    ASSERT_NE(listing, nullptr);
    while (const dirent * entry = ::readdir(listing)) {
        if (entry->d_name[0] != '.') {
            first = entry->d_name;
        }
    }
    ::closedir(listing);
    if (::geteuid() == 0) {
        ASSERT_EQ(test::RunCommand("chown -R nobody:nogroup " + test::QuoteForShell(home)), 0);
        ::chmod(folder.Path().c_str(), 0755);
    }
    ASSERT_EQ(::chmod((home + "/" + first).c_str(), 0), 0);
    const std::string answer =
        test::RunInAChild(test::BecomeNobody, [&] { return std::to_string(SafeFileSaver::RemoveStaleTemporaries(home)); });
    ::chmod((home + "/" + first).c_str(), 0755);
    if (answer.rfind("skipped: ", 0) == 0) {
        GTEST_SKIP() << answer;
    }
    EXPECT_EQ(answer, std::to_string(count - 1));
    for (int k = 0; k < count; ++k) {
        const std::string name = "sub" + std::to_string(k);
        EXPECT_EQ(std::filesystem::exists(home + "/" + name + "/save.dat.tmp-ABCDEF"), name == first) << name;
    }
}

// What is mounted below a folder that is removed or swept (a folder elsewhere bound into it,
// or in place of one of its folders) is no part of it: every file there stays as it was,
// and the rest is removed or swept all the same.
TEST(FolderWalkTest, AWalkNeverGoesDownIntoAMount)
{
    const test::TempFolder folder;
    const std::string home = folder / "home";
    const std::string outside = folder / "outside";
    std::filesystem::create_directories(outside + "/deeper");
    for (const char * name : {"notes.tmp-ABCDEF", "zyn1-debug.log", "deeper/crash.dmp"}) {
        WriteFileBytes(outside + "/" + name, "outside the data home");
    }
    const std::string previous = home + "/ProgramLog/Previous";
    std::filesystem::create_directories(previous + "/m");
    std::filesystem::create_directories(previous + "/sub");
    WriteFileBytes(previous + "/zyn1-debug.log", "the run before");
    WriteFileBytes(previous + "/sub/sound-debug.log", "the run before");
    std::filesystem::create_directories(home + "/UserData/m");
    std::filesystem::create_directories(home + "/UserData/player");
    std::filesystem::create_directories(home + "/ParticleSnapshots.old");
    WriteFileBytes(home + "/UserData/player/save1.dat.tmp-ABCDEF", "cut short");
    const std::string untouched = test::SnapshotOf(outside);

    const std::string answer = test::RunInAChild(OwnMounts, [&] {
        for (const std::string & place : {previous + "/m", home + "/UserData/m", home + "/ParticleSnapshots.old"}) {
            const std::string failure = Bind(outside, place);
            if (!failure.empty()) {
                return "skipped: " + failure;
            }
        }
        std::string said = "swept " + std::to_string(SafeFileSaver::RemoveStaleTemporaries(home));
        try {
            FileSystem::Instance().RemoveFolder(previous);
            said += ", removed";
        } catch (const Exception & failure) {
            said += ", " + failure.GetErrorMessage();
        }
        return said;
    });
    if (answer.rfind("skipped: ", 0) == 0) {
        GTEST_SKIP() << answer;
    }
    EXPECT_EQ(answer, "swept 1, Error removing directory \"" + previous + "\". Directory not empty.");
    EXPECT_EQ(test::SnapshotOf(outside), untouched) << "removed outside the data home";
    EXPECT_FALSE(std::filesystem::exists(home + "/UserData/player/save1.dat.tmp-ABCDEF"));
    EXPECT_FALSE(std::filesystem::exists(previous + "/zyn1-debug.log"));
    EXPECT_FALSE(std::filesystem::exists(previous + "/sub"));
}

} // namespace
} // namespace zyn
