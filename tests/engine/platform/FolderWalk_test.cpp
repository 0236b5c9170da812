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
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zyn {
namespace {

using test::Bind;
using test::OwnMounts;
using test::ReadFileBytes;
using test::WriteFileBytes;

// The folder below that a walk comes to first: it goes into the folders last listed first.
std::string FirstWalked(const std::string & folder)
{
    std::string first;
    DIR * listing = ::opendir(folder.c_str());
    if (!listing) {
        return first;
    }
    while (const dirent * entry = ::readdir(listing)) {
        if (entry->d_name[0] != '.') {
            first = entry->d_name;
        }
    }
    ::closedir(listing);
    return first;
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
    // The one the walk comes to first is closed.
    const std::string first = FirstWalked(home);
    ASSERT_FALSE(first.empty());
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
// in place of one of its folders or deeper down, or in place of the folder itself) is no part
// of it: every file there stays as it was, and the rest is removed or swept all the same, the
// removal then telling the first thing it had to leave.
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
    const std::string leftover = home + "/ParticleSnapshots.old";
    const std::string deeperLeftover = home + "/ParticleSnapshots.old2";
    const std::vector<std::string> mounts = {previous + "/m", previous + "/a/m", home + "/UserData/m",
        home + "/UserData/x/y/m", leftover, deeperLeftover + "/a"};
    for (const std::string & place : mounts) {
        std::filesystem::create_directories(place);
    }
    std::filesystem::create_directories(previous + "/sub");
    std::filesystem::create_directories(home + "/UserData/player");
    for (const std::string & file : {previous + "/zyn1-debug.log", previous + "/sub/sound-debug.log",
             previous + "/a/crash.dmp", deeperLeftover + "/mp0"}) {
        WriteFileBytes(file, "the run before");
    }
    const std::vector<std::string> stale = {home + "/UserData/player/save1.dat.tmp-ABCDEF",
        home + "/UserData/x/y/save.dat.tmp-ABCDEF", deeperLeftover + "/mp1.tmp-ABCDEF"};
    for (const std::string & file : stale) {
        WriteFileBytes(file, "cut short");
    }
    const std::string untouched = test::SnapshotOf(outside);

    const std::string answer = test::RunInAChild(OwnMounts, [&] {
        for (const std::string & place : mounts) {
            const std::string failure = Bind(outside, place);
            if (!failure.empty()) {
                return "skipped: " + failure;
            }
        }
        std::string said = "swept " + std::to_string(SafeFileSaver::RemoveStaleTemporaries(home));
        for (const std::string & removed : {previous, leftover, deeperLeftover}) {
            try {
                FileSystem::Instance().RemoveFolder(removed);
                said += "\nremoved";
            } catch (const Exception & failure) {
                said += "\n" + failure.GetErrorMessage();
            }
        }
        return said;
    });
    if (answer.rfind("skipped: ", 0) == 0) {
        GTEST_SKIP() << answer;
    }
    EXPECT_EQ(answer, "swept 3\nError removing directory \"" + previous + "/a\". Directory not empty.\n" +
                          "Error removing directory \"" + leftover + "\". Device or resource busy.\n" +
                          "Error removing directory \"" + deeperLeftover + "\". Directory not empty.");
    EXPECT_EQ(test::SnapshotOf(outside), untouched) << "removed outside the data home";
    std::vector<std::string> gone = stale;
    gone.insert(gone.end(),
        {previous + "/zyn1-debug.log", previous + "/sub", previous + "/a/crash.dmp", deeperLeftover + "/mp0"});
    for (const std::string & path : gone) {
        EXPECT_FALSE(std::filesystem::exists(path)) << path << ": the removal or the sweep stopped at a mount";
    }
}

// A folder where something is mounted after the walk listed its parent and before it goes in
// (the moment made by the visit of a file in the folder walked first) is passed by as one
// that the listing found mounted: nothing of what is mounted there is visited or removed, by
// a removal or by a sweep.
TEST(FolderWalkTest, AMountMadeWhileTheWalkIsOnItsWayIsNeverEntered)
{
    for (const bool sweeping : {false, true}) {
        SCOPED_TRACE(sweeping ? "a sweep" : "a removal");
        const test::TempFolder folder;
        const std::string tree = folder / "tree";
        const std::string outside = folder / "outside";
        std::filesystem::create_directories(tree + "/a");
        std::filesystem::create_directories(tree + "/b");
        std::filesystem::create_directories(outside + "/deeper");
        for (const char * name : {"notes.tmp-ABCDEF", "precious.txt", "deeper/crash.dmp"}) {
            WriteFileBytes(outside + "/" + name, "outside the tree");
        }
        const std::string first = FirstWalked(tree);
        ASSERT_FALSE(first.empty());
        const std::string second = first == "a" ? "b" : "a";
        WriteFileBytes(tree + "/" + first + "/moment.tmp-ABCDEF", "the tree's");
        const std::string untouched = test::SnapshotOf(outside);

        const std::string answer = test::RunInAChild(OwnMounts, [&] {
            std::string mounted;
            const auto visit = [&](int parent, const std::string & name, const struct stat &) {
                if (name == "moment.tmp-ABCDEF" && mounted.empty()) {
                    mounted = Bind(outside, tree + "/" + second);
                    mounted = mounted.empty() ? "mounted" : mounted;
                }
                return ::unlinkat(parent, name.c_str(), 0) == 0;
            };
            const FolderWalk walk(
                visit,
                [sweeping](int parent, const std::string & name) {
                    return sweeping || ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0;
                },
                sweeping);
            const int opened = ::open(tree.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            std::string failed;
            const bool walked = walk.Run(opened, failed);
            ::close(opened);
            if (mounted.empty()) {
                return std::string("the moment never came");
            }
            return mounted != "mounted" ? "skipped: " + mounted : std::string(walked ? "walked" : "failed at " + failed);
        });
        if (answer.rfind("skipped: ", 0) == 0) {
            GTEST_SKIP() << answer;
        }
        EXPECT_EQ(answer, "walked");
        EXPECT_EQ(test::SnapshotOf(outside), untouched) << "entered a mount made while the walk was on its way";
        EXPECT_FALSE(std::filesystem::exists(tree + "/" + first + "/moment.tmp-ABCDEF"));
    }
}

// The removal goes on in a folder past an entry that it cannot remove, whoever runs it (a file
// where another file is mounted cannot be removed, root neither), wherever that entry comes in
// the listing: every other file of the folder goes, and the entry kept is the one said.
TEST(FolderWalkTest, ARemovalGoesOnInAFolderPastAnEntryItCannotRemove)
{
    const test::TempFolder folder;
    const std::string tree = folder / "tree";
    const std::string outside = folder / "outside.txt";
    std::filesystem::create_directories(tree);
    WriteFileBytes(outside, "outside the tree");
    for (const char * name : {"1.log", "2.log", "3.log", "4.log", "5.log"}) {
        WriteFileBytes(tree + "/" + name, "the tree's");
    }
    // The first in the listing, and the last, in turn.
    std::vector<std::string> listed;
    DIR * listing = ::opendir(tree.c_str());
    ASSERT_NE(listing, nullptr);
    while (const dirent * entry = ::readdir(listing)) {
        if (entry->d_name[0] != '.') {
            listed.push_back(entry->d_name);
        }
    }
    ::closedir(listing);
    for (const std::string & kept : {listed.front(), listed.back()}) {
        SCOPED_TRACE(kept);
        for (const std::string & name : listed) {
            WriteFileBytes(tree + "/" + name, "the tree's");
        }
        const std::string answer = test::RunInAChild(OwnMounts, [&] {
            const std::string failure = Bind(outside, tree + "/" + kept);
            if (!failure.empty()) {
                return "skipped: " + failure;
            }
            std::string said;
            try {
                FileSystem::Instance().RemoveFolder(tree);
            } catch (const Exception & failure) {
                said = failure.GetErrorMessage();
            }
            ::umount2((tree + "/" + kept).c_str(), MNT_DETACH);
            return said;
        });
        if (answer.rfind("skipped: ", 0) == 0) {
            GTEST_SKIP() << answer;
        }
        EXPECT_EQ(answer, "Error removing file \"" + tree + "/" + kept + "\". Device or resource busy.");
        std::vector<std::string> left;
        for (const auto & entry : std::filesystem::directory_iterator(tree)) {
            left.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(left, std::vector<std::string>{kept}) << "the removal stopped at what it could not remove";
        EXPECT_EQ(ReadFileBytes(outside), "outside the tree");
    }
}

// A removal goes on past what it cannot remove: every other file and folder of the tree goes,
// whichever folder the walk comes to first, and the first thing left is said.
TEST(FolderWalkTest, ARemovalGoesOnPastWhatItCannotRemove)
{
    const test::TempFolder folder;
    const std::string tree = folder / "tree";
    for (const char * name : {"a/1", "b/c/2", "d/3", "e/f/4", "g/5"}) {
        std::filesystem::create_directories(std::filesystem::path(tree + "/" + name).parent_path());
        WriteFileBytes(tree + "/" + name, "walked");
    }
    // The file kept is in the folder the walk comes to first.
    const std::string first = FirstWalked(tree);
    ASSERT_FALSE(first.empty());
    std::string kept;
    for (const auto & entry : std::filesystem::recursive_directory_iterator(tree + "/" + first)) {
        if (entry.is_regular_file()) {
            kept = entry.path().filename().string();
        }
    }
    const FolderWalk walk(
        [&kept](int parent, const std::string & name, const struct stat &) {
            if (name == kept) {
                errno = EPERM;
                return false;
            }
            return ::unlinkat(parent, name.c_str(), 0) == 0;
        },
        [](int parent, const std::string & name) { return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0; }, false);
    const int opened = ::open(tree.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    std::string failed;
    FolderWalk::e_Step step = FolderWalk::e_Step::Walking;
    EXPECT_FALSE(walk.Run(opened, failed, &step));
    EXPECT_EQ(errno, EPERM);
    EXPECT_EQ(std::filesystem::path(failed).filename().string(), kept);
    EXPECT_EQ(step, FolderWalk::e_Step::Entry);
    ::close(opened);
    std::vector<std::string> left;
    for (const auto & entry : std::filesystem::recursive_directory_iterator(tree)) {
        left.push_back(std::filesystem::relative(entry.path(), tree).string());
    }
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected;
    for (std::filesystem::path path = failed; !path.empty(); path = path.parent_path()) {
        expected.insert(expected.begin(), path.string());
    }
    EXPECT_EQ(left, expected);
}

} // namespace
} // namespace zyn
