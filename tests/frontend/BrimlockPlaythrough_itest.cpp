// The real game program on the demonstration data, driven by the engine's scripted-run
// variables: headless as the run command starts it, and played by its input script in a
// window of the test run's X server, with an empty data folder of its own.
#include "support/BuildFolder.h"
#include "support/DrawnTextFaults.h"
#include "support/ExclusiveDisplay.h"
#include "support/FontLetters.h"
#include "support/FormServer.h"
#include "support/GamePositions.h"
#include "support/GreyPicture.h"
#include "support/HangGuard.h"
#include "support/MadeOncePerBuild.h"
#include "support/OutsideTools.h"
#include "support/PlantedEntries.h"
#include "support/ScopedDataLocation.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"
#include "support/TextLines.h"
#include "support/UnreadableLines.h"

#include "engine/runtime/CharConv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

namespace zyn {
namespace {

using test::BuildFolder;
using test::c_IntoTheFirstLevel;
using test::ReadPositions;

std::string ProgramPath()
{
    return (BuildFolder() / "frontend/brimlock").string();
}

// The longest a run of the game may take: a hang guard, about thirty times the half minute
// that the longest run takes alone on a quiet machine, since a machine crowded far beyond its
// cores stretches a run of thousands of software-drawn frames more than tenfold.
constexpr double c_GameRunLimit = 900;

// One folder for a run of the game: its data, its lock, its frames and its script. Every run
// is bounded by its frame limit or its script, and killed if it still runs after its limit.
class GameRun {
public:
    GameRun()
    {
        std::filesystem::create_directory(m_Folder / "frames");
    }

    const test::TempFolder & Folder() const { return m_Folder; }

    // Runs the game with the variables given after the folder's own; answers its exit code.
    // A wrapper is a shell command run in a mount namespace of its own, with GAME standing
    // for the game's command; it answers the exit code.
    int Run(const std::string & variables, const std::string & script = std::string(),
            const std::string & wrapper = std::string())
    {
        std::string command = Command(variables, script);
        if (!wrapper.empty()) {
            std::string wrapped = wrapper;
            wrapped.replace(wrapped.find("GAME"), 4, command);
            command = "unshare -rm sh -c " + test::QuoteForShell(wrapped);
        }
        return test::RunCommand(InTheFolder(command));
    }

    // The shell command that runs the game in the folder as Run does.
    std::string Command(const std::string & variables, const std::string & script)
    {
        std::string command = "env XDG_DATA_HOME=" + test::QuoteForShell(m_Folder / "data") + " XDG_RUNTIME_DIR=" +
                              test::QuoteForShell(m_Folder.Path()) + " VELMO_FRAMES_DIR=frames VELMO_FRAME_TIME=0.0166667 " +
                              // A machine without sound would greet with "No sound card" first.
                              "VELMO_SEED=1 ALSOFT_DRIVERS=null ";
        if (!script.empty()) {
            test::WriteFileBytes(m_Folder / "script.txt", script);
            command += "VELMO_INPUT_SCRIPT=script.txt ";
        }
        return command + variables + " " + m_User + test::TimeoutCommand(c_GameRunLimit) + test::QuoteForShell(m_Program) +
               " >output.txt 2>&1";
    }

    // The command run in the folder.
    std::string InTheFolder(const std::string & command) const
    {
        return "cd " + test::QuoteForShell(m_Folder.Path()) + " && " + command;
    }

    // The game and its data copied into the folder, where a test may change them; later runs
    // start the copy. Answers the copy's folder.
    std::filesystem::path CopyTheGame()
    {
        const std::filesystem::path copy = m_Folder / "copy";
        m_Program = test::CopyTheGame(copy).string();
        return copy;
    }

    // Later runs start a copy of the game whose settings draw through the software renderer;
    // false when the settings could not be changed.
    bool UseTheSoftwareRenderer()
    {
        const std::filesystem::path copy = CopyTheGame();
        return test::RunCommand("sed -i 's|<UseGL>true</UseGL>|<UseGL>false</UseGL>|' " +
                                test::QuoteForShell(copy / "brimdata/GameData/xml/framework.xml")) == 0;
    }

    // Later runs start the game through the command, which switches the user ("" for the
    // test's own).
    void SetUser(const std::string & command) { m_User = command; }

    std::string Log() const
    {
        return test::ReadWholeFile(m_Folder / "data/Velmocore/Brimlock/ProgramLog/Current/zyn1-debug.log");
    }
    std::string Frame(const std::string & name) const { return m_Folder / ("frames/" + name + ".png"); }
    std::string Output() const { return test::ReadWholeFile(m_Folder / "output.txt"); }
    // The cues started and stopped, one a line.
    std::string SoundLog() const
    {
        return test::ReadWholeFile(m_Folder / "data/Velmocore/Brimlock/ProgramLog/Current/sound-debug.log");
    }

private:
    test::TempFolder m_Folder;
    std::string m_Program = ProgramPath();
    std::string m_User;
};

std::string Identify(const std::string & format, const std::string & picture)
{
    return test::StandardOutput("identify -format " + test::QuoteForShell(format) + " " + test::QuoteForShell(picture));
}

// ImageMagick's count of pixels that differ by more than 5 % from the reference, in the whole
// window or in a part of it ("WIDTHxHEIGHT+LEFT+TOP"); -1 when it gave no count, as for a
// missing picture or pictures of different sizes, whose messages read as no difference.
long DifferentPixels(const std::string & picture, const std::string & reference, const std::string & part = std::string())
{
    const auto file = [&part](const std::string & name) {
        return test::QuoteForShell(name + (part.empty() ? std::string() : "[" + part + "]"));
    };
    const std::string count =
        test::CommandOutput("compare -metric AE -fuzz 5% " + file(picture) + " " + file(reference) + " null: 2>&1");
    return count.empty() || !std::isdigit(static_cast<unsigned char>(count[0])) ? -1 : std::atol(count.c_str());
}

// ImageMagick's count of the pixels within 5 % of the colour ("rgb(R,G,B)") in a part of the
// picture ("WIDTHxHEIGHT+LEFT+TOP").
long PixelsOfColour(const std::string & picture, const std::string & colour, const std::string & part)
{
    const std::string count = test::StandardOutput(
        "convert " + test::QuoteForShell(picture + "[" + part + "]") + " -alpha off -fuzz 5% -fill black +opaque " +
        test::QuoteForShell(colour) + " -fill white -opaque " + test::QuoteForShell(colour) +
        " -format '%[fx:round(mean*w*h)]' info:");
    return std::atol(count.c_str());
}

// A point of the window.
struct WindowPoint {
    double x = 0.0;
    double y = 0.0;
};

// Where a tip's arrow ends in a frame: the pixels of the arrows' colour (within 1 %, which
// leaves out the stars' gold) make patches, the largest of which is the arrow; its point is
// its lowest row (its highest for an arrow that points up), at the middle of that row. Nothing
// when the frame shows no arrow.
std::optional<WindowPoint> ArrowEnd(const std::string & picture, bool up)
{
    std::istringstream listed(test::StandardOutput(
        "convert " + test::QuoteForShell(picture) + " -alpha off -fuzz 1% -fill black +opaque 'rgb(250,200,0)' "
        "-transparent black sparse-color:-"));
    std::set<std::pair<int, int>> pixels;
    for (std::string pixel; listed >> pixel;) {
        int x = 0;
        int y = 0;
        if (std::sscanf(pixel.c_str(), "%d,%d,", &x, &y) == 2) {
            pixels.insert({x, y});
        }
    }
    std::vector<std::pair<int, int>> arrow;
    while (!pixels.empty()) {
        std::vector<std::pair<int, int>> patch = {*pixels.begin()};
        pixels.erase(pixels.begin());
        for (std::size_t next = 0; next < patch.size(); ++next) {
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const auto found = pixels.find({patch[next].first + dx, patch[next].second + dy});
                    if (found != pixels.end()) {
                        patch.push_back(*found);
                        pixels.erase(found);
                    }
                }
            }
        }
        if (patch.size() > arrow.size()) {
            arrow = std::move(patch);
        }
    }
    if (arrow.empty()) {
        return std::nullopt;
    }
    int end = arrow.front().second;
    for (const auto & pixel : arrow) {
        end = up ? std::min(end, pixel.second) : std::max(end, pixel.second);
    }
    double sum = 0.0;
    int count = 0;
    for (const auto & pixel : arrow) {
        if (pixel.second == end) {
            sum += pixel.first + 0.5;
            ++count;
        }
    }
    return WindowPoint{sum / count, end + 0.5};
}

// The part of a picture that a layout's rectangle covers, its edges rounded outwards.
std::string PartOf(const std::vector<double> & rect)
{
    const long left = static_cast<long>(std::floor(rect[0]));
    const long top = static_cast<long>(std::floor(rect[1]));
    const long right = static_cast<long>(std::ceil(rect[2]));
    const long bottom = static_cast<long>(std::ceil(rect[3]));
    return std::to_string(right - left) + "x" + std::to_string(bottom - top) + "+" + std::to_string(left) + "+" +
           std::to_string(top);
}

// Xmllint's answer to the expression on the file, without its line end.
std::string XPath(const std::string & expression, const std::string & file)
{
    const std::string value =
        test::StandardOutput("xmllint --xpath " + test::QuoteForShell(expression) + " " + test::QuoteForShell(file));
    return value.substr(0, value.find('\n'));
}

// Whether the log holds the lines in this order; else which line is missing after which byte.
::testing::AssertionResult InOrder(const std::string & log, std::initializer_list<const char *> lines)
{
    std::size_t at = 0;
    for (const char * line : lines) {
        const std::size_t found = log.find(line, at);
        if (found == std::string::npos) {
            return ::testing::AssertionFailure() << "after byte " << at << ": " << line << "\n" << log;
        }
        at = found;
    }
    return ::testing::AssertionSuccess();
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

// The objects of the first level's list.
const std::vector<std::string> c_MillObjects = {"cup", "key", "bell", "hat", "book",
                                                "scissors", "clock", "glasses", "thread", "ring"};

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

// The awards of the trophies won in a level, each closed by a click inside it, one every 100
// frames from the frame on: as many clicks as awards may show, since a click there leaves the
// level-end popup that follows them open.
std::string ThroughTheAwards(long frame, int count)
{
    std::string steps;
    for (int award = 0; award < count; ++award) {
        steps += std::to_string(frame + 100 * award) + " click GameAward/close\n";
    }
    return steps;
}

// A new player's run of the real program without a window: into the first level, its
// tutorial put away, an object found, out through the pause menu to the main menu, which
// saves, and Exit with yes; the next start greets the player from the save. Short and
// headless, this is also the run of the whole game that the sanitizer build watches.
TEST(BrimlockHeadlessTest, ANewPlayerFindsAnObjectLeavesTheLevelAndTheNextStartLoadsTheSave)
{
    const std::map<std::string, std::string> positions = ReadPositions();
    GameRun run;
    const std::string steps = std::string(c_IntoTheFirstLevel) +
                              "900 at 332 228\n907 at 460 262\n1000 click location_mill/cup\n"
                              "1100 click GameUI/Menu\n1155 click PauseMenu/MainMenu\n1400 click MainMenu/Exit\n"
                              "1455 at 329 325\n"
                              // Only the end of the script would end the run here: yes must end it first.
                              "1800 shot never\n";
    ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", test::InputScript(positions, steps)), 0) << run.Output();
    const std::string log = run.Log();
    ASSERT_TRUE(InOrder(log, {"BEGIN GameState::SetCurrentLocation: mill", "SIGNAL OnObjectFound: Level 1/cup",
                            "TScreen show. Id: framework/Screens/MainMenu",
                            "TButton click. Mouse: Left. Id: framework/Popups/Message/TObjects/TButton/Yes",
                            "BrimGame destroyed"}));
    EXPECT_EQ(log.find("Scripted run over"), std::string::npos) << "the script's end ended the game, not Exit";
    // Every setting that the run read is one that its document's schema describes.
    EXPECT_EQ(log.find("which the document's schema does not describe"), std::string::npos) << log;

    ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen VELMO_RUN_FRAMES=250"), 0) << run.Output();
    const std::string second = run.Log();
    EXPECT_NE(second.find("END GameState::LoadGameStateImpl."), std::string::npos) << second;
    EXPECT_EQ(second.find("framework/Popups/NewPlayer"), std::string::npos) << second;
}

// The click that a tip asks for closes it and counts: the boxes' tip ("choose one"), the
// levels' tip ("click a level") and the first level's tip ("find the objects of the list")
// each stand when that click comes, as nothing else closes them, and the box opens, the level
// starts and the bell is found, which shows through the clear stem below the last tip's body.
// The level's next tip waits for the click's release, so the find is whole.
TEST(BrimlockHeadlessTest, TheClickThatATipAsksForClosesItAndCounts)
{
    const std::map<std::string, std::string> positions = ReadPositions();
    GameRun run;
    const std::string steps = std::string(c_IntoTheFirstLevel) + "1000 click location_mill/bell\n1100 shot found\n";
    ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", test::InputScript(positions, steps)), 0) << run.Output();
    const char tip[] = "TScreen show. Id: project/Screens/GameUI/TutorialPopup";
    EXPECT_TRUE(InOrder(run.Log(), {"TScreen show. Id: project/Screens/ChooseBox", tip,
                                    "TScreen show. Id: project/Screens/ChooseLevel", tip,
                                    "BEGIN GameState::SetCurrentLocation: mill", tip, "SIGNAL OnObjectFound: Level 1/bell",
                                    "Scripted run over"}));
}

// Two starts on one data home whose environments name runtime and temporary folders of their
// own run one game: the second ends at once and tells the player that the game is already
// running, before it touches the data home (the first one's log stays where it is, and is not
// taken for a crash), whatever has been done meanwhile inside the data home: the files that
// held the lock or the window's record deleted, renamed, or replaced by a link, a FIFO, a
// folder or another user's 0600 file, "ProgramData" renamed or made unreadable, every entry
// of the data home moved out of it, whatever its name. Once the
// first has ended, a start runs again, also alone with "ProgramData" unreadable: the game's
// folder then goes beside it.
TEST(BrimlockHeadlessTest, TwoStartsOnOneDataHomeRunOneGame)
{
    GameRun run;
    const std::string folder = run.Folder().Path();
    // Root opens any file whatever its rights: the games run as a user whom they hold back.
    std::string user;
    if (::geteuid() == 0) {
        user = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
        if (test::RunCommand(user + "true 2>/dev/null") != 0) {
            GTEST_SKIP() << "no user other than root to run the game as";
        }
        run.SetUser(user);
    }
    ASSERT_EQ(test::RunCommand("cd " + test::QuoteForShell(folder) + " && mkdir -m 700 first second"), 0);
    test::WriteFileBytes(run.Folder() / "long.txt", "100000 shot never\n");
    if (!user.empty()) {
        ASSERT_EQ(test::RunCommand("chown -R nobody:nogroup " + test::QuoteForShell(folder)), 0);
    }
    // The first game runs under timeout, which hands the signal on and answers the game's own
    // exit code, in a shell that writes it down.
    std::string pid;
    ASSERT_EQ(test::RunCommand("cd " + test::QuoteForShell(folder) + " && (env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                                   "XDG_DATA_HOME=" + test::QuoteForShell(folder + "/data") + " XDG_RUNTIME_DIR=" + test::QuoteForShell(folder + "/first") +
                                   " TMPDIR=" + test::QuoteForShell(folder + "/first") +
                                   " VELMO_FRAME_TIME=0.0166667 VELMO_INPUT_SCRIPT=long.txt " + user +
                                   test::TimeoutCommand(c_GameRunLimit) + test::QuoteForShell(ProgramPath()) +
                                   " >first.txt 2>&1 </dev/null; echo $? >code.txt) >/dev/null 2>&1 </dev/null & echo $!",
                               pid),
              0);
    pid = pid.substr(0, pid.find('\n'));
    const std::string home = run.Folder() / "data/Velmocore/Brimlock";
    const std::string logs = home + "/ProgramLog";
    EXPECT_EQ(test::RunCommand(test::WaitUntilCommand(
                  c_GameRunLimit, "grep -qsF 'TScreen show. Id: framework/Screens/MainMenu' " +
                                      test::QuoteForShell(logs + "/Current/zyn1-debug.log"))),
              0);

    const std::string second = "XDG_RUNTIME_DIR=" + test::QuoteForShell(folder + "/second") +
                               " TMPDIR=" + test::QuoteForShell(folder + "/second") + " SDL_VIDEODRIVER=offscreen";
    const std::string data = test::QuoteForShell(home + "/ProgramData");
    const std::string aside = test::QuoteForShell(folder + "/aside");
    // Each name that a lock or a record could have had in "ProgramData": the shell command
    // that plants the same thing under both, and the one that takes it away again.
    const auto both = [&data](const std::string & plant) {
        return "cd " + data + " && for name in Instance.lock RunningWindow; do " + plant + "; done";
    };
    const struct {
        const char * name;
        std::string plant;
        std::string undo;
    } cases[] = {
        {"nothing", "true", "true"},
        {"deleted", both("rm -rf \"$name\""), "true"},
        {"renamed", both("touch \"$name\" && mv \"$name\" \"$name.old\""), both("rm -f \"$name.old\"")},
        {"a link", both("ln -s /etc/passwd \"$name\""), both("rm -f \"$name\"")},
        {"a FIFO", both("mkfifo \"$name\""), both("rm -f \"$name\"")},
        {"a folder", both("mkdir \"$name\""), both("rmdir \"$name\"")},
        {"another user's 0600 file", both("printf 1 >\"$name\" && chmod 600 \"$name\""), both("rm -f \"$name\"")},
        {"ProgramData renamed", "mv " + data + " " + data + ".old", "mv " + data + ".old " + data},
        {"ProgramData unreadable", "chmod 000 " + data, "chmod 755 " + data},
        // Whatever the names of the lock's files might be: every entry of the data home.
        {"every entry of the data home moved aside", "mkdir " + aside + " && find " + test::QuoteForShell(home) +
             " -mindepth 1 -maxdepth 1 -exec mv {} " + aside + " \\;",
         "find " + aside + " -mindepth 1 -maxdepth 1 -exec mv {} " + test::QuoteForShell(home) + " \\; && rmdir " + aside},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(test::RunCommand(c.plant), 0);
        EXPECT_EQ(run.Run(second + " VELMO_RUN_FRAMES=60"), 0);
        EXPECT_NE(run.Output().find("Brimlock: Brimlock is already running."), std::string::npos) << run.Output();
        EXPECT_FALSE(std::filesystem::exists(logs + "/Previous")) << "the second start moved the first one's log aside";
        ASSERT_EQ(test::RunCommand(c.undo), 0);
    }
    const std::string first = run.Log();
    EXPECT_NE(first.find("Previous run crashed: 0."), std::string::npos) << first;
    EXPECT_EQ(first.find("Previous run crashed: 1."), std::string::npos) << first;
    EXPECT_EQ(first.find("Scripted run over"), std::string::npos) << first;

    EXPECT_EQ(test::RunCommand("pkill -TERM -P " + pid + " && " + test::TimeoutCommand(c_GameRunLimit, "") + "tail --pid=" +
                               pid + " -f /dev/null"),
              0);
    EXPECT_EQ(test::ReadWholeFile(run.Folder() / "code.txt"), "0\n") << test::ReadWholeFile(run.Folder() / "first.txt");

    ASSERT_EQ(test::RunCommand("chmod 000 " + data), 0);
    EXPECT_EQ(run.Run(second + " VELMO_RUN_FRAMES=60"), 0) << run.Output();
    EXPECT_NE(run.Log().find("\"" + home + "/ProgramData\" is kept as it is: It is a folder the game cannot search and "
                             "write in. The game uses \"" + home + "/ProgramData-2\" instead."),
              std::string::npos)
        << run.Log();
    EXPECT_NE(run.Log().find("Previous run crashed: 0."), std::string::npos) << run.Log();
    ASSERT_EQ(test::RunCommand("chmod 755 " + data), 0);

    EXPECT_EQ(run.Run(second + " VELMO_RUN_FRAMES=60"), 0) << run.Output();
    EXPECT_NE(run.Log().find("Scripted run over at frame 60"), std::string::npos) << run.Log();
    EXPECT_NE(run.Log().find("Previous run crashed: 0."), std::string::npos) << run.Log();
}

// The player's way through the game in a real window: the menus, a new player, the first level
// in word-list mode with a burst of wrong clicks and every object found, the award, the
// level-solved popup, the next level left through the pause menu for the boxes and the tools
// shop, the scripted level with its fade, its remark, a hint and every object found, the night
// level before and with the flashlight and its close-up, the pause menu back to the main menu, the trophy room
// and Exit with yes. Then what the game saved, and a second start
// on the same folder.
// The grey values of a picture's row y, each the mean of the nine rows around it.
std::vector<int> RowProfile(const std::string & picture, int y)
{
    std::istringstream pgm(test::StandardOutput("convert " + test::QuoteForShell(picture) + " -crop 800x9+0+" +
                                                std::to_string(y - 4) + " +repage -colorspace Gray -scale 800x1! " +
                                                "-depth 8 -compress none pgm:-"));
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    pgm >> magic >> width >> height >> maximum;
    std::vector<int> values(static_cast<std::size_t>(std::max(0, width)));
    for (int & value : values) {
        pgm >> value;
    }
    return values;
}

// The flashlight's spot in the night frame, measured against the same scene lit: the light
// (the night's share of the lit brightness) is greatest at the pointer and fades to darkness,
// and the dark around the spot meets it without a step where the spot's square ends, that is
// nowhere along the pointer's row does the night frame jump where the lit scene does not. The
// row measured lies just above the pointer: the frames show the cursor from its tip down.
void ExpectASpotAtThePointer(const std::string & night, const std::string & lit, int x, int y)
{
    const std::vector<int> dark = RowProfile(night, y - 6);
    const std::vector<int> light = RowProfile(lit, y - 6);
    ASSERT_EQ(dark.size(), 800u);
    ASSERT_EQ(light.size(), 800u);
    const auto share = [&](int from, int to) {
        double sumDark = 0;
        double sumLight = 0;
        for (int i = from; i < to; ++i) {
            sumDark += dark[i];
            sumLight += light[i];
        }
        return sumLight > 0 ? sumDark / sumLight : 0.0;
    };
    const double atPointer = share(x - 4, x + 5);
    EXPECT_GT(atPointer, 0.6) << "the pointer stands in the dark";
    for (int distance = 10; distance < 300; distance += 10) {
        for (const int centre : {x - distance, x + distance}) {
            EXPECT_LE(share(centre - 4, centre + 5), atPointer + 0.1) << "brighter " << distance << " pixels away";
        }
    }
    EXPECT_LT(share(x + 250, x + 300), 0.05) << "no darkness beside the spot";
    int step = 0;
    std::size_t stepAt = 0;
    for (std::size_t i = 1; i < dark.size(); ++i) {
        if (std::abs(light[i] - light[i - 1]) < 4 && std::abs(dark[i] - dark[i - 1]) > step) {
            step = std::abs(dark[i] - dark[i - 1]);
            stepAt = i;
        }
    }
    EXPECT_LT(step, 8) << "a step at x " << stepAt;
}

class BrimlockPlaythroughTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELMO_REQUIRE_DISPLAY();
        // The window must keep the focus: an inactive game waits for messages.
        display = std::make_unique<test::ExclusiveDisplay>();
        positions = ReadPositions();
    }

    std::string Script(const std::string & steps) const { return test::InputScript(positions, steps); }

    std::unique_ptr<test::ExclusiveDisplay> display;
    std::map<std::string, std::string> positions;
};

TEST_F(BrimlockPlaythroughTest, ANewPlayerPlaysTwoLevelsAndFindsEverythingSavedOnTheNextStart)
{
    GameRun run;
    std::string steps = c_IntoTheFirstLevel;
    // The first level's tutorial: "don't show again" checked, then a click inside it. Ten
    // clicks on nothing within a moment bring the penalty; once it is over, every object.
    steps += "900 shot level\n905 at 332 228\n907 at 460 262\n";
    for (int i = 0; i < 10; ++i) {
        steps += std::to_string(920 + 4 * i) + " at " + std::to_string(350 + 2 * i) + " 200\n";
    }
    steps += "970 shot penalty\n";
    steps += FindEverything("mill", c_MillObjects, 1300);
    // The awards of the trophies won on the way and at the end, the level solved and the next
    // level; from its pause menu to the boxes, where the shop sells a hint for the coins just
    // won; back into the boxes' second level, the scripted one.
    steps += "1760 shot award\n" + ThroughTheAwards(1765, 3) +
             "2060 shot solved\n2065 click LevelSolved/NextLevel\n"
             "2110 click GameUI/Menu\n2165 click PauseMenu/ChooseBox\n"
             "2265 click ChooseBox/BuyTools\n2360 shot shop\n2365 click ToolsShop/tool_1\n2460 shot bought\n"
             "2465 click ToolsShop/Close\n2560 click ChooseBox/box_mill\n2665 click ChooseLevel/attic\n"
             "2690 shot fade\n2760 shot remark\n2765 at 300 228\n"
             "2860 click GameUI/tool_1\n2880 shot hint\n"
             "2960 shot attic\n";
    // The attic's objects found, on to the box's next level: the night garden, dark until the
    // flashlight lights it.
    steps += FindEverything("attic", {"teddy", "latchkey", "doll", "mirror", "socks", "violin", "scroll", "hourglass"}, 2970);
    // The pointer stands in the dark garden before the flashlight lights it. The shed's lit
    // window opens its close-up; a click beside it closes it again.
    steps += "3300 click LevelSolved/NextLevel\n3490 at 400 200\n3500 shot night\n3505 click GameUI/tool_8\n"
             "3540 shot lit\n3545 click location_garden/shedwindow\n3580 shot closeup\n3585 at 400 60\n"
             "3620 shot closed\n";
    // The garden is the box's last level: its level-end popup has no next level. A click
    // beside the popup and one on the grey button leave it up; the level list's button leads
    // on, and from the list and the boxes back to the menu.
    steps += FindEverything("garden", {"frog", "gloves", "hedgehog", "ladybird", "mushroom", "owl", "pear", "snail",
                                       "sunflower"}, 3630);
    steps += "4000 shot garden-solved\n4005 at 60 60\n4050 click LevelSolved/NextLevel\n4100 shot still-solved\n"
             "4105 click LevelSolved/ChooseLevel\n4205 click ChooseLevel/Close\n4305 click ChooseBox/Close\n"
             "4405 click MainMenu/Achievements\n4500 shot trophies\n4505 click TrophyRoom/Close\n"
             "4600 click MainMenu/Exit\n4650 shot exit\n4655 at 329 325\n"
             // Only the window's close would end the run here: yes must end it first.
             "4950 shot never\n";
    ASSERT_EQ(run.Run("", Script(steps)), 0) << test::ReadWholeFile(run.Folder() / "output.txt");
    EXPECT_EQ(Identify("%w %h", run.Frame("intro")), "800 600");
    EXPECT_GT(std::atoi(Identify("%k", run.Frame("intro")).c_str()), 1);

    const std::string log = run.Log();
    ASSERT_TRUE(InOrder(log, {"TScreen show. Id: framework/Screens/Intro", "TScreen show. Id: framework/Screens/MainMenu",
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
                            "TScreen show. Id: project/Popups/LevelSolved",
                            "TButton click. Mouse: Left. Id: project/Popups/LevelSolved/TObjects/TButton/ChooseLevel",
                            "TScreen show. Id: project/Screens/ChooseLevel",
                            "TScreen show. Id: framework/Screens/TrophyRoom",
                            "TButton click. Mouse: Left. Id: framework/Popups/Message/TObjects/TButton/Yes",
                            "BrimGame destroyed"}));
    for (const char * cleared : {"OnObjectFound: Level 1/cup", "OnObjectFound: Level 1/key", "OnObjectFound: Level 1/bell",
                                 "OnObjectFound: Level 1/hat", "OnObjectFound: Level 1/book",
                                 "OnObjectFound: Level 1/scissors", "OnObjectFound: Level 1/clock",
                                 "OnObjectFound: Level 1/glasses", "OnObjectFound: Level 1/thread"}) {
        EXPECT_NE(log.find(cleared), std::string::npos) << cleared;
    }
    EXPECT_EQ(log.find("Scripted run over"), std::string::npos) << "the window's close ended the game, not Exit";
    // Neither the click beside the garden's level-end popup nor the one on its grey button
    // ended it.
    const std::size_t gardenSolved =
        log.find("TScreen show. Id: project/Popups/LevelSolved", log.find("SetCurrentLocation: garden"));
    const std::string whileSolved = log.substr(
        gardenSolved, log.find("TButton click. Mouse: Left. Id: project/Popups/LevelSolved/TObjects/TButton/ChooseLevel") -
                          gardenSolved);
    EXPECT_EQ(whileSolved.find("TButton click. Mouse: Left. Id:"), std::string::npos) << whileSolved;
    EXPECT_EQ(whileSolved.find("TScreen show. Id: project/Screens/ChooseLevel"), std::string::npos) << whileSolved;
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
    ExpectASpotAtThePointer(run.Frame("night"), run.Frame("lit"), 400, 200);
    // The close-up covers a good part of the garden, and is gone again after the click beside it.
    EXPECT_GT(DifferentPixels(run.Frame("closeup"), run.Frame("lit")), 60000);
    // Above the panel: the flashlight's tooltip shows in one of the two frames.
    const auto sceneOf = [&run](const char * shot) {
        const std::string scene = run.Folder() / (std::string("scene-") + shot + ".png");
        test::RunCommand("convert " + test::QuoteForShell(run.Frame(shot)) + " -crop 800x400+0+0 +repage " +
                         test::QuoteForShell(scene));
        return scene;
    };
    EXPECT_LT(DifferentPixels(sceneOf("closed"), sceneOf("lit")), 4000);

    // What the game saved.
    const std::string user = run.Folder() / "data/Velmocore/Brimlock/UserData/";
    EXPECT_EQ(XPath("/PlayerManager/Players/Player/Name/text()", user + "PlayerManager.xml"), "Tester");
    const std::string save = user + XPath("string(/PlayerManager/ActivePlayer)", user + "PlayerManager.xml") + "/save1.dat";
    EXPECT_EQ(XPath("string(/GameState/Loc_mill/LevelStates/Level[LevelName='WordListLevel']/NumberOfStars)", save), "2");
    const long earned = std::atol(XPath("string(/GameState/EarnedCoins)", save).c_str());
    EXPECT_GT(earned, 0);
    // The hint costs 400; the player had 3, bought 1 and used 1.
    EXPECT_EQ(XPath("string(/GameState/CoinBalance)", save), std::to_string(earned - 400));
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
    const std::filesystem::path copy = run.CopyTheGame();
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
                                       test::QuoteForShell(run.Folder() / "long.txt") + " " + test::TimeoutCommand(c_GameRunLimit) +
                                       program + " >/dev/null 2>&1 </dev/null & echo $!",
                      pid),
            0);
        pid = pid.substr(0, pid.find('\n'));
        EXPECT_EQ(test::RunCommand(test::WaitUntilCommand(
                      c_GameRunLimit, "grep -qsF " + test::QuoteForShell(line) + " " + test::QuoteForShell(log))),
                  0);
        ASSERT_EQ(test::RunCommand("pkill -SEGV -P " + pid + " && " + test::TimeoutCommand(30) + "tail --pid=" + pid +
                                   " -f /dev/null"),
                  0);
    };
    // Runs the script to its end.
    const auto play = [&](const std::string & script) {
        test::WriteFileBytes(run.Folder() / "crash.txt", test::InputScript(positions, script));
        ASSERT_EQ(test::RunCommand("env " + variables + " VELMO_INPUT_SCRIPT=" +
                                   test::QuoteForShell(run.Folder() / "crash.txt") + " " + test::TimeoutCommand(c_GameRunLimit) +
                                   program + " >/dev/null 2>&1"),
            0);
    };
    crash(test::InputScript(positions, c_IntoTheFirstLevel), "TScreen activate. Id: project/Screens/Location");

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

// Makes the first level (the mill's) of a copy of the game run the given script, and the
// copy's project settings take more keys of "GameParameters".
void ChangeTheFirstLevel(const std::filesystem::path & copy, const std::string & script, const std::string & parameters)
{
    const std::string xml = (copy / "brimdata/GameData/xml/").string();
    const std::string edit = "import sys\n"
                             "levels, project = sys.argv[1] + 'levels.xml', sys.argv[1] + 'project.xml'\n"
                             "text = open(levels).read()\n"
                             "old = '<LuaScript>CadiMusic(\"gamemusic_level\")\\nRunHOTask()\\nWaitOp()\\n</LuaScript>'\n"
                             "assert old in text\n"
                             "open(levels, 'w').write(text.replace(old, '<LuaScript>' + sys.argv[2] + '</LuaScript>', 1))\n"
                             "text = open(project).read()\n"
                             "open(project, 'w').write(text.replace('<GameParameters>', '<GameParameters>' + sys.argv[3], 1))\n";
    EXPECT_EQ(test::RunCommand("python3 -c " + test::QuoteForShell(edit) + " " + test::QuoteForShell(xml) + " " +
                               test::QuoteForShell(script) + " " + test::QuoteForShell(parameters)),
              0);
}

// What the log of a run ended by SIGTERM holds: all of it, and what it held as the signal was
// sent.
struct SignalledLog {
    std::string atSignal;
    std::string after;
};

// Runs the first level with a script that loops for good, out of the instruction limit's
// reach, and sends SIGTERM once its location is shown. The game must end by itself.
SignalledLog SignalAnEndlessLevelScript(const std::map<std::string, std::string> & positions)
{
    GameRun run;
    const std::filesystem::path copy = run.CopyTheGame();
    ChangeTheFirstLevel(copy, "while true do end", "<ScriptInstructionLimit>2147483647</ScriptInstructionLimit>");
    test::WriteFileBytes(run.Folder() / "script.txt", test::InputScript(positions, std::string(c_IntoTheFirstLevel) + "100000 shot never\n"));
    // The game runs under timeout, which hands the signal on and answers the game's own exit
    // code, in a shell that writes it down.
    std::string pid;
    EXPECT_EQ(test::RunCommand("(env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_DATA_HOME=" +
                                   test::QuoteForShell(run.Folder() / "data") + " XDG_RUNTIME_DIR=" +
                                   test::QuoteForShell(run.Folder().Path()) + " VELMO_FRAME_TIME=0.0166667 VELMO_FRAMES_DIR=" +
                                   test::QuoteForShell(run.Folder() / "frames") + " VELMO_INPUT_SCRIPT=" +
                                   test::QuoteForShell(run.Folder() / "script.txt") + " " + test::TimeoutCommand(c_GameRunLimit) +
                                   test::QuoteForShell((copy / "frontend/brimlock").string()) +
                                   " >/dev/null 2>&1 </dev/null; echo $? >" + test::QuoteForShell(run.Folder() / "code.txt") +
                                   ") >/dev/null 2>&1 </dev/null & echo $!",
                               pid),
              0);
    pid = pid.substr(0, pid.find('\n'));
    const std::filesystem::path log = run.Folder() / "data/Velmocore/Brimlock/ProgramLog/Current/zyn1-debug.log";
    EXPECT_EQ(test::RunCommand(test::WaitUntilCommand(
                  c_GameRunLimit, "grep -qsF 'TScreen activate. Id: project/Screens/Location' " + test::QuoteForShell(log))),
              0);
    SignalledLog logged;
    logged.atSignal = test::ReadWholeFile(log);
    EXPECT_EQ(test::RunCommand("pkill -TERM -P " + pid + " && " + test::TimeoutCommand(c_GameRunLimit, "") + "tail --pid=" + pid + " -f /dev/null"), 0);
    EXPECT_EQ(test::ReadWholeFile(run.Folder() / "code.txt"), "0\n") << "the game ended by the signal, not by itself";
    logged.after = run.Log();
    return logged;
}

// A first level whose script loops for good, or calls itself for good in a tail call: the
// script ends with an error that names the level, the game goes on and ends at the close of
// its window. The loop of the game's functions reaches a small instruction limit in a few
// hundredths of a second, and the plain tail calls the default one in about a tenth: both far
// inside the two seconds of script time after which the frame bound would stop them instead,
// however slow or loaded the processor. SIGTERM, sent while such a script runs under a limit
// it cannot reach, stops the script and ends the game as the window's close does. The frame
// bound stops that loop after two seconds of its time: where the signal came after that (a
// crowded machine), the run showed nothing of the signal's stop and is made again.
TEST(BrimlockScriptTest, AnEndlessLevelScriptEndsWithAnErrorNamingTheLevel)
{
    const std::map<std::string, std::string> positions = ReadPositions();
    struct Case {
        const char * script;
        const char * limit;
        const char * instructions;
    };
    const Case cases[] = {
        {"while true do GetStateFlag('x') end", "<ScriptInstructionLimit>100000</ScriptInstructionLimit>", "100000"},
        {"local function f() return f() end f()", "", "10000000"},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.script);
        GameRun run;
        ChangeTheFirstLevel(run.CopyTheGame(), c.script, c.limit);
        const int code =
            run.Run("SDL_VIDEODRIVER=offscreen", test::InputScript(positions, std::string(c_IntoTheFirstLevel) + "1000 shot end\n"));
        EXPECT_LT(code, 124) << "the game did not end by itself";
        const std::string log = run.Log();
        const std::size_t level = log.find("BEGIN GameState::SetCurrentLocation: mill");
        ASSERT_NE(level, std::string::npos) << log;
        EXPECT_NE(log.find(std::string("levels.xml: mill/WordListLevel:1: the script ran ") + c.instructions +
                               " instructions without letting the game go on",
                           level),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("Scripted run over", level), std::string::npos) << log;
    }

    const std::string frames = "levels.xml: mill/WordListLevel:1: the script took more than";
    constexpr int c_Tries = 3;
    for (int attempt = 1; attempt <= c_Tries; ++attempt) {
        const SignalledLog logged = SignalAnEndlessLevelScript(positions);
        if (logged.atSignal.find(frames) != std::string::npos && attempt < c_Tries) {
            continue;
        }
        EXPECT_NE(logged.after.find("levels.xml: mill/WordListLevel:1: the script was stopped because the game is ending"),
                  std::string::npos)
            << "try " << attempt << ":\n" << logged.after;
        EXPECT_EQ(logged.after.find("without letting the game go on"), std::string::npos) << logged.after;
        EXPECT_EQ(logged.after.find(frames), std::string::npos) << logged.after;
        return;
    }
}

// A player's progress in the saved game of the demonstration data: a first start into the
// first level, its tutorial put away for good, the window closed there; then what the player
// would have won since is added to the save: three stars in the attic, the trophy "Streak"
// and a flag of the story. The mill's level script may then be broken. That first start is
// the same for every test: it is played once per build, and its data home copied.
class SavedProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        positions = ReadPositions();
        copy = run.CopyTheGame();
        const std::string steps = std::string(c_IntoTheFirstLevel) + "900 at 332 228\n907 at 460 262\n960 shot level\n";
        const std::string script = test::InputScript(positions, steps);
        ASSERT_TRUE(test::MadeOncePerBuild("saved-progress-first", test::WhatTheGamePlays() + script,
                                           run.Folder() / "data", [this, &script] {
                                               const int code = run.Run("SDL_VIDEODRIVER=offscreen", script);
                                               EXPECT_EQ(code, 0) << run.Output();
                                               return code == 0;
                                           }));
        const std::string user = run.Folder() / "data/Velmocore/Brimlock/UserData/";
        player = user + XPath("string(/PlayerManager/ActivePlayer)", user + "PlayerManager.xml");
        ASSERT_EQ(test::RunCommand("python3 -c " + test::QuoteForShell(c_AddProgress) + " " +
                                   test::QuoteForShell(player + "/save1.dat")),
                  0);
        before = Progress();
        ASSERT_THAT(before, ::testing::IsSupersetOf({"attic stars 3", "Streak", "story_door_open", "TutorialChecked"}));
    }

    // The stars of the attic, the trophies and the flags of the newest save.
    std::set<std::string> Progress() const { return ProgressOf(player + "/save1.dat"); }
    // Those of a save.
    static std::set<std::string> ProgressOf(const std::string & save)
    {
        std::set<std::string> items = {
            "attic stars " + XPath("string(/GameState/Loc_attic/LevelStates/Level[LevelName='WordListLevel']/NumberOfStars)",
                                   save)};
        for (const char * list : {"string(/GameState/Trophies/CollectedTrophies)", "string(/GameState/StateFlags)"}) {
            std::istringstream names(XPath(list, save));
            for (std::string name; std::getline(names, name, ',');) {
                items.insert(name);
            }
        }
        return items;
    }

    // The mill's level script fails at once.
    void BreakTheMillScript() const
    {
        const std::string levels = (copy / "brimdata/GameData/xml/levels.xml").string();
        ASSERT_EQ(test::RunCommand("python3 -c " + test::QuoteForShell(c_BreakTheMill) + " " + test::QuoteForShell(levels)),
                  0);
    }

    static constexpr const char * c_AddProgress =
        "import sys, xml.etree.ElementTree as ET\n"
        "tree = ET.parse(sys.argv[1]); root = tree.getroot()\n"
        "def child(parent, name):\n"
        "    node = parent.find(name)\n"
        "    return node if node is not None else ET.SubElement(parent, name)\n"
        "flags = child(root, 'StateFlags')\n"
        "flags.text = ','.join(sorted(set(filter(None, (flags.text or '').split(','))) | {'story_door_open'}))\n"
        "child(child(root, 'Trophies'), 'CollectedTrophies').text = 'Streak'\n"
        "levels = child(child(root, 'Loc_attic'), 'LevelStates')\n"
        "level = next((l for l in levels if l.findtext('LevelName') == 'WordListLevel'), None)\n"
        "if level is None:\n"
        "    level = ET.SubElement(levels, 'Level')\n"
        "for name, value in (('LevelName', 'WordListLevel'), ('BestScore', '700'), ('NumberOfStars', '3')):\n"
        "    child(level, name).text = value\n"
        "tree.write(sys.argv[1])\n";
    static constexpr const char * c_BreakTheMill =
        "import sys, xml.etree.ElementTree as ET\n"
        "tree = ET.parse(sys.argv[1])\n"
        "for location in tree.getroot():\n"
        "    if location.findtext('LocationName') == 'mill' or location.get('LocationName') == 'mill':\n"
        "        for script in location.iter('LuaScript'):\n"
        "            script.text = 'error(\"the mill is broken\")'\n"
        "tree.write(sys.argv[1])\n";
    // The second start's way into the mill, for a player who has seen the tutorials.
    static constexpr const char * c_IntoTheMill = "205 click MainMenu/Play\n310 click ChooseBox/box_mill\n"
                                                  "415 click ChooseLevel/mill\n";

    GameRun run;
    std::filesystem::path copy;
    std::map<std::string, std::string> positions;
    std::string player;
    std::set<std::string> before;
};

// The level's error shows and the menu comes back; the game keeps the player's progress and
// saves it at the end as it was, and the next start has all of it.
TEST_F(SavedProgressTest, ALevelWhoseScriptFailsCostsNoProgress)
{
    BreakTheMillScript();
    const std::string steps = std::string(c_IntoTheMill) + "520 shot error\n525 key Return\n630 shot menu\n";
    ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", test::InputScript(positions, steps)), 0) << run.Output();
    const std::string log = run.Log();
    const std::size_t error = log.find("the mill is broken");
    ASSERT_NE(error, std::string::npos) << log;
    EXPECT_NE(log.find("TScreen show. Id: framework/Screens/MainMenu", error), std::string::npos) << log;
    EXPECT_THAT(Progress(), ::testing::IsSupersetOf(before));

    ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen VELMO_RUN_FRAMES=250"), 0) << run.Output();
    EXPECT_NE(run.Log().find("END GameState::LoadGameStateImpl."), std::string::npos);
    EXPECT_THAT(Progress(), ::testing::IsSupersetOf(before));
}

// The player's folder lies on a file system that is full. Leaving the level saves, which
// fails: the player reads where and why, and plays on in the menu; the save at the end fails
// too, and the program ends with 1. The saves on the full disk are as they were, without
// leftovers, and a start on them has every star, trophy and flag.
TEST_F(SavedProgressTest, ASaveOnAFullDiskCostsNoProgress)
{
    if (test::RunCommand("unshare -rm true 2>/dev/null") != 0) {
        GTEST_SKIP() << "needs a mount namespace of its own";
    }
    const std::filesystem::path held = run.Folder() / "held";
    const std::filesystem::path after = run.Folder() / "after";
    std::filesystem::copy(player, held);
    std::filesystem::create_directory(after);
    const std::string folder = test::QuoteForShell(player);
    const std::string wrapper = "mount -t tmpfs -o size=64k tmpfs " + folder + " && cp -a held/. " + folder +
                                " && { dd if=/dev/zero of=" + folder + "/filler bs=1k 2>/dev/null; true; } && "
                                "{ GAME; code=$?; cp -a " + folder + "/. after/; exit $code; }";
    const std::string steps = std::string(c_IntoTheMill) + "520 click GameUI/Menu\n575 click PauseMenu/MainMenu\n"
                              "680 shot save-failed\n685 key Return\n790 shot menu\n";
    EXPECT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", test::InputScript(positions, steps), wrapper), 1) << run.Output();

    const std::string text = "The game could not be saved in the folder \"" + player + "\": No space left on device.";
    const std::string log = run.Log();
    const std::size_t failed = log.find("(Exception) " + text);
    ASSERT_NE(failed, std::string::npos) << log;
    const std::size_t told = log.find("TScreen show. Id: framework/Popups/Message", failed);
    EXPECT_NE(told, std::string::npos) << log;
    EXPECT_NE(log.find("TScreen show. Id: framework/Screens/MainMenu", told), std::string::npos) << log;
    EXPECT_NE(run.Output().find("ZYN1 Exception: " + text), std::string::npos) << run.Output();

    std::vector<std::string> files;
    for (const auto & entry : std::filesystem::directory_iterator(after)) {
        const std::string name = entry.path().filename().string();
        files.push_back(name);
        if (name != "filler") {
            EXPECT_EQ(test::ReadWholeFile(entry.path()), test::ReadWholeFile(held / name)) << name;
        }
    }
    std::vector<std::string> kept = {"filler"};
    for (const auto & entry : std::filesystem::directory_iterator(held)) {
        kept.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(files, ::testing::UnorderedElementsAreArray(kept));

    std::filesystem::remove(after / "filler");
    std::filesystem::copy(after, player, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen VELMO_RUN_FRAMES=250"), 0) << run.Output();
    EXPECT_THAT(Progress(), ::testing::IsSupersetOf(before));
}

// Root opens any file whatever its mode, so the runs that need files the player cannot open
// switch to the user nobody, who is given the run's folder; they need root for that.
bool RunAsNobody(GameRun & run)
{
    const std::string nobody = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    if (::geteuid() != 0 || test::RunCommand(nobody + "true 2>/dev/null") != 0) {
        return false;
    }
    run.SetUser(nobody);
    return test::RunCommand("chown -R nobody:nogroup " + test::QuoteForShell(run.Folder().Path())) == 0;
}

// Three saves that the player's user cannot open (mode 000, as a start under another user
// leaves them) are no damaged saves: two games as that user end with every one of them there
// byte for byte. The player reads at the start which files, why, and that this game cannot be
// saved; the end's save is refused, and the run ends with 1, as a save that fails does.
TEST_F(SavedProgressTest, SavesThatCannotBeOpenedOutlastTwoGames)
{
    if (!RunAsNobody(run)) {
        GTEST_SKIP() << "needs root, to run the game as the user nobody";
    }
    const std::vector<std::string> names = {"save1.dat", "save2.dat", "save3.dat"};
    std::vector<std::string> saves;
    std::string bytes = test::ReadWholeFile(player + "/save1.dat");
    for (const std::string & name : names) {
        bytes.insert(bytes.rfind("</GameState>"), "<Note>" + name + "</Note>");
        test::WriteFileBytes(player + "/" + name, bytes);
        saves.push_back(bytes);
        std::filesystem::permissions(player + "/" + name, std::filesystem::perms::none);
    }

    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        // Return confirms the message; the run then ends in the menu, and the game saves.
        EXPECT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", "28 shot told\n30 key Return\n240 shot menu\n"), 1)
            << run.Output();
        const std::string log = run.Log();
        const std::string told = "The file \"" + player + "/save1.dat\" cannot be opened: Permission denied.";
        const std::size_t failed = log.find(told);
        EXPECT_NE(failed, std::string::npos) << log;
        const std::string shown = test::ReadWholeFile(run.Folder() / "frames/told.txt");
        EXPECT_NE(shown.find("no save file can be written"), std::string::npos) << shown;
        EXPECT_NE(log.find("TScreen show. Id: framework/Popups/Message", failed), std::string::npos);
        EXPECT_EQ(log.find("END GameState::LoadGameStateImpl."), std::string::npos) << log;
        EXPECT_NE(run.Output().find("ZYN1 Exception: The game could not be saved in the folder \"" + player +
                                    "\": None of the files save1.dat, save2.dat and save3.dat can be opened"),
                  std::string::npos)
            << run.Output();
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string path = player + "/" + names[i];
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::none) << path;
        EXPECT_EQ(test::ReadWholeFile(path), saves[i]) << path;
    }
}

// One save that the player cannot open costs no game's progress. Its own (mode 000) or
// another user's (root's 0600), whichever generation it is: two games as the player each start
// with a message that names the file, why, its owner and rights, that nothing was deleted and
// what to do, all of it inside the window; each game's end saves beside the kept file, the
// older saves shift past it, and the next game goes on from the newest. The kept file is
// there byte for byte with its owner and mode, and the progress of the first start is in
// every save the games wrote. A folder of the player that cannot be entered is named at the
// start, offers no tutorial, and keeps every file; the end's save is refused then.
TEST_F(SavedProgressTest, ASaveThatCannotBeOpenedCostsNoGamesProgress)
{
    if (!RunAsNobody(run)) {
        GTEST_SKIP() << "needs root, to run the game as the user nobody";
    }
    const std::filesystem::path held = run.Folder() / "held";
    std::string bytes = test::ReadWholeFile(player + "/save1.dat");
    for (const char * name : {"save1.dat", "save2.dat", "save3.dat"}) {
        bytes.insert(bytes.rfind("</GameState>"), std::string("<Note>") + name + "</Note>");
        test::WriteFileBytes(player + "/" + name, bytes);
    }
    std::filesystem::copy(player, held);
    const struct {
        const char * file;
        const char * owner;
        std::filesystem::perms mode;
        // Each generation after each game: "k" kept, "n" written by this game, "p" by the game
        // before, "1", "2", "3" the save of that name before the first game, "-" missing.
        std::vector<std::string> after;
    } cases[] = {
        {"save2.dat", "nobody", std::filesystem::perms::none, {"nk1", "nkp"}},
        {"save3.dat", "root", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, {"n1k", "npk"}},
        {"save1.dat", "root", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, {"kn2", "knp"}},
        {"", "nobody", std::filesystem::perms::none, {"123", "123"}},
    };
    for (const auto & c : cases) {
        const std::string kept = *c.file ? player + "/" + c.file : player;
        SCOPED_TRACE(kept + " of " + c.owner);
        std::filesystem::remove_all(player);
        std::filesystem::copy(held, player);
        ASSERT_EQ(test::RunCommand("chown -R nobody:nogroup " + test::QuoteForShell(player) + " && chown " + c.owner +
                                   " " + test::QuoteForShell(kept)),
                  0);
        std::filesystem::permissions(kept, c.mode);
        std::map<std::string, std::string> before;
        for (const char * name : {"save1.dat", "save2.dat", "save3.dat"}) {
            before[name] = test::ReadWholeFile(held / name);
        }
        std::string previous;
        std::string written;
        for (int game = 1; game <= 2; ++game) {
            SCOPED_TRACE("game " + std::to_string(game));
            EXPECT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", "28 shot told\n30 key Return\n240 shot menu\n"),
                      *c.file != '\0' ? 0 : 1)
                << run.Output();
            const std::string log = run.Log();
            const std::string told = (*c.file ? "The file \"" : "The folder \"") + kept + "\" cannot be opened: Permission denied.";
            const std::size_t at = log.find(told);
            ASSERT_NE(at, std::string::npos) << log;
            EXPECT_NE(log.find("TScreen show. Id: framework/Popups/Message", at), std::string::npos) << log;
            EXPECT_THAT(test::DrawnTextFaults(test::ReadWholeFile(run.Folder() / "frames/told.layout")), ::testing::IsEmpty());
            const std::string shown = test::ReadWholeFile(run.Folder() / "frames/told.txt");
            EXPECT_NE(shown.find(std::string("owner ") + c.owner), std::string::npos) << shown;
            EXPECT_NE(shown.find("Nothing was deleted"), std::string::npos) << shown;
            EXPECT_NE(shown.find("your user \"nobody\""), std::string::npos) << shown;
            EXPECT_EQ(log.find("END GameState::LoadGameStateImpl.") != std::string::npos, *c.file != '\0');

            std::map<std::string, std::string> now;
            for (int i = 0; i < 3; ++i) {
                const std::string name = "save" + std::to_string(i + 1) + ".dat";
                const char expected = c.after[static_cast<std::size_t>(game - 1)][static_cast<std::size_t>(i)];
                SCOPED_TRACE(name + " " + expected);
                const std::string path = player + "/" + name;
                if (expected == 'k') {
                    EXPECT_EQ(std::filesystem::status(path).permissions(), c.mode);
                    continue;
                }
                now[name] = test::ReadWholeFile(path);
                if (expected == 'n') {
                    EXPECT_EQ(now[name].find("<Note>"), std::string::npos);
                    EXPECT_THAT(ProgressOf(path), ::testing::IsSupersetOf(this->before));
                    written = now[name];
                } else if (expected == 'p') {
                    EXPECT_EQ(now[name], previous);
                } else {
                    EXPECT_EQ(now[name], before[std::string("save") + expected + ".dat"]);
                }
            }
            previous = written;
        }
        ASSERT_EQ(test::RunCommand("chmod u+rwx " + test::QuoteForShell(kept)), 0);
        const std::filesystem::path original = *c.file ? held / c.file : held;
        if (*c.file) {
            EXPECT_EQ(test::ReadWholeFile(kept), test::ReadWholeFile(original));
        } else {
            for (const auto & entry : std::filesystem::directory_iterator(held)) {
                EXPECT_EQ(test::ReadWholeFile(std::filesystem::path(player) / entry.path().filename()),
                          test::ReadWholeFile(entry.path()));
            }
        }
    }
}

// The kind of what is at a path, links not followed: "folder", "FIFO", "link", "file" or
// "missing".
std::string KindAt(const std::string & path)
{
    const std::filesystem::file_status status = std::filesystem::symlink_status(path);
    switch (status.type()) {
    case std::filesystem::file_type::directory: return "folder";
    case std::filesystem::file_type::fifo: return "FIFO";
    case std::filesystem::file_type::symlink: return "link";
    case std::filesystem::file_type::regular: return "file";
    default: return "missing";
    }
}

// Something that is no file in place of a save, the player's settings, the player list, or a
// folder that holds them (a folder, a FIFO, a link that leads nowhere, as to a disk not
// mounted, or a loop of links) makes no start wait and is taken for nothing new: the start
// names it and why, it stays as it was, and nothing else of the player's is lost. In place of
// the newest save, the game's end saves beside it; a player's folder that is not there is no
// new player, so the tutorial is not offered.
TEST_F(SavedProgressTest, NoFileInPlaceOfASaveAListOrSettingsHangsOrIsTakenForNew)
{
    const std::string user = run.Folder() / "data/Velmocore/Brimlock/UserData";
    const std::filesystem::path held = run.Folder() / "held";
    for (const char * older : {"/save2.dat", "/save3.dat"}) {
        std::filesystem::copy_file(player + "/save1.dat", player + older, std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::copy(user, held, std::filesystem::copy_options::recursive);
    const std::string nowhere = run.Folder() / "unmounted/saves";
    const std::string link = "It is a symbolic link, not a file.";
    const struct {
        std::string place;
        const char * kind;
        std::string plant;
        // What the start says after the place's path in double quotes.
        std::string told;
        // A file that the game's end writes beside it ("" for none).
        std::string beside;
    } cases[] = {
        {player + "/save1.dat", "FIFO", "mkfifo {P}", "cannot be opened: It is a FIFO, not a file.", player + "/save2.dat"},
        {player + "/save1.dat", "folder", "mkdir {P}", "cannot be opened: It is a folder, not a file.", player + "/save2.dat"},
        {player + "/save1.dat", "link", "ln -s " + nowhere + " {P}", "cannot be opened: " + link, player + "/save2.dat"},
        {player + "/framework.dat", "FIFO", "mkfifo {P}", "cannot be opened: It is a FIFO, not a file.", ""},
        {user + "/PlayerManager.xml", "FIFO", "mkfifo {P}", "cannot be opened: It is a FIFO, not a file.", ""},
        {user + "/PlayerManager.xml", "link", "ln -s {P} {P}", "cannot be opened: " + link, ""},
        {player, "link", "ln -s " + nowhere + " {P}", "cannot be opened: It is a symbolic link to \"" + nowhere + "\", which is not there.", ""},
        {player, "link", "ln -s {P} {P}", "cannot be opened: It is a symbolic link to \"" + player + "\", which is a loop of links.", ""},
        {user, "FIFO", "mkfifo {P}", "cannot be opened: It is a FIFO, not a folder.", ""},
        {user, "link", "ln -s " + nowhere + " {P}", "cannot be opened: It is a symbolic link to \"" + nowhere + "\", which is not there.", ""},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.place + " as " + c.plant);
        std::filesystem::remove_all(user);
        std::filesystem::copy(held, user, std::filesystem::copy_options::recursive);
        std::string plant = "rm -rf {P} && " + c.plant;
        const std::string quoted = test::QuoteForShell(c.place);
        for (std::size_t at = plant.find("{P}"); at != std::string::npos; at = plant.find("{P}", at + quoted.size())) {
            plant.replace(at, 3, quoted);
        }
        ASSERT_EQ(test::RunCommand(plant), 0);
        ASSERT_EQ(KindAt(c.place), c.kind);
        const int code = run.Run("SDL_VIDEODRIVER=offscreen", "28 shot told\n30 key Return\n240 shot menu\n");
        EXPECT_TRUE(code == 0 || code == 1) << "the run did not end by itself: " << code << "\n" << run.Output();
        const std::string log = run.Log();
        EXPECT_NE(log.find("\"" + c.place + "\" " + c.told), std::string::npos) << log;
        EXPECT_EQ(log.find("framework/Popups/NewPlayer"), std::string::npos) << "taken for a new player";
        EXPECT_EQ(log.find("TutorialQuestion"), std::string::npos) << "taken for a new player";
        EXPECT_EQ(KindAt(c.place), c.kind) << "moved or deleted";
        if (!c.beside.empty()) {
            EXPECT_EQ(KindAt(c.beside), "file");
            EXPECT_THAT(ProgressOf(c.beside), ::testing::IsSupersetOf(before));
        }
    }
}

// One level of the data home where a test plants an entry of another kind: its path below the
// test's folder ({PLAYER} stands for the player's folder), and whether a folder belongs there.
struct EntryLevel {
    const char * name;
    const char * path;
    bool folder;
};

// The entries that are no file or folder of the game's own: a folder where a file belongs, and
// every kind of entry that is neither.
std::vector<test::PlantedKind> EntryKinds()
{
    std::vector<test::PlantedKind> kinds = {test::PlantedFolder()};
    kinds.insert(kinds.end(), test::PlantedKinds().begin(), test::PlantedKinds().end());
    return kinds;
}

// What the start says of the entry kind at the level, in the log or on standard error.
std::string SaidAtTheStart(const EntryLevel & level, const test::PlantedKind & kind, const std::string & place,
    const std::string & outside)
{
    const std::string name = kind.name;
    const std::string quoted = "\"" + place + "\"";
    const std::string level_ = level.name;
    if (level_ == "ProgramLog" || level_ == "Current" || level_ == "Previous" || level_ == "the log file") {
        const std::string beside = level.folder ? place + "-2" : place.substr(0, place.size() - 4) + "-2.log";
        return quoted + " is kept as it is: It is " + kind.said + ", not " + (level.folder ? "a folder" : "a file") +
               ". The log uses \"" + beside + "\" instead.";
    }
    if (level_ == "the crash report") {
        return quoted + " is kept as it is: It is " + kind.said + ", not a file. The crash report uses \"" +
               place.substr(0, place.size() - 4) + "-2.dmp\" instead.";
    }
    if (level_ == "ProgramData" || level_ == "RunGuard") {
        return quoted + " is kept as it is: It is " + kind.said + ", not " + (level.folder ? "a folder" : "a file") +
               ". " + (level.folder ? "The game" : "The crash monitor") + " uses \"" + place + "-2\" instead.";
    }
    if (level_ == "save1.new.dat") {
        return "The file " + quoted + " cannot be opened: It is " + kind.said + ", not a file. It is kept as it is.";
    }
    if (level_ == "the data home's folders") {
        const std::string folder = "Its folder " + quoted + " is ";
        return name == "a FIFO"                      ? folder + "a FIFO, not a folder."
               : name == "a socket"                  ? folder + "a socket, not a folder."
               : name == "a link to a device"        ? folder + "a device, not a folder."
               : name == "a link that leads nowhere" ? std::string("No such file or directory.")
                                                     : std::string("Too many levels of symbolic links.");
    }
    // The player's folder and "UserData".
    if (name == "a FIFO" || name == "a socket") {
        return quoted + " cannot be opened: It is " + kind.said + ", not a folder.";
    }
    const std::string link = quoted + " cannot be opened: It is a symbolic link to \"";
    return name == "a link to a device"          ? link + "/dev/null\", which is no folder."
           : name == "a link that leads nowhere" ? link + outside + "-gone\", which is not there."
           : name == "a loop of links"           ? link + place + "\", which is a loop of links."
                                                 : link + outside + "\", which is not followed.";
}

// Every log the game wrote in the data home's log folders and those beside them, and its
// standard output and error.
std::string EverythingSaid(const GameRun & run, const std::string & home)
{
    std::string said = run.Output();
    if (!std::filesystem::is_directory(home)) {
        return said;
    }
    // Links are looked at as themselves: one in a log's place leads nowhere the game wrote.
    const auto isFolder = [](const std::filesystem::path & path) {
        return std::filesystem::is_directory(std::filesystem::symlink_status(path));
    };
    for (const auto & entry : std::filesystem::directory_iterator(home)) {
        if (entry.path().filename().string().rfind("ProgramLog", 0) != 0 || !isFolder(entry.path())) {
            continue;
        }
        for (const auto & file : std::filesystem::recursive_directory_iterator(entry.path())) {
            if (std::filesystem::is_regular_file(std::filesystem::symlink_status(file.path())) &&
                file.path().extension() == ".log") {
                said += test::ReadWholeFile(file.path().string());
            }
        }
    }
    return said;
}

// The current log folder that a run wrote its engine log in ("" for none).
std::string CurrentLogFolder(const std::string & home)
{
    for (const char * logs : {"ProgramLog", "ProgramLog-2"}) {
        for (const char * current : {"Current", "Current-2"}) {
            const std::string logsFolder = home + "/" + logs;
            const std::string folder = logsFolder + "/" + current;
            for (const char * log : {"/zyn1-debug.log", "/zyn1-debug-2.log"}) {
                std::error_code unreachable;
                if (std::filesystem::is_directory(std::filesystem::symlink_status(logsFolder, unreachable)) &&
                    std::filesystem::is_directory(std::filesystem::symlink_status(folder, unreachable)) &&
                    std::filesystem::is_regular_file(std::filesystem::symlink_status(folder + log, unreachable))) {
                    return folder;
                }
            }
        }
    }
    return std::string();
}

// Starts the game as a run does (through the wrapper, if any) and crashes it once it shows its
// first screen (a blocked player list keeps the menu away), as the engine log in the log
// folder tells. Only the logs are read, never what is planted among them (grep would wait on a
// FIFO).
void CrashAtTheFirstScreen(GameRun & run, const std::string & script, const std::string & wrapper,
    const std::string & logFolder)
{
    // The logs written, not what is planted among them.
    ASSERT_EQ(test::RunCommand("find " + test::QuoteForShell(logFolder) +
                               " -maxdepth 1 -type f -name 'zyn1-debug*.log' -delete"),
              0);
    std::string command = run.Command("SDL_VIDEODRIVER=offscreen", script + "100000 shot never\n");
    if (!wrapper.empty()) {
        std::string wrapped = wrapper;
        wrapped.replace(wrapped.find("GAME"), 4, "exec " + command);
        command = "unshare -rm sh -c " + test::QuoteForShell(wrapped);
    }
    std::string pid;
    ASSERT_EQ(test::RunCommand("cd " + test::QuoteForShell(run.Folder().Path()) + " || exit 1; " + command +
                                   " </dev/null & echo $!",
                  pid),
              0);
    pid = pid.substr(0, pid.find('\n'));
    EXPECT_EQ(test::RunCommand(test::WaitUntilCommand(
                  c_GameRunLimit, "grep -qsF 'TScreen show. Id: ' /dev/null $(find " +
                                      test::QuoteForShell(logFolder) + " -maxdepth 1 -type f -name 'zyn1-debug*.log')")),
              0);
    // The game must still be running to be crashed: one that ended by itself wrote no report.
    ASSERT_EQ(test::RunCommand("pkill -SEGV -P " + pid + " && " + test::TimeoutCommand(c_GameRunLimit, "") +
                               "tail --pid=" + pid + " -f /dev/null"),
              0)
        << "the game had ended before the signal: "
        << test::ReadWholeFile(logFolder + "/zyn1-debug.log");
}

// Whether KeepTheCurrentLogs can be set up: it needs root, and runs the game as root of a user
// namespace of its own.
bool CanKeepTheCurrentLogs()
{
    return ::geteuid() == 0 && test::RunCommand("unshare -rm true 2>/dev/null") == 0;
}

// The command, run as root, after which the rotation of a game run through a wrapper (as root
// of a user namespace of its own, which has no rights over the files of users it does not
// map) cannot move "Current": an empty "Previous" in a sticky "ProgramLog", both of the user
// nobody, can be neither removed nor exchanged by another user, though anyone may write there.
std::string KeepTheCurrentLogs(const std::string & home)
{
    const std::string logs = test::QuoteForShell(home + "/ProgramLog");
    const std::string previous = test::QuoteForShell(home + "/ProgramLog/Previous");
    return "mkdir -p " + previous + " && chown nobody " + logs + " " + previous + " && chmod 1777 " + logs +
           " && chmod 777 " + previous;
}

void PrintTo(const EntryLevel & level, std::ostream * out)
{
    *out << level.name;
}

class DataHomeEntryTest : public SavedProgressTest, public ::testing::WithParamInterface<EntryLevel> {};

// An entry of every kind at each level of the data home: the start neither hangs nor takes
// it for its own; it says what the entry is, keeps it as it is, and reads or writes nothing
// outside the data home, not even where a link points. In the log's places, in those of the
// crash guard and of its folder "ProgramData" and in that of the crash report (said once) and
// in that of the pending save, the log, the guard, the report and the save go beside it, and
// the game's end saves the progress; in the player's folder, "UserData" and the folders above
// the data home, nothing can be saved and the start says why. A crash writes its report into
// the log folder in use, never where a link points.
TEST_P(DataHomeEntryTest, NoEntryIsFollowedWaitedOnOrLostAndTheLogAndSaveGoBeside)
{
    const EntryLevel & level = GetParam();
    const std::string data = run.Folder() / "data";
    const std::string home = data + "/Velmocore/Brimlock";
    const std::string outside = run.Folder() / "outside";
    const std::filesystem::path held = run.Folder() / "held";
    std::filesystem::copy(data, held, std::filesystem::copy_options::recursive);
    std::string place = level.path;
    place.replace(0, 0, run.Folder().Path() + "/");
    const std::size_t playerAt = place.find("{PLAYER}");
    if (playerAt != std::string::npos) {
        place.replace(playerAt, 8, std::filesystem::path(player).filename().string());
    }
    const bool logLevel = place.find("/ProgramLog") != std::string::npos;
    const bool programData = place.find("/ProgramData") != std::string::npos;
    const bool saves = logLevel || programData || place.find("save1.new") != std::string::npos;
    const bool aboveHome = place.size() < home.size();
    const bool crashReport = std::string(level.name) == "the crash report";
    const std::string script = "28 shot told\n30 key Return\n240 shot menu\n";
    // The log's file and the crash report's are kept in their folder only where the rotation
    // cannot move that folder.
    const bool keepCurrent = std::string(level.name) == "the log file" || crashReport;
    const std::string wrapper = keepCurrent ? std::string("GAME") : std::string();
    if (keepCurrent && !CanKeepTheCurrentLogs()) {
        GTEST_SKIP() << "needs root and a user namespace of its own";
    }
    for (const test::PlantedKind & kind : EntryKinds()) {
        const std::string kindName = kind.name;
        if (level.folder && kindName == test::PlantedFolder().name) {
            continue;
        }
        SCOPED_TRACE(std::string(level.name) + " as " + kind.name);
        std::filesystem::remove_all(data);
        std::filesystem::remove_all(outside);
        std::filesystem::copy(held, data, std::filesystem::copy_options::recursive);
        if (level.folder) {
            // Beside a file of no name of the game's, files named as those it writes and removes.
            std::filesystem::create_directories(outside);
            for (const char * name : {"file.txt", "RunGuard", "RunningWindow", "system.dat", "zyn1-debug.log"}) {
                test::WriteFileBytes(outside + "/" + name, "outside the data home");
            }
        } else {
            test::WriteFileBytes(outside, "outside the data home");
        }
        std::filesystem::remove_all(place);
        std::filesystem::create_directories(std::filesystem::path(place).parent_path());
        ASSERT_NO_FATAL_FAILURE(kind.plant(place, outside));
        if (keepCurrent) {
            ASSERT_EQ(test::RunCommand(KeepTheCurrentLogs(home)), 0);
        }
        const std::string untouched = test::SnapshotOf(outside);
        struct stat entry {};
        ASSERT_EQ(::lstat(place.c_str(), &entry), 0);
        const bool movedHome = aboveHome && kindName == "a link out of the data home";

        // The start and the save at the game's end.
        const int code = run.Run("SDL_VIDEODRIVER=offscreen", script, wrapper);
        EXPECT_TRUE(code == 0 || code == 1) << "the run did not end by itself: " << code << "\n" << run.Output();
        struct stat after {};
        ASSERT_EQ(::lstat(place.c_str(), &after), 0) << "deleted";
        EXPECT_EQ(after.st_ino, entry.st_ino) << "replaced";
        EXPECT_EQ(after.st_mode, entry.st_mode);
        if (movedHome) {
            // A link above the data home is the user's own move of it: the game lives there.
            EXPECT_TRUE(std::filesystem::is_regular_file(outside + "/Brimlock/ProgramLog/Current/zyn1-debug.log"));
            continue;
        }
        EXPECT_EQ(test::SnapshotOf(outside), untouched) << "read or written outside the data home";
        const std::string said = SaidAtTheStart(level, kind, place, outside);
        const std::string everything = EverythingSaid(run, aboveHome ? run.Folder().Path() : home);
        EXPECT_NE(everything.find(said), std::string::npos) << said << "\n" << everything;
        if (programData || crashReport) {
            EXPECT_EQ(everything.find(said), everything.rfind(said)) << "said more than once:\n" << everything;
        }
        std::cout << "[ said     ] " << level.name << " | " << kind.name << " | " << said << std::endl;
        if (saves) {
            EXPECT_NE(everything.find("END GameState::SaveGameState"), std::string::npos) << everything;
            EXPECT_THAT(Progress(), ::testing::IsSupersetOf(before));
        }
        if (aboveHome) {
            continue;
        }

        // A crash once the game shows its first screen: its report goes into the log folder in use,
        // beside what is kept in its place.
        const std::string logFolder = CurrentLogFolder(home);
        ASSERT_FALSE(logFolder.empty());
        ASSERT_NO_FATAL_FAILURE(CrashAtTheFirstScreen(run, script, wrapper, logFolder));
        const std::string report = logFolder + (crashReport ? "/crash-2.dmp" : "/crash.dmp");
        EXPECT_EQ(test::ReadWholeFile(report).rfind("Signal: 11 (SIGSEGV)", 0), 0u) << report;
        struct stat crashed {};
        ASSERT_EQ(::lstat(place.c_str(), &crashed), 0) << "deleted";
        EXPECT_EQ(crashed.st_ino, entry.st_ino) << "replaced";
        EXPECT_EQ(test::SnapshotOf(outside), untouched) << "read or written outside the data home";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, DataHomeEntryTest,
    ::testing::Values(EntryLevel{"the data home's folders", "data/Velmocore", true},
        EntryLevel{"the player folder", "data/Velmocore/Brimlock/UserData/{PLAYER}", true},
        EntryLevel{"UserData", "data/Velmocore/Brimlock/UserData", true},
        EntryLevel{"ProgramLog", "data/Velmocore/Brimlock/ProgramLog", true},
        EntryLevel{"Current", "data/Velmocore/Brimlock/ProgramLog/Current", true},
        EntryLevel{"Previous", "data/Velmocore/Brimlock/ProgramLog/Previous", true},
        EntryLevel{"the log file", "data/Velmocore/Brimlock/ProgramLog/Current/zyn1-debug.log", false},
        EntryLevel{"the crash report", "data/Velmocore/Brimlock/ProgramLog/Current/crash.dmp", false},
        EntryLevel{"save1.new.dat", "data/Velmocore/Brimlock/UserData/{PLAYER}/save1.new.dat", false},
        EntryLevel{"ProgramData", "data/Velmocore/Brimlock/ProgramData", true},
        EntryLevel{"RunGuard", "data/Velmocore/Brimlock/ProgramData/RunGuard", false}),
    [](const ::testing::TestParamInfo<EntryLevel> & info) {
        std::string name;
        for (const char * c = info.param.name; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name += *c;
            }
        }
        return name;
    });

// Whatever takes the names of the crash guard's folder "ProgramData" or of the guard (a folder
// the game's user cannot search and write in, because its rights were taken away or because a
// run with administrator rights made it, a FIFO with such a folder at the first name beside,
// more taken names than nine): the game starts, plays, saves and, after a crash, shows the
// crash screen at the next start, the folder or guard going beside what is in the way, which
// the start says once with its own name.
TEST_F(SavedProgressTest, NothingAtTheNamesOfTheGuardOrItsFolderStopsTheStartOrTheCrashScreen)
{
    if (!RunAsNobody(run)) {
        GTEST_SKIP() << "needs root, to run the game as the user nobody and to leave a folder of root's";
    }
    const std::string data = run.Folder() / "data";
    const std::string home = data + "/Velmocore/Brimlock";
    const std::string folder = home + "/ProgramData";
    const std::filesystem::path held = run.Folder() / "held";
    std::filesystem::copy(data, held, std::filesystem::copy_options::recursive);
    const std::string quoted = test::QuoteForShell(folder);
    const std::string tenNames = "for n in '' -2 -3 -4 -5 -6 -7 -8 -9 -10; do ";
    const std::string unusable = "It is a folder the game cannot search and write in.";
    const struct {
        const char * name;
        std::string plant;
        std::string said;
    } cases[] = {
        {"a folder of mode 000", "chmod 000 " + quoted,
            "\"" + folder + "\" is kept as it is: " + unusable + " The game uses \"" + folder + "-2\" instead."},
        {"a folder of root's", "rm -rf " + quoted + " && mkdir -m 755 " + quoted,
            "\"" + folder + "\" is kept as it is: " + unusable + " The game uses \"" + folder + "-2\" instead."},
        {"a FIFO and a folder of root's beside", "rm -rf " + quoted + " && mkfifo " + quoted + " && mkdir -m 755 " + quoted + "-2",
            "\"" + folder + "\" is kept as it is: It is a FIFO, not a folder. The game uses \"" + folder + "-3\" instead."},
        {"files at ten names of the folder", "rm -rf " + quoted + " && " + tenNames + "touch " + quoted + "$n; done",
            "\"" + folder + "\" is kept as it is: It is a file, not a folder. The game uses \"" + folder + "-11\" instead."},
        {"FIFOs at ten names of the guard", tenNames + "rm -f " + quoted + "/RunGuard$n && mkfifo " + quoted + "/RunGuard$n; done",
            "\"" + folder + "/RunGuard\" is kept as it is: It is a FIFO, not a file. The crash monitor uses \"" + folder +
                "/RunGuard-11\" instead."},
    };
    const std::string script = "28 shot told\n30 key Return\n240 shot menu\n";
    for (const auto & c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(test::RunCommand("rm -rf " + test::QuoteForShell(data) + " && cp -a " + test::QuoteForShell(held.string()) +
                                   " " + test::QuoteForShell(data) + " && chown -R nobody:nogroup " + test::QuoteForShell(data) +
                                   " && " + c.plant),
                  0);
        EXPECT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", script), 0) << run.Output();
        const std::string everything = EverythingSaid(run, home);
        EXPECT_NE(everything.find(c.said), std::string::npos) << c.said << "\n" << everything;
        EXPECT_EQ(everything.find(c.said), everything.rfind(c.said)) << "said more than once:\n" << everything;
        EXPECT_NE(everything.find("END GameState::SaveGameState"), std::string::npos) << everything;
        EXPECT_THAT(Progress(), ::testing::IsSupersetOf(before));

        ASSERT_NO_FATAL_FAILURE(CrashAtTheFirstScreen(run, script, "", home + "/ProgramLog/Current"));
        EXPECT_EQ(run.Run("SDL_VIDEODRIVER=offscreen VELMO_RUN_FRAMES=100"), 0) << run.Output();
        const std::string log = run.Log();
        EXPECT_NE(log.find("Previous run crashed: 1."), std::string::npos) << log;
        EXPECT_NE(log.find("TScreen show. Id: framework/Screens/CrashHandling"), std::string::npos) << log;
        ASSERT_EQ(test::RunCommand("chmod -R u+rwx " + test::QuoteForShell(data) + " 2>/dev/null; true"), 0);
    }
}

// A folder elsewhere mounted inside the data home, in a folder that the start removes (the
// log folder "Previous") or sweeps of stale temporaries (the player data, a leftover folder),
// right in it or deeper down: every file there stays as it was, and the rotation and the
// sweep go on around it: the last run's log becomes the previous one, the data home's own
// stale temporaries go, even beside a mount, and what the rotation leaves is said once.
TEST_F(SavedProgressTest, AMountInsideTheDataHomeKeepsItsFilesAndTheRotationAndSweepGoOn)
{
    if (test::RunCommand("unshare -rm true 2>/dev/null") != 0) {
        GTEST_SKIP() << "needs a mount namespace of its own";
    }
    const std::string home = run.Folder() / "data/Velmocore/Brimlock";
    const std::string outside = run.Folder() / "outside";
    std::filesystem::create_directories(outside + "/deeper");
    for (const char * name : {"notes.tmp-ABCDEF", "zyn1-debug.log", "deeper/crash.dmp"}) {
        test::WriteFileBytes(outside + "/" + name, "outside the data home");
    }
    const std::string untouched = test::SnapshotOf(outside);
    const std::string previous = home + "/ProgramLog/Previous";
    for (const char * deeper : {"", "/a"}) {
        SCOPED_TRACE(std::string("mounted at Previous") + deeper + "/m");
        const std::string places[] = {previous + deeper + "/m", home + "/UserData/m", home + "/UserData/x/y/m",
            home + "/ParticleSnapshots.old", home + "/ParticleSnapshots.old2/a"};
        std::string wrapper;
        for (const std::string & place : places) {
            std::filesystem::create_directories(place);
            wrapper += "mount --bind " + test::QuoteForShell(outside) + " " + test::QuoteForShell(place) + " && ";
        }
        const std::string stale[] = {player + "/save1.dat.tmp-ABCDEF", home + "/UserData/x/y/save1.dat.tmp-ABCDEF",
            home + "/ParticleSnapshots.old2/mp0.tmp-ABCDEF"};
        for (const std::string & file : stale) {
            test::WriteFileBytes(file, "cut short");
        }
        const std::string lastRun = run.Log();
        ASSERT_FALSE(lastRun.empty());

        EXPECT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", "28 shot told\n30 key Return\n240 shot menu\n", wrapper + "GAME"), 0)
            << run.Output();
        EXPECT_EQ(test::SnapshotOf(outside), untouched) << "removed outside the data home";
        for (const std::string & file : stale) {
            EXPECT_FALSE(std::filesystem::exists(file)) << "the sweep stopped before " << file;
        }
        EXPECT_EQ(test::ReadWholeFile(previous + "/zyn1-debug.log"), lastRun) << "the rotation stopped";
        const std::string log = run.Log();
        EXPECT_NE(log.find("END GameState::SaveGameState"), std::string::npos) << log;
        const std::string left = "\"" + previous + "\" cannot be emptied: Error removing directory \"" + previous +
                                 deeper + "\". Directory not empty. What is left in it goes to \"" + home +
                                 "/ProgramLog/Current\" in exchange for the last run's logs.";
        EXPECT_NE(log.find(left), std::string::npos) << left << "\n" << log;
        EXPECT_EQ(log.find(left), log.rfind(left)) << "said more than once:\n" << log;
        EXPECT_THAT(Progress(), ::testing::IsSupersetOf(before));
    }
}

// No file of the data home is written or removed through another name: with a hard link to a
// file outside the data home in place of every file that the game writes or removes (the crash
// guard, the window's record, the system data, both logs and the crash report in a log folder
// that the rotation keeps, the player list, the player's settings, the saves and the new
// save's name), the game starts, plays, saves and crashes, and every outside file is still
// there with its inode, size, time and bytes. Each outside file holds what the game's own file
// held, so that the game reads what it would.
TEST_F(SavedProgressTest, NoFileOfTheDataHomeIsWrittenThroughAnotherName)
{
    if (!CanKeepTheCurrentLogs()) {
        GTEST_SKIP() << "needs root and a user namespace of its own";
    }
    const std::string home = run.Folder() / "data/Velmocore/Brimlock";
    const std::string outside = run.Folder() / "outside";
    std::filesystem::create_directories(outside);
    const std::string names[] = {"ProgramData/RunningWindow", "ProgramData/system.dat",
        "ProgramLog/Current/zyn1-debug.log", "ProgramLog/Current/sound-debug.log", "ProgramLog/Current/crash.dmp",
        "UserData/PlayerManager.xml", "{PLAYER}/framework.dat", "{PLAYER}/save1.dat", "{PLAYER}/save2.dat",
        "{PLAYER}/save3.dat", "{PLAYER}/save1.new.dat"};
    std::filesystem::copy_file(player + "/save1.dat", player + "/save2.dat", std::filesystem::copy_options::overwrite_existing);
    // Each name in the data home, the outside file that is its other name, and how that file was.
    std::vector<std::array<std::string, 3>> linked;
    int number = 0;
    for (const std::string & name : names) {
        const std::string path = name.rfind("{PLAYER}", 0) == 0 ? player + name.substr(8) : home + "/" + name;
        const std::string file = outside + "/" + std::to_string(++number) + "-" + std::filesystem::path(path).filename().string();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        if (std::filesystem::exists(path)) {
            std::filesystem::copy_file(path, file);
            std::filesystem::remove(path);
        } else {
            test::WriteFileBytes(file, "outside the data home");
        }
        ASSERT_EQ(::link(file.c_str(), path.c_str()), 0) << path;
        linked.push_back({path, file, ""});
    }
    // A guard in its place at the start tells of a crash: its link goes in before the crash's run.
    const std::string guard = outside + "/0-RunGuard";
    test::WriteFileBytes(guard, "outside the data home");
    linked.push_back({home + "/ProgramData/RunGuard", guard, ""});
    for (auto & row : linked) {
        row[2] = test::SnapshotOf(row[1]);
    }
    const std::string untouched = test::SnapshotOf(outside);
    // Each file on its own, so that a failure names the name written through and the file.
    const auto expectUntouched = [&] {
        for (const auto & [path, file, was] : linked) {
            EXPECT_EQ(test::SnapshotOf(file), was) << path << " was written or removed through, and with it " << file;
        }
        EXPECT_EQ(test::SnapshotOf(outside), untouched) << "written or removed through another name";
    };
    // "Previous" can be neither removed nor exchanged, so the rotation keeps "Current" with the
    // links in it.
    ASSERT_EQ(test::RunCommand(KeepTheCurrentLogs(home)), 0);
    const std::string wrapper = "GAME";
    const std::string script = "28 shot told\n30 key Return\n240 shot menu\n";
    EXPECT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", script, wrapper), 0) << run.Output();
    EXPECT_NE(run.Log().find("END GameState::SaveGameState"), std::string::npos) << run.Log();
    EXPECT_THAT(Progress(), ::testing::IsSupersetOf(before));
    expectUntouched();
    // The crash's run below writes its report through the link only if it is still there.
    struct stat report {};
    ASSERT_EQ(::lstat((home + "/ProgramLog/Current/crash.dmp").c_str(), &report), 0) << "the report's link is gone";
    EXPECT_EQ(report.st_nlink, 2u) << "the report's link is gone";

    // The log folder kept the report's link until now. (What the report holds is the fault
    // tests' matter.)
    ASSERT_EQ(::link(guard.c_str(), (home + "/ProgramData/RunGuard").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(CrashAtTheFirstScreen(run, script, wrapper, home + "/ProgramLog/Current"));
    expectUntouched();
    // The report went to a file of its own, in the link's place.
    EXPECT_EQ(test::ReadWholeFile(home + "/ProgramLog/Current/crash.dmp").rfind("Signal: 11 (SIGSEGV)", 0), 0u);
    ASSERT_EQ(::lstat((home + "/ProgramLog/Current/crash.dmp").c_str(), &report), 0);
    EXPECT_EQ(report.st_nlink, 1u);
}

// One text of a ".layout" list: its box and its ink (left, top, right, bottom; no ink for an
// empty text) and its text.
struct DrawnText {
    std::vector<double> box;
    std::string text;
    std::vector<double> ink;
};

// The four numbers after the field's name ("box 1 2 3 4"); none where they do not read.
std::vector<double> LayoutRect(const std::string & field)
{
    std::istringstream numbers(field.substr(field.find(' ') + 1));
    std::vector<double> rect(4);
    if (!(numbers >> rect[0] >> rect[1] >> rect[2] >> rect[3])) {
        return {};
    }
    return rect;
}

// The texts of the layout whose text begins with the start.
std::vector<DrawnText> TextsBeginningWith(const std::string & layout, const std::string & start)
{
    std::vector<DrawnText> found;
    std::istringstream lines(layout);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) {
            fields.push_back(field);
        }
        if (fields.size() < 7 || fields.back().rfind(start, 0) != 0) {
            continue;
        }
        found.push_back(DrawnText{LayoutRect(fields[3]), fields.back(), LayoutRect(fields[4])});
    }
    return found;
}

// The message at the start about a save that cannot be opened is whole, in the player's
// language, English and then German: its lines lie on the message box between its header
// and its button, the box's own colour runs beside them from the header down past the button
// (nothing of the loading screen shows through or over it), no two texts run into each
// other, and it names the file, not the data home's path with the player's folder.
TEST_F(SavedProgressTest, TheMessageAboutASaveThatCannotBeOpenedIsWholeInThePlayersLanguage)
{
    if (!RunAsNobody(run)) {
        GTEST_SKIP() << "needs root, to run the game as the user nobody";
    }
    std::filesystem::permissions(player + "/save2.dat", std::filesystem::perms::none);
    const std::string box = run.Folder() / "box.png";
    ASSERT_EQ(test::RunCommand("convert -size 800x600 'xc:rgb(40,40,90)' " + test::QuoteForShell(box)), 0);
    const struct {
        const char * language;
        // Steps that switch the language for the next start, after the message is confirmed.
        const char * switchAfter;
        const char * header;
        const char * start;
        const char * words;
    } languages[] = {
        {"EN", "205 click MainMenu/Settings\n300 click Settings/Language\n350 click LanguagePopup/Forward\n"
               "400 click LanguagePopup/OK\n500 click Settings/OK\n600 shot menu\n",
         "Attention", "The saved game \"save2.dat\" cannot be opened.", "Nothing was deleted"},
        {"DE", "", "Achtung", "Der Spielstand \"save2.dat\" lässt sich nicht öffnen.", "Nichts wurde gelöscht"},
    };
    for (const auto & language : languages) {
        SCOPED_TRACE(language.language);
        ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen",
                          test::InputScript(positions, "28 shot told\n30 key Return\n" + std::string(language.switchAfter))),
                  0)
            << run.Output();
        const std::string shown = test::ReadWholeFile(run.Folder() / "frames/told.txt");
        const std::string layout = test::ReadWholeFile(run.Folder() / "frames/told.layout");
        EXPECT_THAT(test::DrawnTextFaults(layout), ::testing::IsEmpty());
        EXPECT_EQ(shown.find("/UserData/"), std::string::npos) << shown;
        EXPECT_NE(shown.find(language.words), std::string::npos) << shown;
        const std::vector<DrawnText> headers = TextsBeginningWith(layout, language.header);
        const std::vector<DrawnText> messages = TextsBeginningWith(layout, language.start);
        const std::vector<DrawnText> buttons = TextsBeginningWith(layout, "OK");
        ASSERT_EQ(headers.size(), 1u) << layout;
        ASSERT_EQ(messages.size(), 1u) << layout;
        ASSERT_EQ(buttons.size(), 1u) << layout;
        const std::vector<double> & text = messages[0].box;
        EXPECT_GE(text[1], headers[0].box[3]);
        EXPECT_LE(text[3], buttons[0].box[1]);
        // The box's colour in a column just beside the text on either side, from below the
        // header to below the button.
        const int top = static_cast<int>(headers[0].box[3]);
        const std::string height = std::to_string(static_cast<int>(buttons[0].box[3]) + 8 - top);
        for (const int left : {static_cast<int>(text[0]) - 8, static_cast<int>(text[2]) + 4}) {
            EXPECT_EQ(DifferentPixels(run.Frame("told"), box,
                                      "4x" + height + "+" + std::to_string(left) + "+" + std::to_string(top)),
                      0)
                << left;
        }
    }
}

// The harbour, the second box's first level, for a player who has come as far as the first
// level and has the second box open (the save says so): its pennant waves and its spray flies; its compass stands at one of three places,
// which the game picks, and a click on each of them finds it; the right mouse button dragged
// to the right zooms in about the point pressed, and a drag with the left button then scrolls
// the view. The middle button's press carries the pointer half way, as a hand's move would.
TEST(BrimlockHarbourTest, ThePlayerFindsTheWanderingCompassZoomsAndScrolls)
{
    const std::map<std::string, std::string> positions = ReadPositions();
    GameRun run;
    const std::string into = std::string(c_IntoTheFirstLevel) + "900 at 332 228\n907 at 460 262\n";
    ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", test::InputScript(positions, into)), 0) << run.Output();
    const std::string user = run.Folder() / "data/Velmocore/Brimlock/UserData/";
    const std::string save = user + XPath("string(/PlayerManager/ActivePlayer)", user + "PlayerManager.xml") + "/save1.dat";
    const char openTheBox[] = "import sys, xml.etree.ElementTree as ET\n"
                              "tree = ET.parse(sys.argv[1])\n"
                              "for name in ('Loc_box_harbour', 'Loc_harbour'):\n"
                              "    location = tree.getroot().find(name)\n"
                              "    if location is None:\n"
                              "        location = ET.SubElement(tree.getroot(), name)\n"
                              "    enabled = location.find('IsEnabled')\n"
                              "    if enabled is None:\n"
                              "        enabled = ET.SubElement(location, 'IsEnabled')\n"
                              "    enabled.text = 'true'\n"
                              "tree.write(sys.argv[1])\n";
    ASSERT_EQ(test::RunCommand("python3 -c " + test::QuoteForShell(openTheBox) + " " + test::QuoteForShell(save)), 0);
    const std::string steps = "205 click MainMenu/Play\n310 click ChooseBox/BrowseRight\n385 click ChooseBox/box_harbour\n"
                              "485 click ChooseLevel/harbour\n600 shot harbour\n630 shot later\n"
                              "640 click location_harbour/compass_1\n670 click location_harbour/compass_2\n"
                              "700 click location_harbour/compass_3\n800 shot found\n"
                              "805 press 400 250 right\n806 release 600 250 right\n830 shot zoomed\n"
                              "835 press 600 300 left\n836 press 500 300 middle\n837 release 300 300 middle\n"
                              "838 release 300 300 left\n900 shot scrolled\n";
    ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", test::InputScript(positions, steps)), 0) << run.Output();
    const std::string log = run.Log();
    const std::size_t harbour = log.find("BEGIN GameState::SetCurrentLocation: harbour");
    ASSERT_NE(harbour, std::string::npos) << log;
    EXPECT_NE(log.find("SIGNAL OnObjectFound: Quay/compass ", harbour), std::string::npos) << log;

    const auto different = [&run](const std::string & picture, const std::string & reference,
                                  const std::string & part = std::string()) {
        return DifferentPixels(run.Frame(picture), run.Frame(reference), part);
    };
    // A part of the size round the centre of a named rectangle.
    const auto around = [&positions](const std::string & name, int width, int height) {
        std::istringstream centre(positions.at(name));
        int x = 0;
        int y = 0;
        centre >> x >> y;
        return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x - width / 2) + "+" +
               std::to_string(y - height / 2);
    };
    EXPECT_GT(different("harbour", "later", around("location_harbour/pennant", 40, 24)), 40);
    EXPECT_GT(different("harbour", "later", around("location_harbour/spray", 60, 90)), 40);

    // The view moves: most of the window changes with the zoom, and again with the scroll.
    EXPECT_GT(different("zoomed", "found"), 150000);
    EXPECT_GT(different("scrolled", "zoomed"), 150000);
    // The zoom doubles what lay round the point pressed, which stays where it was.
    const auto error = [&run](const std::string & zoomed, const std::string & before) {
        return std::atof(test::CommandOutput("convert \\( " + test::QuoteForShell(run.Frame("zoomed")) + " -crop " +
                                             zoomed + " +repage \\) \\( " + test::QuoteForShell(run.Frame("found")) +
                                             " -crop " + before + " -filter box -resize 200% \\) -metric RMSE "
                                             "-compare -format %[distortion] info: 2>&1")
                             .c_str());
    };
    EXPECT_LT(error("100x60+350+220", "50x30+375+235") * 2.0, error("100x60+350+220", "50x30+350+220"));
}

// Locks the harbour's box and its first level in a saved game, as it stands before its coins
// are paid, with its unlock effect still to show.
constexpr const char * c_LockTheHarbour =
    "import sys, xml.etree.ElementTree as ET\n"
    "tree = ET.parse(sys.argv[1]); root = tree.getroot()\n"
    "for name in ('Loc_box_harbour', 'Loc_harbour'):\n"
    "    location = root.find(name)\n"
    "    enabled = location.find('IsEnabled')\n"
    "    if enabled is None:\n"
    "        enabled = ET.SubElement(location, 'IsEnabled')\n"
    "    enabled.text = 'false'\n"
    "flags = root.find('StateFlags')\n"
    "flags.text = ','.join(f for f in flags.text.split(',') if f != 'UnlockShown_box_harbour')\n"
    "root.find('CoinBalance').text = '6000'\n"
    "tree.write(sys.argv[1])\n";

// A player comes back after the first level to a game whose harbour box is locked and with the
// coins of a few levels (the game unlocks every box of a new game, and a tool costs a good part
// of a level's pay, so the save is changed to lock the box and to hold the coins). The coins
// unlock the box and buy, in the shop, the tools that the first levels never use, four on its
// first page and two on its second. In the harbour the compass lets ten wrong clicks pass, the
// ice clock freezes the time bar, the magnifier shows objects, the magic wand finds one more
// for each found, the sweeper three; the next level's hourglass slows the time bar. The sound
// log tells which cues, music and surroundings played.
TEST_F(BrimlockPlaythroughTest, CoinsUnlockTheHarbourAndBuyEveryToolWhichWorksThere)
{
    GameRun run;
    std::string first = std::string(c_IntoTheFirstLevel) + "905 at 332 228\n907 at 460 262\n";
    first += FindEverything("mill", c_MillObjects, 950);
    first += ThroughTheAwards(1410, 3) + "1710 click LevelSolved/NextLevel\n1760 click GameUI/Menu\n"
             "1815 click PauseMenu/MainMenu\n1915 click MainMenu/Exit\n1965 at 329 325\n2200 shot never\n";
    ASSERT_EQ(run.Run("", Script(first)), 0) << run.Output();
    const std::string user = run.Folder() / "data/Velmocore/Brimlock/UserData/";
    const std::string save = user + XPath("string(/PlayerManager/ActivePlayer)", user + "PlayerManager.xml") + "/save1.dat";
    ASSERT_EQ(test::RunCommand("python3 -c " + test::QuoteForShell(c_LockTheHarbour) + " " + test::QuoteForShell(save)), 0);
    const long coins = std::atol(XPath("string(/GameState/CoinBalance)", save).c_str());
    // Enough for the box and five tools.
    ASSERT_EQ(coins, 6000);

    std::string steps = "205 click MainMenu/Play\n310 click ChooseBox/BrowseRight\n375 shot locked\n"
                        "380 click ChooseBox/UnlockForCoins\n480 shot unlocked\n485 click ChooseBox/box_harbour\n"
                        "585 shot levels\n590 click ChooseLevel/BuyTools\n"
                        "690 click ToolsShop/tool_2\n710 click ToolsShop/tool_3\n730 click ToolsShop/tool_4\n"
                        "750 click ToolsShop/BrowseRight\n800 click ToolsShop/tool_6\n820 click ToolsShop/tool_7\n"
                        "840 shot shop2\n845 click ToolsShop/Close\n940 click ChooseLevel/harbour\n1100 shot harbour\n"
                        "1105 click GameUI/tool_3\n";
    for (int i = 0; i < 10; ++i) {
        steps += std::to_string(1140 + 4 * i) + " at " + std::to_string(350 + 2 * i) + " 200\n";
    }
    steps += "1200 shot explored\n1205 click GameUI/tool_6\n1240 shot frozen\n1245 click GameUI/tool_2\n1280 shot magnified\n"
             "1285 click GameUI/tool_7\n1300 click location_harbour/anchor\n1400 click GameUI/tool_5\n1500 shot swept\n";
    // The compass stands at one of three places: all three are clicked while no click costs.
    steps += FindEverything("harbour", {"compass_1", "compass_2", "compass_3", "anchor", "fish", "shell", "flag", "boot",
                                        "crab", "rod", "octopus"}, 1510);
    steps += ThroughTheAwards(1960, 4) + "2360 shot harbour-solved\n2365 click LevelSolved/NextLevel\n2560 shot cabin\n"
             "2565 click GameUI/tool_4\n2600 shot slowed\n2605 click GameUI/Menu\n2660 click PauseMenu/MainMenu\n2760 click MainMenu/Exit\n"
             "2810 at 329 325\n3060 shot never\n";
    ASSERT_EQ(run.Run("", Script(steps)), 0) << run.Output();
    const std::string log = run.Log();
    ASSERT_TRUE(InOrder(log, {"TScreen show. Id: project/Screens/ChooseBox", "BEGIN GameState::SetCurrentLocation: harbour",
                            "SetStateValue: CountUse_tool_3 = 1", "SetStateValue: CountUse_tool_6 = 1",
                            "SetStateValue: CountUse_tool_2 = 1", "SetStateValue: CountUse_tool_7 = 1",
                            "SetStateValue: CountUse_tool_5 = 1", "BEGIN GameState::SetCurrentLocation: cabin",
                            "SetStateValue: CountUse_tool_4 = 1", "BrimGame destroyed"}));
    const std::size_t harbour = log.find("BEGIN GameState::SetCurrentLocation: harbour");
    const std::string inHarbour = log.substr(harbour, log.find("BEGIN GameState::SetCurrentLocation: cabin") - harbour);
    EXPECT_EQ(inHarbour.find("TScreen show. Id: project/Popups/ClickPenalty"), std::string::npos) << inHarbour;
    // The wand and the sweeper find objects without clicks: all nine are found although the
    // clicks on those already gone find nothing.
    std::size_t finds = 0;
    for (std::size_t f = inHarbour.find("SIGNAL OnObjectFound"); f != std::string::npos;
         f = inHarbour.find("SIGNAL OnObjectFound", f + 1)) {
        ++finds;
    }
    // The harbour's starred parrot, off the list, is found too: the wand finds it.
    EXPECT_EQ(finds, 10u);

    // The sound log: the level music plays, the harbour's surroundings while it lasts, with the
    // cues of its tools; then the cabin's with the hourglass's. The records that a level's
    // script causes, as its music, name the level first, which the cues are read without; the
    // game's own cues, as the tools', do not.
    EXPECT_EQ(run.SoundLog().find(": explorer_tool\n"), std::string::npos) << run.SoundLog();
    const std::string sounds =
        std::regex_replace(run.SoundLog(), std::regex(R"(\) levels\.xml: [^:\n]+: )"), std::string(") "));
    const std::size_t waves = sounds.find(") locenv_harbour\n");
    ASSERT_NE(waves, std::string::npos) << sounds;
    EXPECT_NE(sounds.find(") gamemusic_level\n", waves), std::string::npos) << sounds;
    const std::string heard = sounds.substr(waves, sounds.find(") locenv_harbour stop.", waves) - waves);
    for (const char * cue : {"button_press", "explorer_tool", "timefreeze", "hint_action", "magicwand", "bomb",
                             "explorer_tool_end", "timefreeze_end"}) {
        EXPECT_NE(heard.find(std::string(") ") + cue + "\n"), std::string::npos) << cue << "\n" << heard;
    }
    EXPECT_EQ(heard.find(") gamemusic_level stop."), std::string::npos) << heard;
    EXPECT_NE(sounds.find(") timelapse\n", sounds.find(") locenv_cabin\n", waves)), std::string::npos) << sounds;

    // Coins were spent six times, on the box and on five tools, before the harbour.
    std::size_t spent = 0;
    for (std::size_t f = sounds.find(") spend_coins\n"); f < waves; f = sounds.find(") spend_coins\n", f + 1)) {
        ++spent;
    }
    EXPECT_EQ(spent, 6u) << sounds;
    // The lock over the harbour's box is gone once it is bought.
    EXPECT_GT(DifferentPixels(run.Frame("locked"), run.Frame("unlocked")), 500);
    // The time bar's colour: blue while it runs, icy while frozen, amber while slowed.
    const auto bar = [&run](const char * shot, const char * channel) {
        return std::atof(test::StandardOutput("convert " + test::QuoteForShell(run.Frame(shot)) +
                                              " -crop 20x12+182+506 +repage -format %[fx:mean." + channel + "] info:")
                             .c_str());
    };
    EXPECT_LT(bar("harbour", "r"), 0.2);
    EXPECT_GT(bar("frozen", "r"), 0.55);
    EXPECT_GT(bar("frozen", "b"), 0.9);
    EXPECT_GT(bar("slowed", "r"), 0.8);
    EXPECT_LT(bar("slowed", "b"), 0.2);

    // What the game saved: the harbour's box open, its price and the tools' paid, the
    // harbour's score won, the tools used up and the wand's trophy.
    EXPECT_EQ(XPath("string(/GameState/Loc_box_harbour/IsEnabled)", save), "true");
    const long score =
        std::atol(XPath("string(/GameState/Loc_harbour/LevelStates/Level[LevelName='WordListLevel']/BestScore)", save).c_str());
    EXPECT_GT(score, 0);
    EXPECT_EQ(std::atol(XPath("string(/GameState/CoinBalance)", save).c_str()), coins - 500 - (1000 + 600 + 800 + 1200 + 1500) + score);
    for (const char * tool : {"tool_2", "tool_3", "tool_4", "tool_5", "tool_6", "tool_7"}) {
        EXPECT_EQ(XPath(std::string("string(/GameState/Tools/") + tool + ")", save), "") << tool;
    }
    EXPECT_NE(("," + XPath("string(/GameState/Trophies/CollectedTrophies)", save) + ",").find(",Magician,"),
              std::string::npos);
}


using test::UnreadableLines;

TEST(BrimlockUnreadableLinesTest, KeysAndIdentifiersAreCaughtAndWordsPass)
{
    EXPECT_THAT(UnreadableLines("?project/Popups/LevelSolved/FinalScore?\nScore\n?Screens/GameUI/TObjects?\n"
                                "NextLevel\nSpieler wechseln\nbox_mill\nLeave the game?\nWhat? Why?\nChangePlayer\n"
                                "Find the objects of the list.\n1 / 10\nCoinBalance: 3\nWelcome, {PlayerName}!\n"
                                "DejaVu fonts\nMade with SoX\n"),
                ::testing::ElementsAre("?project/Popups/LevelSolved/FinalScore?", "?Screens/GameUI/TObjects?",
                                       "NextLevel", "box_mill", "ChangePlayer", "CoinBalance: 3"));
}

// Each language's words that must stand on a screen: its buttons' labels and its own texts.
struct ScreenWords {
    const char * shot;
    std::vector<const char *> english;
    std::vector<const char *> german;
};

const std::vector<ScreenWords> c_ScreenWords = {
    // Before a player is chosen the greeting names the stand-in player.
    {"menu", {"Welcome, Player!", "Play", "Settings", "Change player", "Quit"},
     {"Willkommen, Spieler!", "Spielen", "Einstellungen", "Spieler wechseln", "Beenden"}},
    {"language", {"OK"}, {"OK"}},
    {"settings", {"Full screen", "Sound volume", "Language", "Cancel"}, {"Vollbild", "Lautstärke", "Sprache", "Abbruch"}},
    {"credits", {"Made with Velmocore", "Close"}, {"Gemacht mit Velmocore", "Schließen"}},
    {"instructions", {"Search and find", "hidden-object game", "Next"}, {"Suchen und finden", "Suchspiel", "Weiter"}},
    {"instructions-2", {"Tools and coins", "Every solved level pays coins.", "Back"},
     {"Werkzeuge und Münzen", "Jedes gelöste Level bringt Münzen.", "Zurück"}},
    {"instructions-3", {"Stars and trophies", "expert time"}, {"Sterne und Trophäen", "Expertenzeit"}},
    {"new-player", {"Your name", "OK"}, {"Dein Name", "OK"}},
    {"question", {"Play with the tutorial?", "Yes", "No"}, {"Mit Anleitung spielen?", "Ja", "Nein"}},
    {"boxes-tutorial", {"Each box holds levels"}, {"Jede Kiste hat Level"}},
    {"boxes", {"Buy tools", "< Back", "Next >", "Close"}, {"Werkzeuge", "< Zurück", "Weiter >", "Schließen"}},
    {"shop", {"Hint", "Buy", "Close"}, {"Tipp", "Kaufen", "Schließen"}},
    {"shop-2", {"Magic wand", "Each find brings one more.", "Stops the time 15\u00a0s."},
     {"Zauberstab", "Jeder Fund bringt noch einen.", "Hält die Zeit 15\u00a0s an."}},
    {"levels-tutorial", {"Click a level to play it."}, {"Klicke ein Level an, um es zu spielen."}},
    {"picture-mode-tutorial", {"Now play with pictures."}, {"Jetzt spiele mit Bildern."}},
    {"levels", {"Words", "Pictures", "Buy tools", "Close"}, {"Wörter", "Bilder", "Werkzeuge", "Schließen"}},
    {"level-tutorial", {"Find the objects of the list."}, {"Finde die Dinge der Liste."}},
    {"stars-tutorial", {"the starred object"}, {"das Ding mit Stern"}},
    {"time-tutorial", {"Expert time is running."}, {"Die Expertenzeit läuft."}},
    {"frenzy-tutorial", {"Find them quickly for a bonus."}, {"Finde sie schnell für einen Bonus."}},
    {"starobject-tutorial", {"The starred object gives a bonus."}, {"Das Ding mit Stern gibt einen Bonus."}},
    {"starobject-tools-tutorial", {"Tools help with the starred object."}, {"Werkzeuge helfen beim Ding mit Stern."}},
    {"level", {"Cup", "Menu", "Pause"}, {"Tasse", "Menü", "Pause"}},
    {"pause", {"Paused", "OK"}, {"Pause", "OK"}},
    {"award", {"A new trophy!", "Streak"}, {"Eine neue Trophäe!", "Serie"}},
    {"award-2", {"A new trophy!", "Swift eye"}, {"Eine neue Trophäe!", "Flinkes Auge"}},
    {"award-3", {"A new trophy!", "Saver"}, {"Eine neue Trophäe!", "Sparer"}},
    {"solved", {"star won", "Next level"}, {"Stern gewonnen", "Weiter"}},
    {"remark", {"Welcome to the attic. Light is coming."}, {"Willkommen auf dem Dachboden. Es wird hell."}},
    {"pause-menu", {"Main menu", "Choose box", "Skip level"}, {"Hauptmenü", "Kiste wählen", "Überspringen"}},
    {"leave", {"Leave the level?", "Main menu", "Cancel"}, {"Das Level verlassen?", "Hauptmenü", "Abbruch"}},
    {"trophies", {"Streak", "Find 3 objects in 5\u00a0seconds."}, {"Serie", "Finde 3 Dinge in 5\u00a0Sekunden."}},
    {"exit", {"Leave the game?", "Yes"}, {"Das Spiel verlassen?", "Ja"}},
};

// The game is made to play in a window: a second player created from the player list keeps
// that window rather than switching to full screen, and the settings tell the window's own
// size. Each name typed into the new-player field is the player's whole name.
TEST_F(BrimlockPlaythroughTest, ASecondPlayerKeepsTheWindowThatTheSettingsDescribe)
{
    GameRun run;
    const std::string steps = "205 click MainMenu/ChangePlayer\n300 text Tester\n335 click NewPlayer/OK\n"
                              "430 click MainMenu/ChangePlayer\n510 click SelectPlayer/NewPlayer\n"
                              "590 text Second\n610 click NewPlayer/OK\n700 shot second\n"
                              "710 click MainMenu/Settings\n780 shot settings\n790 click Settings/Cancel\n"
                              "860 click MainMenu/Exit\n";
    ASSERT_EQ(run.Run("", Script(steps)), 0) << run.Output();
    for (const char * shot : {"second", "settings"}) {
        EXPECT_EQ(Identify("%wx%h", run.Frame(shot)), "800x600") << shot;
    }
    const std::string log = run.Log();
    EXPECT_EQ(log.find("FullScreen: 1"), std::string::npos) << log;
    const std::string settings = test::ReadWholeFile(run.Folder() / "frames/settings.txt");
    EXPECT_NE(settings.find("800x600  (4:3)"), std::string::npos) << settings;
    const std::string players =
        test::ReadWholeFile(run.Folder() / "data/Velmocore/Brimlock/UserData/PlayerManager.xml");
    for (const char * name : {"<Name>Tester<", "<Name>Second<"}) {
        EXPECT_NE(players.find(name), std::string::npos) << players;
    }
}

// The names of the player list, as Python's own XML reader finds them: each name's bytes in
// hexadecimal, a line a name.
std::string ListedNamesInHex(const std::string & list)
{
    return test::CommandOutput(
        "python3 -c " +
        test::QuoteForShell("import sys, xml.etree.ElementTree as tree\n"
                            "for name in tree.parse(sys.argv[1]).iter('Name'): print(name.text.encode().hex())\n") +
        " " + test::QuoteForShell(list));
}

// The names' bytes in hexadecimal, a line a name, as ListedNamesInHex writes them.
std::string InHex(const std::vector<std::string> & names)
{
    std::string lines;
    for (const std::string & name : names) {
        for (const char c : name) {
            char hex[3];
            std::snprintf(hex, sizeof(hex), "%02x", static_cast<unsigned char>(c));
            lines += hex;
        }
        lines += "\n";
    }
    return lines;
}

// Names typed for new players come back byte for byte at the next start: blanks in a row, a
// leading byte order mark, and letters that the game's font has no picture of. Python's own
// XML reader finds them in the list as typed.
TEST_F(BrimlockPlaythroughTest, TypedNamesComeBackByteForByteAtTheNextStart)
{
    GameRun run;
    const std::string names[] = {"a  b", "\xEF\xBB\xBF" "Ann", "J\xC3\xB6rg \xC3\x89lise \xE5\xBC\xA0"};
    const std::string steps = "205 click MainMenu/ChangePlayer\n300 text " + names[0] + "\n335 click NewPlayer/OK\n"
                              "430 click MainMenu/ChangePlayer\n510 click SelectPlayer/NewPlayer\n"
                              "590 text " + names[1] + "\n610 click NewPlayer/OK\n"
                              "700 click MainMenu/ChangePlayer\n780 click SelectPlayer/NewPlayer\n"
                              "860 text " + names[2] + "\n880 click NewPlayer/OK\n960 shot typed\n";
    ASSERT_EQ(run.Run("", Script(steps)), 0) << run.Output();
    ASSERT_EQ(run.Run("", Script("205 click MainMenu/ChangePlayer\n300 shot listed\n")), 0) << run.Output();

    const std::string list = run.Folder() / "data/Velmocore/Brimlock/UserData/PlayerManager.xml";
    EXPECT_EQ(ListedNamesInHex(list), InHex(std::vector<std::string>(std::begin(names), std::end(names))))
        << test::ReadWholeFile(list);
    const std::string log = run.Log();
    EXPECT_NE(log.find("Active player: " + names[2] + " Id: "), std::string::npos) << log;
    const std::string listed = test::ReadWholeFile(run.Folder() / "frames/listed.txt");
    for (const std::string & name : names) {
        EXPECT_NE(listed.find(name + "\n"), std::string::npos) << listed;
    }
}

// A name edited around an emoji keeps the letters typed, whole characters moved over and
// removed: in the field, in the greeting, in the player list on disk and at the next start.
// "Tess" and an emoji, then Backspace, leaves "Tess"; "Rosa" and an emoji, the caret moved left
// over the emoji and "x" typed, gives "Rosax" and the emoji.
TEST_F(BrimlockPlaythroughTest, ANameEditedAroundAnEmojiKeepsItsLettersInTheSaveAndAtTheNextStart)
{
    GameRun run;
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string names[] = {"Tess", "Rosax" + emoji};
    const std::string steps = "205 click MainMenu/ChangePlayer\n300 text Tess" + emoji +
                              "\n310 key Backspace\n320 shot tess\n335 click NewPlayer/OK\n"
                              "430 click MainMenu/ChangePlayer\n510 click SelectPlayer/NewPlayer\n"
                              "590 text Rosa" + emoji + "\n595 key Left\n600 text x\n605 shot rosa\n"
                              "610 click NewPlayer/OK\n700 shot greeting\n";
    ASSERT_EQ(run.Run("", Script(steps)), 0) << run.Output();
    ASSERT_EQ(run.Run("", Script("200 shot again\n205 click MainMenu/ChangePlayer\n300 shot listed\n")), 0)
        << run.Output();

    EXPECT_NE(test::ReadWholeFile(run.Folder() / "frames/tess.txt").find(names[0] + "\n"), std::string::npos);
    EXPECT_NE(test::ReadWholeFile(run.Folder() / "frames/rosa.txt").find(names[1] + "\n"), std::string::npos);
    const std::string greeting = "Welcome, " + names[1] + "!\n";
    EXPECT_NE(test::ReadWholeFile(run.Folder() / "frames/greeting.txt").find(greeting), std::string::npos);
    EXPECT_NE(test::ReadWholeFile(run.Folder() / "frames/again.txt").find(greeting), std::string::npos);
    const std::string list = run.Folder() / "data/Velmocore/Brimlock/UserData/PlayerManager.xml";
    EXPECT_EQ(ListedNamesInHex(list), InHex(std::vector<std::string>(std::begin(names), std::end(names))))
        << test::ReadWholeFile(list);
    const std::string listed = test::ReadWholeFile(run.Folder() / "frames/listed.txt");
    for (const std::string & name : names) {
        EXPECT_NE(listed.find(name + "\n"), std::string::npos) << listed;
    }
}

// The game's main font as the build packed it: its letters by code and its picture's opacity.
struct MainFont {
    std::map<char16_t, impl::BitmapChar> letters;
    test::GreyPicture picture;
};

MainFont UnpackMainFont(const test::TempFolder & folder)
{
    const std::string unpacked = folder / "gfx";
    MainFont font;
    if (test::RunCommand(test::QuoteForShell(test::VelmopakPath()) + " unpack " +
                         test::QuoteForShell(BuildFolder() / "brimdata/gfx.pak") + " " + test::QuoteForShell(unpacked)) !=
        0) {
        return font;
    }
    for (const impl::BitmapChar & c : test::FontDescriptionChars(unpacked + "/fonts/Main.txt")) {
        font.letters[c.code] = c;
    }
    font.picture = test::GreyPicture::Read(unpacked + "/fonts/Main_.png", true);
    return font;
}

// For each letter of the name, drawn in the frame as part of the text after the characters
// before it, how many of its pixels differ in shape from the font's picture of that letter
// (GreyPicture::CountDifferentShape); a letter the font lacks differs in all of them.
std::vector<int> LetterDifferences(const test::GreyPicture & frame, const DrawnText & text, const std::u16string & before,
                                   const std::u16string & name, const MainFont & font)
{
    std::vector<int> differences;
    if (text.ink.empty()) {
        return differences;
    }
    int left = static_cast<int>(std::lround(text.ink[0]));
    const int top = static_cast<int>(std::lround(text.ink[1]));
    for (const char16_t c : before) {
        const auto found = font.letters.find(c);
        left += found == font.letters.end() ? 0 : found->second.advance;
    }
    for (const char16_t c : name) {
        const auto found = font.letters.find(c);
        if (found == font.letters.end()) {
            differences.push_back(font.picture.Height() * font.picture.Height());
            continue;
        }
        const RectT<int> & r = found->second.rect;
        differences.push_back(
            frame.CountDifferentShape(left, top, font.picture, r.left, r.top, r.GetWidth(), r.GetHeight()));
        left += found->second.advance;
    }
    return differences;
}

// A letter drawn from the font's picture differs from it in at most a few pixels of its edges,
// where a ground that is not quite plain tips a blend; another letter differs in dozens.
constexpr int c_EdgePixels = 4;

class BrimlockNamesTest : public ::testing::TestWithParam<const char *> {};

// Names in Latin letters beyond ASCII, German ones among them, and in Cyrillic show as typed
// in the greeting, the player list and the question before a player is deleted, through either
// renderer: every letter drawn there has the shape of the font's picture of it, which the build
// drew from the Debian font. Two Cyrillic names of the same length draw differently.
TEST_P(BrimlockNamesTest, EveryLetterOfANameShowsAsTyped)
{
    const std::string renderer = GetParam();
    const std::map<std::string, std::string> positions = ReadPositions();
    const test::PlacedRect row = test::ReadRectangles().at("SelectPlayer/FirstName");
    const std::vector<std::string> names = {"J\u00fcrgen", "Jos\u00e9 \u00c6r\u00f8sk\u00f8bing-\u00c7elik Zo\u00eb",
                                            "\u0414\u043c\u0438\u0442\u0440\u0438\u0439",
                                            "\u041b\u044e\u0434\u043c\u0438\u043b\u0430"};
    std::string steps = "205 click MainMenu/ChangePlayer\n";
    long frame = 300;
    for (std::size_t i = 0; i < names.size(); ++i) {
        steps += std::to_string(frame) + " text " + names[i] + "\n" + std::to_string(frame + 35) +
                 " click NewPlayer/OK\n" + std::to_string(frame + 130) + " shot greeting-" + std::to_string(i) + "\n" +
                 std::to_string(frame + 135) + " click MainMenu/ChangePlayer\n";
        if (i + 1 < names.size()) {
            steps += std::to_string(frame + 215) + " click SelectPlayer/NewPlayer\n";
        }
        frame += 295;
    }
    steps += std::to_string(frame) + " shot list\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        const long at = frame + 10 + 100 * static_cast<long>(i);
        steps += std::to_string(at) + " at " + std::to_string((row.left + row.right) / 2) + " " +
                 std::to_string((row.top + row.bottom) / 2 + 32 * static_cast<int>(i)) + "\n" + std::to_string(at + 10) +
                 " click SelectPlayer/Delete\n" + std::to_string(at + 70) + " shot question-" + std::to_string(i) +
                 "\n" + std::to_string(at + 80) + " key Escape\n";
    }
    GameRun run;
    if (renderer == "Software") {
        ASSERT_TRUE(run.UseTheSoftwareRenderer());
    }
    ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", test::InputScript(positions, steps)), 0) << run.Output();
    EXPECT_NE(run.Log().find(renderer == "Software" ? "D3DDEVTYPE_HAL" : "OpenGL Renderer"), std::string::npos);
    const MainFont font = UnpackMainFont(run.Folder());
    ASSERT_FALSE(font.letters.empty());

    // Each place a name shows: the shot, the text's beginning and what stands before the name.
    const auto check = [&](const std::string & shot, const std::string & start, const std::string & before,
                           const std::string & name) {
        SCOPED_TRACE(shot + ": " + name);
        const std::vector<DrawnText> texts =
            TextsBeginningWith(test::ReadWholeFile(run.Folder() / ("frames/" + shot + ".layout")), start);
        ASSERT_EQ(texts.size(), 1u);
        const std::vector<int> differences = LetterDifferences(test::GreyPicture::Read(run.Frame(shot), false), texts[0],
                                                               CharConv::U8ToW(before), CharConv::U8ToW(name), font);
        ASSERT_EQ(differences.size(), CharConv::U8ToW(name).size());
        EXPECT_THAT(differences, ::testing::Each(::testing::Le(c_EdgePixels)));
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        check("greeting-" + std::to_string(i), "Welcome, " + names[i] + "!", "Welcome, ", names[i]);
        check("list", names[i], "", names[i]);
        // The list's order is the players' own: the question that names the player.
        bool asked = false;
        for (std::size_t shot = 0; shot < names.size(); ++shot) {
            const std::string question = "question-" + std::to_string(shot);
            if (test::ReadWholeFile(run.Folder() / ("frames/" + question + ".txt")).find("Delete " + names[i] + "?") !=
                std::string::npos) {
                asked = true;
                check(question, "Delete " + names[i], "Delete ", names[i]);
            }
        }
        EXPECT_TRUE(asked) << names[i];
    }

    // The two Cyrillic names of seven letters, as the list draws them.
    const std::string list = test::ReadWholeFile(run.Folder() / "frames/list.layout");
    const std::vector<DrawnText> first = TextsBeginningWith(list, names[2]);
    const std::vector<DrawnText> second = TextsBeginningWith(list, names[3]);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    const test::GreyPicture shot = test::GreyPicture::Read(run.Frame("list"), false);
    const auto at = [](double value) { return static_cast<int>(std::lround(value)); };
    EXPECT_GT(shot.CountUnlike(at(first[0].ink[0]), at(first[0].ink[1]), shot, at(second[0].ink[0]),
                                       at(second[0].ink[1]), 70, 20),
              7 * c_EdgePixels);
}

INSTANTIATE_TEST_SUITE_P(Renderers, BrimlockNamesTest, ::testing::Values("OpenGL", "Software"),
                         [](const ::testing::TestParamInfo<const char *> & info) { return info.param; });

// A new player, without the tutorial, into the mill's word list, which shows by frame 1000.
const char c_IntoTheMill[] = "205 click MainMenu/Play\n270 text Tester\n285 click NewPlayer/OK\n"
                             "390 click TutorialQuestion/No\n600 click ChooseBox/box_mill\n800 click ChooseLevel/mill\n";

// The awards of the trophies won in a level, each closed by a click inside it, until the
// level-end popup shows, which such a click leaves open; then its way to the level list.
std::string ThroughTheLevelsEnd(long frame)
{
    return ThroughTheAwards(frame, 4) + std::to_string(frame + 450) + " shot solved\n" + std::to_string(frame + 455) +
           " click LevelSolved/ChooseLevel\n";
}

// The second star asks for the object that the level stars, which is never on its list: once
// fewer than five listed objects are left the mill stars its honey, whose find wins the star.
TEST_F(BrimlockPlaythroughTest, TheMillsStarredObjectWinsTheSecondStar)
{
    GameRun run;
    std::string steps = c_IntoTheMill;
    steps += FindEverything("mill", {c_MillObjects.begin(), c_MillObjects.begin() + 6}, 1000);
    steps += "1220 shot starred\n1230 click location_mill/honey\n";
    steps += FindEverything("mill", {c_MillObjects.begin() + 6, c_MillObjects.end()}, 1270);
    steps += ThroughTheLevelsEnd(1500);
    ASSERT_EQ(run.Run("", Script(steps)), 0) << run.Output();
    const std::string log = run.Log();
    EXPECT_NE(log.find("SIGNAL OnObjectFound: Level 1/honey"), std::string::npos) << log;
    const std::string starred = test::ReadWholeFile(run.Folder() / "frames/starred.txt");
    EXPECT_NE(starred.find("Find Honey"), std::string::npos) << starred;
    const std::string solved = test::ReadWholeFile(run.Folder() / "frames/solved.txt");
    EXPECT_NE(solved.find("Second star won"), std::string::npos) << solved;
    const std::string user = run.Folder() / "data/Velmocore/Brimlock/UserData/";
    const std::string save = user + XPath("string(/PlayerManager/ActivePlayer)", user + "PlayerManager.xml") + "/save1.dat";
    EXPECT_EQ(XPath("string(/GameState/Loc_mill/LevelStates/Level[LevelName='WordListLevel']/NumberOfStars)", save), "3");
}

// The settings, opened from the pause menu in the middle of the mill's search, leave the panel
// as it was: the count of the objects found and the line that asks for the starred honey,
// whether the player cancels them or switches to German and confirms; the search goes on from
// there, and the honey found afterwards still wins the second star.
TEST_F(BrimlockPlaythroughTest, TheSettingsOpenedInALevelLeaveItsPanelAsItWas)
{
    GameRun run;
    std::string steps = c_IntoTheMill;
    steps += FindEverything("mill", {c_MillObjects.begin(), c_MillObjects.begin() + 6}, 1000);
    steps += "1220 shot before\n1225 click GameUI/Menu\n1280 click PauseMenu/Settings\n1370 click Settings/Cancel\n"
             "1460 shot cancelled\n1465 click GameUI/Menu\n1520 click PauseMenu/Settings\n"
             "1610 click Settings/Language\n1660 click LanguagePopup/Forward\n1705 click LanguagePopup/OK\n"
             "1800 click Settings/OK\n1890 shot switched\n1895 click location_mill/honey\n";
    steps += FindEverything("mill", {c_MillObjects.begin() + 6, c_MillObjects.end()}, 1940);
    steps += ThroughTheLevelsEnd(2200);
    ASSERT_EQ(run.Run("", Script(steps)), 0) << run.Output();
    const struct {
        const char * shot;
        const char * starred;
    } panels[] = {{"before", "Find Honey"}, {"cancelled", "Find Honey"}, {"switched", "Finde Honig"}};
    for (const auto & panel : panels) {
        const std::string texts = test::ReadWholeFile(run.Folder() / ("frames/" + std::string(panel.shot) + ".txt"));
        EXPECT_NE(texts.find("6 / 10"), std::string::npos) << panel.shot << ":\n" << texts;
        EXPECT_NE(texts.find(panel.starred), std::string::npos) << panel.shot << ":\n" << texts;
    }
    const std::string solved = test::ReadWholeFile(run.Folder() / "frames/solved.txt");
    EXPECT_NE(solved.find("Zweiter Stern gewonnen"), std::string::npos) << solved;
    EXPECT_NE(run.Log().find("SIGNAL OnObjectFound: Level 1/honey"), std::string::npos);
}

// A bare X server (no window manager) of one size, the only mode its screen offers, and the
// place where full screen shows the world of 800 x 600: as large as the screen allows at the
// world's aspect, centred, with black stripes where the screen's aspect is another.
struct FullScreenCase {
    const char * name;
    int width;
    int height;

    double Scale() const { return std::min(width / 800.0, height / 600.0); }
    int Left() const { return static_cast<int>((width - 800 * Scale()) / 2 + 0.5); }
    int Top() const { return static_cast<int>((height - 600 * Scale()) / 2 + 0.5); }
    // The picture as "WIDTHxHEIGHT+LEFT+TOP".
    std::string Picture() const
    {
        return std::to_string(width - 2 * Left()) + "x" + std::to_string(height - 2 * Top()) + "+" +
               std::to_string(Left()) + "+" + std::to_string(Top());
    }
    // The stripes, but for the row or column at each edge of the picture that it shares with
    // them; none where the screen has the world's aspect.
    std::vector<std::string> Stripes() const
    {
        std::vector<std::string> stripes;
        if (Left() > 1) {
            const std::string size = std::to_string(Left() - 1) + "x" + std::to_string(height);
            stripes = {size + "+0+0", size + "+" + std::to_string(width - Left() + 1) + "+0"};
        }
        if (Top() > 1) {
            const std::string size = std::to_string(width) + "x" + std::to_string(Top() - 1);
            stripes = {size + "+0+0", size + "+0+" + std::to_string(height - Top() + 1)};
        }
        return stripes;
    }
    // A point of the window of 800 x 600, as "FRAME at X Y" on the full screen.
    std::string At(long frame, const std::string & point) const
    {
        std::istringstream words(point);
        double x = 0;
        double y = 0;
        words >> x >> y;
        return std::to_string(frame) + " at " + std::to_string(static_cast<int>(Left() + x * Scale())) + " " +
               std::to_string(static_cast<int>(Top() + y * Scale())) + "\n";
    }
};

// The case's name stands for it in the test's name.
void PrintTo(const FullScreenCase & screen, std::ostream * out)
{
    *out << screen.name;
}

class BrimlockFullScreenTest : public ::testing::TestWithParam<FullScreenCase> {};

// The mean brightness of each part of a picture, from 0 to 1, in the parts' order: one run of
// ImageMagick reads the picture once and measures every part of it.
std::vector<double> MeanBrightness(const std::string & picture, const std::vector<std::string> & parts)
{
    std::string command = "convert " + test::QuoteForShell(picture) + " -colorspace Gray";
    for (const std::string & part : parts) {
        command += " \\( -clone 0 -crop " + part + " +repage \\)";
    }
    const std::vector<std::string> lines =
        test::TextLines(test::StandardOutput(command + " -delete 0 -format '%[fx:mean]\\n' info:"));
    std::vector<double> means;
    for (const std::string & line : lines) {
        means.push_back(std::atof(line.c_str()));
    }
    return means;
}

// Full screen on a screen of any size shows the whole picture at the world's aspect: on a
// screen whose one mode the game's list lacks, the game keeps that mode, and neither leaves
// the picture in a box of the list's size nor opens a window larger than the screen. The game
// runs on an X server of that size without a window manager, and the screen is read from the
// server, as the player sees it. The menu, switched to full screen from the settings, is the
// windowed menu made larger, between black stripes; in the first level, whose location fills
// the screen, the pause menu's shade darkens all of it. The clicks after the switch are
// pixels of the full screen.
TEST_P(BrimlockFullScreenTest, AnyScreenShowsTheWholePictureAtItsAspectBetweenStripes)
{
    VELMO_REQUIRE_PROGRAMS("Xvfb", "import");
    const FullScreenCase screen = GetParam();
    const std::map<std::string, std::string> positions = ReadPositions();
    const auto on = [&](long frame, const std::string & name) { return screen.At(frame, positions.at(name)); };
    // The settings' "Full screen" box in the window, then Yes to keep the mode and OK on the
    // full screen; then into the first level, whose pause menu stays open.
    std::string steps = "200 shot menu\n205 click MainMenu/Settings\n300 at 132 148\n" + screen.At(400, "329 326") +
                        screen.At(500, "479 487") + "600 shot full\n" + on(605, "MainMenu/Play") + "670 text Tester\n" +
                        on(685, "NewPlayer/OK") + on(790, "TutorialQuestion/No") + on(1000, "ChooseBox/box_mill") +
                        on(1200, "ChooseLevel/mill") + "1400 shot level\n" + on(1405, "GameUI/Menu") +
                        "1500 shot paused\n100000 shot never\n";
    GameRun run;
    // The run is ended once the server's picture is taken.
    const std::string command = run.Command("SDL_VIDEODRIVER=x11", test::InputScript(positions, steps)) +
                                " & game=$!\n"
                                "until [ -e frames/paused.png ] || ! kill -0 $game 2>/dev/null; do sleep 0.1; done\n"
                                "import -window root screen.png\nkill $game\nwait $game\ntest -s screen.png";
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    ASSERT_EQ(test::RunCommand(run.InTheFolder("env VELMO_OWN_DISPLAY=1 VELMO_OWN_DISPLAY_SCREEN=" + size + "x24 " +
                                               test::QuoteForShell(std::string(VELMO_TEST_DATA_DIR) + "/../own_display.sh") +
                                               " sh -c " + test::QuoteForShell(command))),
              0)
        << run.Output();
    EXPECT_NE(run.Log().find("change video mode. FullScreen: 1 PreferredMode: 0x0x0 BestMode: " + size + "x32"),
              std::string::npos)
        << run.Log();
    const std::string shown = run.Folder() / "screen.png";
    ASSERT_EQ(Identify("%w %h", shown), std::to_string(screen.width) + " " + std::to_string(screen.height));
    for (const std::string & frame : {std::string("full"), std::string("level"), std::string("paused")}) {
        EXPECT_EQ(Identify("%w %h", run.Frame(frame)), std::to_string(screen.width) + " " + std::to_string(screen.height))
            << frame;
    }
    // The server shows what the game drew.
    const long drawn = DifferentPixels(shown, run.Frame("paused"));
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, screen.width * screen.height / 100);
    // The picture, brought back to the window's size, is the menu that the window showed: no
    // band, no cut, no stale strip; what differs is the scaling's blur of the texts' edges.
    const std::string picture = run.Folder() / "picture.png";
    ASSERT_EQ(test::RunCommand("convert " + test::QuoteForShell(run.Frame("full")) + " -crop " + screen.Picture() +
                               " +repage -resize 800x600! " + test::QuoteForShell(picture)),
              0);
    const long different = DifferentPixels(picture, run.Frame("menu"));
    EXPECT_GE(different, 0);
    EXPECT_LT(different, 800 * 600 / 20);
    // The menu's stripes are black, but for the faint trace of the picture's scaled edge in
    // the row or column beside it; a level's location fills the screen, stripes included.
    for (const std::string & stripe : screen.Stripes()) {
        EXPECT_LT(std::atof(test::StandardOutput("convert " + test::QuoteForShell(run.Frame("full")) + " -crop " +
                                                 stripe + " +repage -format %[fx:maxima] info:")
                                .c_str()),
                  0.01)
            << stripe;
    }
    // The shade darkens all of the screen: the picture's thirds, and the stripes beside it
    // where the level drew into them.
    std::vector<std::string> areas = screen.Stripes();
    const int third = (screen.width - 2 * screen.Left()) / 3;
    for (int part = 0; part < 3; ++part) {
        areas.push_back(std::to_string(third) + "x" + std::to_string(screen.height - 2 * screen.Top()) + "+" +
                        std::to_string(screen.Left() + part * third) + "+" + std::to_string(screen.Top()));
    }
    const std::vector<double> level = MeanBrightness(run.Frame("level"), areas);
    const std::vector<double> paused = MeanBrightness(shown, areas);
    ASSERT_EQ(level.size(), areas.size());
    ASSERT_EQ(paused.size(), areas.size());
    for (std::size_t area = 0; area < areas.size(); ++area) {
        if (level[area] > 0.02) {
            EXPECT_LT(paused[area], level[area] * 0.75) << areas[area];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BrimlockFullScreenTest,
                         ::testing::Values(FullScreenCase{"Wide1280x720", 1280, 720},
                                           FullScreenCase{"Wide1920x1080", 1920, 1080},
                                           FullScreenCase{"Square1024x768", 1024, 768},
                                           FullScreenCase{"Tall1280x1024", 1280, 1024}),
                         [](const ::testing::TestParamInfo<FullScreenCase> & info) { return info.param.name; });

// A way to show the game for the shades' test: through OpenGL or in software, in the window
// (offscreen) or in full screen on a bare X server of the screen's size.
struct ShadeCase {
    const char * name;
    bool software;
    bool full;
    FullScreenCase screen;
};

void PrintTo(const ShadeCase & shade, std::ostream * out)
{
    *out << shade.name;
}

class BrimlockShadeTest : public ::testing::TestWithParam<ShadeCase> {};

// Every popup that dims what lies behind it dims all of it, through either renderer, in the
// window and in full screen: the settings, the question to quit, the new player's name, the
// tutorial question, the award and the level-end popup. Each popup's frame is held against
// the frame of the scene behind it before it opened: the corners of the picture's four
// quarters (outside any popup), and in full screen the stripes beside the picture where the
// scene drew into them, are darker by at least a quarter wherever the scene was not black.
TEST_P(BrimlockShadeTest, EveryPopupsShadeCoversTheWholeWindowOrScreen)
{
    const ShadeCase shade = GetParam();
    const FullScreenCase & screen = shade.screen;
    const std::map<std::string, std::string> positions = ReadPositions();
    // In full screen, the settings' "Full screen" box in the window, then Yes to keep the
    // mode and OK on the full screen, by frame 600; the window takes the same steps from
    // frame 205, where the menu is up, as the game's other walks click it.
    const long early = shade.full ? 0 : 395;
    const auto on = [&](long frame, const std::string & name) { return screen.At(frame - early, positions.at(name)); };
    const auto shot = [&](long frame, const char * name) {
        return std::to_string(frame - early) + " shot " + name + "\n";
    };
    std::string steps = shade.full ? "205 click MainMenu/Settings\n300 at 132 148\n" + screen.At(400, "329 326") +
                                         screen.At(500, "479 487")
                                   : std::string();
    steps += shot(600, "menu") + on(605, "MainMenu/Settings") + shot(700, "settings") + on(705, "Settings/Cancel") +
             on(800, "MainMenu/Exit") + shot(900, "quit") + on(905, "TutorialQuestion/No") + on(1000, "MainMenu/Play") +
             shot(1090, "name") + on(1095, "NewPlayer/OK") + shot(1190, "question") +
             on(1195, "TutorialQuestion/No") + on(1400, "ChooseBox/box_mill") + on(1600, "ChooseLevel/mill") +
             shot(1800, "level");
    for (std::size_t i = 0; i < c_MillObjects.size(); ++i) {
        steps += on(1805 + 30 * static_cast<long>(i), "location_mill/" + c_MillObjects[i]);
    }
    // In full screen the mill's wide location lies a little off the world's place, and the
    // point on the ring's thin band falls into its hole: a point on the band's left side.
    if (shade.full) {
        steps += screen.At(2090, "217 197");
    }
    steps += shot(2260, "award") + on(2265, "GameAward/close") + on(2365, "GameAward/close") +
             on(2465, "GameAward/close") + shot(2560, "solved");
    GameRun run;
    if (shade.software) {
        ASSERT_TRUE(run.UseTheSoftwareRenderer());
    }
    if (shade.full) {
        VELMO_REQUIRE_PROGRAMS("Xvfb");
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        const std::string command = run.Command("SDL_VIDEODRIVER=x11", test::InputScript(positions, steps));
        ASSERT_EQ(test::RunCommand(run.InTheFolder("env VELMO_OWN_DISPLAY=1 VELMO_OWN_DISPLAY_SCREEN=" + size + "x24 " +
                                                   test::QuoteForShell(std::string(VELMO_TEST_DATA_DIR) +
                                                                       "/../own_display.sh") +
                                                   " sh -c " + test::QuoteForShell(command))),
                  0)
            << run.Output();
    } else {
        ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", test::InputScript(positions, steps)), 0) << run.Output();
    }
    const std::string log = run.Log();
    EXPECT_NE(log.find(shade.software ? "D3DDEVTYPE_HAL" : "OpenGL Renderer"), std::string::npos) << log;
    ASSERT_TRUE(InOrder(log, {"TScreen show. Id: framework/Popups/Settings", "TScreen show. Id: framework/Popups/Message",
                            "TScreen show. Id: framework/Popups/NewPlayer", "TScreen show. Id: project/Popups/GameAward",
                            "TScreen show. Id: project/Popups/LevelSolved"}));
    // The settings' list of window modes has the pictures of its rows.
    EXPECT_EQ(log.find("Absent image"), std::string::npos) << log;

    const int pictureWidth = screen.width - 2 * screen.Left();
    const int pictureHeight = screen.height - 2 * screen.Top();
    const int cornerWidth = pictureWidth / 8;
    const int cornerHeight = pictureHeight / 8;
    std::vector<std::string> areas = shade.full ? screen.Stripes() : std::vector<std::string>();
    for (const int right : {0, 1}) {
        for (const int bottom : {0, 1}) {
            areas.push_back(std::to_string(cornerWidth) + "x" + std::to_string(cornerHeight) + "+" +
                            std::to_string(screen.Left() + right * (pictureWidth - cornerWidth)) + "+" +
                            std::to_string(screen.Top() + bottom * (pictureHeight - cornerHeight)));
        }
    }
    const struct {
        const char * popup;
        const char * behind;
    } shots[] = {{"settings", "menu"}, {"quit", "menu"}, {"name", "menu"},
                 {"question", "menu"}, {"award", "level"}, {"solved", "level"}};
    std::map<std::string, std::vector<double>> means;
    for (const auto & shot : shots) {
        for (const char * name : {shot.popup, shot.behind}) {
            if (means.count(name) == 0) {
                means[name] = MeanBrightness(run.Frame(name), areas);
                ASSERT_EQ(means[name].size(), areas.size()) << name;
            }
        }
    }
    int measured = 0;
    for (const auto & shot : shots) {
        for (std::size_t area = 0; area < areas.size(); ++area) {
            const double behind = means[shot.behind][area];
            if (behind > 0.02) {
                ++measured;
                EXPECT_LT(means[shot.popup][area], behind * 0.75) << shot.popup << " " << areas[area];
            }
        }
    }
    // The scene lies behind most of the areas: the comparison is not vacuous.
    EXPECT_GT(measured, static_cast<int>(areas.size()) * 3);
}

INSTANTIATE_TEST_SUITE_P(Renderers, BrimlockShadeTest,
                         ::testing::Values(ShadeCase{"OpenGLWindow", false, false, {"Window", 800, 600}},
                                           ShadeCase{"SoftwareWindow", true, false, {"Window", 800, 600}},
                                           ShadeCase{"OpenGLFull1920x1080", false, true, {"Wide", 1920, 1080}},
                                           ShadeCase{"SoftwareFull1280x720", true, true, {"Wide", 1280, 720}}),
                         [](const ::testing::TestParamInfo<ShadeCase> & info) { return info.param.name; });

// Coins belong to the player who earned them: a second player, made after a first one has
// won a level's coins, starts with none when it first opens the boxes, and the first keeps
// them. A click on the first
// player's name in the player list, beside its box, chooses that player again.
TEST_F(BrimlockPlaythroughTest, ASecondPlayerStartsWithoutTheFirstPlayersCoins)
{
    GameRun run;
    std::string steps = c_IntoTheMill;
    steps += FindEverything("mill", c_MillObjects, 1000);
    steps += ThroughTheLevelsEnd(1500);
    steps += "2055 click ChooseLevel/Close\n2155 click ChooseBox/Close\n2255 click MainMenu/ChangePlayer\n"
             "2335 click SelectPlayer/NewPlayer\n2415 text Second\n2435 click NewPlayer/OK\n"
             "2530 click MainMenu/Play\n2635 click TutorialQuestion/No\n2835 click ChooseBox/Close\n"
             "2935 click MainMenu/ChangePlayer\n3015 click SelectPlayer/FirstName\n3065 click SelectPlayer/OK\n"
             "3165 click MainMenu/Exit\n3215 at 329 325\n3400 shot never\n";
    ASSERT_EQ(run.Run("", Script(steps)), 0) << run.Output();
    const std::string user = run.Folder() / "data/Velmocore/Brimlock/UserData/";
    const auto id = [&](const char * name) {
        return XPath(std::string("string(/PlayerManager/Players/Player[Name='") + name + "']/Id)",
                     user + "PlayerManager.xml");
    };
    const auto saved = [&](const char * name, const char * value) {
        return XPath(std::string("string(/GameState/") + value + ")", user + id(name) + "/save1.dat");
    };
    EXPECT_GT(std::atol(saved("Tester", "EarnedCoins").c_str()), 0);
    EXPECT_EQ(saved("Tester", "CoinBalance"), saved("Tester", "EarnedCoins"));
    EXPECT_EQ(saved("Second", "CoinBalance"), "0");
    EXPECT_EQ(saved("Second", "EarnedCoins"), "0");
    EXPECT_EQ(XPath("string(/PlayerManager/ActivePlayer)", user + "PlayerManager.xml"), id("Tester"));
}

// The levels named after the save open.
constexpr const char * c_OpenLevels =
    "import sys, xml.etree.ElementTree as ET\n"
    "tree = ET.parse(sys.argv[1]); root = tree.getroot()\n"
    "for name in sys.argv[2:]:\n"
    "    location = root.find('Loc_' + name)\n"
    "    enabled = location.find('IsEnabled')\n"
    "    if enabled is None:\n"
    "        enabled = ET.SubElement(location, 'IsEnabled')\n"
    "    enabled.text = 'true'\n"
    "tree.write(sys.argv[1])\n";

// The save of the player that the game made last in the run's folder.
std::string ActivePlayersSave(const GameRun & run)
{
    const std::string user = run.Folder() / "data/Velmocore/Brimlock/UserData/";
    return user + XPath("string(/PlayerManager/ActivePlayer)", user + "PlayerManager.xml") + "/save1.dat";
}

// A new player, made in a first run that leaves at once, with the levels open.
std::string NewPlayerWithLevels(GameRun & run, const std::string & levels, const std::string & before = std::string())
{
    const std::string steps = before + "605 click MainMenu/Play\n670 text Tester\n685 click NewPlayer/OK\n"
                              "790 click TutorialQuestion/No\n1000 click ChooseBox/Close\n1100 click MainMenu/Exit\n"
                              "1150 at 329 325\n1400 shot never\n";
    EXPECT_EQ(run.Run("", test::InputScript(ReadPositions(), steps)), 0) << run.Output();
    const std::string save = ActivePlayersSave(run);
    EXPECT_EQ(test::RunCommand("python3 -c " + test::QuoteForShell(c_OpenLevels) + " " + test::QuoteForShell(save) + " " +
                               levels),
              0);
    return save;
}

// The sweeper held at the end of its row, as a saved 99999999999 is read, with coins enough
// for several more.
constexpr const char * c_SweepersAtTheTop =
    "import sys, xml.etree.ElementTree as ET\n"
    "tree = ET.parse(sys.argv[1]); root = tree.getroot()\n"
    "tools = root.find('Tools')\n"
    "if tools is None:\n"
    "    tools = ET.SubElement(root, 'Tools')\n"
    "sweeper = tools.find('tool_5')\n"
    "if sweeper is None:\n"
    "    sweeper = ET.SubElement(tools, 'tool_5')\n"
    "sweeper.text = '99999999999'\n"
    "root.find('CoinBalance').text = '5000'\n"
    "tree.write(sys.argv[1])\n";

// A stock of sweepers at the end of its row takes no more: bought in the shop and in the
// level's popup, none is added and no coin is taken, and the sweeper is still used there. The
// exit save keeps the coins and the stock less the one used.
TEST_F(BrimlockPlaythroughTest, AToolStockAtTheEndOfItsRowTakesNoMoreAndKeepsTheCoins)
{
    GameRun run;
    const std::string save = NewPlayerWithLevels(run, "mill");
    ASSERT_EQ(test::RunCommand("python3 -c " + test::QuoteForShell(c_SweepersAtTheTop) + " " + test::QuoteForShell(save)), 0);
    const std::string steps = "205 click MainMenu/Play\n300 click ChooseBox/box_mill\n400 click ChooseLevel/BuyTools\n"
                              "500 click ToolsShop/BrowseRight\n550 click ToolsShop/tool_5\n600 shot shop\n"
                              "605 click ToolsShop/Close\n700 click ChooseLevel/mill\n880 shot level\n"
                              "885 click GameUI/tool_5_buy\n985 click ToolIngame/Buy\n1005 shot popup\n"
                              "1010 click ToolIngame/Use\n1100 shot used\n";
    ASSERT_EQ(run.Run("", Script(steps)), 0) << run.Output();
    for (const char * shot : {"shop", "popup"}) {
        const std::string texts = test::ReadWholeFile(run.Folder() / ("frames/" + std::string(shot) + ".txt"));
        EXPECT_NE(texts.find("2147483647"), std::string::npos) << shot << ":\n" << texts;
        EXPECT_EQ(texts.find("-2147483648"), std::string::npos) << shot << ":\n" << texts;
        EXPECT_EQ(texts.find("Collect more coins."), std::string::npos) << shot << ":\n" << texts;
    }
    EXPECT_NE(run.Log().find("SetStateValue: CountUse_tool_5 = 1"), std::string::npos) << "the sweeper was not used";
    EXPECT_EQ(XPath("string(/GameState/CoinBalance)", save), "5000");
    EXPECT_EQ(XPath("string(/GameState/Tools/tool_5)", save), "2147483646");
}

// Every level of both boxes open, with all three stars of each mode named after the save.
constexpr const char * c_GiveEveryStarOf =
    "import sys, xml.etree.ElementTree as ET\n"
    "tree = ET.parse(sys.argv[1]); root = tree.getroot()\n"
    "def child(parent, tag):\n"
    "    found = parent.find(tag)\n"
    "    return found if found is not None else ET.SubElement(parent, tag)\n"
    "for name in ('mill', 'attic', 'garden', 'harbour', 'cabin', 'lighthouse'):\n"
    "    location = child(root, 'Loc_' + name)\n"
    "    child(location, 'IsEnabled').text = 'true'\n"
    "    states = child(location, 'LevelStates')\n"
    "    for mode in sys.argv[2:]:\n"
    "        level = [l for l in states.findall('Level') if l.findtext('LevelName') == mode]\n"
    "        if not level:\n"
    "            level = [ET.SubElement(states, 'Level')]\n"
    "            ET.SubElement(level[0], 'LevelName').text = mode\n"
    "        child(level[0], 'NumberOfStars').text = '3'\n"
    "        child(level[0], 'BestScore').text = '2000'\n"
    "tree.write(sys.argv[1])\n";

// The last level of the last box ends the game, and the game says so once the player has
// chosen the way on at the level's end: it asks for more stars while some are missing, also
// with every star of the word lists, half of the game's, and not once the player holds every
// star of both modes. A new player's save is changed to open that level, then to give every
// star of the word lists, then those of the picture lists too.
TEST_F(BrimlockPlaythroughTest, TheLastLevelOfTheLastBoxTellsThatTheGameIsFinished)
{
    GameRun run;
    const std::string save = NewPlayerWithLevels(run, "lighthouse");
    ASSERT_FALSE(HasFailure());

    std::string steps = "205 click MainMenu/Play\n310 click ChooseBox/BrowseRight\n485 click ChooseBox/box_harbour\n"
                        "585 click ChooseLevel/lighthouse\n";
    steps += FindEverything("lighthouse", {"lobster", "dolphin", "turtle", "duck", "goldfish", "parasol", "volleyball",
                                           "melon"}, 800);
    const std::string intoTheLighthouse = steps;
    steps += ThroughTheLevelsEnd(1100) + "1700 shot finished\n";
    ASSERT_EQ(run.Run("", Script(steps)), 0) << run.Output();
    const std::string solved = test::ReadWholeFile(run.Folder() / "frames/solved.txt");
    EXPECT_EQ(solved.find("You have finished the game."), std::string::npos) << solved;
    const std::string finished = test::ReadWholeFile(run.Folder() / "frames/finished.txt");
    EXPECT_NE(finished.find("You have finished the game. Play again for more stars."), std::string::npos) << finished;

    // With every star of the word lists, the lighthouse's end names the three trophies that its
    // end wins, in the order won: the level's stars, the box's stars, the fifth trophy.
    const auto giveEveryStarOf = [&save](const std::string & modes) {
        return test::RunCommand("python3 -c " + test::QuoteForShell(c_GiveEveryStarOf) + " " + test::QuoteForShell(save) +
                                " " + modes);
    };
    ASSERT_EQ(giveEveryStarOf("WordListLevel"), 0);
    std::string awarded = intoTheLighthouse;
    for (int award = 0; award < 3; ++award) {
        awarded += std::to_string(1195 + 100 * award) + " shot award-" + std::to_string(award + 1) + "\n" +
                   ThroughTheAwards(1200 + 100 * award, 1);
    }
    awarded += ThroughTheAwards(1500, 1) + "1650 shot solved\n1655 click LevelSolved/ChooseLevel\n1800 shot finished\n";
    ASSERT_EQ(run.Run("", Script(awarded)), 0) << run.Output();
    const char * const awards[] = {"Perfect", "Captain", "Collector"};
    for (int award = 0; award < 3; ++award) {
        const std::string texts =
            test::ReadWholeFile(run.Folder() / ("frames/award-" + std::to_string(award + 1) + ".txt"));
        EXPECT_THAT(test::TextLines(texts), ::testing::IsSupersetOf({"A new trophy!", awards[award]})) << texts;
    }
    const std::string half = test::ReadWholeFile(run.Folder() / "frames/finished.txt");
    EXPECT_NE(half.find("You have finished the game. Play again for more stars."), std::string::npos) << half;
    EXPECT_EQ(half.find("every star"), std::string::npos) << half;

    // With every star of the picture lists too, a replay of the lighthouse wins no trophy and
    // ends the game with every star.
    ASSERT_EQ(giveEveryStarOf("PictureListLevel"), 0);
    ASSERT_EQ(run.Run("", Script(intoTheLighthouse + ThroughTheLevelsEnd(1100) + "1700 shot finished\n")), 0)
        << run.Output();
    const std::string perfect = test::ReadWholeFile(run.Folder() / "frames/finished.txt");
    EXPECT_NE(perfect.find("You have finished the game with every star."), std::string::npos) << perfect;
    EXPECT_EQ(perfect.find("more stars"), std::string::npos) << perfect;
}

// A trophy's icon, won in a level just before the player leaves it for the main menu, goes
// with the level: the menu shows no icon where it stood, while the level showed it.
TEST_F(BrimlockPlaythroughTest, ATrophyIconLeavesWithTheLevel)
{
    GameRun run;
    // The hint used three times wins "Helper", which the icon announces.
    std::string steps = "200 shot menu\n205 click MainMenu/Play\n270 text Tester\n285 click NewPlayer/OK\n"
                        "390 click TutorialQuestion/No\n600 click ChooseBox/box_mill\n800 click ChooseLevel/mill\n"
                        "1000 click GameUI/tool_1\n1100 click GameUI/tool_1\n1200 click GameUI/tool_1\n"
                        "1230 shot icon\n1240 click GameUI/Menu\n1290 click PauseMenu/MainMenu\n1330 shot left\n";
    ASSERT_EQ(run.Run("", Script(steps)), 0) << run.Output();
    // The icon's square, on the menu before any play, in the level and on the menu after it.
    const auto square = [&](const std::string & shot) {
        const std::string crop = run.Folder() / ("square-" + shot + ".png");
        test::RunCommand("convert " + test::QuoteForShell(run.Frame(shot)) + " -crop 80x80+698+58 +repage " +
                         test::QuoteForShell(crop));
        return crop;
    };
    EXPECT_GT(DifferentPixels(square("icon"), square("menu")), 1000) << "no icon in the level";
    EXPECT_EQ(DifferentPixels(square("left"), square("menu")), 0) << "the icon stands over the menu";
}

// A new player walks through the game's screens in English, or first switches the settings to
// German: the menu and its side screens, the new player, the tutorial question, the boxes with
// their tutorial, both pages of the shop, the levels with theirs and the picture mode's, the
// first level with its tutorials, the pause, the starred object's two tutorials, the awards,
// the level's end, the next level's remark, the pause menu and its question to leave, the
// trophy room and the question to quit. Every text each screen drew is read: none is a missing
// text's key, none an identifier, and each screen says its words in the language; and where
// each was drawn: none leaves its box or the window, none runs into another. The boxes' tip
// points from outside its words, and the tooltip of a tool stands clear of the row of the
// tools' amounts.
class BrimlockScreenTextsTest : public ::testing::TestWithParam<const char *> {};

TEST_P(BrimlockScreenTextsTest, EveryScreenSpeaksTheLanguageAndShowsNoKeyNorIdentifier)
{
    const bool german = std::string(GetParam()) == "DE";
    const std::map<std::string, std::string> positions = ReadPositions();
    // The language is chosen first, so that every screen after the settings speaks it.
    std::string steps = "195 shot menu-first\n205 click MainMenu/Settings\n300 click Settings/Language\n";
    if (german) {
        steps += "350 click LanguagePopup/Forward\n";
    }
    steps += "395 shot language\n400 click LanguagePopup/OK\n500 shot settings\n505 click Settings/OK\n"
             "510 shot settings-closed\n600 shot menu\n"
             "650 click MainMenu/Credits\n750 shot credits\n"
             "755 click Credits/Close\n850 click MainMenu/Instructions\n950 shot instructions\n"
             "955 click Instructions/Forward\n1050 shot instructions-2\n1055 click Instructions/Forward\n"
             "1090 shot instructions-3\n1095 click Instructions/Back\n1120 click Instructions/Back\n"
             "1150 click Instructions/Menu\n1250 click MainMenu/Play\n"
             "1310 key Backspace\n1311 key Backspace\n1312 key Backspace\n1313 key Backspace\n1314 key Backspace\n"
             "1315 key Backspace\n1316 key Backspace\n1320 text Tester\n1330 shot new-player\n"
             "1335 click NewPlayer/OK\n1430 shot question\n1440 at 329 325\n1540 shot boxes-tutorial\n"
             "1545 at 400 420\n1640 shot boxes\n1645 click ChooseBox/BuyTools\n1740 shot shop\n"
             "1745 click ToolsShop/BrowseRight\n1760 shot shop-2\n1765 click ToolsShop/Close\n"
             "1840 click ChooseBox/box_mill\n1940 shot levels-tutorial\n1945 at 400 300\n"
             // The picture mode unlocked while the levels' tip stood: its own tip follows.
             "1990 shot picture-mode-tutorial\n1995 at 380 218\n"
             "2040 shot levels\n2045 click ChooseLevel/mill\n2140 shot level-tutorial\n2145 at 460 262\n"
             // The level's other tutorials, one after another, each closed by a click inside it.
             "2200 shot stars-tutorial\n2205 at 400 280\n2260 shot time-tutorial\n2265 at 430 333\n"
             "2320 shot frenzy-tutorial\n2325 at 430 381\n2380 shot level\n"
             // The pointer comes to rest on the hint's buy button, without a click.
             "2381 release " + positions.at("GameUI/tool_1_buy") + "\n2383 shot tooltip\n2385 click GameUI/Pause\n"
             "2440 shot pause\n2445 click Pause/OK\n";
    // Once fewer than five listed objects are left the mill stars its honey, and two tutorials
    // tell of the starred object, one after the other: each closed by a click on its last line.
    steps += FindEverything("mill", {c_MillObjects.begin(), c_MillObjects.begin() + 6}, 2500);
    steps += "2700 shot starobject-tutorial\n2705 at 430 357\n2760 shot starobject-tools-tutorial\n2765 at 224 353\n";
    steps += FindEverything("mill", {c_MillObjects.begin() + 6, c_MillObjects.end()}, 2800);
    // The level's end names each trophy won in it, one award after the other in the order won:
    // the streak on the way, then the speed and the pay.
    steps += "3110 shot award\n3115 click GameAward/close\n3210 shot award-2\n3215 click GameAward/close\n"
             "3310 shot award-3\n3315 click GameAward/close\n3410 shot solved\n3415 click LevelSolved/NextLevel\n"
             "3510 shot remark\n3515 at 300 228\n3610 click GameUI/Menu\n3670 shot pause-menu\n"
             "3675 click PauseMenu/Exit\n3740 shot leave\n3745 click GameExit/MainMenu\n"
             "3845 click MainMenu/Achievements\n3945 shot trophies\n3950 click TrophyRoom/Close\n"
             "4050 click MainMenu/Exit\n4110 shot exit\n4115 at 329 325\n4350 shot never\n";
    GameRun run;
    ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", test::InputScript(positions, steps)), 0) << run.Output();
    EXPECT_EQ(run.Log().find("Scripted run over"), std::string::npos) << "the walk did not reach the question to quit";

    for (const ScreenWords & screen : c_ScreenWords) {
        const std::string file = run.Folder() / ("frames/" + std::string(screen.shot) + ".txt");
        ASSERT_TRUE(std::filesystem::exists(file)) << screen.shot;
        const std::string texts = test::ReadWholeFile(file);
        EXPECT_THAT(UnreadableLines(texts), ::testing::IsEmpty()) << screen.shot << ":\n" << texts;
        for (const char * words : german ? screen.german : screen.english) {
            EXPECT_NE(texts.find(words), std::string::npos) << screen.shot << " lacks \"" << words << "\":\n" << texts;
        }
    }
    // Every text of every screen the walk saw stands inside its box and inside the window, and
    // none runs into another: the credits too, whose lines roll through their panel. No frame
    // shows a macro where the player's name belongs, the menu's first one neither.
    std::size_t layouts = 0;
    for (const auto & entry : std::filesystem::directory_iterator(run.Folder() / "frames")) {
        if (entry.path().extension() == ".txt") {
            EXPECT_EQ(test::ReadWholeFile(entry.path().string()).find("{PlayerName}"), std::string::npos)
                << entry.path().stem().string();
        }
        if (entry.path().extension() == ".layout") {
            ++layouts;
            EXPECT_THAT(test::DrawnTextFaults(test::ReadWholeFile(entry.path().string())), ::testing::IsEmpty())
                << entry.path().stem().string();
        }
    }
    EXPECT_GE(layouts, std::size(c_ScreenWords));
    // The panel's line asks for the starred honey while the mill's search runs, and only then:
    // the attic's start, whose search has not begun, does not carry it over.
    const std::string honey = german ? "Honig" : "Honey";
    const std::string starred = test::ReadWholeFile(run.Folder() / "frames/starobject-tools-tutorial.txt");
    EXPECT_NE(starred.find(honey), std::string::npos) << starred;
    const std::string attic = test::ReadWholeFile(run.Folder() / "frames/remark.txt");
    EXPECT_EQ(attic.find(honey), std::string::npos) << attic;
    // The button that opened the settings fades back from its pressed look in the new
    // language only: its English caption does not fade out over the German one.
    if (german) {
        const std::string closed = test::ReadWholeFile(run.Folder() / "frames/settings-closed.txt");
        EXPECT_EQ(closed.find("Settings"), std::string::npos) << closed;
    }
    // The tutorials of the first level stand beside the list they explain: only their thin
    // arrows cross it, where a body over it would change thousands of its pixels.
    const std::string list = "620x90+0+400";
    for (const char * tutorial : {"level-tutorial", "time-tutorial", "frenzy-tutorial"}) {
        const long changed = DifferentPixels(run.Frame(tutorial), run.Frame("level"), list);
        EXPECT_GE(changed, 0) << tutorial;
        EXPECT_LT(changed, 1000) << tutorial;
    }
    // The boxes' tip points at the box from outside its text: none of the arrow's yellow lies
    // on the message's lines, and the arrow shows.
    const std::string tipLayout = test::ReadWholeFile(run.Folder() / "frames/boxes-tutorial.layout");
    const std::vector<DrawnText> tip = TextsBeginningWith(tipLayout, german ? "Jede Kiste" : "Each box");
    ASSERT_EQ(tip.size(), 1u) << tipLayout;
    ASSERT_EQ(tip[0].ink.size(), 4u);
    const std::string arrow = "rgb(250,200,0)";
    EXPECT_EQ(PixelsOfColour(run.Frame("boxes-tutorial"), arrow, PartOf(tip[0].ink)), 0) << PartOf(tip[0].ink);
    EXPECT_GT(PixelsOfColour(run.Frame("boxes-tutorial"), arrow, "800x600+0+0"), 100);
    // The hint's tooltip shows, and the row of the tools' amounts is as it was without it.
    const std::vector<DrawnText> tooltip =
        TextsBeginningWith(test::ReadWholeFile(run.Folder() / "frames/tooltip.layout"), german ? "Tipp: " : "Hint: ");
    ASSERT_EQ(tooltip.size(), 1u);
    const std::map<std::string, test::PlacedRect> rects = test::ReadRectangles();
    const test::PlacedRect first = rects.at("GameUI/tool_1");
    const test::PlacedRect last = rects.at("GameUI/tool_8");
    const std::string amounts = PartOf({double(first.left), double(first.top), double(last.right), double(last.bottom)});
    EXPECT_EQ(DifferentPixels(run.Frame("tooltip"), run.Frame("level"), amounts), 0) << amounts;
    EXPECT_LE(tooltip[0].ink[3], first.top);
    // The box holds three levels: one row of three frames, and nothing drawn where a second row
    // would stand, in any colour: there the box's backdrop shows alone, but for the pointer
    // (16 x 24 pixels), which the click that closed the tutorial left there.
    const std::string pictures = run.Folder() / "gfx";
    ASSERT_EQ(test::RunCommand(test::QuoteForShell((BuildFolder() / "tools/velmopak/velmopak").string()) + " unpack " +
                               test::QuoteForShell((BuildFolder() / "brimdata/gfx.pak").string()) + " " +
                               test::QuoteForShell(pictures)),
              0);
    const std::string backdrop = pictures + "/chooselevel/bg_mill.png";
    const long secondRow = DifferentPixels(run.Frame("levels"), backdrop, "600x128+100+292");
    EXPECT_GE(secondRow, 0);
    EXPECT_LE(secondRow, 16 * 24);
}

INSTANTIATE_TEST_SUITE_P(Languages, BrimlockScreenTextsTest, ::testing::Values("EN", "DE"));

// The panel's line of the starred object names it in full and stays inside its box, before
// the time bar at its right, in the two languages: asked for and found, for the objects of
// the longest names, the garden's butterfly and the lighthouse's flamingo. The garden is dark
// until the flashlight lights it.
class BrimlockStarredLineTest : public ::testing::TestWithParam<const char *> {};

TEST_P(BrimlockStarredLineTest, TheStarredObjectsLineFitsItsBox)
{
    VELMO_REQUIRE_DISPLAY();
    const test::ExclusiveDisplay display;
    const bool german = std::string(GetParam()) == "DE";
    const std::string language = german ? "205 click MainMenu/Settings\n300 click Settings/Language\n"
                                          "350 click LanguagePopup/Forward\n400 click LanguagePopup/OK\n"
                                          "505 click Settings/OK\n"
                                        : "";
    GameRun run;
    NewPlayerWithLevels(run, "garden lighthouse", language);
    ASSERT_FALSE(HasFailure());
    std::string steps = "205 click MainMenu/Play\n310 click ChooseBox/box_mill\n415 click ChooseLevel/garden\n"
                        "615 click GameUI/tool_8\n";
    steps += FindEverything("garden", {"frog", "gloves", "hedgehog", "ladybird", "mushroom"}, 700);
    steps += "900 shot garden-starred\n905 click location_garden/butterfly\n960 shot garden-found\n"
             "1000 click GameUI/Menu\n1060 click PauseMenu/ChooseBox\n1160 click ChooseBox/BrowseRight\n"
             "1335 click ChooseBox/box_harbour\n1435 click ChooseLevel/lighthouse\n";
    steps += FindEverything("lighthouse", {"lobster", "dolphin", "turtle", "duck"}, 1650);
    steps += "1850 shot lighthouse-starred\n1855 click location_lighthouse/flamingo\n1910 shot lighthouse-found\n"
             "1950 shot never\n";
    ASSERT_EQ(run.Run("", test::InputScript(ReadPositions(), steps)), 0) << run.Output();
    const struct {
        const char * shot;
        const char * english;
        const char * german;
    } lines[] = {{"garden-starred", "Butterfly", "Schmetterling"}, {"garden-found", "Butterfly", "Schmetterling"},
                 {"lighthouse-starred", "Flamingo", "Flamingo"}, {"lighthouse-found", "Flamingo", "Flamingo"}};
    for (const auto & line : lines) {
        const std::string texts = test::ReadWholeFile(run.Folder() / ("frames/" + std::string(line.shot) + ".txt"));
        EXPECT_NE(texts.find(german ? line.german : line.english), std::string::npos) << line.shot << ":\n" << texts;
        EXPECT_EQ(texts.find("..."), std::string::npos) << line.shot << ":\n" << texts;
        EXPECT_THAT(test::DrawnTextFaults(test::ReadWholeFile(run.Folder() / ("frames/" + std::string(line.shot) + ".layout"))),
                    ::testing::IsEmpty())
            << line.shot;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, BrimlockStarredLineTest, ::testing::Values("EN", "DE"));

// The texts of the layout that hold the part.
std::vector<DrawnText> TextsHolding(const std::string & layout, const std::string & part)
{
    std::vector<DrawnText> holding;
    for (const DrawnText & text : TextsBeginningWith(layout, std::string())) {
        if (text.text.find(part) != std::string::npos) {
            holding.push_back(text);
        }
    }
    return holding;
}

// A player's name as long as the name field takes, in the widest letter, stays inside its box
// wherever it shows, in the two languages: the main menu's greeting keeps to its one line, the
// list of Change player keeps the name in its row, cut with "...", and the question whether to
// delete the player names it as the list does, inside its popup.
class BrimlockLongNameTest : public ::testing::TestWithParam<const char *> {};

TEST_P(BrimlockLongNameTest, ALongNameStaysInsideEveryBoxThatShowsIt)
{
    const bool german = std::string(GetParam()) == "DE";
    const std::string name(42, 'W');
    std::string steps = german ? "205 click MainMenu/Settings\n300 click Settings/Language\n"
                                 "350 click LanguagePopup/Forward\n400 click LanguagePopup/OK\n505 click Settings/OK\n"
                               : "";
    steps += "605 click MainMenu/ChangePlayer\n700 text Ann\n735 click NewPlayer/OK\n"
             "830 click MainMenu/ChangePlayer\n910 click SelectPlayer/NewPlayer\n990 text " + name + "\n"
             "1010 click NewPlayer/OK\n1100 shot greeting\n1105 click MainMenu/ChangePlayer\n1200 shot players\n"
             "1205 click SelectPlayer/Delete\n1300 shot question\n";
    GameRun run;
    ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", test::InputScript(ReadPositions(), steps)), 0) << run.Output();
    // The field took the whole name.
    const std::string log = run.Log();
    EXPECT_NE(log.find("Active player changed. Name: " + name + " Id: "), std::string::npos) << log;
    const auto layoutOf = [&run](const char * shot) {
        return test::ReadWholeFile(run.Folder() / ("frames/" + std::string(shot) + ".layout"));
    };
    for (const char * shot : {"greeting", "players", "question"}) {
        EXPECT_THAT(test::DrawnTextFaults(layoutOf(shot)), ::testing::IsEmpty()) << shot;
    }
    // The greeting's one line: its ink no higher than a line of the list's names.
    const std::vector<DrawnText> greeting = TextsHolding(layoutOf("greeting"), ", WWW");
    const std::vector<DrawnText> ann = TextsBeginningWith(layoutOf("players"), "Ann");
    ASSERT_EQ(greeting.size(), 1u) << layoutOf("greeting");
    ASSERT_EQ(ann.size(), 1u) << layoutOf("players");
    ASSERT_EQ(greeting[0].ink.size(), 4u);
    ASSERT_EQ(ann[0].ink.size(), 4u);
    EXPECT_LE(greeting[0].ink[3] - greeting[0].ink[1], ann[0].ink[3] - ann[0].ink[1] + 1.0);
    // The list's row and the question show the name cut alike.
    const std::vector<DrawnText> row = TextsBeginningWith(layoutOf("players"), "WWW");
    ASSERT_EQ(row.size(), 1u) << layoutOf("players");
    const std::string shown = row[0].text;
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(shown.find_first_not_of('W'), shown.size() - 3);
    const std::string question = german ? shown + " l\xC3\xB6schen?" : "Delete " + shown + "?";
    EXPECT_EQ(TextsBeginningWith(layoutOf("question"), question).size(), 1u) << layoutOf("question");
}

INSTANTIATE_TEST_SUITE_P(Languages, BrimlockLongNameTest, ::testing::Values("EN", "DE"));

// A step of the tutorial walk: a click ("Screen/Name", or "at X Y") the gap frames after the
// one before.
struct WalkStep {
    const char * target;
    long gap;
};

// A level of the tutorial walk: what the player does first there, its listed objects in the
// order the player finds them (a step of another screen, such as a tool, in their place), the
// starred object, and the tips that the level shows during its search, in their order.
struct WalkLevel {
    const char * name;
    std::vector<WalkStep> first;
    std::vector<const char *> objects;
    const char * starred;
    std::vector<const char *> tips;
};

// The steps of the walk: each click comes with a shot five frames before it, so that the tip it
// closes is seen standing; each shot is noted with the stage of the walk it belongs to (a
// level's search, or what comes after it).
class TipWalk {
public:
    struct Shot {
        std::string name;
        std::string stage;
    };

    explicit TipWalk(long frame) : m_Frame(frame) {}

    // "Screen/Name" or "at X Y", the gap frames after the last click.
    void Click(const std::string & target, const std::string & stage, long gap)
    {
        Look(stage, gap);
        m_Steps += std::to_string(m_Frame) + (target.compare(0, 3, "at ") == 0 ? " " : " click ") + target + "\n";
    }
    // Only a shot, the gap frames after the last step.
    void Look(const std::string & stage, long gap)
    {
        m_Frame += gap;
        const std::string shot = "walk-" + std::to_string(m_Frame);
        m_Steps += std::to_string(m_Frame - 5) + " shot " + shot + "\n";
        m_Shots.push_back({shot, stage});
    }
    const std::string & Steps() const { return m_Steps; }
    const std::vector<Shot> & Shots() const { return m_Shots; }
    long Frame() const { return m_Frame; }

private:
    long m_Frame;
    std::string m_Steps;
    std::vector<Shot> m_Shots;
};

// The levels of the demonstration game in the order a new player meets them. The tips tell of
// the list, the stars, the expert time and the frenzy at the first level's start, and of the
// starred object once it is starred (the honey, found as that tip asks); the player sweeps the
// mill's last objects away with the broom. In the attic, with coins enough and no broom left,
// the player waits: the tools' tip comes once the game has run a while, and the player uses
// the hint it points at; then the broom's buy button is pointed at, which the player clicks,
// then in its popup Buy, which the player clicks, and Use, after which the player closes the
// popup; the attic's starred palette brings the tip of the tools for it. The dark garden brings
// the lantern's tip, which the player lights. In the cabin the player finds nothing for a
// while, and the hint is pointed at. The player clicks what can be seen: the mill's bell, under
// the expert time's tip, comes later.
const std::vector<WalkLevel> c_WalkLevels = {
    {"mill", {}, {"cup", "key", "hat", "book", "bell", "scissors", "clock", "GameUI/tool_5"}, "honey",
     {"tutorial_firstlevel", "tutorial_stars", "tutorial_experttime", "tutorial_frenzy", "tutorial_starobject"}},
    {"attic",
     {{"at 300 228", 100}, {"GameUI/tool_1", 870}, {"GameUI/tool_5_buy", 300}, {"ToolIngame/Buy", 100},
      {"ToolIngame/Close", 60}},
     {"hourglass", "teddy", "mirror", "violin", "scroll", "latchkey", "socks", "doll"}, "palette",
     {"tutorial_tools", "tutorial_buytool1", "tutorial_buytool2", "tutorial_usetool", "tutorial_starobject_tools"}},
    {"garden", {{"GameUI/tool_8", 100}}, {"mushroom", "snail", "owl", "sunflower", "frog", "pear", "hedgehog", "ladybird", "gloves"},
     "butterfly", {"tutorial_lantern"}},
    {"harbour", {}, {"anchor", "fish", "shell", "flag", "boot", "crab", "compass_1", "compass_2", "compass_3", "rod", "octopus"},
     "parrot", {}},
    {"cabin", {{"GameUI/tool_1", 1000}}, {"kite", "balloon", "sunglasses", "banana", "cheese", "donut", "watch", "phone", "chair"},
     "map", {"tutorial_magnifier"}},
    {"lighthouse", {}, {"lobster", "dolphin", "turtle", "duck", "goldfish", "parasol", "volleyball", "melon"}, "flamingo", {}},
};

// Each tip that points, the control its arrow must end on ("Screen/Name" of the generator's
// rectangles), and whether it points up at it rather than down.
struct TipTarget {
    const char * control;
    bool up;
};

const std::map<std::string, TipTarget> c_TipTargets = {
    {"tutorial_boxesfull", {"ChooseBox/box_mill", true}},
    {"tutorial_picturemodeunlocked", {"ChooseLevel/Slider", false}},
    {"tutorial_chooselevel", {"ChooseLevel/mill", true}},
    {"tutorial_firstlevel", {"GameUI/WordList", false}},
    {"tutorial_experttime", {"GameUI/TimeProgressBarFull", false}},
    {"tutorial_frenzy", {"GameUI/FrenzyProgress", false}},
    {"tutorial_starobject", {"GameUI/SpecialSearchProgress", false}},
    {"tutorial_starobject_tools", {"GameUI/tool_1", false}},
    {"tutorial_tools", {"GameUI/tool_1", false}},
    {"tutorial_magnifier", {"GameUI/tool_1", false}},
    {"tutorial_lantern", {"GameUI/tool_8", false}},
    {"tutorial_buytool1", {"GameUI/tool_5_buy", false}},
    {"tutorial_buytool2", {"ToolIngame/Buy", false}},
    {"tutorial_usetool", {"ToolIngame/Use", false}},
};

// The tutorial walk in a language, through a renderer, over the first levels of the game.
struct TipWalkCase {
    const char * name;
    bool german;
    bool software;
    std::size_t levels;
};

void PrintTo(const TipWalkCase & walk, std::ostream * out)
{
    *out << walk.name;
}

// The steps of the walk through its levels, from a click into the first one.
void WalkTheLevels(TipWalk & walk, std::size_t levels)
{
    long gap = 100;
    for (std::size_t index = 0; index < levels; ++index) {
        const WalkLevel & level = c_WalkLevels[index];
        const std::string location = std::string("location_") + level.name + "/";
        for (const WalkStep & step : level.first) {
            walk.Click(step.target, level.name, step.gap);
            gap = 60;
        }
        for (std::size_t object = 0; object < level.objects.size(); ++object) {
            const std::string target = level.objects[object];
            walk.Click(target.find('/') == std::string::npos ? location + target : target, level.name, gap);
            gap = 60;
            // Fewer than five listed objects left: the starred one shows, and its tip.
            if (object == 5) {
                walk.Click(location + level.starred, level.name, gap);
            }
        }
        // As many clicks as awards may show: a click there leaves the level-end popup open.
        const std::string solved = std::string(level.name) + " solved";
        gap = 210;
        for (int award = 0; award < 4; ++award) {
            walk.Click("GameAward/close", solved, gap);
            gap = 100;
        }
        const bool lastOfItsBox = std::string(level.name) == "garden" || std::string(level.name) == "lighthouse";
        if (!lastOfItsBox) {
            walk.Click("LevelSolved/NextLevel", solved, gap);
            gap = 150;
            continue;
        }
        walk.Click("LevelSolved/ChooseLevel", solved, gap);
        if (index + 1 < levels) {
            walk.Click("ChooseLevel/Close", "menus", 100);
            walk.Click("ChooseBox/BrowseRight", "menus", 100);
            walk.Click("ChooseBox/box_harbour", "menus", 175);
            walk.Click("ChooseLevel/harbour", "menus", 100);
            gap = 150;
        }
    }
}

// The flags of the newest save of the run's player.
std::set<std::string> SavedFlags(const GameRun & run)
{
    std::set<std::string> flags;
    std::istringstream names(XPath("string(/GameState/StateFlags)", ActivePlayersSave(run)));
    for (std::string name; std::getline(names, name, ',');) {
        flags.insert(name);
    }
    return flags;
}

class BrimlockTipWalkTest : public ::testing::TestWithParam<TipWalkCase> {};

// A new player with the tutorial on does what each tip says: a click on the box, then, while
// the levels' tip stands, the window is closed (the picture mode unlocked under that tip). At
// the next start the picture mode's tip, which the player saw not, shows on the levels (and
// the levels' second tip at their next showing, after the box's last level); a click on the
// level, on the next object of the
// list for the tips of the search (each closes on that click, which counts), on the starred
// object for its tip, on what a tip points at; then through the awards to the next level, in
// the second box's too. Every tip of each level stands during its search, in the order the
// level shows them, and none shows from a level's end until the player leaves it: over the
// awards and the solved level there is nothing left to explain. Each tip shows once, and each
// that points ends its arrow on the control it names.
TEST_P(BrimlockTipWalkTest, EveryTipShowsOnceDuringItsSearchAndPointsAtWhatItNames)
{
    const TipWalkCase walkCase = GetParam();
    const std::map<std::string, std::string> positions = ReadPositions();
    GameRun run;
    if (walkCase.software) {
        ASSERT_TRUE(run.UseTheSoftwareRenderer());
    }
    // The language is chosen first, so that the new player reads every tip in it.
    std::string steps = walkCase.german ? "205 click MainMenu/Settings\n300 click Settings/Language\n"
                                          "350 click LanguagePopup/Forward\n400 click LanguagePopup/OK\n"
                                          "505 click Settings/OK\n"
                                        : "";
    const long start = walkCase.german ? 600 : 205;
    steps += std::to_string(start) + " click MainMenu/Play\n";
    for (long key = 0; key < 7; ++key) {
        steps += std::to_string(start + 57 + key) + " key Backspace\n";
    }
    steps += std::to_string(start + 65) + " text Tester\n" + std::to_string(start + 80) + " click NewPlayer/OK\n";
    TipWalk first(start + 80);
    first.Click("TutorialQuestion/Yes", "menus", 105);
    first.Click("ChooseBox/box_mill", "menus", 210);
    first.Look("menus", 100);
    ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", test::InputScript(positions, steps + first.Steps())), 0) << run.Output();
    // The window closed over the levels' tip: the picture mode is open, its tip not seen.
    const std::set<std::string> flags = SavedFlags(run);
    EXPECT_THAT(flags, ::testing::IsSupersetOf({"tutorial_boxes_shown", "tutorial_selectlevel_shown", "PictureModeUnlocked"}));
    EXPECT_EQ(flags.count("tutorial_picturemodeunlock_shown"), 0u);
    const std::string firstLog = run.Log();

    TipWalk walk(200);
    walk.Click("MainMenu/Play", "menus", 5);
    walk.Click("ChooseBox/box_mill", "menus", 105);
    walk.Click("at 380 218", "menus", 100);
    walk.Click("ChooseLevel/mill", "menus", 50);
    WalkTheLevels(walk, walkCase.levels);
    ASSERT_EQ(run.Run("SDL_VIDEODRIVER=offscreen", test::InputScript(positions, walk.Steps() + std::to_string(walk.Frame() + 60) +
                                                                           " shot end\n")),
              0)
        << run.Output();
    const std::string log = run.Log();
    EXPECT_NE(log.find(walkCase.software ? "D3DDEVTYPE_HAL" : "OpenGL Renderer"), std::string::npos) << log;
    const std::size_t lastLevel =
        log.rfind(std::string("BEGIN GameState::SetCurrentLocation: ") + c_WalkLevels[walkCase.levels - 1].name);
    ASSERT_NE(lastLevel, std::string::npos) << log;
    // Tips shown over the awards take the clicks meant for them: the walk goes astray.
    EXPECT_NE(log.find("TScreen show. Id: project/Popups/LevelSolved", lastLevel), std::string::npos)
        << "the walk did not solve its last level\n" << log;

    // The tips that each stage of the walk showed, each once however many shots saw it, in the
    // texts of the player's language; each that points ends its arrow on its control.
    const std::string texts = (BuildFolder() / "brimdata/GameData/xml/text_project.xml").string();
    std::map<std::string, std::string> tipTexts;
    for (const char * id : {"tutorial_boxesfull", "tutorial_selectlevel", "tutorial_picturemodeunlocked",
                            "tutorial_chooselevel", "tutorial_firstlevel", "tutorial_stars", "tutorial_starobject",
                            "tutorial_starobject_tools", "tutorial_tools", "tutorial_usetool", "tutorial_magnifier",
                            "tutorial_lantern", "tutorial_experttime", "tutorial_frenzy", "tutorial_buytools",
                            "tutorial_buytool1", "tutorial_buytool2"}) {
        tipTexts[id] = XPath(std::string("string(//Tutorial/") + id + (walkCase.german ? "/DE)" : "/EN)"), texts);
        ASSERT_FALSE(tipTexts[id].empty()) << id;
    }
    const std::map<std::string, test::PlacedRect> rects = test::ReadRectangles();
    std::map<std::string, std::vector<std::string>> seen;
    std::vector<std::string> all;
    for (const TipWalk * part : {&first, &walk}) {
        for (const TipWalk::Shot & shot : part->Shots()) {
            const std::string file = run.Folder() / ("frames/" + shot.name + ".txt");
            ASSERT_TRUE(std::filesystem::exists(file)) << shot.name;
            std::string drawn = test::ReadWholeFile(file);
            std::replace(drawn.begin(), drawn.end(), '\n', ' ');
            std::vector<std::string> & stage = seen[shot.stage];
            for (const auto & tip : tipTexts) {
                if (drawn.find(tip.second) == std::string::npos) {
                    continue;
                }
                if (stage.empty() || stage.back() != tip.first) {
                    stage.push_back(tip.first);
                    all.push_back(tip.first);
                }
                const auto target = c_TipTargets.find(tip.first);
                if (target == c_TipTargets.end()) {
                    continue;
                }
                const std::optional<WindowPoint> end = ArrowEnd(run.Frame(shot.name), target->second.up);
                const test::PlacedRect & rect = rects.at(target->second.control);
                ASSERT_TRUE(end) << tip.first << " shows no arrow in " << shot.name;
                EXPECT_TRUE(end->x > rect.left && end->x < rect.right && end->y > rect.top && end->y < rect.bottom)
                    << tip.first << " in " << shot.name << " points at " << end->x << ", " << end->y << ", not into "
                    << target->second.control << " (" << rect.left << ", " << rect.top << ", " << rect.right << ", "
                    << rect.bottom << ")";
            }
        }
    }
    // The boxes' tip and the levels' first, at the first start; at the next the picture mode's,
    // and the levels' second when the player comes back to them.
    std::vector<std::string> menus = {"tutorial_boxesfull", "tutorial_selectlevel", "tutorial_picturemodeunlocked"};
    if (walkCase.levels > 3) {
        menus.push_back("tutorial_chooselevel");
    }
    EXPECT_THAT(seen["menus"], ::testing::ElementsAreArray(menus));
    for (std::size_t index = 0; index < walkCase.levels; ++index) {
        const WalkLevel & level = c_WalkLevels[index];
        EXPECT_THAT(seen[level.name], ::testing::ElementsAreArray(level.tips)) << level.name;
        EXPECT_THAT(seen[std::string(level.name) + " solved"], ::testing::IsEmpty()) << level.name;
    }
    // No tip twice.
    std::map<std::string, int> counts;
    for (const std::string & id : all) {
        ++counts[id];
    }
    for (const auto & count : counts) {
        EXPECT_EQ(count.second, 1) << count.first;
    }
    // The first start showed no tip but its two.
    const std::string tip = "TScreen show. Id: project/Screens/GameUI/TutorialPopup";
    EXPECT_EQ(test::CountOf(firstLog, tip), 2u) << firstLog;
    // What the shots might miss between them: no tip at all from a level's end to the click
    // that leaves the solved level.
    for (std::size_t end = log.find("TScreen show. Id: project/Popups/GameAward"); end != std::string::npos;
         end = log.find("TScreen show. Id: project/Popups/GameAward", end + 1)) {
        const std::size_t left = log.find("TButton click. Mouse: Left. Id: project/Popups/LevelSolved", end);
        const std::string between = log.substr(end, left == std::string::npos ? std::string::npos : left - end);
        EXPECT_EQ(between.find(tip), std::string::npos) << between;
    }
}

// The whole game in English through OpenGL and in German through the software renderer; its
// first level in German through OpenGL and in English through the software renderer.
INSTANTIATE_TEST_SUITE_P(Walks, BrimlockTipWalkTest,
                         ::testing::Values(TipWalkCase{"WholeGameEnglishOpenGL", false, false, c_WalkLevels.size()},
                                           TipWalkCase{"WholeGameGermanSoftware", true, true, c_WalkLevels.size()},
                                           TipWalkCase{"FirstLevelGermanOpenGL", true, false, 1},
                                           TipWalkCase{"FirstLevelEnglishSoftware", false, true, 1}),
                         [](const ::testing::TestParamInfo<TipWalkCase> & info) { return info.param.name; });

} // namespace
} // namespace zyn
