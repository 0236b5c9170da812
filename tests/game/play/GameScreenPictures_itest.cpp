// The game screen's drawing in a real window: a location item of the "UITop" type above the
// interface, and the fade shield half way to black, read back by ImageMagick.
#include "game/play/GameScreen.h"

#include "engine/graphics/renderer/Renderer.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/ui/FadeAnimator.h"
#include "game/ui/FadeShieldScreen.h"

#include "support/FixtureGame.h"
#include "support/OutsideTools.h"
#include "support/PaintedLocation.h"
#include "support/ScreenPictures.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace TarnelCore {
namespace {

using zyn::test::FixtureGame;

// ImageMagick's reading of one pixel as "r,g,b".
std::string PixelAt(const std::string & picture, int x, int y)
{
    // ImageMagick's fx value for a channel runs from 0 to 1, so int(255*v+0.5) rounds it to
    // 0..255; a full white channel reads 255, one at 0.5 reads int(128.0) = 128.
    const std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
    return zyn::test::CommandOutput("convert " + zyn::test::QuoteForShell(picture) + " -format '%[fx:int(255*" + at +
                                    ".r+0.5)],%[fx:int(255*" + at + ".g+0.5)],%[fx:int(255*" + at + ".b+0.5)]' info:");
}

// Builds the same "r,g,b" text that PixelAt reads back, so an expected colour can be compared with
// a captured pixel as a string.
std::string Rgb(const zyn::Color & colour)
{
    return std::to_string(colour.r) + "," + std::to_string(colour.g) + "," + std::to_string(colour.b);
}

// Each channel halved as a fade half way to black leaves it, within one step.
bool IsHalf(const std::string & pixel, const zyn::Color & full)
{
    int r = 0;
    int g = 0;
    int b = 0;
    if (std::sscanf(pixel.c_str(), "%d,%d,%d", &r, &g, &b) != 3) {
        return false;
    }
    // Doubling the read value and comparing it with the full channel allows 3 steps of doubled
    // error: for 255, values 126 to 129 pass (2*126 = 252, 2*129 = 258).
    const auto near = [](int value, int channel) { return std::abs(value * 2 - channel) <= 3; };
    return near(r, full.r) && near(g, full.g) && near(b, full.b);
}

TEST(GameScreenPicturesTest, AUITopItemLiesAboveTheInterfaceAndTheShieldFadesOverBoth)
{
    VELMO_REQUIRE_DISPLAY();
    FixtureGame::Options options;
    options.realWindow = true;
    // The white panel covers from (300, 380) to the right and down, so (320, 390) shows only the
    // panel and (400, 450) shows object "b" over it.
    options.interfaceObjects = "<TImage><Panel><Source>gfx/white</Source><Position>left 300, top 380</Position>"
                               "</Panel></TImage>";
    FixtureGame game(options);
    if (!game.IsReady()) {
        GTEST_SKIP() << "no OpenGL context: " << game.GetError();
    }
    game.State().SetCurrentLocation("room1");
    // The object "b" stands at (350, 400) to (450, 500), over the interface's white panel.
    LocLayer & layer = zyn::test::LevelObject(game.game.Find("room1"), "b").GetDesign().GetLayer();
    constexpr int c_PainterIndex = 5;
    // Paints the layer in the colour tied to index 5 and rendered as LocRenderUITop;
    // PaintedLayerColor with the same index gives the colour the screenshot must show.
    zyn::test::LayerPainter painter(game.GetRenderer(), layer, c_PainterIndex, false, {LocRenderUITop});
    const zyn::Color item = zyn::test::PaintedLayerColor(c_PainterIndex);

    zyn::test::TempFolder folder;
    const std::string still = folder.Path() + "/still.png";
    const std::string fading = folder.Path() + "/fading.png";
    FadeAnimator & fade = game.gameScreen->GetFadeShield().GetAnimator();
    float alphaShown = 0.0f;
    game.onFrame = [&](FixtureGame &) {
        const int frame = game.GetFrameCount();
        if (frame == 5) {
            zyn::test::AdvanceClocks(game.GetRenderer(), 0.0f);
            zyn::test::SaveScreenshot(*game.gl, *game.gameScreen, 800, 600, still);
            // The fade starts only after the still capture, so the still shows undimmed colours;
            // it lasts 1.0, and 30 frames later the test expects alpha 0.5.
            fade.StartFadeOut(FadeAnimator::c_Black, false, 1.0f);
        } else if (frame == 35) {
            zyn::test::AdvanceClocks(game.GetRenderer(), 0.0f);
            zyn::test::SaveScreenshot(*game.gl, *game.gameScreen, 800, 600, fading);
            // Alpha is read in the same frame as the fading capture, so the halved pixels and the
            // 0.5 alpha describe one moment.
            alphaShown = fade.GetAlpha();
            // Ending the loop here is what returns control from runner->Run below.
            game.context->QuitGameLoop();
        }
    };
    game.runner->Run();

    // The UITop item's colour wins at (400, 450), where it overlaps the white panel, showing that
    // it is drawn above the interface.
    EXPECT_EQ(PixelAt(still, 400, 450), Rgb(item));
    EXPECT_EQ(PixelAt(still, 320, 390), "255,255,255");
    EXPECT_NEAR(alphaShown, 0.5f, 1e-4f);
    EXPECT_TRUE(IsHalf(PixelAt(fading, 400, 450), item)) << PixelAt(fading, 400, 450);
    // The shield dims the interface as well as the item, so both pixels halve.
    EXPECT_TRUE(IsHalf(PixelAt(fading, 320, 390), zyn::Color(255, 255, 255, 255))) << PixelAt(fading, 320, 390);
}

} // namespace
} // namespace TarnelCore
