#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/DataHomeFolder.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/Profiler.h"

#include "support/ChildRun.h"
#include "support/PlantedEntries.h"
#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <iomanip>
#include <regex>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zyn {
namespace {

const char c_Header[] = R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d \d+\.\d{6} )";

bool Exists(const std::string & path)
{
    return FileSystem::Instance().IsExist(path);
}

TEST(DebugLogTest, OffWritesNothingAnywhere)
{
    test::ScopedDataLocation location(false);
    GetFrameworkLogStream(e_LogRecord::Error) << "lost " << 5;
    WriteFrameworkRecord(e_LogRecord::Info, "lost too");
    EXPECT_FALSE(Exists(location.GetPath() + "/ProgramLog"));
    EXPECT_FALSE(DebugLog::Instance().IsGenerationChanged());
}

TEST(DebugLogTest, RecordsHaveTheirLayout)
{
    test::ScopedDataLocation location(true);
    GetFrameworkLogStream(e_LogRecord::Info) << "Game paused.";
    GetFrameworkLogStream(e_LogRecord::Exception) << "Broken " << 1.5;
    GetFrameworkLogStream(e_LogRecord::Warning) << std::string("careful");
    WriteFrameworkRecord(e_LogRecord::Error, "bad");
    GetFrameworkLogStream(static_cast<e_LogRecord>(7)) << "no label";
    EXPECT_TRUE(DebugLog::Instance().IsGenerationChanged());

    // The location was set before the log was enabled: its record comes first.
    const std::string expected = std::string("\n") + c_Header + R"(\(Info\) Application data storage location changed: )" +
                                 location.GetPath() + "\n" + c_Header + R"(\(Info\) Game paused\.)" + "\n" + c_Header +
                                 R"(\(Exception\) Broken 1\.500000)" + "\n" + c_Header +
                                 R"(\(Warning\) careful)" + "\n" + c_Header + R"(\(Error\) bad)" + "\n" +
                                 c_Header + " no label";
    const std::string text = test::ReadWholeFile(location.GetLogFilePath("zyn1-debug"));
    EXPECT_TRUE(std::regex_match(text, std::regex(expected))) << text;
}

// The engine's records written before the log is enabled or disabled (while the settings that
// decide it are read) are kept, up to a limit, and written first once it is enabled; a log
// that is disabled drops them, and enabling it later does not bring them back.
TEST(DebugLogTest, RecordsBeforeTheLogIsDecidedAreKeptForItsStart)
{
    for (const bool enable : {true, false}) {
        SCOPED_TRACE(enable);
        test::ScopedDataLocation location(false);
        FrameworkSingletonFactory::DeleteAllObjects();
        for (int record = 0; record < 300; ++record) {
            WriteFrameworkRecord(e_LogRecord::Warning, "early " + std::to_string(record));
        }
        ApplicationDataStorage::Instance().SetCustomLocation(location.GetPath());
        DebugLog::Instance().Enable(enable);
        DebugLog::Instance().Enable(true);
        WriteFrameworkRecord(e_LogRecord::Info, "late");

        const std::string text = test::ReadWholeFile(location.GetLogFilePath("zyn1-debug"));
        const std::size_t late = text.find("(Info) late");
        ASSERT_NE(late, std::string::npos) << text;
        EXPECT_EQ(text.find("(Warning) early 0\n") < late, enable) << text;
        EXPECT_EQ(text.find("(Warning) early 255\n") < late, enable) << text;
        EXPECT_EQ(text.find("early 256"), std::string::npos) << text;
    }
}

TEST(DebugLogTest, StreamsAreSeparateFilesAndMayEchoToTheConsole)
{
    test::ScopedDataLocation location(true);
    testing::internal::CaptureStdout();
    DebugLog::Instance().GetStream("sound-debug", e_LogRecord::Info, true) << "device opened";
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::regex_match(console, std::regex(std::string("\n") + c_Header + R"(\(Info\) device opened)")))
        << console;
    EXPECT_EQ(test::ReadWholeFile(location.GetLogFilePath("sound-debug")), console);
    EXPECT_FALSE(Exists(location.GetLogFilePath("zyn1-debug")));
}

// Threads that open their streams at the same moment all get them: none of their records is
// dropped while another thread's stream is being opened.
TEST(DebugLogTest, StreamsOpenedFromManyThreadsKeepEveryRecord)
{
    test::ScopedDataLocation location(true);
    constexpr int c_Threads = 8;
    constexpr int c_Records = 40;
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < c_Threads; ++t) {
        threads.emplace_back([t, &ready] {
            ++ready;
            while (ready.load() < c_Threads) {
                std::this_thread::yield();
            }
            for (int r = 0; r < c_Records; ++r) {
                DebugLog::Instance().GetStream("thread-" + std::to_string(t), e_LogRecord::Info) << "record " << r;
            }
        });
    }
    for (std::thread & thread : threads) {
        thread.join();
    }
    for (int t = 0; t < c_Threads; ++t) {
        const std::string text = test::ReadWholeFile(location.GetLogFilePath("thread-" + std::to_string(t)));
        int records = 0;
        for (std::size_t at = text.find("record "); at != std::string::npos; at = text.find("record ", at + 1)) {
            ++records;
        }
        EXPECT_EQ(records, c_Records) << "thread " << t;
    }
}

// The file stops, with a line that says why, once its disk has less free space than the
// floor a save needs; the console echo goes on. Above the floor everything is written, also
// past the points where the free space is looked at again.
TEST(DebugLogTest, TheFileStopsBeforeTheFreeSpaceFloor)
{
    test::ScopedDataLocation location(false);
    const std::string path = location.GetPath() + "/floor.log";
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(location.GetPath().c_str(), &disk), 0);
    const std::uint64_t free = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
    const std::string line(1000, 'x');
    const int lines = 3 * DebugLogStream::c_CheckBytes / 1000;
    {
        DebugLogStream stream(path, false, 0);
        for (int i = 0; i < lines; ++i) {
            stream << line;
        }
    }
    EXPECT_EQ(test::ReadWholeFile(path).size(), static_cast<std::size_t>(lines) * line.size());

    // A floor far above what the disk has free: the file holds nothing but the reason.
    testing::internal::CaptureStdout();
    {
        DebugLogStream stream(path, true, free + (std::uint64_t{1} << 40));
        for (int i = 0; i < lines; ++i) {
            stream << line;
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout().size(), static_cast<std::size_t>(lines) * line.size());
    const std::string text = test::ReadWholeFile(path);
    EXPECT_TRUE(std::regex_match(
        text, std::regex("\nThe log stops here: less than \\d+ MB are free on its disk, and they are kept for saves\\.")))
        << text;
}

// A text that a script may make of any size is cut before it reaches the file.
TEST(DebugLogTest, LongTextsAreCut)
{
    test::ScopedDataLocation location(false);
    const std::string path = location.GetPath() + "/cut.log";
    {
        DebugLogStream stream(path, false, 0);
        stream << std::string(1 << 20, 'x');
    }
    EXPECT_EQ(test::ReadWholeFile(path),
              std::string(DebugLogStream::c_TextLimit, 'x') + " [" +
                  std::to_string((1 << 20) - DebugLogStream::c_TextLimit) + " more bytes cut]");
}

TEST(DebugLogTest, FirstRecordMovesThePreviousRunsLogs)
{
    test::ScopedDataLocation location(false);
    const std::string root = location.GetPath() + "/ProgramLog";
    FileSystem::Instance().CreateFolder(root + "/Current");
    FileSystem::Instance().CreateFolder(root + "/Previous");
    test::WriteWholeFile(root + "/Current/zyn1-debug.log", "last run");
    test::WriteWholeFile(root + "/Current/crash.dmp", "dump");
    test::WriteWholeFile(root + "/Previous/zyn1-debug.log", "run before last");

    DebugLog::Instance().Enable(true);
    DebugLog::Instance().GetStream("sound-debug", e_LogRecord::Info, false) << "this run";
    EXPECT_EQ(test::ReadWholeFile(root + "/Previous/zyn1-debug.log"), "last run");
    EXPECT_EQ(test::ReadWholeFile(root + "/Previous/crash.dmp"), "dump");
    EXPECT_FALSE(Exists(root + "/Current/zyn1-debug.log"));
    EXPECT_FALSE(Exists(root + "/Current/crash.dmp"));
    EXPECT_TRUE(Exists(root + "/Current/sound-debug.log"));
}

// At the start what is in the crash report's place goes with the last run's logs, so the
// report takes its own name in the new folder and nothing is said of it.
TEST(DebugLogTest, WhatIsInTheReportsPlaceAtTheStartGoesWithTheLastRunsLogsUnsaid)
{
    test::ScopedDataLocation location(true);
    const std::string home = location.GetPath() + "/home";
    std::filesystem::create_directories(home + "/ProgramLog/Current");
    ASSERT_EQ(::mkfifo((home + "/ProgramLog/Current/crash.dmp").c_str(), 0600), 0);
    ApplicationDataStorage::Instance().SetCustomLocation(home);
    WriteFrameworkRecord(e_LogRecord::Info, "first");
    const std::string text = test::ReadWholeFile(home + "/ProgramLog/Current/zyn1-debug.log");
    EXPECT_EQ(text.find("crash"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::is_fifo(home + "/ProgramLog/Previous/crash.dmp"));
}

// "Previous" that cannot be emptied, since a folder elsewhere is mounted in it (which no one
// removes, root neither), still takes the last run's logs, in exchange for what is left in it;
// a folder mounted at "Previous" itself, which can be neither emptied nor exchanged, is in the
// way, and the last run's logs go beside it. Nothing mounted loses a file.
TEST(DebugLogTest, TheLastRunsLogsBecomeThePreviousOnesWhatIsMountedWhere)
{
    const test::TempFolder folder;
    const std::string outside = folder / "outside";
    std::filesystem::create_directories(outside);
    test::WriteWholeFile(outside + "/precious.txt", "outside the data home");
    const std::string untouched = test::SnapshotOf(outside);
    for (const char * mounted : {"Previous/m", "Previous"}) {
        SCOPED_TRACE(mounted);
        const std::string answer = test::RunInAChild(test::OwnMounts, [&] {
            test::ScopedDataLocation location(false);
            const std::string root = location.GetPath() + "/ProgramLog";
            std::filesystem::create_directories(root + "/Current");
            std::filesystem::create_directories(root + "/" + mounted);
            test::WriteWholeFile(root + "/Current/zyn1-debug.log", "last run");
            const std::string bound = test::Bind(outside, root + "/" + mounted);
            if (!bound.empty()) {
                return "skipped: " + bound;
            }
            DebugLog::Instance().Enable(true);
            WriteFrameworkRecord(e_LogRecord::Info, "this run");
            std::string previous = "nowhere";
            for (const std::string & name : {std::string("Previous"), std::string("Previous-2")}) {
                if (test::ReadWholeFile(root + "/" + name + "/zyn1-debug.log") == "last run") {
                    previous = name;
                }
            }
            const std::string said = test::ReadWholeFile(root + "/Current/zyn1-debug.log");
            // Wherever the mount went, it goes before the folder is removed.
            for (const char * place : {"/Previous", "/Previous/m", "/Current/m"}) {
                ::umount2((root + place).c_str(), MNT_DETACH);
            }
            return previous + "\n" + std::to_string(said.find("this run") != std::string::npos);
        });
        if (answer.rfind("skipped: ", 0) == 0) {
            GTEST_SKIP() << answer;
        }
        EXPECT_EQ(answer, std::string(mounted) == "Previous" ? "Previous-2\n1" : "Previous\n1")
            << "the last run's logs are not the previous ones";
        EXPECT_EQ(test::SnapshotOf(outside), untouched) << "removed outside the data home";
    }
}

TEST(DebugLogTest, ARunWithoutCurrentLogsDropsTheOldPrevious)
{
    test::ScopedDataLocation location(true);
    const std::string root = location.GetPath() + "/ProgramLog";
    FileSystem::Instance().CreateFolder(root + "/Previous");
    test::WriteWholeFile(root + "/Previous/zyn1-debug.log", "old");
    WriteFrameworkRecord(e_LogRecord::Info, "first");
    EXPECT_FALSE(Exists(root + "/Previous"));
    EXPECT_TRUE(Exists(root + "/Current/zyn1-debug.log"));
}

TEST(DebugLogTest, LocationChangeClosesStreamsAndReopensWithoutRotating)
{
    test::ScopedDataLocation location(true);
    WriteFrameworkRecord(e_LogRecord::Info, "before");
    DebugLog::Instance().GetStream("sound-debug", e_LogRecord::Info, false) << "sound before";

    const std::string moved = location.GetPath() + "/moved";
    FileSystem::Instance().CreateFolder(moved + "/ProgramLog/Current");
    test::WriteWholeFile(moved + "/ProgramLog/Current/zyn1-debug.log", "stale");
    ApplicationDataStorage::Instance().SetCustomLocation(moved);

    const std::regex footer(std::string("[\\s\\S]*\n") + c_Header + R"(\(Info\) Log file closed\.)");
    for (const char * stream : {"zyn1-debug", "sound-debug"}) {
        const std::string text = test::ReadWholeFile(location.GetLogFilePath(stream));
        EXPECT_TRUE(std::regex_match(text, footer)) << text;
    }
    const std::string reopened = test::ReadWholeFile(moved + "/ProgramLog/Current/zyn1-debug.log");
    EXPECT_TRUE(std::regex_match(reopened, std::regex(std::string("\n") + c_Header +
                                                      R"(\(Info\) Application data storage location changed: )" +
                                                      moved)))
        << reopened;
    EXPECT_FALSE(Exists(moved + "/ProgramLog/Previous"));
}

// At the start the sweep of stale temporaries in the new data home writes its record before
// the move is told: that record opens the log there, with the rotation's notes, and the move
// then opens the same file again. Everything written before the move is still in the log
// that stays, once.
TEST(DebugLogTest, WhatTheStartSaidBeforeItsMoveStaysInTheLog)
{
    test::ScopedDataLocation location(false);
    const std::string home = location.GetPath() + "/home";
    std::filesystem::create_directories(home + "/ProgramLog/Current");
    std::filesystem::create_directories(home + "/UserData");
    test::WriteWholeFile(home + "/ProgramLog/Current/zyn1-debug.log", "last run");
    test::WriteWholeFile(home + "/UserData/save1.dat.tmp-ABCDEF", "cut short");
    ASSERT_EQ(::mkfifo((home + "/ProgramLog/Previous").c_str(), 0644), 0);
    // As the game starts: its settings read, then the log enabled and the data home set.
    FrameworkSingletonFactory::DeleteAllObjects();
    WriteFrameworkRecord(e_LogRecord::Warning, "said while the log is undecided");
    DebugLog::Instance().Enable(true);
    ApplicationDataStorage::Instance().SetCustomLocation(home);
    WriteFrameworkRecord(e_LogRecord::Info, "after the move");

    const std::string text = test::ReadWholeFile(home + "/ProgramLog/Current/zyn1-debug.log");
    for (const std::string & said : {std::string("(Warning) said while the log is undecided"),
             "(Warning) \"" + home + "/ProgramLog/Previous\" is kept as it is: It is a FIFO, not a folder. The log uses \"" +
                 home + "/ProgramLog/Previous-2\" instead.",
             "(Info) Stale temporary files removed from \"" + home + "\": 1",
             "(Info) Application data storage location changed: " + home, std::string("(Info) after the move")}) {
        EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
        EXPECT_EQ(text.find(said), text.rfind(said)) << said << "\n" << text;
    }
    EXPECT_EQ(test::ReadWholeFile(home + "/ProgramLog/Previous-2/zyn1-debug.log"), "last run");
}

// A log that cannot be opened says so once on standard error and writes nothing more, also
// for the records of the failure itself and of later exceptions; a move to a usable
// location opens it again.
TEST(DebugLogTest, ALogThatCannotBeOpenedIsOffWithOneLineOnStandardError)
{
    // The reason's "@" stands for the new location, "@@" for what blocks it. (A file or folder
    // of the wrong kind in the log's own places is gone around: see the next test.)
    struct Case {
        const char * name;
        const char * blocked;
        bool folder;
        const char * reason;
    };
    const Case cases[] = {
        {"location below a file", "bad", false, "Error creating directory \"@\". Its folder \"@@\" is a file, not a folder."},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedDataLocation location(true);
        WriteFrameworkRecord(e_LogRecord::Info, "before");
        const std::string blocked = location.GetPath() + "/" + c.blocked;
        std::filesystem::create_directories(std::filesystem::path(blocked).parent_path());
        if (c.folder) {
            std::filesystem::create_directory(blocked);
        } else {
            test::WriteWholeFile(blocked, "in the way");
        }
        const std::string bad = location.GetPath() + "/bad/x";
        std::string reason = c.reason;
        if (reason.find("@@") != std::string::npos) {
            reason.replace(reason.find("@@"), 2, blocked);
        }
        if (reason.find('@') != std::string::npos) {
            reason.replace(reason.find('@'), 1, bad);
        }

        testing::internal::CaptureStderr();
        ApplicationDataStorage::Instance().SetCustomLocation(bad);
        WriteFrameworkRecord(e_LogRecord::Info, "lost");
        Exception("lost failure");
        DebugLog::Instance().GetStream("sound-debug", e_LogRecord::Info, false) << "lost sound";
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "The debug log is off: \"" + bad + "/ProgramLog/Current/zyn1-debug.log\" cannot be written: " +
                      reason + "\n");

        const std::string good = location.GetPath() + "/good";
        ApplicationDataStorage::Instance().SetCustomLocation(good);
        EXPECT_NE(test::ReadWholeFile(good + "/ProgramLog/Current/zyn1-debug.log").find("location changed: " + good),
                  std::string::npos);
    }
}

// An entry that is not of its kind in a place of the log ("ProgramLog", "Current", "Previous",
// the log's file or the crash report's: a FIFO, a socket, a link of any kind, or a file where
// a folder belongs and a folder where a file does) is kept as it is and said in the log once,
// however often the log opens again; the log goes beside it and takes its records there;
// nothing outside the data home is read or written, not even where a link points.
// "Previous" counts where the previous run's logs are moved to; the files where a folder is
// kept ("Current" after a move of the location, which rotates nothing).
TEST(DebugLogTest, AnEntryInALogsPlaceIsKeptAndTheLogGoesBesideIt)
{
    const struct {
        const char * place;
        bool folder;
        const char * beside;
        // The log's file once it goes beside the entry.
        const char * log;
        const char * user;
    } levels[] = {
        {"ProgramLog", true, "ProgramLog-2", "ProgramLog-2/Current/zyn1-debug.log", "The log"},
        {"ProgramLog/Current", true, "ProgramLog/Current-2", "ProgramLog/Current-2/zyn1-debug.log", "The log"},
        {"ProgramLog/Previous", true, "ProgramLog/Previous-2", "ProgramLog/Current/zyn1-debug.log", "The log"},
        {"ProgramLog/Current/zyn1-debug.log", false, "ProgramLog/Current/zyn1-debug-2.log",
         "ProgramLog/Current/zyn1-debug-2.log", "The log"},
        {"ProgramLog/Current/crash.dmp", false, "ProgramLog/Current/crash-2.dmp", "ProgramLog/Current/zyn1-debug.log",
         "The crash report"},
    };
    std::vector<test::PlantedKind> kinds = test::PlantedKinds();
    kinds.push_back({"a file", [](const std::string & path, const std::string &) { test::WriteWholeFile(path, "a file"); }, "a file"});
    kinds.push_back(test::PlantedFolder());
    for (const auto & level : levels) {
        for (const test::PlantedKind & kind : kinds) {
            if (std::string(kind.said) == (level.folder ? "a folder" : "a file")) {
                continue;
            }
            SCOPED_TRACE(std::string(level.place) + " as " + kind.name);
            test::ScopedDataLocation location(true);
            const bool rotated = level.folder;
            const std::string home = rotated ? location.GetPath() : location.GetPath() + "/moved";
            const test::TempFolder elsewhere;
            const std::string outside = elsewhere / "outside";
            if (level.folder) {
                std::filesystem::create_directories(outside);
                test::WriteWholeFile(outside + "/zyn1-debug.log", "outside");
            } else {
                test::WriteWholeFile(outside, "outside");
            }
            std::filesystem::create_directories(home + "/ProgramLog/Current");
            test::WriteWholeFile(home + "/ProgramLog/Current/zyn1-debug.log", "last run");
            const std::string place = home + "/" + level.place;
            std::filesystem::remove_all(place);
            kind.plant(place, outside);
            const std::string before = test::SnapshotOf(outside);
            struct stat planted {};
            ASSERT_EQ(::lstat(place.c_str(), &planted), 0);

            if (!rotated) {
                WriteFrameworkRecord(e_LogRecord::Info, "before the move");
                ApplicationDataStorage::Instance().SetCustomLocation(home);
            }
            WriteFrameworkRecord(e_LogRecord::Info, "beside");
            // The log opens again where it was, finding the same entry in its way.
            ApplicationDataStorage::Instance().SetCustomLocation(elsewhere / "away");
            ApplicationDataStorage::Instance().SetCustomLocation(home);
            WriteFrameworkRecord(e_LogRecord::Info, "back");
            const std::string text = test::ReadWholeFile(home + "/" + level.log);
            const std::string said = "(Warning) \"" + place + "\" is kept as it is: It is " + kind.said + ", not " +
                                     (level.folder ? "a folder" : "a file") + ". " + level.user + " uses \"" + home +
                                     "/" + level.beside + "\" instead.";
            EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
            EXPECT_EQ(text.find(said), text.rfind(said)) << "said more than once:\n" << text;
            EXPECT_NE(text.find("(Info) beside"), std::string::npos) << text;
            EXPECT_NE(text.find("(Info) back"), std::string::npos) << text;
            struct stat after {};
            ASSERT_EQ(::lstat(place.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, planted.st_ino);
            EXPECT_EQ(after.st_mode, planted.st_mode);
            EXPECT_EQ(test::SnapshotOf(outside), before);
            if (std::string(level.place) == "ProgramLog/Previous") {
                EXPECT_EQ(test::ReadWholeFile(home + "/ProgramLog/Previous-2/zyn1-debug.log"), "last run");
            }
        }
    }
}

// The log file that the game is writing, replaced meanwhile by a file that the player cannot
// write to (a read-only file, a file of root's, a hard link to a file outside the data home),
// is kept as it is when the log opens again after a move of the location: the log goes on
// beside it and says so once, however often it opens again, and keeps its records.
TEST(DebugLogTest, ALogFileReplacedByOneThePlayerCannotWriteToIsPassedBy)
{
    const bool root = ::geteuid() == 0;
    const uid_t nobody = 65534;
    const struct {
        const char * name;
        mode_t mode;
        // Whose it is where the test runs as root: the player's (nobody's) or root's.
        bool players;
        // Put in the log's place as another name of the file, which stays outside.
        bool hardLink;
        const char * why;
    } replacements[] = {
        {"a read-only file", 0444, true, false, "Permission denied."},
        {"a file of root's", 0644, false, false, "Permission denied."},
        {"a hard link to a file outside", 0644, true, true, DataHomeFolder::c_HardLinkText},
    };
    for (const auto & replacement : replacements) {
        if (!replacement.players && !root) {
            continue;
        }
        SCOPED_TRACE(replacement.name);
        const test::TempFolder folder;
        ::chmod(folder.Path().c_str(), 0755);
        const std::string home = folder / "home";
        const std::string away = folder / "away";
        // Outside the data home, where the player can move it from.
        const std::string planted = away + "/planted";
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(away);
        test::WriteWholeFile(planted, replacement.name);
        ASSERT_EQ(::chmod(planted.c_str(), replacement.mode), 0);
        if (root) {
            for (const std::string & path : {home, away}) {
                ASSERT_EQ(::chown(path.c_str(), nobody, nobody), 0);
            }
            ASSERT_EQ(::chown(planted.c_str(), replacement.players ? nobody : 0, replacement.players ? nobody : 0), 0);
        }
        const std::string logs = home + "/ProgramLog/Current";
        const std::string log = logs + "/zyn1-debug.log";
        const std::string answer = test::RunInAChild(test::BecomeNobody, [&] {
            FrameworkSingletonFactory::DeleteAllObjects();
            test::HoldAsDataHome(home);
            DebugLog::Instance().Enable(true);
            ApplicationDataStorage::Instance().SetCustomLocation(home);
            WriteFrameworkRecord(e_LogRecord::Info, "before the file was replaced");
            const std::string taken = replacement.hardLink ? logs + "/replacement" : planted;
            const bool replaced = (!replacement.hardLink || ::link(planted.c_str(), taken.c_str()) == 0) &&
                                  ::rename(taken.c_str(), log.c_str()) == 0;
            for (const char * record : {"after a move back", "after another move back"}) {
                ApplicationDataStorage::Instance().SetCustomLocation(away);
                ApplicationDataStorage::Instance().SetCustomLocation(home);
                WriteFrameworkRecord(e_LogRecord::Info, record);
            }
            FrameworkSingletonFactory::DeleteAllObjects();
            return replaced ? std::string() : std::string("not replaced");
        });
        ASSERT_EQ(answer, "");
        const std::string beside = test::ReadWholeFile(logs + "/zyn1-debug-2.log");
        const std::string said = "(Warning) \"" + log + "\" is kept as it is: " + replacement.why +
                                 " The log uses \"" + logs + "/zyn1-debug-2.log\" instead.";
        EXPECT_NE(beside.find(said), std::string::npos) << said << "\n" << beside;
        EXPECT_EQ(beside.find(said), beside.rfind(said)) << "said more than once:\n" << beside;
        for (const char * record : {"(Info) after a move back", "(Info) after another move back"}) {
            EXPECT_NE(beside.find(record), std::string::npos) << record << "\n" << beside;
        }
        EXPECT_EQ(test::ReadWholeFile(log), replacement.name) << "the file in the log's place was written";
        if (replacement.hardLink) {
            EXPECT_EQ(test::ReadWholeFile(planted), replacement.name) << "written outside the data home";
        }
    }
    if (!root) {
        GTEST_SKIP() << "a file of root's needs root, to run the game as the user nobody beside it";
    }
}

TEST(DebugLogTest, OrderlyEndWritesTheStopRecordAndFooter)
{
    test::ScopedDataLocation location(true);
    WriteFrameworkRecord(e_LogRecord::Info, "working");
    FrameworkSingletonFactory::DeleteAllObjects();
    const std::string text = test::ReadWholeFile(location.GetLogFilePath("zyn1-debug"));
    EXPECT_TRUE(std::regex_match(text, std::regex(std::string("[\\s\\S]*\\(Info\\) working\n") + c_Header +
                                                  R"(\(Info\) DebugLog stopped\.)" + "\n" + c_Header +
                                                  R"(\(Info\) Log file closed\.)")))
        << text;
}

TEST(ProfilerTest, PrintsStartEndAndInterimReports)
{
    testing::internal::CaptureStdout();
    {
        Profiler always("Load", 0);
        always.InterReport("halfway");
        EXPECT_GE(always.GetElapsedTime(), 0);
    }
    {
        Profiler quiet("Fast", 1000);
    }
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::regex_match(output, std::regex("===== Load START =====\n"
                                                    "    halfway: \\d+\\.\\d ms\n"
                                                    "===== Load: \\d+\\.\\d ms END =====\n")))
        << output;
    EXPECT_GT(Profiler::c_Correction, 0);
}

} // namespace
} // namespace zyn
