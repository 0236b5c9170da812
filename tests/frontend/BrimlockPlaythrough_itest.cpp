// The real game program on the demonstration data, driven by the engine's scripted-run
// variables: headless as the run command starts it, and played by its input script in a
// window of the test run's X server, with an empty data folder of its own.
#include "support/ExclusiveDisplay.h"
#include "support/FormServer.h"
#include "support/OutsideTools.h"
#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace zyn {
namespace {

// The tests live in build/<flavour>/tests, the game in build/<flavour>/frontend and its data
// in build/<flavour>/brimdata.
std::filesystem::path BuildFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::string ProgramPath()
{
    return (BuildFolder() / "frontend/brimlock").string();
}

// The generator's window rectangles of the buttons and objects, by "Screen/Name", for a
// window of 800 x 600.
std::map<std::string, std::string> ReadPositions()
{
    const std::string listing = test::StandardOutput(
        "python3 -c 'import json, sys\n"
        "for screen, names in json.load(open(sys.argv[1]))[\"screens\"].items():\n"
        "    for name, r in names.items(): print(screen + \"/\" + name, r[0] + r[2] // 2, r[1] + r[3] // 2)' " +
        test::QuoteForShell((BuildFolder() / "brimdata/positions.json").string()));
    std::map<std::string, std::string> centres;
    std::istringstream lines(listing);
    std::string name;
    std::string point;
    while (lines >> name && std::getline(lines, point)) {
        centres[name] = point.substr(1);
    }
    return centres;
}

// One folder for a run of the game: its data, its lock, its frames and its script. Every run
// is bounded by its frame limit or its script, and killed if it still runs after a minute.
class GameRun {
public:
    GameRun()
    {
        std::filesystem::create_directory(m_Folder / "frames");
    }

    const test::TempFolder & Folder() const { return m_Folder; }

    // Runs the game with the variables given after the folder's own; answers its exit code.
    int Run(const std::string & variables, const std::string & script = std::string())
    {
        std::string command = "cd " + test::QuoteForShell(m_Folder.Path()) + " && env XDG_DATA_HOME=" +
                              test::QuoteForShell(m_Folder / "data") + " XDG_RUNTIME_DIR=" +
                              test::QuoteForShell(m_Folder.Path()) + " VELMO_FRAMES_DIR=frames VELMO_FRAME_TIME=0.0166667 " +
                              "VELMO_SEED=1 ";
        if (!script.empty()) {
            test::WriteFileBytes(m_Folder / "script.txt", script);
            command += "VELMO_INPUT_SCRIPT=script.txt ";
        }
        return test::RunCommand(command + variables + " timeout -k 5 60 " + test::QuoteForShell(ProgramPath()) +
                                " >output.txt 2>&1");
    }

    std::string Log() const
    {
        return test::ReadWholeFile(m_Folder / "data/Velmocore/Brimlock/ProgramLog/Current/zyn1-debug.log");
    }
    std::string Frame(const std::string & name) const { return m_Folder / ("frames/" + name + ".png"); }

private:
    test::TempFolder m_Folder;
};

std::string Identify(const std::string & format, const std::string & picture)
{
    return test::StandardOutput("identify -format " + test::QuoteForShell(format) + " " + test::QuoteForShell(picture));
}

// Without a display the run command's variables run 600 frames offscreen and leave every 60th.
TEST(BrimlockHeadlessTest, AHeadlessRunWritesTenFramesOfTheGame)
{
    GameRun run;
    ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen VELMO_RUN_FRAMES=600 VELMO_FRAME_EVERY=60"), 0)
        << test::ReadWholeFile(run.Folder() / "output.txt");
    for (int frame = 60; frame <= 600; frame += 60) {
        char name[32];
        std::snprintf(name, sizeof(name), "frame-%06d", frame);
        const std::string colours = Identify("%k", run.Frame(name));
        EXPECT_GT(std::atoi(colours.c_str()), 1) << name << " is of a single colour";
    }
    EXPECT_FALSE(std::filesystem::exists(run.Frame("frame-000660")));
    EXPECT_NE(run.Log().find("Scripted run over at frame 600: closing the window."), std::string::npos);
}

// The player's way through the game, as far as the game's screens go, in a real window.
class BrimlockPlaythroughTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "needs an X server";
        }
        // The window must keep the focus: an inactive game waits for messages.
        display = std::make_unique<test::ExclusiveDisplay>();
        positions = ReadPositions();
        // The window's size is the desktop's choice: a first frame tells it.
        GameRun probe;
        ASSERT_EQ(probe.Run("VELMO_RUN_FRAMES=1", "1 shot size\n"), 0);
        std::istringstream size(Identify("%w %h", probe.Frame("size")));
        size >> width >> height;
        ASSERT_GT(width, 0);
    }

    // "FRAME click Screen/Name" becomes a press and a release at the centre of the generator's
    // rectangle; "FRAME at X Y" at a point of the 800 x 600 world; other lines stay.
    std::string Script(const std::string & steps) const
    {
        std::istringstream lines(steps);
        std::ostringstream script;
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            long frame = 0;
            std::string action;
            words >> frame >> action;
            std::string point;
            if (action == "click") {
                std::string name;
                words >> name;
                point = positions.at(name);
            } else if (action == "at") {
                std::getline(words >> std::ws, point);
            } else {
                script << line << "\n";
                continue;
            }
            int x = 0;
            int y = 0;
            std::istringstream(point) >> x >> y;
            const int windowX = x * width / 800;
            const int windowY = y * height / 600;
            script << frame << " press " << windowX << " " << windowY << "\n"
                   << frame + 1 << " release " << windowX << " " << windowY << "\n";
        }
        return script.str();
    }

    // ImageMagick's count of pixels that differ by more than 5 % from the reference.
    static long DifferentPixels(const std::string & picture, const std::string & reference)
    {
        const std::string count = test::CommandOutput("compare -metric AE -fuzz 5% " + test::QuoteForShell(picture) +
                                                      " " + test::QuoteForShell(reference) + " null: 2>&1");
        return count.empty() ? -1 : std::atol(count.c_str());
    }

    std::unique_ptr<test::ExclusiveDisplay> display;
    std::map<std::string, std::string> positions;
    int width = 0;
    int height = 0;
};

// The intro, the menu, "Play", the new player "Tester", yes to the tutorial question and the
// boxes with their tutorial; a second start on the same folder asks for no new player, shows
// the boxes and the levels of the first box. Every time the window's close ends the game,
// which saves.
TEST_F(BrimlockPlaythroughTest, ANewPlayerReachesTheLevelsOfTheFirstBox)
{
    GameRun run;
    // The name popup stands at the world's top left, not where the generator placed it: its
    // OK button is at 142, 171. The tutorial question's yes stands at 329, 325; Return
    // closes the boxes' tutorial.
    const std::string first = Script("20 shot intro\n"
                                     "200 shot menu\n"
                                     "205 click MainMenu/Play\n"
                                     "262 key Backspace\n263 key Backspace\n264 key Backspace\n"
                                     "265 key Backspace\n266 key Backspace\n267 key Backspace\n"
                                     "270 text Tester\n"
                                     "280 shot new-player\n"
                                     "285 at 142 171\n"
                                     "380 shot question\n"
                                     "390 at 329 325\n"
                                     "490 key Return\n");
    ASSERT_EQ(run.Run("", first), 0) << test::ReadWholeFile(run.Folder() / "output.txt");
    const std::string log = run.Log();
    const std::size_t intro = log.find("TScreen show. Id: framework/Screens/Intro");
    const std::size_t menu = log.find("TScreen show. Id: framework/Screens/MainMenu", intro);
    const std::size_t popup = log.find("TScreen show. Id: framework/Popups/NewPlayer", menu);
    const std::size_t question = log.find("TScreen show. Id: framework/Popups/Message", popup);
    const std::size_t yes = log.find("TButton click. Mouse: Left. Id: framework/Popups/Message/TObjects/TButton/Yes",
        question);
    const std::size_t boxes = log.find("TScreen show. Id: project/Screens/ChooseBox", yes);
    for (const std::size_t found : {intro, menu, popup, question, yes, boxes}) {
        EXPECT_NE(found, std::string::npos) << log;
    }
    EXPECT_NE(log.find("BrimGame destroyed", boxes), std::string::npos) << log;
    EXPECT_GT(std::atoi(Identify("%k", run.Frame("intro")).c_str()), 1);
    const std::string user = run.Folder() / "data/Velmocore/Brimlock/UserData/";
    EXPECT_EQ(test::StandardOutput("xmllint --xpath '/PlayerManager/Players/Player/Name/text()' " +
                                   test::QuoteForShell(user + "PlayerManager.xml")),
        "Tester\n");
    std::string player = test::StandardOutput("xmllint --xpath 'string(/PlayerManager/ActivePlayer)' " +
                                              test::QuoteForShell(user + "PlayerManager.xml"));
    player = player.substr(0, player.find('\n'));
    std::string flags = test::StandardOutput("xmllint --xpath 'string(/GameState/StateFlags)' " +
                                             test::QuoteForShell(user + player + "/save1.dat"));
    flags = flags.substr(0, flags.find('\n'));
    for (const char * flag : {"TutorialChecked", "tutorial_boxes_shown"}) {
        EXPECT_NE(("," + flags + ",").find(std::string(",") + flag + ","), std::string::npos) << flag << ": " << flags;
    }

    // The first box leads to the choice of its levels.
    ASSERT_EQ(run.Run("", Script("200 shot welcome\n205 click MainMenu/Play\n300 click ChooseBox/box_mill\n"
                                 "400 shot levels\n")),
        0);
    const std::string second = run.Log();
    EXPECT_EQ(second.find("framework/Popups/NewPlayer"), std::string::npos) << second;
    const std::size_t shown = second.find("TScreen show. Id: project/Screens/ChooseBox");
    const std::size_t levels = second.find("TScreen show. Id: project/Screens/ChooseLevel", shown);
    EXPECT_NE(shown, std::string::npos) << second;
    EXPECT_NE(levels, std::string::npos) << second;
    EXPECT_NE(second.find("BrimGame destroyed", levels), std::string::npos) << second;

    if (width != 1256 || height != 706) {
        return;
    }
    const std::string references = std::string(VELMO_TEST_DATA_DIR) + "/brimlock/";
    for (const char * shot : {"menu", "new-player", "question", "welcome"}) {
        EXPECT_LE(DifferentPixels(run.Frame(shot), references + shot + ".png"), 2000) << shot;
    }
}

// A fault kills the game; the next start shows the crash screen, whose Upload sends the
// previous run's logs and the player's files to the configured address and shows Success.
// The game runs from a copy beside a copy of its data whose crash address is the test's
// server.
TEST(BrimlockCrashTest, TheNextStartUploadsThePreviousRunsFiles)
{
    auto server = std::make_unique<test::FormServer>();
    GameRun run;
    const std::filesystem::path copy = run.Folder() / "copy";
    std::filesystem::create_directories(copy / "frontend");
    std::filesystem::copy(BuildFolder() / "brimdata", copy / "brimdata", std::filesystem::copy_options::recursive);
    for (const char * file : {"brimlock", "ResourceLoader.xml", "libvelmometrics.so"}) {
        std::filesystem::copy(BuildFolder() / "frontend" / file, copy / "frontend" / file);
    }
    const std::string settings = (copy / "brimdata/GameData/xml/framework.xml").string();
    ASSERT_EQ(test::RunCommand("sed -i 's|http://127.0.0.1:8765/crash|" + server->Url() + "|' " +
                               test::QuoteForShell(settings)),
        0);
    const std::string variables = "SDL_VIDEODRIVER=offscreen XDG_DATA_HOME=" + test::QuoteForShell(run.Folder() / "data") +
                                  " XDG_RUNTIME_DIR=" + test::QuoteForShell(run.Folder().Path()) +
                                  " VELMO_FRAME_TIME=0.0166667 VELMO_FRAMES_DIR=" +
                                  test::QuoteForShell(run.Folder() / "frames");
    const std::string program = test::QuoteForShell((copy / "frontend/brimlock").string());
    // The window's size is the desktop's choice: a first frame, of a run of its own, tells it.
    ASSERT_EQ(test::RunCommand("env " + variables + " XDG_DATA_HOME=" + test::QuoteForShell(run.Folder() / "probe") +
                               " VELMO_RUN_FRAMES=1 VELMO_FRAME_EVERY=1 timeout -k 5 60 " + program + " >/dev/null 2>&1"),
        0);
    int width = 0;
    int height = 0;
    std::istringstream(Identify("%w %h", run.Frame("frame-000001"))) >> width >> height;
    ASSERT_GT(width, 0);

    // A run that waits far beyond the test gets the signal once the menu is there.
    test::WriteFileBytes(run.Folder() / "long.txt", "100000 shot never\n");
    const std::string log = run.Folder() / "data/Velmocore/Brimlock/ProgramLog/Current/zyn1-debug.log";
    const auto crash = [&] {
        std::string pid;
        ASSERT_EQ(test::RunCommand("env " + variables + " VELMO_INPUT_SCRIPT=" +
                                       test::QuoteForShell(run.Folder() / "long.txt") + " timeout -k 5 60 " + program +
                                       " >/dev/null 2>&1 </dev/null & echo $!",
                      pid),
            0);
        pid = pid.substr(0, pid.find('\n'));
        EXPECT_EQ(test::RunCommand("timeout 30 sh -c 'until grep -q \"TScreen show. Id: framework/Screens/MainMenu\" " +
                                   test::QuoteForShell(log) + " 2>/dev/null; do sleep 0.1; done'"),
            0);
        ASSERT_EQ(test::RunCommand("pkill -SEGV -P " + pid + " && timeout 30 tail --pid=" + pid + " -f /dev/null"), 0);
    };
    crash();

    // The crash screen's Upload button stands at the world's 80, 217.
    const std::string point = std::to_string(80 * width / 800) + " " + std::to_string(217 * height / 600);
    test::WriteFileBytes(run.Folder() / "crash.txt",
        "100 shot crash\n105 press " + point + "\n106 release " + point + "\n300 shot uploaded\n");
    ASSERT_EQ(test::RunCommand("env " + variables + " VELMO_INPUT_SCRIPT=" +
                               test::QuoteForShell(run.Folder() / "crash.txt") + " timeout -k 5 60 " + program +
                               " >/dev/null 2>&1"),
        0);
    const std::string after = test::ReadWholeFile(log);
    EXPECT_NE(after.find("Previous run crashed: 1."), std::string::npos) << after;
    EXPECT_NE(after.find("TScreen show. Id: framework/Screens/CrashHandling"), std::string::npos) << after;
    ASSERT_EQ(server->RequestCount(), 1) << after;
    std::vector<std::string> names;
    for (const test::FormServer::Part & part : server->Parts(0)) {
        names.push_back(part.name);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "dataFile1"), names.end());
    EXPECT_NE(after.find("Crash log uploaded successfully."), std::string::npos) << after;
    // The Success panel says so: its message, at the world's 20, 20 to 380, 80, is more than
    // the plain background.
    const std::string message = std::to_string(360 * width / 800) + "x" + std::to_string(60 * height / 600) + "+" +
                                std::to_string(20 * width / 800) + "+" + std::to_string(20 * height / 600);
    EXPECT_GT(std::atoi(test::StandardOutput("convert " + test::QuoteForShell(run.Frame("uploaded")) + " -crop " +
                                             message + " +repage -format %k info:")
                            .c_str()),
        1);

    // With the server gone the screen's failure panel comes with the reason in the log;
    // Cancel goes on to the menu.
    server.reset();
    crash();
    const std::string cancel = std::to_string(343 * width / 800) + " " + std::to_string(257 * height / 600);
    test::WriteFileBytes(run.Folder() / "crash.txt", "100 press " + point + "\n101 release " + point +
                                                         "\n200 press " + cancel + "\n201 release " + cancel +
                                                         "\n500 shot menu\n");
    ASSERT_EQ(test::RunCommand("env " + variables + " VELMO_INPUT_SCRIPT=" +
                               test::QuoteForShell(run.Folder() / "crash.txt") + " timeout -k 5 60 " + program +
                               " >/dev/null 2>&1"),
        0);
    const std::string failed = test::ReadWholeFile(log);
    const std::size_t reason = failed.find("Couldn't connect to server");
    EXPECT_NE(reason, std::string::npos) << failed;
    EXPECT_NE(failed.find("Id: framework/Screens/CrashHandling/TObjects/TPanel/Fail/TObjects/TButton/Cancel", reason),
        std::string::npos)
        << failed;
    EXPECT_NE(failed.find("TScreen show. Id: framework/Screens/MainMenu", reason), std::string::npos) << failed;
}

} // namespace
} // namespace zyn
