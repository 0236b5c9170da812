// The choose-level screen in a real window under the OpenGL renderer.
#include "frontend/BrimChooseLevelScreen.h"

#include "engine/controls/TButton.h"
#include "engine/tobjects/TObjectList.h"
#include "game/locations/Location.h"
#include "game/flow/LocationManager.h"

#include "support/ChooseBoxScene.h"
#include "support/OutsideTools.h"
#include "support/ScreenPictures.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"
#include "support/TrophyData.h"

#include <gtest/gtest.h>

#include <string>

namespace Brim {
namespace {

constexpr float c_Frame = 1.0f / 32.0f;

std::string Rectangle(const std::string & colour, int left, int top, int width, int height)
{
    return " -fill '" + colour + "' -draw 'rectangle " + std::to_string(left) + "," + std::to_string(top) + " " +
           std::to_string(left + width - 1) + "," + std::to_string(top + height - 1) + "'";
}

// The thumbnail window from (100, 100) to (700, 550) half-way between the pages of ten
// locked levels, as ImageMagick draws it: the frame grid shifted by half a column width and
// four columns wide, the third column of page 1 and the first of page 2 with their locks,
// everything cut off at the window's edges; around it the background, the tools and close
// buttons.
std::string DrawHalfSlidPage(const std::string & path)
{
    std::string inside = "-size 600x450 xc:none +antialias";
    for (int q = 0; q < 4; ++q) {
        for (int r = 0; r < 3; ++r) {
            inside += Rectangle("rgb(80,80,80)", -105 + 200 * q, -5 + 150 * r, 110, 90);
        }
    }
    for (const int level : {2, 5, 8, 9}) {
        const int x = level == 9 ? 300 : 100;
        const int y = level == 9 ? 0 : 150 * (level / 3);
        inside += Rectangle(zyn::test::ThumbColour(0, level), x, y, 100, 80);
        inside += Rectangle("rgb(220,0,0)", x + 30, y + 20, 40, 40);
    }
    return "convert -size 800x600 xc:'rgb(0,0,60)' \\( " + inside + " \\) -geometry +100+100 -composite +antialias" +
           Rectangle("rgb(0,120,0)", 700, 500, 60, 30) + Rectangle("rgb(120,0,0)", 700, 550, 60, 30) + " -crop 620x470+90+90 +repage -depth 8 -type TrueColor " +
           zyn::test::QuoteForShell(path);
}

TEST(ChooseLevelWindowTest, AHalfSlidPageIsCutOffAtTheWindow)
{
    VELMO_REQUIRE_DISPLAY();
    zyn::test::ChooseBoxOptions options;
    options.boxes = 1;
    options.levels = {10};
    zyn::test::ChooseBoxScene scene(options, true);
    if (!scene.IsReady()) {
        GTEST_SKIP() << "needs an X server with OpenGL";
    }
    scene.state->SetCurrentBox("box0");
    scene.state->SetStateFlag("tutorial_selectlevel_shown", true);
    for (int level = 0; level < 10; ++level) {
        scene.state->GetLocationManager().FindLocation(zyn::test::BoxLevelName(0, level))->GetGameState().SetEnabled(false);
    }
    BrimChooseLevelScreen & screen = scene.OpenLevels();
    zyn::RefCounterPtr<zyn::TButton> right;
    screen.GetObjects().GetTypedObject("BrowseRight", right);
    screen.OnButtonClick(*right);
    for (int frame = 0; frame < 7; ++frame) {
        scene.Frame(c_Frame);
    }
    // The shot calculates one more frame, which ends half-way.
    scene.AdvanceClocks(c_Frame);

    zyn::test::TempFolder folder;
    const std::string dir = folder.Path();
    const std::string shot = dir + "/shot.png";
    zyn::test::SaveScreenshot(*scene.gl, screen, 800, 600, shot);
    EXPECT_FLOAT_EQ(screen.GetPagePosition(), 0.5f);
    const std::string cropped = dir + "/cropped.png";
    ASSERT_EQ(zyn::test::RunCommand("convert " + zyn::test::QuoteForShell(shot) + " -crop 620x470+90+90 +repage " +
                                    zyn::test::QuoteForShell(cropped)),
              0);
    const std::string reference = dir + "/reference.png";
    ASSERT_EQ(zyn::test::RunCommand(DrawHalfSlidPage(reference)), 0);
    EXPECT_EQ(zyn::test::CountDifferentPixels(cropped, reference), 0) << shot;
}

} // namespace
} // namespace Brim
