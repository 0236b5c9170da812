// The real game program on the demonstration data, headless through its scripted-run
// variables: a new player's tip whose first frame is the one in which the window is asked to
// close was seen by no one, and comes at the next start.
#include "support/BuildFolder.h"
#include "support/GamePositions.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace zyn {
namespace {

namespace fs = std::filesystem;

constexpr char c_Tip[] = "Choose a level.";
constexpr char c_TipFlag[] = "tutorial_chooselevel_shown";
// A hang guard, far above the few seconds that a run of some hundred frames takes alone.
constexpr double c_RunLimit = 600;
// The frames in which the tip may first show: from the click that closes the tip before it,
// well past the pause that the tip waits for.
constexpr long c_FirstLook = 726;
constexpr long c_LastLook = 745;

struct RendererCase {
    const char * name;
    bool software;
};

void PrintTo(const RendererCase & renderer, std::ostream * out)
{
    *out << renderer.name;
}

// Replaces the first text in the file; false when the file does not hold it.
bool ReplaceIn(const fs::path & file, const std::string & text, const std::string & replacement)
{
    std::string bytes = test::ReadFileBytes(file.string());
    const std::size_t at = bytes.find(text);
    if (at == std::string::npos) {
        return false;
    }
    test::WriteFileBytes(file.string(), bytes.replace(at, text.size(), replacement));
    return true;
}

// A copy of the game whose levels' tips wait a tenth of a second rather than twenty, so that
// the runs stay short, drawn by the renderer of the case; each run has a data home of its own
// name in the folder, and writes its shots into the folder's frames.
class TipAtTheWindowCloseTest : public ::testing::TestWithParam<RendererCase> {
protected:
    void SetUp() override
    {
        fs::create_directory(m_Folder / "frames");
        m_Program = test::CopyTheGame(m_Folder / "game").string();
        const fs::path xml = m_Folder / "game/brimdata/GameData/xml";
        ASSERT_TRUE(ReplaceIn(xml / "project.xml", "<TutorialPause>20</TutorialPause>", "<TutorialPause>0.1</TutorialPause>"));
        if (GetParam().software) {
            ASSERT_TRUE(ReplaceIn(xml / "framework.xml", "<UseGL>true</UseGL>", "<UseGL>false</UseGL>"));
        }
    }

    // Runs the game on the data home with the script's steps (test::InputScript's); the window is
    // asked to close after the frame limit, or one frame after the last step. Answers the
    // exit code.
    int Run(const std::string & home, const std::string & steps, long frames = 0) const
    {
        test::WriteFileBytes(m_Folder / (home + ".txt"), test::InputScript(m_Positions, steps));
        const std::string command =
            "cd " + test::QuoteForShell(m_Folder.Path()) + " && env XDG_DATA_HOME=" + test::QuoteForShell(m_Folder / home) +
            " XDG_RUNTIME_DIR=" + test::QuoteForShell(m_Folder.Path()) +
            " SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null VELMO_SEED=1 VELMO_FRAME_TIME=0.0166667"
            " VELMO_FRAMES_DIR=frames VELMO_INPUT_SCRIPT=" + home + ".txt" +
            (frames > 0 ? " VELMO_RUN_FRAMES=" + std::to_string(frames) : std::string()) + " " +
            test::TimeoutCommand(c_RunLimit) + test::QuoteForShell(m_Program) + " >" + home + ".out 2>&1";
        return test::RunCommand(command);
    }

    // Whether the shot's texts hold the tip's.
    bool ShotShowsTheTip(const std::string & shot) const
    {
        return test::ReadFileBytes(m_Folder / ("frames/" + shot + ".txt")).find(c_Tip) != std::string::npos;
    }

    // Whether the saved game of the data home's player holds the tip's flag.
    bool SavedWithTheFlag(const std::string & home) const
    {
        bool saved = false;
        for (const fs::directory_entry & entry : fs::recursive_directory_iterator(m_Folder / home)) {
            if (entry.path().filename() == "save1.dat" &&
                test::ReadFileBytes(entry.path().string()).find(c_TipFlag) != std::string::npos) {
                saved = true;
            }
        }
        return saved;
    }

    std::string Log(const std::string & home) const
    {
        return test::ReadFileBytes(m_Folder / (home + "/Velmocore/Brimlock/ProgramLog/Current/zyn1-debug.log"));
    }

    test::TempFolder m_Folder;
    std::string m_Program;
    std::map<std::string, std::string> m_Positions = test::ReadPositions();
};

// A new player goes to the first box's levels, where the tip that says to click a level and
// the picture mode's come first, each closed by a click beside it.
constexpr char c_ToTheLevelsTip[] = "205 click MainMenu/Play\n"
                                    "262 key Backspace\n263 key Backspace\n264 key Backspace\n"
                                    "265 key Backspace\n266 key Backspace\n267 key Backspace\n"
                                    "270 text Tester\n"
                                    "285 click NewPlayer/OK\n"
                                    "390 click TutorialQuestion/Yes\n"
                                    "600 click ChooseBox/box_mill\n"
                                    "705 at 400 420\n"
                                    "725 at 400 420\n";

// The first run finds the frame that first draws the tip. A new player's run on another data
// home is asked to close in that very frame, as the player would close the window the moment
// the tip comes: its flag is not saved, and at the next start the tip comes on the levels, and
// once a frame has shown it, its flag is saved.
TEST_P(TipAtTheWindowCloseTest, ATipWhoseFirstFrameClosesTheWindowComesAtTheNextStart)
{
    std::string looks;
    for (long frame = c_FirstLook; frame <= c_LastLook; ++frame) {
        looks += std::to_string(frame) + " shot look" + std::to_string(frame) + "\n";
    }
    ASSERT_EQ(Run("finding", c_ToTheLevelsTip + looks), 0) << test::ReadFileBytes(m_Folder / "finding.out");
    long first = c_FirstLook;
    while (first <= c_LastLook && !ShotShowsTheTip("look" + std::to_string(first))) {
        ++first;
    }
    ASSERT_LE(first, c_LastLook) << "no frame from " << c_FirstLook << " showed the tip";
    ASSERT_GT(first, c_FirstLook) << "the tip showed before the frames looked at";

    const std::string closing = "closing" + std::to_string(first);
    ASSERT_EQ(Run("closed", c_ToTheLevelsTip + std::to_string(first) + " shot " + closing + "\n", first), 0)
        << test::ReadFileBytes(m_Folder / "closed.out");
    ASSERT_TRUE(ShotShowsTheTip(closing)) << "the closing frame drew no tip";
    const std::string closedLog = Log("closed");
    EXPECT_NE(closedLog.find("Scripted run over at frame " + std::to_string(first)), std::string::npos) << closedLog;
    EXPECT_EQ(closedLog.find(std::string("SetStateFlag: ") + c_TipFlag), std::string::npos) << closedLog;
    EXPECT_FALSE(SavedWithTheFlag("closed"));

    ASSERT_EQ(Run("closed", "205 click MainMenu/Play\n310 click ChooseBox/box_mill\n420 shot again\n"), 0)
        << test::ReadFileBytes(m_Folder / "closed.out");
    EXPECT_TRUE(ShotShowsTheTip("again")) << test::ReadFileBytes(m_Folder / "frames/again.txt");
    EXPECT_TRUE(SavedWithTheFlag("closed"));
}

INSTANTIATE_TEST_SUITE_P(Renderers, TipAtTheWindowCloseTest,
                         ::testing::Values(RendererCase{"OpenGL", false}, RendererCase{"Software", true}),
                         [](const ::testing::TestParamInfo<RendererCase> & info) { return info.param.name; });

} // namespace
} // namespace zyn
