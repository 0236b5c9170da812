#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/textures/TextureTraits.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/OutsideTools.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

const std::string c_Data = std::string(VELMO_TEST_DATA_DIR) + "/gl/";

// The engine's window on the X display, drawn by the OpenGL renderer from PNG files, against
// the same scene composed by ImageMagick (see tests/data/gl/README.md).
TEST(GLWindow, ASceneOfSpritesMatchesImageMagicksComposition)
{
    VELMO_REQUIRE_DISPLAY();
    test::ExclusiveDisplay display;
    test::GLSetup gl(PointT<int>(320, 240), false);
    VELMO_REQUIRE_GL(gl);
    RefCounterPtr<Sprite> ball;
    RefCounterPtr<Sprite> frames;
    CreateSprite(*gl.renderer, 0, c_Data + "ball.png", ball);
    CreateSprite(*gl.renderer, 0, c_Data + "frames.png", 3u, frames);
    frames->SetFrame(1);
    frames->Placement().SetPosition(150, 60, e_ValueTerm::Term0);
    RefCounterPtr<Sprite> secondBall = new Sprite(*ball);
    ball->Placement().SetPosition(20, 30, e_ValueTerm::Term0);
    secondBall->Placement().SetPosition(200, 150, e_ValueTerm::Term0);

    const RefCounterPtr<Image> screen = gl.Frame(
        [&] {
            ball->Render();
            frames->Render();
            secondBall->Render();
        },
        Color(32, 48, 64, 255));

    test::TempFolder folder;
    test::WriteFileBytes(folder / "screen.rgba",
                         std::string(reinterpret_cast<const char *>(screen->GetPixels()), screen->GetPixelsBufferSize()));
    ASSERT_EQ(test::RunCommand("convert -size 320x240 -depth 8 rgba:" + (folder / "screen.rgba") + " -alpha off " +
                               (folder / "screen.png")),
              0);
    // Edge pixels of the ball are blended by both sides with their own rounding.
    EXPECT_EQ(test::RunCommand("compare -metric AE -fuzz 2% " + (folder / "screen.png") + " " + c_Data +
                               "scene_reference.png null: 2>" + (folder / "differing")),
              0)
        << "differing pixels: " << test::ReadFileBytes(folder / "differing");
}

} // namespace
} // namespace zyn
