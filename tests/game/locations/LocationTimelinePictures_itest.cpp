// Timelines of location objects over ImageMagick pictures, shown on their location screen in
// a real window under OpenGL: an animation shows the frame its timeline has reached, and a
// motion carries its picture to where its timeline puts it.
#include "engine/graphics/pictures/Image.h"
#include "engine/screens/GameContext.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/LocationData.h"
#include "support/OutsideTools.h"
#include "support/SkipGuards.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::QuoteForShell;

// Window size in pixels, and also the Dimensions in both location settings. Probe uses c_Width as
// the row length of each shot, so the window passed to GLSetup must keep these values.
const int c_Width = 400;
const int c_Height = 300;

class LocationTimelinePicturesTest : public ::testing::Test {
protected:
    // Runs before each test: the test needs a display, and it needs the ImageMagick convert
    // program because Draw calls it to make the pictures.
    void SetUp() override
    {
        VELMO_REQUIRE_DISPLAY();
        VELMO_REQUIRE_PROGRAMS("convert");
    }

    // Writes a 40 x 40 PNG of one ImageMagick colour under the data folder's GameData/gfx, so
    // descriptions can name it "gfx/<name>". A failing command fails the test, but ASSERT_EQ
    // returns only from Draw, so the caller goes on writing.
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
        Draw("green", "lime");
        Draw("blue", "blue");
        data.WriteDocument("xml/framework.xml", "<framework/>");
        data.WriteProjectSettings("<Screens><Location/></Screens>");
        // ExtractId 7 on the "flame" layer ties it to this Object7 element. With FrameTime 0.5,
        // sprite frames 0 to 3 last 3 x 0.5 = 1.5 s, the time the last row of the frame test goes
        // past.
        data.WriteSettings("lamp", "<Dimensions>400, 300</Dimensions><OriginalDimensions>400, 300</OriginalDimensions>"
                                   "<Object7><TimelineAnimation><FrameCount>3</FrameCount><ObjectAnimation>"
                                   "<ObjectId>TimelineSpeed</ObjectId><KeyFrame><Type>speed</Type><Frame>0</Frame>"
                                   "<FrameTime>0.5</FrameTime></KeyFrame></ObjectAnimation><ObjectAnimation>"
                                   "<ObjectId>LocAnimationSprite</ObjectId><KeyFrame><Type>spriteframe</Type>"
                                   "<Frame>0</Frame><FrameIndex>0</FrameIndex></KeyFrame><KeyFrame>"
                                   "<Type>spriteframe</Type><Frame>3</Frame><FrameIndex>3</FrameIndex></KeyFrame>"
                                   "</ObjectAnimation></TimelineAnimation></Object7>");
        // PositionText takes left, right, top and bottom, so each frame covers x 180..220 and y
        // 130..170, and the probe (200, 150) lies in its middle.
        const auto frame = [](const std::string & name) {
            return LayerXml("Image", name).Key("Source", "gfx/" + name).Key("Position", PositionText(180, 220, 130, 170));
        };
        // The wall covers only 0..40 x 0..40, far from the probe, so there the window stays black
        // unless a frame is drawn.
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
    // The field: a grey ground and a red leaf of 20 x 20 at (10, 140) that its motion carries
    // 360 units to the right in one second.
    void WriteField()
    {
        data.Write("gfx/readme.txt", "drawn by the test");
        Draw("ground", "gray50");
        Draw("leaf", "red");
        data.WriteDocument("xml/framework.xml", "<framework/>");
        data.WriteProjectSettings("<Screens><Location/></Screens>");
        // StartCondition OnEnter is what StartOnEnterAnimations starts. Ten frames of 0.1 s move
        // the leaf by 360 in 1 s, 36 units per frame.
        data.WriteSettings("field", "<Dimensions>400, 300</Dimensions><OriginalDimensions>400, 300</OriginalDimensions>"
                                    "<Object7><Motion><StartCondition>OnEnter</StartCondition><TimelineAnimation>"
                                    "<FrameCount>10</FrameCount><ObjectAnimation><ObjectId>TimelineSpeed</ObjectId>"
                                    "<KeyFrame><Type>speed</Type><Frame>0</Frame><FrameTime>0.1</FrameTime></KeyFrame>"
                                    "</ObjectAnimation><ObjectAnimation><ObjectId>LocMotionSprite</ObjectId><KeyFrame>"
                                    "<Type>position</Type><Frame>0</Frame><Position>0, 0</Position></KeyFrame><KeyFrame>"
                                    "<Type>position</Type><Frame>10</Frame><Position>360, 0</Position></KeyFrame>"
                                    "</ObjectAnimation></TimelineAnimation></Motion></Object7>");
        // The leaf spans x 10..30 and y 140..160, so its middle starts at (20, 150); the ground
        // covers only the corner 0..40 x 0..40.
        data.WriteDescription(
            "field", LayerXml("Folder", "field")
                         .Add(LayerXml("Folder", "Level 1")
                                  .Add(LayerXml("Background", "ground").Key("Source", "gfx/ground").Key("Position", PositionText(0, 40, 0, 40)))
                                  .Add(LayerXml("Background", "leaf")
                                           .Key("ExtractId", "7")
                                           .Key("Source", "gfx/leaf")
                                           .Key("Position", PositionText(10, 30, 140, 160)))));
    }
    // The colours at the window points after one frame of the screen.
    static std::vector<zyn::Color> Probe(zyn::test::GLSetup & gl, LocationScreen & screen,
                                         const std::vector<zyn::PointT<int>> & points)
    {
        // gl.Frame runs the render inside one frame and returns the picture read back, four bytes
        // per pixel in rows c_Width long.
        const RefCounterPtr<zyn::Image> shot = gl.Frame([&] { screen.RenderScene(); });
        std::vector<zyn::Color> colours;
        for (const auto & point : points) {
            const unsigned char * pixel = shot->GetPixels() + (point.y * c_Width + point.x) * 4;
            // Alpha is set to 255 rather than read, so colours compare on red, green and blue
            // alone. At row 150 of 300, the row counted from the other edge is 300 - 1 - 150 =
            // 149, still inside 140..160.
            colours.emplace_back(pixel[0], pixel[1], pixel[2], 255);
        }
        return colours;
    }

    zyn::test::LocationDataFolder data;
};

TEST_F(LocationTimelinePicturesTest, ThePictureStandsWhereTheTimelinePutsIt)
{
    zyn::test::ExclusiveDisplay display;
    zyn::test::GLSetup gl(zyn::PointT<int>(c_Width, c_Height), false);
    // Checks the GLSetup just made, so it must come after it and before anything renders.
    VELMO_REQUIRE_GL(gl);
    // The files are written before the Location is constructed, since it is built from them.
    WriteField();
    RefCounterPtr<zyn::GameContext> context(new zyn::GameContext(*gl.renderer));
    RefCounterPtr<LocVocabulary> vocabulary(new LocVocabulary);
    RefCounterPtr<Location> field(new Location("field", *vocabulary));
    field->GetGameState().ResetGameState(true);
    const zyn::ScreenRefCounterPtr<LocationScreen> screen =
        LocationScreen::Create(*context, *field, zyn::ProgressInfo::NoProgress(), nullptr);
    // Motion time starts here, after the screen exists, so the first row, after 0 s, sees the leaf
    // at its start.
    field->StartOnEnterAnimations();

    // The middle of the leaf at 0, 0.5 and 1 s: 20, 200 and 380; where it is, it is red, and
    // the places it has left show the black of the cleared window.
    const zyn::Color red(255, 0, 0, 255);
    const zyn::Color black(0, 0, 0, 255);
    const std::vector<zyn::PointT<int>> places = {{20, 150}, {200, 150}, {380, 150}};
    // step is the time added before each probe, not the absolute time; the rows fall at 0, 0.5 and
    // 1 s, with the middle of the leaf at 20 + 360 x t = 20, 200 and 380.
    const struct {
        float step;
        std::vector<zyn::Color> colours;
    } table[] = {{0.0f, {red, black, black}}, {0.5f, {black, red, black}}, {0.5f, {black, black, red}}};
    float time = 0.0f;
    for (const auto & row : table) {
        // Advances the root layer in 0.05 s ticks: a step of 0.5 runs t = 0, 0.05, ..., 0.45, ten
        // calls, and the 0.001 margin keeps rounding of t from adding an eleventh. A step of 0
        // runs none.
        for (float t = 0.0f; t < row.step - 0.001f; t += 0.05f) {
            field->GetRootLayer().Calc(0.05f);
        }
        // time only labels failure messages; the layers count their own time through Calc.
        time += row.step;
        const std::vector<zyn::Color> seen = Probe(gl, *screen, places);
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(seen[i], row.colours[i]) << "at " << time << " s, x " << places[i].x << ": " << int(seen[i].r)
                                               << "," << int(seen[i].g) << "," << int(seen[i].b);
        }
    }
    // Unbinds the location from the screen before the test's pointers are released.
    screen->DetachLocation();
}

TEST_F(LocationTimelinePicturesTest, TheWindowShowsTheFrameOfTheTimeline)
{
    zyn::test::ExclusiveDisplay display;
    zyn::test::GLSetup gl(zyn::PointT<int>(c_Width, c_Height), false);
    VELMO_REQUIRE_GL(gl);
    WriteLamp();
    RefCounterPtr<zyn::GameContext> context(new zyn::GameContext(*gl.renderer));
    RefCounterPtr<LocVocabulary> vocabulary(new LocVocabulary);
    RefCounterPtr<Location> lamp(new Location("lamp", *vocabulary));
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
        // A step of 0.25 gives 5 ticks, and 0.6 gives 12.
        for (float t = 0.0f; t < row.step - 0.001f; t += 0.05f) {
            lamp->GetRootLayer().Calc(0.05f);
        }
        time += row.step;
        const zyn::Color seen = Probe(gl, *screen, {zyn::PointT<int>(200, 150)}).front();
        EXPECT_EQ(seen, row.colour) << "at " << time << " s: " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
    }
    screen->DetachLocation();
}

} // namespace
} // namespace TarnelCore
