/*
 * Integration test that renders a real frame under OpenGL and checks it with ImageMagick. It needs
 * a display and GL, and is skipped without them. A white ProbeScreen sits under a half-second
 * ScreenTransitionColorFade from black and is advanced to its midpoint. The frame's raw RGBA
 * pixels go to a temporary file, and ImageMagick's convert prints their mean and standard
 * deviation scaled to 0–255.
 */
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenTransitionColorFade.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/OutsideTools.h"
#include "support/ScreenSetup.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

// A white screen opening through "FadeBlack" in a real window under the OpenGL renderer:
// halfway through, ImageMagick finds the screenshot a uniform mid grey.
TEST(ScreenFade, AScreenshotHalfwayThroughAFadeFromBlackIsMidGrey)
{
    VELMO_REQUIRE_DISPLAY();
    // Held for the whole test, while the window is rendered and read back.
    test::ExclusiveDisplay display;
    test::GLSetup gl(PointT<int>(320, 240), false);
    VELMO_REQUIRE_GL(gl);
    RefCounterPtr<GameContext> context(new GameContext(*gl.renderer));
    RefCounterPtr<test::ProbeScreen> screen(new test::ProbeScreen(*context, "white", nullptr, Color(255, 255, 255, 255)));
    RefCounterPtr<ScreenTransitionColorFade> fade(
        new ScreenTransitionColorFade(*screen, true, Color(0, 0, 0, 255), 0.5f));
    // Two steps of 0.125 s make 0.25 s of the 0.5 s fade, so progress 0.5, which is exact in
    // binary floating point.
    for (int i = 0; i < 2; ++i) {
        test::AdvanceClocks(*gl.renderer, 0.125f);
        fade->CalcScene();
    }
    ASSERT_EQ(fade->GetProgress(), 0.5f);

    const RefCounterPtr<Image> shot = gl.Frame([&] { fade->RenderScene(); });

    test::TempFolder folder;
    test::WriteFileBytes(folder / "shot.rgba",
                         std::string(reinterpret_cast<const char *>(shot->GetPixels()), shot->GetPixelsBufferSize()));
    // Size and depth must match the 320x240 frame of 8-bit RGBA, and alpha is turned off so that
    // only the colour channels are measured.
    const std::string image = "-size 320x240 -depth 8 rgba:" + (folder / "shot.rgba") + " -alpha off ";
    // The cover's alpha is 127 of 255 over white: 255 - 127 = 128.
    ASSERT_EQ(test::RunCommand("convert " + image + "-format '%[fx:round(mean*255)] %[fx:round(standard_deviation*255)]' info: >" +
                               (folder / "grey")),
              0);
    // A mean of 128 with deviation 0 means every pixel is the same mid grey.
    EXPECT_EQ(test::ReadFileBytes(folder / "grey"), "128 0");
}

} // namespace
} // namespace zyn
