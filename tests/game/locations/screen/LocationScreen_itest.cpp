#include "engine/screens/GameContext.h"
#include "game/locations/LocLayer.h"
#include "game/locations/screen/LocationScreen.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/OutsideTools.h"
#include "support/PaintedLocation.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace TarnelCore {
namespace {

using zyn::PointT;

const zyn::Color c_Clear(64, 64, 64, 255);

// The four painted layers of one level row as ImageMagick draws them, for a view that maps
// world point w to window point w × scale + offset, over the clear colour; then black over
// the window outside the world's picture when bands are asked for.
std::string ReferenceCommand(float scale, const PointT<float> & offset, bool bands, const std::string & out)
{
    std::string command = "convert -size 800x600 xc:'rgb(64,64,64)'";
    for (int layer = 0; layer < 4; ++layer) {
        const zyn::RectT<float> rect = zyn::test::PaintedLayerRect(layer);
        const zyn::Color color = zyn::test::PaintedLayerColor(layer);
        command += " -fill 'rgb(" + std::to_string(color.r) + "," + std::to_string(color.g) + "," +
                   std::to_string(color.b) + ")' -draw 'rectangle " +
                   std::to_string(static_cast<int>(rect.left * scale + offset.x)) + "," +
                   std::to_string(static_cast<int>(rect.top * scale + offset.y)) + " " +
                   std::to_string(static_cast<int>(rect.right * scale + offset.x) - 1) + "," +
                   std::to_string(static_cast<int>(rect.bottom * scale + offset.y) - 1) + "'";
    }
    if (bands) {
        const int left = static_cast<int>(offset.x);
        const int top = static_cast<int>(offset.y);
        const int right = static_cast<int>(zyn::test::c_PaintedWidth * scale + offset.x);
        const int bottom = static_cast<int>(zyn::test::c_PaintedHeight * scale + offset.y);
        command += " -fill black -draw 'rectangle 0,0 799," + std::to_string(top - 1) + "'" +
                   " -draw 'rectangle 0," + std::to_string(bottom) + " 799,599'" +
                   " -draw 'rectangle 0,0 " + std::to_string(left - 1) + ",599'" +
                   " -draw 'rectangle " + std::to_string(right) + ",0 799,599'";
    }
    return command + " " + out;
}

// A location of two levels with two layers each under OpenGL in a real window of 800 x 600,
// its world of 1600 x 1200 at half scale: the screenshots at zoom 1, at zoom 2 about a point
// and at zoom 0.8 with the black bands equal ImageMagick's drawings of the same rectangles.
TEST(LocationScreenGL, ScreenshotsAtThreeZoomsMatchTheirReferences)
{
    VELMO_REQUIRE_DISPLAY();
    zyn::test::ExclusiveDisplay display;
    // The data folder's fresh singletons come first: the window and renderer use them.
    zyn::test::LocationDataFolder data;
    zyn::test::GLSetup gl(PointT<int>(800, 600), false);
    VELMO_REQUIRE_GL(gl);
    zyn::test::WritePaintedLocation(data, "hall", 2, 2, "<LocationParameters><MinZoomLimit>0.5</MinZoomLimit></LocationParameters>");
    zyn::RefCounterPtr<zyn::GameContext> context(new zyn::GameContext(*gl.renderer));
    zyn::test::PaintedLocationScene scene(*context, "hall", false, {LocRenderLayer});
    LocationScreen & screen = *scene.screen;
    zyn::test::TempFolder folder;

    struct Shot {
        const char * name;
        float zoom;
        PointT<float> about;
        float scale;
        PointT<float> offset;
        bool bands;
    };
    const Shot shots[] = {
        {"zoom1", 1.0f, PointT<float>(800, 600), 0.5f, PointT<float>(0, 0), false},
        // The point (600, 300) stays at its window place (300, 150).
        {"zoom2", 2.0f, PointT<float>(600, 300), 1.0f, PointT<float>(-300, -150), false},
        {"zoom08", 0.8f, PointT<float>(800, 600), 0.4f, PointT<float>(80, 60), true},
    };
    for (const Shot & shot : shots) {
        screen.ResetZoom();
        screen.ZoomTo(ViewSpeedInstant, shot.about, shot.zoom, 0.0f);
        const zyn::RefCounterPtr<zyn::Image> image = gl.Frame([&] { screen.RenderScene(); }, c_Clear);

        const std::string raw = folder / (std::string(shot.name) + ".rgba");
        const std::string png = folder / (std::string(shot.name) + ".png");
        const std::string reference = folder / (std::string(shot.name) + "_reference.png");
        zyn::test::WriteFileBytes(raw, std::string(reinterpret_cast<const char *>(image->GetPixels()),
                                                   image->GetPixelsBufferSize()));
        ASSERT_EQ(zyn::test::RunCommand("convert -size 800x600 -depth 8 rgba:" + raw + " -alpha off " + png), 0);
        ASSERT_EQ(zyn::test::RunCommand(ReferenceCommand(shot.scale, shot.offset, shot.bands, reference)), 0);
        EXPECT_EQ(zyn::test::RunCommand("compare -metric AE -fuzz 2% " + png + " " + reference + " null: 2>" +
                                        (folder / "differing")),
                  0)
            << shot.name << ": differing pixels: " << zyn::test::ReadFileBytes(folder / "differing");
    }
}

} // namespace
} // namespace TarnelCore
