#include "engine/platform/DataHomeFolderPosix.h"

#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/CrashMonitor.h"
#include "engine/runtime/DebugLog.h"

#include "engine/runtime/DebugLogStream.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/NamesBeside.h"
#include "engine/runtime/SafeFileSaver.h"

#include "support/ChildRun.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/PlantedEntries.h"
#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"
#include "support/UnopenableFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zyn {
namespace {

using test::PlantedKind;
using test::ReadFileBytes;
using test::SnapshotOf;
using test::ThrownMessage;
using test::WriteFileBytes;

void HoldFolder(const std::string & path)
{
    ASSERT_TRUE(test::HoldAsDataHome(path)) << path;
}

std::string ReadThroughEngine(const std::string & path)
{
    RefCounterPtr<InputRandomAccessStream> stream;
    FileSystem::Instance().OpenInputStream(path, stream);
    std::vector<unsigned char> bytes;
    stream->ReadBytes(stream->GetSize(), bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> TreeOf(const std::string & folder)
{
    std::vector<std::string> names;
    for (const auto & entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.push_back(entry.path().string().substr(folder.size() + 1));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A hang guard for readers that might wait on a FIFO: after the limit, each FIFO is opened
// for writing, which lets a reader that waits there go on (and find nothing); the test then
// fails by what it reads, and says that a reader waited.
class FifoUnblocker {
public:
    explicit FifoUnblocker(std::vector<std::string> fifos)
        : m_Fifos(std::move(fifos)), m_Thread([this] { Guard(); })
    {
    }
    ~FifoUnblocker()
    {
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            m_Done = true;
        }
        m_Wake.notify_all();
        m_Thread.join();
        EXPECT_FALSE(m_Unblocked) << "a reader waited for a writer on a FIFO";
    }

private:
    void Guard()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        while (!m_Done) {
            if (m_Wake.wait_until(lock, test::HangGuardDeadline(10)) == std::cv_status::timeout) {
                for (const std::string & fifo : m_Fifos) {
                    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (writer >= 0) {
                        m_Unblocked = true;
                        ::close(writer);
                    }
                }
            }
        }
    }

    std::vector<std::string> m_Fifos;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Done = false;
    std::atomic<bool> m_Unblocked{false};
    std::thread m_Thread;
};

// Once the data home is held, every file of it goes to the folder held, wherever its path
// leads by then: a save, a stream written and read, a folder made, a private folder made, a
// listing, a move and a removal all act in the moved folder, and the folder that took its path gets nothing. No
// folder is made again on the old path of a folder above it, and a path beside it that only
// begins alike is no path of the data home.
TEST(DataHomeFolderTest, TheHeldFolderGetsItsFilesWhereverItsPathLeadsNow)
{
    const test::TempFolder folder;
    const std::string home = folder / "Velmocore/Brimlock";
    std::filesystem::create_directories(home);
    HoldFolder(home);
    EXPECT_FALSE(DataHomeFolderPosix::Locate(home + "2/file").inside);
    EXPECT_EQ(DataHomeFolderPosix::Locate(home + "//UserData").name, "UserData");
    EXPECT_EQ(DataHomeFolderPosix::Locate(home).name, ".");

    ASSERT_EQ(::rename((folder / "Velmocore").c_str(), (folder / "Moved").c_str()), 0);
    FileSystem & files = FileSystem::Instance();
    files.CreateFolder(home + "/UserData/P");
    EXPECT_FALSE(std::filesystem::exists(folder / "Velmocore")) << "a stray folder on the old path";

    std::filesystem::create_directories(home);
    SafeFileSaver::Save(home + "/UserData/P/save1.dat", [](OutputRandomAccessStream & out) { out.WriteString("held"); });
    files.CreateFolder(home + "/ProgramData");
    RefCounterPtr<OutputRandomAccessStream> guard;
    files.OpenOutputStream(home + "/ProgramData/RunGuard", true, guard);
    guard->WriteString("running");
    guard.Reset();
    files.Move(home + "/UserData/P/save1.dat", home + "/UserData/P/save2.dat");
    EXPECT_TRUE(files.IsExist(home + "/UserData/P/save2.dat"));
    EXPECT_EQ(ReadThroughEngine(home + "/UserData/P/save2.dat"), "held");
    RefCounterPtr<DirectoryEnumerator> listing;
    files.EnumerateFolder(home + "/UserData/P", listing);
    RefCounterPtr<DirectoryEntry> entry;
    ASSERT_TRUE(listing->GetNext(entry));
    EXPECT_EQ(entry->m_Name, "save2.dat");
    files.RemoveFile(home + "/ProgramData/RunGuard");
    const std::string made = files.CreatePrivateFolder(home + "/mp");
    ASSERT_EQ(made.rfind(home + "/mp", 0), 0u) << made;
    struct stat info {};
    ASSERT_EQ(::lstat((folder / "Moved/Brimlock/" + made.substr(home.size() + 1)).c_str(), &info), 0) << made;
    EXPECT_EQ(info.st_mode, static_cast<mode_t>(S_IFDIR | 0700));
    files.RemoveFolder(made);

    EXPECT_EQ(TreeOf(folder / "Moved/Brimlock"),
        (std::vector<std::string>{"ProgramData", "UserData", "UserData/P", "UserData/P/save2.dat"}));
    EXPECT_EQ(ReadFileBytes(folder / "Moved/Brimlock/UserData/P/save2.dat"), "held");
    EXPECT_TRUE(TreeOf(home).empty()) << "the folder that took the path got files";
}

// A path of the held data home that goes back up ("..") is refused at its first "..", however
// deep: the way up could lead out of the data home, to be read, written or removed there.
TEST(DataHomeFolderTest, NoWayBackUpLeavesTheDataHome)
{
    const test::TempFolder folder;
    const std::string home = folder / "Velmocore/Brimlock";
    const std::string outside = folder / "outside";
    std::filesystem::create_directories(home + "/UserData/P");
    std::filesystem::create_directories(outside);
    WriteFileBytes(outside + "/precious.txt", "outside the data home");
    const std::string untouched = SnapshotOf(outside);
    HoldFolder(home);
    FileSystem & files = FileSystem::Instance();
    for (const std::string & up : {home + "/UserData/../../../outside/precious.txt",
             home + "/UserData/P/../../../../outside/precious.txt", home + "/../../outside/precious.txt"}) {
        SCOPED_TRACE(up);
        EXPECT_FALSE(files.IsExist(up));
        EXPECT_FALSE(ThrownMessage([&] { ReadThroughEngine(up); }).empty());
        EXPECT_FALSE(ThrownMessage([&] { files.RemoveFile(up); }).empty());
        EXPECT_FALSE(ThrownMessage([&] {
            SafeFileSaver::Save(up, [](OutputRandomAccessStream & out) { out.WriteString("written"); });
        }).empty());
    }
    EXPECT_EQ(SnapshotOf(outside), untouched) << "read, written or removed outside the data home";
}

// In the held data home only a regular file is opened, each once, and nothing waits: a
// folder, a FIFO, a link that leads nowhere, a loop of links and a link to a regular file in
// its place are refused by what they are, to be read, to be checked before a save and to be
// replaced by one, and stay as they were. Outside the data home a link to a file is read as
// the file, and a FIFO is refused there too.
TEST(DataHomeFolderTest, OnlyARegularFileIsOpenedAndNothingWaits)
{
    const test::TempFolder folder;
    const std::string home = folder / "home";
    std::filesystem::create_directories(home);
    HoldFolder(home);
    WriteFileBytes(folder / "elsewhere.dat", "elsewhere");
    const std::string link = "It is a symbolic link, not a file.";
    const struct {
        const char * name;
        std::function<void(const std::string &)> plant;
        std::string why;
    } cases[] = {
        {"a folder", [](const std::string & path) { ::mkdir(path.c_str(), 0700); }, "It is a folder, not a file."},
        {"a FIFO", [](const std::string & path) { ::mkfifo(path.c_str(), 0600); }, "It is a FIFO, not a file."},
        {"a link that leads nowhere", [&](const std::string & path) { ::symlink((folder / "unmounted/save").c_str(), path.c_str()); }, link},
        {"a loop of links", [](const std::string & path) { ::symlink(path.c_str(), path.c_str()); }, link},
        {"a link to a file", [&](const std::string & path) { ::symlink((folder / "elsewhere.dat").c_str(), path.c_str()); }, link},
    };
    std::vector<std::string> fifos;
    for (const auto & c : cases) {
        fifos.push_back(home + "/" + c.name);
    }
    const FifoUnblocker guard(fifos);
    for (const auto & c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = home + "/" + c.name;
        c.plant(path);
        struct stat before {};
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        EXPECT_EQ(ThrownMessage([&] { ReadThroughEngine(path); }), "Error opening stream \"" + path + "\". " + c.why);
        EXPECT_EQ(ThrownMessage([&] { SafeFileSaver::CheckReadable(path); }),
            "The file \"" + path + "\" cannot be opened: " + c.why + " It is kept as it is.");
        EXPECT_NE(ThrownMessage([&] { SafeFileSaver::Save(path, [](OutputRandomAccessStream & out) { out.WriteString("x"); }); }),
            "(nothing thrown)");
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_EQ(ReadFileBytes(folder / "elsewhere.dat"), "elsewhere");

    ASSERT_EQ(::symlink((folder / "elsewhere.dat").c_str(), (folder / "link.dat").c_str()), 0);
    EXPECT_EQ(ReadThroughEngine(folder / "link.dat"), "elsewhere");
    ASSERT_EQ(::mkfifo((folder / "fifo.dat").c_str(), 0600), 0);
    const FifoUnblocker outside({folder / "fifo.dat"});
    EXPECT_EQ(ThrownMessage([&] { ReadThroughEngine(folder / "fifo.dat"); }),
        "Error opening stream \"" + (folder / "fifo.dat") + "\". It is a FIFO, not a file.");
}

// A file of the data home is written only where the game made it: a hard link in its place,
// whose bytes are a file outside the data home, is replaced by a new file when the file is
// written anew (the crash guard, a log, a save) and refused when it would be written into
// (appended to); and a link in place of its folder leads nowhere. The outside file keeps its
// inode, size, time and bytes.
TEST(DataHomeFolderTest, AFileIsWrittenOnlyWhereTheGameMadeIt)
{
    const auto written = [](const std::string & path) {
        RefCounterPtr<OutputRandomAccessStream> stream;
        FileSystem::Instance().OpenOutputStream(path, true, stream);
        stream->WriteString("written anew");
    };
    const auto logged = [](const std::string & path) {
        DebugLogStream stream(path, false, 0);
        if (!stream.HasFile()) {
            throw Exception(stream.GetFailure(), stream.GetFailure());
        }
        stream << "written anew";
    };
    const auto saved = [](const std::string & path) {
        SafeFileSaver::Save(path, [](OutputRandomAccessStream & out) { out.WriteString("written anew"); });
    };
    const auto appended = [](const std::string & path) {
        RefCounterPtr<OutputRandomAccessStream> stream;
        FileSystem::Instance().OpenOutputStream(path, false, stream);
        stream->WriteString(" and more");
    };
    const struct {
        const char * name;
        std::function<void(const std::string &)> write;
        // What the file says afterwards; "" when the write is refused.
        const char * result;
    } writers[] = {
        {"a file written anew", written, "written anew"},
        {"a log", logged, "written anew"},
        {"a save", saved, "written anew"},
        {"a file appended to", appended, ""},
    };
    for (const auto & writer : writers) {
        for (const bool linkedFolder : {false, true}) {
            SCOPED_TRACE(std::string(writer.name) + (linkedFolder ? ", its folder a link out" : ", a hard link out"));
            const test::TempFolder folder;
            const std::string home = folder / "home";
            const std::string outside = folder / "outside";
            std::filesystem::create_directories(outside);
            std::filesystem::create_directories(home);
            WriteFileBytes(outside + "/file.txt", "outside the data home");
            HoldFolder(home);
            const std::string file = home + "/Logs/file.txt";
            if (linkedFolder) {
                ASSERT_EQ(::symlink(outside.c_str(), (home + "/Logs").c_str()), 0);
            } else {
                std::filesystem::create_directories(home + "/Logs");
                ASSERT_EQ(::link((outside + "/file.txt").c_str(), file.c_str()), 0);
            }
            const std::string untouched = SnapshotOf(outside);
            const std::string thrown = ThrownMessage([&] { writer.write(file); });
            EXPECT_EQ(SnapshotOf(outside), untouched) << "written outside the data home";
            if (linkedFolder) {
                continue;
            }
            if (std::string(writer.result).empty()) {
                EXPECT_EQ(thrown, "Error opening stream \"" + file + "\". " + DataHomeFolder::c_HardLinkText);
                EXPECT_EQ(ReadFileBytes(file), "outside the data home");
                continue;
            }
            EXPECT_EQ(thrown, "(nothing thrown)");
            EXPECT_EQ(ReadFileBytes(file).rfind(writer.result), ReadFileBytes(file).size() - std::strlen(writer.result));
            struct stat info {};
            ASSERT_EQ(::stat(file.c_str(), &info), 0);
            EXPECT_EQ(info.st_nlink, 1u) << "the game's own file";
        }
    }
}

// Below the held folder no link is followed and no FIFO waited on at any level on the way: with
// an entry of any kind in place of "UserData" or of the player's folder, a file below it is
// neither read, written, made, moved, listed nor removed (though a link leads to a folder
// outside that holds such a file), each failure says what the entry is, and the entry and
// everything outside stay as they were.
TEST(DataHomeFolderTest, NoLinkIsFollowedAndNoFifoWaitedOnAtAnyLevel)
{
    for (const char * level : {"UserData", "UserData/P"}) {
        for (const PlantedKind & kind : test::PlantedKinds()) {
            SCOPED_TRACE(std::string(level) + " as " + kind.name);
            const test::TempFolder folder;
            const std::string home = folder / "home";
            const std::string outside = folder / "outside";
            std::filesystem::create_directories(std::filesystem::path(home + "/" + level).parent_path());
            std::filesystem::create_directories(outside + "/P");
            WriteFileBytes(outside + "/save1.dat", "outside");
            WriteFileBytes(outside + "/P/save1.dat", "outside");
            HoldFolder(home);
            const std::string entry = home + "/" + level;
            kind.plant(entry, outside);
            const FifoUnblocker guard({entry});
            const std::string before = SnapshotOf(outside);
            struct stat planted {};
            ASSERT_EQ(::lstat(entry.c_str(), &planted), 0);

            const std::string file = home + "/UserData/P/save1.dat";
            const std::string why = "Its folder \"" + entry + "\" is " + kind.said + ", not a folder.";
            EXPECT_EQ(ThrownMessage([&] { ReadThroughEngine(file); }), "Error opening stream \"" + file + "\". " + why);
            EXPECT_EQ(ThrownMessage([&] { SafeFileSaver::Save(file, [](OutputRandomAccessStream & out) { out.WriteString("x"); }); }),
                "Error saving file \"" + file + "\". " + why);
            FileSystem & files = FileSystem::Instance();
            EXPECT_FALSE(files.IsExist(file));
            EXPECT_NE(ThrownMessage([&] { files.CreateFolder(home + "/UserData/P/Q"); }), "(nothing thrown)");
            EXPECT_NE(ThrownMessage([&] { files.Move(file, file + ".old"); }), "(nothing thrown)");
            EXPECT_NE(ThrownMessage([&] { RefCounterPtr<DirectoryEnumerator> listing; files.EnumerateFolder(home + "/UserData/P", listing); }),
                "(nothing thrown)");
            files.RemoveFile(file);
            struct stat info {};
            EXPECT_FALSE(DataHomeFolderPosix::Examine(file, info, 0));

            struct stat after {};
            ASSERT_EQ(::lstat(entry.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, planted.st_ino);
            EXPECT_EQ(after.st_mode, planted.st_mode);
            EXPECT_EQ(SnapshotOf(outside), before);
        }
    }
}

// A file's place taken by what cannot be opened as one is said as what it is, not in the
// system's words for the failed open: a socket is a socket, a FIFO in a folder's place a FIFO.
TEST(DataHomeFolderTest, WhatIsNoFileOrFolderIsSaidAsWhatItIs)
{
    const test::TempFolder folder;
    const std::string home = folder / "home";
    std::filesystem::create_directories(home);
    HoldFolder(home);
    test::MakeUnopenableFile(home + "/save1.dat");
    EXPECT_EQ(ThrownMessage([&] { SafeFileSaver::CheckReadable(home + "/save1.dat"); }),
        "The file \"" + home + "/save1.dat\" cannot be opened: It is a socket, not a file. It is kept as it is.");
    ASSERT_EQ(::mkfifo((home + "/Logs").c_str(), 0600), 0);
    const FifoUnblocker guard({home + "/Logs"});
    EXPECT_EQ(ThrownMessage([&] { RefCounterPtr<DirectoryEnumerator> listing; FileSystem::Instance().EnumerateFolder(home + "/Logs", listing); }),
        "Error enumerating directory \"" + home + "/Logs\". It is a FIFO, not a folder.");
}

// A file or folder of the game goes beside what is kept in its place: its own name while
// nothing is there or what is there is of its kind, else the first free name or one of its
// kind with a number before the extension (at the end for a folder).
TEST(DataHomeFolderTest, ANameIsChosenBesideWhatIsNotOfItsKind)
{
    const test::TempFolder folder;
    const std::string home = folder / "home";
    std::filesystem::create_directories(home + "/Current");
    HoldFolder(home);
    WriteFileBytes(home + "/log.txt", "file");
    ASSERT_EQ(::mkfifo((home + "/fifo.log").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((folder / "outside").c_str(), (home + "/Linked").c_str()), 0);
    ASSERT_EQ(::mkfifo((home + "/Twice").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((home + "/Twice-2").c_str(), 0600), 0);
    std::filesystem::create_directories(home + "/Taken.log");
    WriteFileBytes(home + "/Taken-2.log", "an earlier log beside it");
    for (int number = 1; number <= 12; ++number) {
        ASSERT_EQ(::mkfifo((home + "/" + NamesBeside::Nth("Many", number, false)).c_str(), 0600), 0);
    }
    const struct {
        const char * name;
        bool folder;
        const char * chosen;
        const char * blocked;
    } cases[] = {
        {"new.log", false, "new.log", ""},
        {"log.txt", false, "log.txt", ""},
        {"Current", true, "Current", ""},
        {"fifo.log", false, "fifo-2.log", "It is a FIFO, not a file."},
        {"Linked", true, "Linked-2", "It is a symbolic link, not a folder."},
        {"Twice", true, "Twice-3", "It is a FIFO, not a folder."},
        {"Taken.log", false, "Taken-2.log", "It is a folder, not a file."},
        {"log.txt", true, "log.txt-2", "It is a file, not a folder."},
        {"Many", true, "Many-13", "It is a FIFO, not a folder."},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.name);
        std::string blocked;
        EXPECT_EQ(DataHomeFolder::ChooseName(home, c.name, c.folder, blocked), c.chosen);
        EXPECT_EQ(blocked, c.blocked);
    }
}

// What each name is chosen as by a process of a user other than the folders' owner (the
// user nobody, where the test runs as root), one line each: the name chosen and why the name
// itself was passed by.
std::vector<std::string> ChosenByAnotherUser(const std::string & home, const std::vector<std::string> & names)
{
    const std::string lines = test::RunInAChild(test::BecomeNobody, [&] {
        std::string chosen;
        for (const std::string & name : names) {
            std::string blocked;
            chosen += DataHomeFolder::ChooseName(home, name, true, blocked) + " | " + blocked + "\n";
        }
        return chosen;
    });
    std::vector<std::string> chosen;
    for (std::size_t from = 0, end; (end = lines.find('\n', from)) != std::string::npos; from = end + 1) {
        chosen.push_back(lines.substr(from, end - from));
    }
    return chosen;
}

// A folder that the game cannot search and write in is in its way like a FIFO, whoever owns
// it (one left by a run with administrator rights, one whose rights were taken away), and so
// is one beside it.
TEST(DataHomeFolderTest, AFolderTheGameCannotSearchAndWriteIsPassedBy)
{
    const test::TempFolder folder;
    const std::string home = folder / "home";
    std::filesystem::create_directories(home);
    ::chmod(folder.Path().c_str(), 0755);
    ::chmod(home.c_str(), 0777);
    const struct {
        const char * name;
        mode_t mode;
        const char * chosen;
        const char * blocked;
    } cases[] = {
        {"Closed", 0, "Closed-2", DataHomeFolder::c_UnusableFolderText},
        {"ReadOnly", 0555, "ReadOnly-2", DataHomeFolder::c_UnusableFolderText},
        {"NoSearch", 0666, "NoSearch-2", DataHomeFolder::c_UnusableFolderText},
        {"Open", 0777, "Open", ""},
    };
    std::vector<std::string> names;
    for (const auto & c : cases) {
        ASSERT_EQ(::mkdir((home + "/" + c.name).c_str(), 0700), 0);
        ASSERT_EQ(::chmod((home + "/" + c.name).c_str(), c.mode), 0);
        names.push_back(c.name);
    }
    ASSERT_EQ(::mkfifo((home + "/Beside").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((home + "/Beside-2").c_str(), 0555), 0);
    names.push_back("Beside");
    const std::vector<std::string> chosen = ChosenByAnotherUser(home, names);
    ASSERT_EQ(chosen.size(), names.size());
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(chosen[k], std::string(cases[k].chosen) + " | " + cases[k].blocked);
    }
    EXPECT_EQ(chosen.back(), "Beside-3 | It is a FIFO, not a folder.");
}


// The crash guard that a running start wrote below the data home: the one file named so that
// holds the guard's words ("" for none). Links are not followed, and what cannot be looked
// into is passed by.
std::string GuardWritten(const std::string & home)
{
    std::string found;
    std::error_code failure;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto entry = std::filesystem::recursive_directory_iterator(home, options, failure);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(failure)) {
        const std::string name = entry->path().filename().string();
        if (name.rfind("RunGuard", 0) == 0 && std::filesystem::is_regular_file(entry->symlink_status()) &&
            ReadFileBytes(entry->path().string()).rfind("If you see this file", 0) == 0) {
            found += entry->path().string();
        }
    }
    return found;
}

// An entry of every kind at every name that the start chooses beside what is in its way (the
// crash guard's folder, the folder it falls back to, the guard, and the log's folders), as a
// start of the user nobody finds it: a hard link to a file outside, links to a file and to a
// folder, a link that leads nowhere, a FIFO, a socket, a folder of that user's with mode 000,
// a folder and a file of root's. Only a regular file at the guard's name is used (made anew,
// so that another name of it keeps its bytes); everything else is passed by, kept as it is
// and said once, and the start goes on beside it. Nothing outside the data home is written
// or removed.
TEST(DataHomeFolderTest, EveryKindOfEntryAtEveryNameChosenBesideIsPassedByOrUsedByTheRule)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to start as the user nobody beside entries of root's";
    }
    const uid_t nobody = 65534;
    const gid_t nogroup = 65534;
    // Each planted as root at path; file and folder are outside the data home.
    using Plant = std::function<bool(const std::string & path, const std::string & file, const std::string & folder)>;
    const auto nobodys = [nobody, nogroup](const std::string & path) { return ::lchown(path.c_str(), nobody, nogroup) == 0; };
    const struct {
        const char * name;
        Plant plant;
        // Whether it is a file that the guard may use, and what it is said to be in the way.
        bool usableFile;
        const char * said;
    } kinds[] = {
        {"a hard link", [](auto & path, auto & file, auto &) { return ::link(file.c_str(), path.c_str()) == 0; }, true,
            "a file"},
        {"a link to a file", [](auto & path, auto & file, auto &) { return ::symlink(file.c_str(), path.c_str()) == 0; },
            false, "a symbolic link"},
        {"a link to a folder",
            [](auto & path, auto &, auto & folder) { return ::symlink(folder.c_str(), path.c_str()) == 0; }, false,
            "a symbolic link"},
        {"a dangling link",
            [](auto & path, auto & file, auto &) { return ::symlink((file + "-gone").c_str(), path.c_str()) == 0; }, false,
            "a symbolic link"},
        {"a FIFO", [&](auto & path, auto &, auto &) { return ::mkfifo(path.c_str(), 0644) == 0 && nobodys(path); }, false,
            "a FIFO"},
        {"a socket",
            [](auto & path, auto &, auto &) {
                test::MakeUnopenableFile(path);
                return true;
            },
            false, "a socket"},
        {"a folder of mode 000",
            [&](auto & path, auto &, auto &) { return ::mkdir(path.c_str(), 0) == 0 && nobodys(path); }, false, "a folder"},
        {"a folder of root's",
            [](auto & path, auto &, auto &) {
                const bool made = std::filesystem::create_directory(path);
                WriteFileBytes(path + "/kept", "root's");
                return made;
            },
            false, "a folder"},
        {"a file of root's",
            [](auto & path, auto &, auto &) {
                WriteFileBytes(path, "root's");
                return true;
            },
            true, "a file"},
    };
    const struct {
        const char * place;
        // What the start uses in its place, below the data home.
        const char * beside;
        bool folder;
        const char * user;
    } places[] = {
        {"ProgramData", "ProgramData-2", true, "The game"},
        {"ProgramData-2", "ProgramData-3", true, "The game"},
        {"ProgramData/RunGuard", "ProgramData/RunGuard-2", false, "The crash monitor"},
        {"ProgramLog", "ProgramLog-2", true, "The log"},
        {"ProgramLog/Current", "ProgramLog/Current-2", true, "The log"},
        {"ProgramLog/Previous", "ProgramLog/Previous-2", true, "The log"},
    };
    const test::TempFolder folder;
    ::chmod(folder.Path().c_str(), 0755);
    const std::string home = folder / "home";
    const std::string outside = folder / "outside";
    for (const auto & place : places) {
        for (const auto & kind : kinds) {
            SCOPED_TRACE(std::string(place.place) + " as " + kind.name);
            std::filesystem::remove_all(home);
            std::filesystem::remove_all(outside);
            std::filesystem::create_directories(home + "/ProgramLog/Current");
            std::filesystem::create_directories(outside + "/folder");
            WriteFileBytes(home + "/ProgramLog/Current/zyn1-debug.log", "last run");
            WriteFileBytes(outside + "/file", "outside the data home");
            WriteFileBytes(outside + "/folder/RunGuard", "outside the data home");
            for (const std::string & path : {home, home + "/ProgramLog", home + "/ProgramLog/Current",
                     home + "/ProgramLog/Current/zyn1-debug.log", outside, outside + "/file", outside + "/folder",
                     outside + "/folder/RunGuard"}) {
                ASSERT_TRUE(nobodys(path)) << path;
            }
            const std::string at = home + "/" + place.place;
            std::filesystem::remove_all(at);
            if (std::string(place.place) == "ProgramData-2") {
                ASSERT_EQ(::mkfifo((home + "/ProgramData").c_str(), 0644), 0);
            }
            if (!place.folder) {
                const std::string parent = std::filesystem::path(at).parent_path().string();
                ASSERT_TRUE(std::filesystem::create_directories(parent) && nobodys(parent));
            }
            ASSERT_TRUE(kind.plant(at, outside + "/file", outside + "/folder"));
            const std::string untouched = SnapshotOf(outside);
            struct stat planted {};
            ASSERT_EQ(::lstat(at.c_str(), &planted), 0);

            // The start's own steps, as that user: the data home held and the log enabled, the
            // crash guard made, and the end.
            const std::string guard = test::RunInAChild(test::BecomeNobody, [&] {
                FrameworkSingletonFactory::DeleteAllObjects();
                test::HoldAsDataHome(home);
                DebugLog::Instance().Enable(true);
                ApplicationDataStorage::Instance().SetCustomLocation(home);
                std::string answer;
                try {
                    CrashMonitor::Instance().Start();
                    answer = GuardWritten(home);
                    CrashMonitor::Instance().Stop();
                } catch (const Exception & failure) {
                    answer = failure.GetErrorMessage();
                }
                FrameworkSingletonFactory::DeleteAllObjects();
                return answer;
            });
            const bool used = kind.usableFile && !place.folder;
            const bool fallback = std::string(place.place) == "ProgramData-2";
            const bool guardsPlace = std::string(place.place).rfind("ProgramData", 0) == 0;
            const std::string expected = !guardsPlace ? home + "/ProgramData/RunGuard"
                                         : used       ? at
                                         : place.folder ? home + "/" + place.beside + "/RunGuard"
                                                        : home + "/" + place.beside;
            EXPECT_EQ(guard, expected);
            EXPECT_EQ(SnapshotOf(outside), untouched) << "written or removed outside the data home";
            if (used) {
                continue;
            }
            struct stat after {};
            ASSERT_EQ(::lstat(at.c_str(), &after), 0) << "removed";
            EXPECT_EQ(after.st_ino, planted.st_ino) << "replaced";
            EXPECT_EQ(after.st_mode, planted.st_mode) << "changed";
            EXPECT_EQ(after.st_uid, planted.st_uid) << "changed";
            // Only the name itself is said: at the folder's fallback, the FIFO at its first name.
            const std::string wanted = place.folder ? "a folder" : "a file";
            const std::string kept = fallback ? std::string("It is a FIFO, not a folder.")
                                     : kind.said == wanted ? std::string(DataHomeFolder::c_UnusableFolderText)
                                                           : std::string("It is ") + kind.said + ", not " + wanted + ".";
            const std::string said = "\"" + (fallback ? home + "/ProgramData" : at) + "\" is kept as it is: " + kept + " " +
                                     place.user + " uses \"" + home + "/" + place.beside + "\" instead.";
            const std::string logs = std::string(place.place) == "ProgramLog" ? "/ProgramLog-2" : "/ProgramLog";
            const std::string current = std::string(place.place) == "ProgramLog/Current" ? "/Current-2" : "/Current";
            const std::string log = test::ReadWholeFile(home + logs + current + "/zyn1-debug.log");
            EXPECT_NE(log.find(said), std::string::npos) << said << "\n" << log;
            EXPECT_EQ(log.find(said), log.rfind(said)) << "said more than once:\n" << log;
            // The last run's log, where planting left it, becomes the previous one.
            if (std::string(place.place) != "ProgramLog" && std::string(place.place) != "ProgramLog/Current") {
                const std::string previous = std::string(place.place) == "ProgramLog/Previous" ? "/Previous-2" : "/Previous";
                EXPECT_EQ(ReadFileBytes(home + logs + previous + "/zyn1-debug.log"), "last run") << "the rotation stopped";
            }
        }
    }
}

} // namespace
} // namespace zyn
