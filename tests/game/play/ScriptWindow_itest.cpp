// The script harness in a real window of the X server: a level's blocking remark as the
// player sees it, and the flag cheat's saved screenshot.
#include "engine/runtime/ApplicationDataStorage.h"
#include "game/flow/GameState.h"
#include "game/play/GameScreen.h"
#include "game/ui/GameCheatList.h"
#include "game/ui/GameUIScreen.h"

#include "support/OutsideTools.h"
#include "support/RemarkData.h"
#include "support/ScriptHarness.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TarnelCore {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using zyn::test::ScriptHarness;

class ScriptWindowTest : public ::testing::Test {
protected:
    // The harness in a real window playing the hall's story level of the script; skips the
    // test without one, and the test then returns at once.
    void Start(const std::string & script)
    {
        VELMO_REQUIRE_DISPLAY();
        ScriptHarness::Options options;
        options.realWindow = true;
        options.levels = {{"hall", "story", script, ""}};
        options.level = "story";
        options.moreData = [](zyn::test::LocationDataFolder & data) {
            zyn::test::WriteRemarkResources(data, zyn::test::RemarkText("hello", "Hello there"));
        };
        harness = std::make_unique<ScriptHarness>(options);
        if (!harness->IsReady()) {
            GTEST_SKIP() << "no OpenGL context: " << harness->GetError();
        }
    }

    std::unique_ptr<ScriptHarness> harness;
    zyn::test::TempFolder folder;
};

// Remark("hello,face1", true): the bubble shows the face and the text, the location hears no
// click while it stands, and the script goes on only after a click past a quarter second.
TEST_F(ScriptWindowTest, ALevelsBlockingRemarkShowsItsFaceAndHoldsTheScriptUntilALateClick)
{
    Start("function OnObjectClicked(name) Trace('clicked ' .. name) end "
          "Remark('hello,face1', true) WaitOneOp('remark') SetStateFlag('after') WaitTime(0.5)");
    if (IsSkipped()) {
        return;
    }
    const std::string shot = folder / "shot.png";
    harness->Screenshot(5, shot);
    // About 0.15 s after the bubble appeared: on the clock, which the location must not hear.
    harness->ClickObject(10, "clock");
    harness->ClickAt(30, zyn::PointT<int>(40, 40));
    harness->ClickObject(45, "clock");
    int afterFrame = 0;
    harness->eachFrame = [&afterFrame](ScriptHarness & played) {
        if (afterFrame == 0 && played.Game().State().GetStateFlag("after")) {
            afterFrame = played.Game().GetFrameCount();
        }
    };
    EXPECT_EQ(harness->Run(), 17);

    EXPECT_GT(afterFrame, 30);
    EXPECT_LE(afterFrame, 32);
    EXPECT_THAT(harness->traces, ElementsAre("clicked clock"));
    // The bubble in the middle of the window, cut out and compared with ImageMagick's drawing.
    const std::string bubble = folder / "bubble.png";
    ASSERT_EQ(zyn::test::RunCommand("convert " + shot + " -crop 400x60+200+270 +repage " + bubble), 0);
    const std::string reference = folder / "reference.png";
    ASSERT_EQ(zyn::test::RunCommand("convert -size 400x60 xc:black +antialias" + zyn::test::BubbleDrawing(0, 0, "Hello there") +
                                    " -depth 8 -type TrueColor " + reference),
              0);
    EXPECT_EQ(zyn::test::RunCommand("compare -metric AE -fuzz 2% " + bubble + " " + reference + " null: 2>" +
                                    (folder / "differing")),
              0)
        << "differing pixels: " << zyn::test::ReadFileBytes(folder / "differing") << " (" << shot << ")";
}

// "flag", then "saveflags": the JPEG beside the flag text is a picture of the whole window.
TEST_F(ScriptWindowTest, SaveflagsWritesAJpegOfTheWindowsSize)
{
    Start("WaitTime(100)");
    if (IsSkipped()) {
        return;
    }
    GameCheatList & cheats = harness->Game().gameScreen->GetGameUI().GetCheats();
    harness->At(5, [&cheats](ScriptHarness &) { cheats.ExecuteLine("flag"); });
    harness->At(10, [&cheats](ScriptHarness &) { cheats.ExecuteLine("saveflags"); });
    harness->At(12, [](ScriptHarness & played) { played.Game().gameScreen->EndLoop(LoopChooseLevel, std::string()); });
    EXPECT_EQ(harness->Run(), 17);

    std::string jpeg;
    for (const std::string & file : harness->SaveFiles()) {
        if (file.rfind("Flags/flag_hall_story_", 0) == 0 && file.size() > 4 && file.substr(file.size() - 4) == ".jpg") {
            jpeg = file;
        }
    }
    ASSERT_FALSE(jpeg.empty());
    const std::string path = zyn::ApplicationDataStorage::Instance().GetDataDirectory(jpeg);
    EXPECT_EQ(zyn::test::CommandOutput("identify -format '%w x %h %m' " + zyn::test::QuoteForShell(path)),
              "800 x 600 JPEG");
}

} // namespace
} // namespace TarnelCore
