// Real runs of a copy of the game whose data home holds what the game does not own: a folder
// elsewhere mounted in it, or a disk that is full.
#include "support/BuildFolder.h"
#include "support/FormServer.h"
#include "support/GamePositions.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/PlantedEntries.h"
#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace zyn::data_home_runs {
namespace {

using test::CountOf;

// A hang guard, far above the few seconds a run takes on a quiet machine.
constexpr double c_RunLimit = 900;

// A copy of the game and a data home of its own. Each run starts in a mount namespace of its
// own (as root of a user namespace of its own), after a set-up of shell commands ending in
// "&&" or empty, so that what the set-up mounts lasts as long as the run.
class HomeRun {
public:
    HomeRun() : m_Program(test::CopyTheGame(m_Folder / "copy").string())
    {
        std::filesystem::create_directory(m_Folder / "frames");
    }

    static bool CanMount() { return test::RunCommand("unshare -rm true 2>/dev/null") == 0; }

    const test::TempFolder & Folder() const { return m_Folder; }
    std::string Data() const { return m_Folder / "data"; }
    std::string Home() const { return Data() + "/Velmocore/Brimlock"; }
    std::string Log() const { return test::ReadWholeFile(Home() + "/ProgramLog/Current/zyn1-debug.log"); }
    std::string Output() const { return test::ReadWholeFile(m_Folder / "output.txt"); }

    // The copy sends its crash reports to the address.
    bool SendCrashReportsTo(const std::string & url) const
    {
        return test::RunCommand("sed -i 's|http://127.0.0.1:8765/crash|" + url + "|' " +
                                test::QuoteForShell(m_Folder / "copy/brimdata/GameData/xml/framework.xml")) == 0;
    }

    // Runs the script to its end, after the set-up and before the shell commands then, in the
    // run's namespace; answers the game's exit code.
    int Run(const std::string & setUp, const std::string & script, const std::string & then = std::string()) const
    {
        return test::RunCommand(Command(setUp, script, then));
    }

    // Starts the script, which waits far beyond the test at its end, and crashes the game once
    // its log shows the line.
    void Crash(const std::string & setUp, const std::string & script, const std::string & line) const
    {
        std::string pid;
        ASSERT_EQ(test::RunCommand(Command(setUp, script + "100000 shot never\n") + " </dev/null & echo $!", pid), 0);
        pid = pid.substr(0, pid.find('\n'));
        EXPECT_EQ(test::RunCommand(test::WaitUntilCommand(c_RunLimit, "grep -qsF " + test::QuoteForShell(line) + " " +
                                                                         test::QuoteForShell(Home() + "/ProgramLog/Current/zyn1-debug.log"))),
                  0);
        // The game must still be running to be crashed: one that ended by itself wrote no report.
        ASSERT_EQ(test::RunCommand("pkill -SEGV -P " + pid + " && " + test::TimeoutCommand(c_RunLimit, "") + "tail --pid=" +
                                   pid + " -f /dev/null"),
                  0)
            << "the game had ended before the signal:\n" << Log();
    }

private:
    // The game is the process that the set-up's shell becomes, unless commands follow it.
    std::string Command(const std::string & setUp, const std::string & script, const std::string & then = std::string()) const
    {
        test::WriteFileBytes(m_Folder / "script.txt", script);
        const std::string game = "env XDG_DATA_HOME=" + test::QuoteForShell(Data()) + " XDG_RUNTIME_DIR=" +
                                 test::QuoteForShell(m_Folder.Path()) + " SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "
                                 "VELMO_SEED=1 VELMO_FRAME_TIME=0.0166667 VELMO_FRAMES_DIR=frames VELMO_INPUT_SCRIPT=script.txt " +
                                 test::TimeoutCommand(c_RunLimit) + test::QuoteForShell(m_Program) + " >output.txt 2>&1";
        const std::string run = then.empty() ? "exec " + game : game + "; code=$?; " + then + "; exit $code";
        return "cd " + test::QuoteForShell(m_Folder.Path()) + " && unshare -rm sh -c " + test::QuoteForShell(setUp + run);
    }

    test::TempFolder m_Folder;
    std::string m_Program;
};

// The set-up that binds the folder from at the folder to.
std::string BindCommand(const std::string & from, const std::string & to)
{
    return "mount --bind " + test::QuoteForShell(from) + " " + test::QuoteForShell(to) + " && ";
}

// "FRAME click X Y" at the centre of the named button of the game's data.
std::string Click(long frame, const std::string & button)
{
    return std::to_string(frame) + " click " + test::ReadPositions().at(button) + "\n";
}

// The names of the regular files anywhere below the folder.
std::set<std::string> FileNamesBelow(const std::string & folder)
{
    std::set<std::string> names;
    for (const auto & entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(entry.path()))) {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

// A folder elsewhere, holding files named as the game's own, mounted at the log folder
// "Previous" for a run that crashes and for the next start, which sends the report: that
// folder is in the game's way, so the crashed run's logs and its crash record become the
// previous ones beside it, and the report sends them and the player's files, all of the
// data home, and nothing of what is mounted.
TEST(CrashReportMountTest, AMountAtThePreviousLogsKeepsTheCrashRecordAndSendsNothingOfIt)
{
    if (!HomeRun::CanMount()) {
        GTEST_SKIP() << "needs a mount namespace of its own";
    }
    test::FormServer server;
    const HomeRun run;
    ASSERT_TRUE(run.SendCrashReportsTo(server.Url()));
    const std::string outside = run.Folder() / "outside";
    const std::string mark = "outside the data home";
    const std::vector<std::string> outsideNames = {"precious.txt", "RunningWindow", "notes.tmp-ABCDEF"};
    std::filesystem::create_directories(outside);
    for (const std::string & name : outsideNames) {
        test::WriteFileBytes(outside + "/" + name, mark + ": " + name);
    }
    const std::string untouched = test::SnapshotOf(outside);
    const std::string previous = run.Home() + "/ProgramLog/Previous";
    std::filesystem::create_directories(previous);
    const std::string mounted = BindCommand(outside, previous);

    ASSERT_NO_FATAL_FAILURE(run.Crash(mounted, "", "TScreen show. Id: framework/Screens/MainMenu"));
    const std::string crashedLog = run.Log();
    EXPECT_EQ(test::ReadWholeFile(run.Home() + "/ProgramLog/Current/crash.dmp").rfind("Signal: 11 (SIGSEGV)", 0), 0u);

    EXPECT_EQ(run.Run(mounted, "100 shot crash\n" + Click(105, "CrashHandling/Upload") + "300 shot uploaded\n"), 0)
        << run.Output();
    const std::string log = run.Log();
    EXPECT_NE(log.find("Previous run crashed: 1."), std::string::npos) << log;
    EXPECT_NE(log.find("Crash log uploaded successfully."), std::string::npos) << log;
    EXPECT_EQ(test::SnapshotOf(outside), untouched) << "written or removed outside the data home";
    // The crash record and the crashed run's log, beside the mount, after the start.
    const std::string kept = run.Home() + "/ProgramLog/Previous-2";
    EXPECT_EQ(test::ReadWholeFile(kept + "/crash.dmp").rfind("Signal: 11 (SIGSEGV)", 0), 0u) << "the crash record is lost";
    EXPECT_EQ(test::ReadWholeFile(kept + "/zyn1-debug.log"), crashedLog) << "the crashed run's log is lost";

    ASSERT_EQ(server.RequestCount(), 1) << log;
    // Named as files of the data home (the mount is gone with its run) and holding nothing of
    // the mounted folder's; the crash record among them.
    const std::set<std::string> homeFiles = FileNamesBelow(run.Home());
    std::vector<std::string> sent;
    for (const test::FormServer::Part & part : server.Parts(0)) {
        sent.push_back(part.fileName);
        EXPECT_EQ(homeFiles.count(part.fileName), 1u) << part.fileName << " is no file of the data home";
        EXPECT_EQ(part.content.find(mark), std::string::npos) << part.fileName << " holds a file from outside";
        EXPECT_NE(part.fileName, "precious.txt");
        EXPECT_NE(part.fileName, "notes.tmp-ABCDEF");
        if (part.fileName == "crash.dmp") {
            EXPECT_EQ(part.content.rfind("Signal: 11 (SIGSEGV)", 0), 0u);
        }
        if (part.fileName == "zyn1-debug.log") {
            EXPECT_EQ(part.content, crashedLog);
        }
    }
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "crash.dmp"), 1) << "the crash record was not sent";
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "zyn1-debug.log"), 1) << "the crashed run's log was not sent";
}

// The player's settings are stored at each closing of the settings screen and at the run's
// end: on a full disk every store fails alike, and the player reads it once in the run, with
// the file and why. The settings file stays whole, without a leftover beside it.
TEST(DataHomeSettingsTest, SettingsStoredOnAFullDiskAreSaidOnceInTheRun)
{
    if (!HomeRun::CanMount()) {
        GTEST_SKIP() << "needs a mount namespace of its own";
    }
    const HomeRun run;
    std::string steps = "200 shot menu\n";
    for (const long frame : {210L, 330L}) {
        steps += Click(frame, "MainMenu/Settings") + Click(frame + 80, "Settings/OK");
    }
    steps += "500 shot menu\n";
    // A first run on a disk with room makes the data home and the default player's settings,
    // and shows that the steps close the settings screen twice.
    ASSERT_EQ(run.Run("", steps), 0) << run.Output();
    EXPECT_EQ(CountOf(run.Log(), "TButton click. Mouse: Left. Id: framework/Popups/Settings/TObjects/TButton/OK"), 2u)
        << run.Log();
    const std::string player = run.Home() + "/UserData/00000000-0000-0000-0000-000000000000";
    const std::string stored = test::ReadWholeFile(player + "/framework.dat");
    ASSERT_FALSE(stored.empty());
    const std::string held = run.Folder() / "held";
    const std::string after = run.Folder() / "after";
    std::filesystem::copy(run.Data(), held, std::filesystem::copy_options::recursive);
    const std::string data = test::QuoteForShell(run.Data());
    const std::string full = "mount -t tmpfs -o size=1m tmpfs " + data + " && cp -a " + test::QuoteForShell(held) + "/. " +
                             data + " && { dd if=/dev/zero of=" + data + "/filler bs=1k 2>/dev/null; true; } && ";
    run.Run(full, steps, "cp -a " + test::QuoteForShell(player) + " " + test::QuoteForShell(after));

    const std::string output = run.Output();
    const std::string said = "The settings could not be saved in the file \"" + player + "/framework.dat\": No space left on device.";
    EXPECT_EQ(CountOf(output, said), 1u) << said << "\n" << output;
    std::vector<std::string> files;
    for (const auto & entry : std::filesystem::directory_iterator(after)) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(std::count(files.begin(), files.end(), "framework.dat"), 1);
    for (const std::string & name : files) {
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name << " is left beside the settings";
    }
    EXPECT_EQ(test::ReadWholeFile(after + "/framework.dat"), stored);
}

} // namespace
} // namespace zyn::data_home_runs
