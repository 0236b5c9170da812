/*
 * A fixture that renders a screen through a GL window into shot.png and compares it with
 * ImageMagick against a reference drawn from rectangles. Differing returns compare's
 * absolute-error count of pixels beyond a 2% fuzz.
 */
#include "support/WindowPictureTest.h"

#include "engine/graphics/renderer/Renderer.h"

#include "support/OutsideTools.h"
#include "support/ScreenPictures.h"
#include "support/SkipGuards.h"

#include <cmath>

namespace zyn::test {
namespace {

const int c_Width = 640;
const int c_Height = 480;
const std::string c_Size = std::to_string(c_Width) + "x" + std::to_string(c_Height);

} // namespace

void WindowPictureTest::SetUp()
{
    VELMO_REQUIRE_DISPLAY();
    display = std::make_unique<ExclusiveDisplay>();
    gl = std::make_unique<GLSetup>(PointT<int>(c_Width, c_Height), false);
    VELMO_REQUIRE_GL(*gl);
    context = new GameContext(*gl->renderer);
    manager = new ScreenManager(*context, nullptr);
}

void WindowPictureTest::TearDown()
{
    // TearDown checks for a SetUp that ended before it made the manager.
    if (manager) {
        manager->ReleaseScreens();
    }
}

void WindowPictureTest::Shoot(Screen & screen, const Color & clear)
{
    // ASSERT_NO_THROW turns a throw while saving into a test failure.
    ASSERT_NO_THROW(SaveScreenshot(*gl, screen, c_Width, c_Height, folder / "shot.png", clear));
}

std::string WindowPictureTest::Differing(const std::string & drawing) const
{
    const std::string reference = folder / "reference.png";
    // +antialias turns antialiasing off, so the reference rectangles have hard edges.
    EXPECT_EQ(RunCommand("convert -size " + c_Size + " xc:black +antialias" + drawing + " -depth 8 -type TrueColor " +
                         reference),
              0);
    // compare's exit status is ignored because it is non-zero whenever the pictures differ; the
    // metric goes to stderr, which is captured in the file "differing".
    RunCommand("compare -metric AE -fuzz 2% " + (folder / "shot.png") + " " + reference + " null: 2>" +
               (folder / "differing"));
    return ReadFileBytes(folder / "differing");
}

std::string RectangleDrawing(const std::string & colour, float left, float top, float width, float height)
{
    // Coordinates round to the nearest pixel and the far edges are inclusive, so left 10.4 with
    // width 20 draws from 10 to 29.
    const auto at = [](float value) { return std::to_string(std::lround(value)); };
    return " -fill '" + colour + "' -draw 'rectangle " + at(left) + "," + at(top) + " " + at(left + width - 1.0f) + "," +
           at(top + height - 1.0f) + "'";
}

} // namespace zyn::test
