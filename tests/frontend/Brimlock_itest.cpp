// Runs the game program itself, copied beside a "ResourceLoader.xml" that points at the tests'
// front-end data, in a window of the test run's X server.
#include "engine/runtime/DebugLogStream.h"

#include "support/ExclusiveDisplay.h"
#include "support/FrontEndData.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/PlantedEntries.h"
#include "support/ScopedDataLocation.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Brim {
namespace {

namespace fs = std::filesystem;
using zyn::test::CountOf;
using zyn::test::QuoteForShell;
using zyn::test::TimeoutCommand;

// The tests live in build/<flavour>/tests, the program in build/<flavour>/frontend.
fs::path BuiltProgram()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "frontend/brimlock";
}

// The engine's demonstration, in build/<flavour>/tools/velmodemo.
std::string BuiltDemo()
{
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools/velmodemo/velmodemo").string();
}

class BrimlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zyn::test::WriteFrontEndData(m_Data, "Brimlock Program Test");
        fs::copy_file(BuiltProgram(), m_Program.Path() + "/brimlock");
        const std::string data = fs::relative(m_Data.Path(), m_Program.Path()).string();
        zyn::test::WriteFileBytes(m_Program.Path() + "/ResourceLoader.xml",
                                  "<ResourceLoader><DataDirectory>/" + data + "</DataDirectory></ResourceLoader>");
    }

    // Starts the program with the arguments; waits until its menu shows, then asks it to end
    // as the desktop does at logout. Answers the exit code, or -1 when the menu never showed.
    int RunUntilTheMenu(const std::string & arguments) const
    {
        const std::string folder = QuoteForShell(m_Program.Path());
        fs::remove(m_Program.Path() + "/rc");
        const std::string start = Environment("x11") + "(./brimlock " + arguments +
                                  " >/dev/null 2>&1 </dev/null & echo $! >pid; wait $!; echo $? >rc) >/dev/null 2>&1 &";
        if (zyn::test::RunCommand(start) != 0) {
            return -1;
        }
        const std::string menu = "TScreen show. Id: framework/Screens/MainMenu";
        const std::string seen = "grep -q " + QuoteForShell(menu) + " " + QuoteForShell(LogPath()) + " 2>/dev/null";
        const int shown = zyn::test::RunCommand(zyn::test::WaitUntilCommand(60, seen));
        zyn::test::RunCommand("cd " + folder + " && kill -TERM $(cat pid); " +
                              zyn::test::WaitUntilCommand(60, "test -s rc"));
        if (shown != 0 || !fs::exists(m_Program.Path() + "/rc")) {
            return -1;
        }
        return std::stoi(zyn::test::ReadFileBytes(m_Program.Path() + "/rc"));
    }

    // The program's exit code from a run in the foreground.
    int RunToTheEnd(const std::string & driver) const
    {
        return zyn::test::RunCommand(Environment(driver) + TimeoutCommand(60) + "./brimlock >/dev/null 2>&1 </dev/null");
    }

    // The command that starts the program in its folder, offscreen, with the variables given
    // after the test's own.
    std::string Start(const std::string & variables, const std::string & program) const
    {
        return "cd " + QuoteForShell(m_Program.Path()) + " && env " + variables + " XDG_RUNTIME_DIR=" +
               QuoteForShell(m_Home.Path()) + " SDL_VIDEODRIVER=offscreen " + TimeoutCommand(60) + program;
    }

    std::string Environment(const std::string & driver) const
    {
        return "cd " + QuoteForShell(m_Program.Path()) + " && export XDG_DATA_HOME=" + QuoteForShell(m_Home.Path()) +
               " XDG_RUNTIME_DIR=" + QuoteForShell(m_Home.Path()) + " SDL_VIDEODRIVER=" + driver + " && ";
    }
    std::string LogPath() const { return m_Home.Path() + "/BrimTests/Brimlock/ProgramLog/Current/zyn1-debug.log"; }
    std::string Log() const { return zyn::test::ReadFileBytes(LogPath()); }

    zyn::test::ScopedDataLocation m_Location{false};
    zyn::test::LocationDataFolder m_Data;
    zyn::test::TempFolder m_Program;
    zyn::test::TempFolder m_Home;
};

// The switches reach the runtime environment with either prefix, in any letter case and with
// a value; other arguments are ignored. The log shows the game's version.
TEST_F(BrimlockTest, TheSwitchesReachTheRuntimeEnvironment)
{
    VELMO_REQUIRE_DISPLAY();
    zyn::test::ExclusiveDisplay display;
    struct Case {
        const char * arguments;
        const char * mode;
    };
    const Case cases[] = {
        {"/DEBUG -LowPerformance", "Run mode: debug 1, low performance 1"},
        {"-debug=1 -other lowperformance", "Run mode: debug 1, low performance 0"},
        {"", "Run mode: debug 0, low performance 0"},
    };
    for (const Case & c : cases) {
        fs::remove_all(m_Home.Path() + "/BrimTests");
        EXPECT_EQ(RunUntilTheMenu(c.arguments), 0) << c.arguments;
        const std::string log = Log();
        EXPECT_NE(log.find(c.mode), std::string::npos) << c.arguments << "\n" << log;
        EXPECT_NE(log.find("Build: 1.0.30"), std::string::npos);
        EXPECT_NE(log.find("BrimGame destroyed"), std::string::npos);
    }
}

// A run that ends in the engine's error box (the menu's "Play" button is missing) exits with
// 1; without a display the box answers at once. A misspelt key of the framework's settings,
// which are read before the log is enabled, is named in its log with the file, the line and
// the nearest name.
TEST_F(BrimlockTest, AnErrorBoxEndsWithExitCodeOne)
{
    const std::string framework = m_Data.Path() + "/GameData/xml/framework.xml";
    std::string text = zyn::test::ReadFileBytes(framework);
    const std::size_t play = text.find("<Play><Source>gfx/buttons/ok</Source><Position>abs 20, abs 60");
    text.replace(play, 5, "<Flay");
    text.replace(text.find("</Play>", play), 7, "</Flay>");
    text.replace(text.find("<framework>"), 11, "<framework>\n<GameTitel>x</GameTitel>");
    zyn::test::WriteFileBytes(framework, text);
    EXPECT_EQ(RunToTheEnd("offscreen"), 1);
    const std::string log = Log();
    EXPECT_NE(log.find("T-object was not found"), std::string::npos) << log;
    EXPECT_NE(log.find("RuntimeEnvironment shutdown."), std::string::npos);
    EXPECT_NE(log.find("(Warning) xml/framework.xml, line 3: the element GameTitel of framework is not known; did you "
                       "mean GameTitle? It is not read."),
              std::string::npos)
        << log;
}

// Runs a program whose application-data folder cannot be made or written: the program says
// that it cannot save, naming the folder and the reason, and ends with 1 before its window
// opens. A folder that cannot even be made or opened stops the start at its lock, before the
// log begins; one that is there but cannot be written takes the lock, and the log says once
// on standard error that it is off. The command runs in the program's folder; its standard
// error is read.
void ExpectTheRunToNameTheUnusableFolder(const std::string & folder, const std::string & command,
                                         const std::string & reason, bool locked)
{
    const zyn::test::TempFolder output;
    EXPECT_EQ(zyn::test::RunCommand(command + " >/dev/null 2>" + QuoteForShell(output / "error.txt")), 1);
    const std::string text = zyn::test::ReadFileBytes(output / "error.txt");
    const std::string logOff = "The debug log is off: \"" + folder + "/ProgramLog/Current/zyn1-debug.log\"";
    if (locked) {
        ASSERT_NE(text.find(logOff), std::string::npos) << text;
        EXPECT_EQ(text.find(logOff), text.rfind("The debug log is off")) << text;
    } else {
        EXPECT_EQ(text.find("The debug log is off"), std::string::npos) << text;
    }
    EXPECT_NE(text.find("The game cannot save anything: the folder \"" + folder + "\" cannot be made or written. " +
                        reason + "."),
              std::string::npos)
        << text;
}

// An application-data folder that cannot be made, for the game and for the engine's
// demonstration. What is in the way stays as it is.
TEST_F(BrimlockTest, AnUnusableDataFolderEndsTheRunWithTheFolderNamed)
{
    const std::string file = m_Home.Path() + "/file";
    zyn::test::WriteFileBytes(file, "kept");
    struct Case {
        const char * name;
        std::string variables;
        std::string folder;
        std::string reason;
    };
    const std::string fileInTheWay = "Its folder \"" + file + "\" is a file, not a folder";
    const Case cases[] = {
        {"data home names a file", "XDG_DATA_HOME=" + QuoteForShell(file), file + "/BrimTests/Brimlock", fileInTheWay},
        {"data home below a device", "XDG_DATA_HOME=/dev/null/data", "/dev/null/data/BrimTests/Brimlock",
         "Its folder \"/dev/null\" is a device, not a folder"},
        {"home missing", "-u XDG_DATA_HOME HOME=" + QuoteForShell(file + "/home"),
         file + "/home/.local/share/BrimTests/Brimlock", fileInTheWay},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        ExpectTheRunToNameTheUnusableFolder(c.folder, Start(c.variables, "./brimlock"), c.reason, false);
    }
    SCOPED_TRACE("demonstration");
    ExpectTheRunToNameTheUnusableFolder(file + "/Velmocore/VelmocoreDemo",
                                        Start("XDG_DATA_HOME=" + QuoteForShell(file), QuoteForShell(BuiltDemo())),
                                        fileInTheWay, false);
    EXPECT_EQ(zyn::test::ReadFileBytes(file), "kept");
}

// The player's folder is there, with the player's files, on a file system mounted read-only
// in a mount namespace of the run's own: the game cannot save, says so, and ends; the files
// stay as they are.
TEST_F(BrimlockTest, AReadOnlyDataFolderEndsTheRunWithTheFolderNamed)
{
    if (zyn::test::RunCommand("unshare -rm true 2>/dev/null") != 0) {
        GTEST_SKIP() << "needs a mount namespace of its own";
    }
    const std::string data = QuoteForShell(m_Home.Path() + "/data");
    const std::string folder = m_Home.Path() + "/data/BrimTests/Brimlock";
    fs::create_directories(folder);
    zyn::test::WriteFileBytes(folder + "/PlayerManager.xml", "kept");
    const std::string readOnly =
        "mount --bind " + data + " " + data + " && mount -o remount,ro,bind " + data + " " + data + " && ";
    ExpectTheRunToNameTheUnusableFolder(
        folder, "unshare -rm sh -c " + QuoteForShell(readOnly + Start("XDG_DATA_HOME=" + data, "./brimlock")),
        "Read-only file system", true);
    EXPECT_EQ(zyn::test::ReadFileBytes(folder + "/PlayerManager.xml"), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// The data home lies on a disk with less free space than the log leaves for saves: the log is
// off, which standard error says once, with that reason, and the game plays on to its end.
TEST_F(BrimlockTest, ALogOnADiskUnderItsFloorIsOffWithItsReason)
{
    if (zyn::test::RunCommand("unshare -rm true 2>/dev/null") != 0) {
        GTEST_SKIP() << "needs a mount namespace of its own";
    }
    const std::string data = m_Home.Path() + "/data";
    fs::create_directories(data);
    const zyn::test::TempFolder output;
    const std::string small = "mount -t tmpfs -o size=8m tmpfs " + QuoteForShell(data) + " && ";
    const std::string command =
        small + Start("XDG_DATA_HOME=" + QuoteForShell(data) + " VELMO_RUN_FRAMES=100 VELMO_FRAME_TIME=0.0166667", "./brimlock");
    EXPECT_EQ(zyn::test::RunCommand("unshare -rm sh -c " + QuoteForShell(command) + " >/dev/null 2>" +
                                    QuoteForShell(output / "error.txt")),
        0);
    const std::string text = zyn::test::ReadFileBytes(output / "error.txt");
    const std::string said = "The debug log is off: \"" + data +
                             "/BrimTests/Brimlock/ProgramLog/Current/zyn1-debug.log\" cannot be written: Less than " +
                             std::to_string(zyn::DebugLogStream::c_FreeSpaceFloor >> 20) +
                             " MB are free on its disk, and they are kept for saves.";
    EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
    EXPECT_EQ(text.find("The debug log is off"), text.rfind("The debug log is off")) << text;
}

// The default player's settings file.
std::string DefaultSettingsFile(const std::string & home)
{
    return home + "/BrimTests/Brimlock/UserData/00000000-0000-0000-0000-000000000000/framework.dat";
}

// The whole data home lies on a full disk, so the log is off: the settings that the run's end
// stores cannot be saved, and the player reads that once, with the file and why, the way a
// saved game's failure is said. The file is kept whole, without a leftover beside it.
TEST_F(BrimlockTest, SettingsSavedOnAFullDiskAreSaidOnceWithTheirFile)
{
    if (zyn::test::RunCommand("unshare -rm true 2>/dev/null") != 0) {
        GTEST_SKIP() << "needs a mount namespace of its own";
    }
    const std::string data = m_Home.Path() + "/data";
    const zyn::test::TempFolder output;
    const std::string held = output / "held";
    const std::string stored = "<framework><EffectsOff>true</EffectsOff></framework>";
    fs::create_directories(fs::path(DefaultSettingsFile(held)).parent_path());
    zyn::test::WriteFileBytes(DefaultSettingsFile(held), stored);
    fs::create_directories(data);
    const std::string player = QuoteForShell(fs::path(DefaultSettingsFile(data)).parent_path().string());
    const std::string full = "mount -t tmpfs -o size=256k tmpfs " + QuoteForShell(data) + " && cp -a " +
                             QuoteForShell(held) + "/. " + QuoteForShell(data) + " && { dd if=/dev/zero of=" +
                             QuoteForShell(data + "/filler") + " bs=1k 2>/dev/null; true; } && ";
    const std::string keep = "; code=$?; cp -a " + player + " " + QuoteForShell(output / "after") + "; exit $code";
    const std::string command =
        full + "{ " + Start("XDG_DATA_HOME=" + QuoteForShell(data) + " VELMO_RUN_FRAMES=60 VELMO_FRAME_TIME=0.0166667",
                            "./brimlock") + keep + "; }";
    zyn::test::RunCommand("unshare -rm sh -c " + QuoteForShell(command) + " >/dev/null 2>" +
                          QuoteForShell(output / "error.txt"));
    const std::string text = zyn::test::ReadFileBytes(output / "error.txt");
    const std::string said = "The settings could not be saved in the file \"" + DefaultSettingsFile(data) +
                             "\": No space left on device.";
    EXPECT_EQ(CountOf(text, said), 1u) << said << "\n" << text;
    EXPECT_EQ(CountOf(text, "framework.dat"), 1u) << text;
    std::vector<std::string> files;
    for (const auto & entry : fs::directory_iterator(output / "after")) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"framework.dat"});
    EXPECT_EQ(zyn::test::ReadFileBytes(output / "after/framework.dat"), stored);
}

// Whatever is in the place of the player's settings file and cannot be opened (a folder, a
// FIFO, a socket, links of every kind) is read for the language, for the settings at the start
// and again as the run's end stores them: the log names it once in the run, as what it is,
// and it stays as it was.
TEST_F(BrimlockTest, ASettingsFileThatCannotBeOpenedIsSaidOnceInARun)
{
    const std::string outside = m_Program.Path() + "/outside";
    zyn::test::WriteFileBytes(outside, "outside");
    const std::string file = DefaultSettingsFile(m_Home.Path());
    std::vector<zyn::test::PlantedKind> kinds = {zyn::test::PlantedFolder()};
    kinds.insert(kinds.end(), zyn::test::PlantedKinds().begin(), zyn::test::PlantedKinds().end());
    for (const zyn::test::PlantedKind & kind : kinds) {
        SCOPED_TRACE(kind.name);
        fs::remove_all(m_Home.Path() + "/BrimTests");
        fs::create_directories(fs::path(file).parent_path());
        kind.plant(file, outside);
        struct stat before {};
        ASSERT_EQ(::lstat(file.c_str(), &before), 0);
        EXPECT_EQ(zyn::test::RunCommand(Start("XDG_DATA_HOME=" + QuoteForShell(m_Home.Path()) +
                                                  " VELMO_RUN_FRAMES=60 VELMO_FRAME_TIME=0.0166667",
                                              "./brimlock >/dev/null 2>&1")),
                  0);
        const std::string log = Log();
        const std::string said = "\"" + file + "\" cannot be opened: It is " + kind.said;
        EXPECT_EQ(CountOf(log, said), 1u) << said << "\n" << log;
        EXPECT_EQ(CountOf(log, file), 1u) << log;
        struct stat after {};
        ASSERT_EQ(::lstat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(zyn::test::ReadFileBytes(outside), "outside");
    }
}

// The program on the demonstration data as the build leaves it: a start through the intro
// into the menu finds every description that it reads.
TEST(BrimlockDemoDataTest, AStartFindsEveryDescriptionItReads)
{
    const zyn::test::TempFolder home;
    const std::string log = home.Path() + "/Velmocore/Brimlock/ProgramLog/Current/zyn1-debug.log";
    const std::string folder = QuoteForShell(home.Path());
    ASSERT_EQ(zyn::test::RunCommand("cd " + folder + " && env XDG_DATA_HOME=" + folder + " XDG_RUNTIME_DIR=" + folder +
                                    " SDL_VIDEODRIVER=offscreen VELMO_RUN_FRAMES=300 VELMO_FRAME_TIME=0.0166667 " +
                                    TimeoutCommand(60) + QuoteForShell(BuiltProgram().string()) + " >/dev/null 2>&1"),
              0);
    const std::string text = zyn::test::ReadFileBytes(log);
    EXPECT_NE(text.find("TScreen show. Id: framework/Screens/MainMenu"), std::string::npos) << text;
    EXPECT_EQ(text.find("XML node error"), std::string::npos) << text;
}

} // namespace
} // namespace Brim
