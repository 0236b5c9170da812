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
                              // A machine without sound would greet with "No sound card" first.
                              "VELMO_SEED=1 ALSOFT_DRIVERS=null ";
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

// The points of the generator's rectangles: "FRAME click Screen/Name" becomes a press and a
// release at the centre of the rectangle, "FRAME at X Y" at a point of the window; other lines
// stay as they are.
std::string Script(const std::map<std::string, std::string> & positions, const std::string & steps)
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
        script << frame << " press " << point << "\n" << frame + 1 << " release " << point << "\n";
    }
    return script.str();
}

// Clicks on the objects of the location, one every half second from the frame on.
std::string FindEverything(const std::string & location, const std::vector<std::string> & objects, long frame)
{
    std::string steps;
    for (const std::string & object : objects) {
        steps += std::to_string(frame) + " click location_" + location + "/" + object + "\n";
        frame += 30;
    }
    return steps;
}

// A new player's way into the first level: the name, yes to the tutorial question, the boxes'
// and the levels' tutorials clicked away, the first box and its first level.
const char c_IntoTheFirstLevel[] = "20 shot intro\n"
                                   "200 shot menu\n"
                                   "205 click MainMenu/Play\n"
                                   "262 key Backspace\n263 key Backspace\n264 key Backspace\n"
                                   "265 key Backspace\n266 key Backspace\n267 key Backspace\n"
                                   "270 text Tester\n"
                                   "280 shot new-player\n"
                                   "285 click NewPlayer/OK\n"
                                   "380 shot question\n"
                                   "390 at 329 325\n"
                                   "490 at 400 300\n"
                                   "600 click ChooseBox/box_mill\n"
                                   "710 at 400 300\n"
                                   "800 click ChooseLevel/mill\n";

// The player's way through the game in a real window: the menus, a new player, the first level
// in word-list mode with a burst of wrong clicks and every object found, the award, the
// level-solved popup, the next level left through the pause menu for the boxes and the tools
// shop, the scripted level with its fade, its remark, a hint and every object found, the night
// level before and with the flashlight and its close-up, the pause menu back to the main menu, the trophy room
// and Exit with yes. Then what the game saved, and a second start
// on the same folder.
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
    }

    std::string Script(const std::string & steps) const { return zyn::Script(positions, steps); }

    // ImageMagick's count of pixels that differ by more than 5 % from the reference.
    static long DifferentPixels(const std::string & picture, const std::string & reference)
    {
        const std::string count = test::CommandOutput("compare -metric AE -fuzz 5% " + test::QuoteForShell(picture) +
                                                      " " + test::QuoteForShell(reference) + " null: 2>&1");
        return count.empty() ? -1 : std::atol(count.c_str());
    }

    // Xmllint's answer to the expression on the file, without its line end.
    static std::string XPath(const std::string & expression, const std::string & file)
    {
        const std::string value = test::StandardOutput("xmllint --xpath " + test::QuoteForShell(expression) + " " +
                                                       test::QuoteForShell(file));
        return value.substr(0, value.find('\n'));
    }

    std::unique_ptr<test::ExclusiveDisplay> display;
    std::map<std::string, std::string> positions;
};

TEST_F(BrimlockPlaythroughTest, ANewPlayerPlaysTwoLevelsAndFindsEverythingSavedOnTheNextStart)
{
    GameRun run;
    std::string steps = c_IntoTheFirstLevel;
    // The first level's tutorial: "don't show again" checked, then a click inside it. Ten
    // clicks on nothing within a moment bring the penalty; once it is over, every object.
    steps += "900 shot level\n905 at 592 382\n907 at 460 395\n";
    for (int i = 0; i < 10; ++i) {
        steps += std::to_string(920 + 4 * i) + " at " + std::to_string(350 + 2 * i) + " 200\n";
    }
    steps += "970 shot penalty\n";
    steps += FindEverything("mill", {"cup", "key", "bell", "hat", "book", "scissors", "clock", "glasses", "thread", "ring"},
                            1300);
    // The award of the trophy won on the way, the level solved and the next level; from its
    // pause menu to the boxes, where the shop sells a hint for the coins just won; back into
    // the boxes' second level, the scripted one.
    steps += "1760 shot award\n1765 click GameAward/close\n"
             "1860 shot solved\n1865 click LevelSolved/NextLevel\n"
             "1910 click GameUI/Menu\n1965 click PauseMenu/ChooseBox\n"
             "2065 click ChooseBox/BuyTools\n2160 shot shop\n2165 click ToolsShop/tool_1\n2260 shot bought\n"
             "2265 click ToolsShop/Close\n2360 click ChooseBox/box_mill\n2465 click ChooseLevel/attic\n"
             "2490 shot fade\n2560 shot remark\n2565 at 300 228\n"
             "2660 click GameUI/tool_1\n2680 shot hint\n"
             "2760 shot attic\n";
    // The attic's objects found, on to the box's next level: the night garden, dark until the
    // flashlight lights it.
    steps += FindEverything("attic", {"teddy", "latchkey", "doll", "mirror", "socks", "violin", "scroll", "hourglass"}, 2770);
    // The shed's lit window opens its close-up; a click beside it closes it again.
    steps += "3100 click LevelSolved/NextLevel\n3300 shot night\n3305 click GameUI/tool_8\n3340 shot lit\n"
             "3345 click location_garden/shedwindow\n3380 shot closeup\n3385 at 400 60\n3420 shot closed\n"
             "3510 click GameUI/Menu\n3560 shot pause-menu\n3565 click PauseMenu/MainMenu\n"
             "3665 click MainMenu/Achievements\n3760 shot trophies\n3765 click TrophyRoom/Close\n"
             "3860 click MainMenu/Exit\n3910 shot exit\n3915 at 329 325\n"
             // Only the window's close would end the run here: yes must end it first.
             "4210 shot never\n";
    ASSERT_EQ(run.Run("", Script(steps)), 0) << test::ReadWholeFile(run.Folder() / "output.txt");
    EXPECT_EQ(Identify("%w %h", run.Frame("intro")), "800 600");
    EXPECT_GT(std::atoi(Identify("%k", run.Frame("intro")).c_str()), 1);

    const std::string log = run.Log();
    std::size_t at = 0;
    for (const char * line : {"TScreen show. Id: framework/Screens/Intro", "TScreen show. Id: framework/Screens/MainMenu",
                              "TScreen show. Id: framework/Popups/NewPlayer",
                              "TButton click. Mouse: Left. Id: framework/Popups/Message/TObjects/TButton/Yes",
                              "TScreen show. Id: project/Screens/ChooseBox", "TScreen show. Id: project/Screens/ChooseLevel",
                              "LogEvent: 'Menu navigate' with parameters: Play", "TScreen show. Id: project/Popups/ClickPenalty",
                              "SIGNAL OnObjectFound: Level 1/ring", "TScreen show. Id: project/Popups/GameAward",
                              "TScreen show. Id: project/Popups/LevelSolved",
                              "TButton click. Mouse: Left. Id: project/Popups/LevelSolved/TObjects/TButton/NextLevel",
                              "TScreen show. Id: project/Popups/ToolsShop", "BEGIN GameState::SetCurrentLocation: attic",
                              "TScreen show. Id: project/Screens/GameUI/RemarkUI", "SetStateValue: CountUse_tool_1 = 1",
                              "SIGNAL OnObjectFound: Level 1/hourglass", "TScreen show. Id: project/Popups/LevelSolved",
                              "BEGIN GameState::SetCurrentLocation: garden", "SetStateValue: CountUse_tool_8 = 1",
                              "TScreen show. Id: project/Popups/PauseMenu",
                              "LogEvent: 'Game navigate' with parameters: Main menu",
                              "TScreen show. Id: framework/Screens/TrophyRoom",
                              "TButton click. Mouse: Left. Id: framework/Popups/Message/TObjects/TButton/Yes",
                              "BrimGame destroyed"}) {
        const std::size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "after byte " << at << ": " << line << "\n" << log;
        at = found;
    }
    for (const char * cleared : {"OnObjectFound: Level 1/cup", "OnObjectFound: Level 1/key", "OnObjectFound: Level 1/bell",
                                 "OnObjectFound: Level 1/hat", "OnObjectFound: Level 1/book",
                                 "OnObjectFound: Level 1/scissors", "OnObjectFound: Level 1/clock",
                                 "OnObjectFound: Level 1/glasses", "OnObjectFound: Level 1/thread"}) {
        EXPECT_NE(log.find(cleared), std::string::npos) << cleared;
    }
    EXPECT_EQ(log.find("Scripted run over"), std::string::npos) << "the window's close ended the game, not Exit";
    // The scene starts dark and lights up.
    const auto brightness = [&run](const char * shot) {
        return std::atof(Identify("%[fx:mean]", run.Frame(shot)).c_str());
    };
    EXPECT_LT(brightness("fade"), brightness("remark") * 0.7);
    // The night garden is dark; the flashlight lights it up. The window's bottom strip is the
    // panel, the same in both.
    const auto scene = [&run](const char * shot) {
        return std::atof(test::StandardOutput("convert " + test::QuoteForShell(run.Frame(shot)) +
                                              " -crop 800x400+0+0 +repage -format %[fx:mean] info:")
                             .c_str());
    };
    EXPECT_LT(scene("night"), scene("lit") * 0.7) << scene("night") << " " << scene("lit");
    // The close-up covers a good part of the garden, and is gone again after the click beside it.
    EXPECT_GT(DifferentPixels(run.Frame("closeup"), run.Frame("lit")), 60000);
    EXPECT_LT(DifferentPixels(run.Frame("closed"), run.Frame("lit")), 4000);

    // What the game saved.
    const std::string user = run.Folder() / "data/Velmocore/Brimlock/UserData/";
    EXPECT_EQ(XPath("/PlayerManager/Players/Player/Name/text()", user + "PlayerManager.xml"), "Tester");
    const std::string save = user + XPath("string(/PlayerManager/ActivePlayer)", user + "PlayerManager.xml") + "/save1.dat";
    EXPECT_EQ(XPath("string(/GameState/Loc_mill/LevelStates/Level[LevelName='WordListLevel']/NumberOfStars)", save), "2");
    const long earned = std::atol(XPath("string(/GameState/EarnedCoins)", save).c_str());
    EXPECT_GT(earned, 0);
    // The hint costs 10; the player had 3, bought 1 and used 1.
    EXPECT_EQ(XPath("string(/GameState/CoinBalance)", save), std::to_string(earned - 10));
    EXPECT_EQ(XPath("string(/GameState/Tools/tool_1)", save), "3");
    EXPECT_NE(("," + XPath("string(/GameState/Trophies/CollectedTrophies)", save) + ",").find(",Streak,"),
        std::string::npos);
    const std::string flags = "," + XPath("string(/GameState/StateFlags)", save) + ",";
    for (const char * flag : {"TutorialChecked", "tutorial_boxes_shown", "tutorial_selectlevel_shown",
                              "tutorial_firstlevel_shown"}) {
        EXPECT_NE(flags.find(std::string(",") + flag + ","), std::string::npos) << flag << ": " << flags;
    }

    // The second start greets the player, asks for no new player and shows the first box
    // with the stars won. The first level again, with a list of pictures: the cup found.
    ASSERT_EQ(run.Run("", Script("200 shot welcome\n205 click MainMenu/Play\n300 shot boxes\n"
                                 "305 click ChooseBox/box_mill\n405 click ChooseLevel/PictureListModeActive\n"
                                 "485 click ChooseLevel/mill\n600 shot pictures\n605 click location_mill/cup\n"
                                 "700 shot found\n")),
              0);
    const std::string second = run.Log();
    EXPECT_EQ(second.find("framework/Popups/NewPlayer"), std::string::npos) << second;
    const std::size_t boxes = second.find("TScreen show. Id: project/Screens/ChooseBox");
    EXPECT_NE(boxes, std::string::npos) << second;
    const std::size_t found = second.find("SIGNAL OnObjectFound: Level 1/cup", boxes);
    EXPECT_NE(found, std::string::npos) << second;
    EXPECT_NE(second.find("BrimGame destroyed", found), std::string::npos) << second;
    // The list above the panel shows the objects' pictures, the cup's among them until it is
    // found: many colours, and fewer pixels of them once the cup is gone.
    const auto list = [&run](const char * shot) {
        return "convert " + test::QuoteForShell(run.Frame(shot)) + " -crop 620x90+0+400 +repage ";
    };
    EXPECT_GT(std::atoi(test::StandardOutput(list("pictures") + "-format %k info:").c_str()), 200);
    EXPECT_LT(std::atof(test::StandardOutput(list("found") + "-format %[fx:mean] info:").c_str()),
              std::atof(test::StandardOutput(list("pictures") + "-format %[fx:mean] info:").c_str()));

    const std::string references = std::string(VELMO_TEST_DATA_DIR) + "/brimlock/";
    for (const char * shot : {"menu", "new-player", "question", "level", "award", "solved", "shop", "bought", "remark",
                              "trophies", "exit", "welcome", "boxes"}) {
        ASSERT_TRUE(std::filesystem::exists(references + shot + ".png")) << shot;
        EXPECT_LE(DifferentPixels(run.Frame(shot), references + shot + ".png"), 2000) << shot;
    }
}

// A fault kills the game during a level; the next start shows the crash screen, whose Upload
// sends the previous run's logs and the player's files to the configured address and shows
// Success. With the server gone the screen tells why, and the game goes on to the menu. The
// game runs from a copy beside a copy of its data whose crash address is the test's server.
TEST(BrimlockCrashTest, TheNextStartUploadsThePreviousRunsFiles)
{
    auto server = std::make_unique<test::FormServer>();
    const std::map<std::string, std::string> positions = ReadPositions();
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
    const std::string variables = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_DATA_HOME=" +
                                  test::QuoteForShell(run.Folder() / "data") + " XDG_RUNTIME_DIR=" +
                                  test::QuoteForShell(run.Folder().Path()) + " VELMO_FRAME_TIME=0.0166667 VELMO_FRAMES_DIR=" +
                                  test::QuoteForShell(run.Folder() / "frames");
    const std::string program = test::QuoteForShell((copy / "frontend/brimlock").string());
    const std::string log = run.Folder() / "data/Velmocore/Brimlock/ProgramLog/Current/zyn1-debug.log";
    // Runs the script, which waits far beyond the test at its end, and sends the fault once
    // the log shows the line.
    const auto crash = [&](const std::string & script, const std::string & line) {
        test::WriteFileBytes(run.Folder() / "long.txt", script + "100000 shot never\n");
        std::string pid;
        ASSERT_EQ(test::RunCommand("env " + variables + " VELMO_INPUT_SCRIPT=" +
                                       test::QuoteForShell(run.Folder() / "long.txt") + " timeout -k 5 60 " + program +
                                       " >/dev/null 2>&1 </dev/null & echo $!",
                      pid),
            0);
        pid = pid.substr(0, pid.find('\n'));
        EXPECT_EQ(test::RunCommand("timeout 30 sh -c 'until grep -qF \"" + line + "\" " +
                                   test::QuoteForShell(log) + " 2>/dev/null; do sleep 0.1; done'"),
            0);
        ASSERT_EQ(test::RunCommand("pkill -SEGV -P " + pid + " && timeout 30 tail --pid=" + pid + " -f /dev/null"), 0);
    };
    // Runs the script to its end.
    const auto play = [&](const std::string & script) {
        test::WriteFileBytes(run.Folder() / "crash.txt", Script(positions, script));
        ASSERT_EQ(test::RunCommand("env " + variables + " VELMO_INPUT_SCRIPT=" +
                                   test::QuoteForShell(run.Folder() / "crash.txt") + " timeout -k 5 60 " + program +
                                   " >/dev/null 2>&1"),
            0);
    };
    crash(Script(positions, c_IntoTheFirstLevel), "TScreen activate. Id: project/Screens/Location");

    play("100 shot crash\n105 click CrashHandling/Upload\n300 shot uploaded\n");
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
    // The Success panel says so: its message, at 20, 20 to 380, 80, is more than the plain
    // background.
    EXPECT_GT(std::atoi(test::StandardOutput("convert " + test::QuoteForShell(run.Frame("uploaded")) +
                                             " -crop 360x60+20+20 +repage -format %k info:")
                            .c_str()),
        1);

    // With the server gone the screen's failure panel comes with the reason in the log;
    // Cancel goes on to the menu.
    server.reset();
    crash(std::string(), "TScreen show. Id: framework/Screens/MainMenu");
    play("100 click CrashHandling/Upload\n200 click CrashHandling/Cancel\n500 shot menu\n");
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
