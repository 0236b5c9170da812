// An animation of three ImageMagick pictures on its location screen in a real window under
// OpenGL: the window shows the frame that the timeline has reached.
#include "engine/graphics/pictures/Image.h"
#include "engine/screens/GameContext.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/LocationScreen.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/LocationData.h"
#include "support/OutsideTools.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::QuoteForShell;

// The window size in pixels. Probe also uses the width as the row stride when indexing the
// screenshot.
const int c_Width = 400;
const int c_Height = 300;

class LocAnimationPicturesTest : public ::testing::Test {
protected:
    // The test needs a real X display and ImageMagick's convert command to draw its pictures.
    // Without either, GTEST_SKIP in SetUp skips the test body instead of failing it.
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no X display";
        }
        if (zyn::test::RunCommand("command -v convert >/dev/null") != 0) {
            GTEST_SKIP() << "ImageMagick is not installed";
        }
    }

    // Writes a 40×40 PNG filled with one colour into the data folder's GameData/gfx directory. The
    // path is quoted because it passes through a shell command.
    void Draw(const std::string & name, const std::string & colour) const
    {
        const std::string path = data.Path() + "/GameData/gfx/" + name + ".png";
        ASSERT_EQ(zyn::test::RunCommand("convert -size 40x40 xc:" + colour + " " + QuoteForShell(path)), 0);
    }
    // The lamp: a grey wall and the animation "flame" of red, green and blue squares, one
    // after the other for half a second each.
    void WriteLamp()
    {
        data.Write("gfx/readme.txt", "drawn by the test");
        Draw("wall", "gray50");
        Draw("red", "red");
        // ImageMagick's "lime" is full green (0, 255, 0), which the table below expects. Its
        // "green" is a darker shade.
        Draw("green", "lime");
        Draw("blue", "blue");
        data.WriteDocument("xml/framework.xml", "<framework/>");
        data.WriteProjectSettings("<Screens><Location/></Screens>");
        // Object7 matches the flame's ExtractId 7. Its timeline has three frames, a speed key
        // frame with frame time 0.5, and sprite-frame key frames mapping frame 0 to index 0 and
        // frame 3 to index 3.
        data.WriteSettings("lamp", "<Dimensions>400, 300</Dimensions><OriginalDimensions>400, 300</OriginalDimensions>"
                                   "<Object7><TimelineAnimation><FrameCount>3</FrameCount><ObjectAnimation>"
                                   "<ObjectId>TimelineSpeed</ObjectId><KeyFrame><Type>speed</Type><Frame>0</Frame>"
                                   "<FrameTime>0.5</FrameTime></KeyFrame></ObjectAnimation><ObjectAnimation>"
                                   "<ObjectId>LocAnimationSprite</ObjectId><KeyFrame><Type>spriteframe</Type>"
                                   "<Frame>0</Frame><FrameIndex>0</FrameIndex></KeyFrame><KeyFrame>"
                                   "<Type>spriteframe</Type><Frame>3</Frame><FrameIndex>3</FrameIndex></KeyFrame>"
                                   "</ObjectAnimation></TimelineAnimation></Object7>");
        // Every flame frame covers x 180–220 and y 130–170, centred on pixel (200, 150), where
        // Probe reads.
        const auto frame = [](const std::string & name) {
            return LayerXml("Image", name).Key("Source", "gfx/" + name).Key("Position", PositionText(180, 220, 130, 170));
        };
        data.WriteDescription(
            "lamp", LayerXml("Folder", "lamp")
                        .Add(LayerXml("Folder", "Level 1")
                                 .Add(LayerXml("Background", "wall").Key("Source", "gfx/wall").Key("Position", PositionText(0, 40, 0, 40)))
                                 .Add(LayerXml("Animation", "flame")
                                          .Key("ExtractId", "7")
                                          .Add(frame("red"))
                                          .Add(frame("green"))
                                          .Add(frame("blue")))));
    }
    // The colour in the middle of the flame after one frame of the screen.
    static zyn::Color Probe(zyn::test::GLSetup & gl, LocationScreen & screen)
    {
        // Draws one frame into a scene cleared to opaque black, then reads the screen back before
        // Display presents it.
        EXPECT_TRUE(gl.renderer->BeginScene());
        gl.renderer->Clear(zyn::Color(0, 0, 0, 255));
        screen.RenderScene();
        gl.renderer->EndScene();
        RefCounterPtr<zyn::Image> shot;
        gl.ReadScreen(shot);
        gl.renderer->Display();
        // The byte offset is 4 × (150 × 400 + 200) = 240800. The flame spans rows 130–170 in a
        // 300-row window, so row 150 lies inside it whether the rows are stored top-down or
        // bottom-up.
        const unsigned char * pixel = shot->GetPixels() + (150 * c_Width + 200) * 4;
        // Alpha is forced to 255 so the comparison checks colour only.
        return zyn::Color(pixel[0], pixel[1], pixel[2], 255);
    }

    zyn::test::LocationDataFolder data;
};

TEST_F(LocAnimationPicturesTest, TheWindowShowsTheFrameOfTheTimeline)
{
    zyn::test::ExclusiveDisplay display;
    zyn::test::GLSetup gl(zyn::PointT<int>(c_Width, c_Height), false);
    VELMO_REQUIRE_GL(gl);
    WriteLamp();
    RefCounterPtr<zyn::GameContext> context(new zyn::GameContext(*gl.renderer));
    RefCounterPtr<LocVocabulary> vocabulary(new LocVocabulary);
    RefCounterPtr<Location> lamp(new Location("lamp", *vocabulary));
    // The game state is reset before the screen is created and the on-enter animations start.
    lamp->GetGameState().ResetGameState(true);
    const zyn::ScreenRefCounterPtr<LocationScreen> screen =
        LocationScreen::Create(*context, *lamp, zyn::ProgressInfo::NoProgress(), nullptr);
    lamp->StartOnEnterAnimations();

    // The frames are the children from the last: blue, green, red; idle, nothing shows.
    const struct {
        float step;
        zyn::Color colour;
    } table[] = {{0.25f, zyn::Color(0, 0, 255, 255)}, {0.5f, zyn::Color(0, 255, 0, 255)},
                 {0.5f, zyn::Color(255, 0, 0, 255)}, {0.6f, zyn::Color(0, 0, 0, 255)}};
    float time = 0.0f;
    for (const auto & row : table) {
        // The 0.001 margin keeps accumulated float error from adding a step. After ten additions
        // of 0.05, t can land just under 0.5, and `t < 0.5` would run an eleventh 0.05 s step. The
        // bound 0.499 stops at ten.
        for (float t = 0.0f; t < row.step - 0.001f; t += 0.05f) {
            // The root layer is advanced directly in fixed 0.05 s steps, so the timeline's time is
            // exact rather than tied to real time.
            lamp->GetRootLayer().Calc(0.05f);
        }
        time += row.step;
        const zyn::Color seen = Probe(gl, *screen);
        EXPECT_EQ(seen, row.colour) << "at " << time << " s: " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
    }
    // The location is detached from the screen before the pointers release both at scope end.
    screen->DetachLocation();
}

} // namespace
} // namespace TarnelCore
