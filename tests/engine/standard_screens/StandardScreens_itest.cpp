#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/BlackScreen.h"
#include "engine/standard_screens/LoadingScreen.h"
#include "engine/standard_screens/MessageScreen.h"
#include "engine/standard_screens/StandardScreens.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/OutsideTools.h"
#include "support/StandardScreenData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace zyn {
namespace {

const int c_Width = 640;
const int c_Height = 480;

// ImageMagick's drawing of a filled rectangle, both corners included.
std::string Rectangle(const std::string & colour, int left, int top, int width, int height)
{
    return " -fill '" + colour + "' -draw 'rectangle " + std::to_string(left) + "," + std::to_string(top) + " " +
           std::to_string(left + width - 1) + "," + std::to_string(top + height - 1) + "'";
}

// Standard screens drawn by the OpenGL renderer into a real window, compared with what
// ImageMagick draws from the layout rules.
class StandardScreensWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no X display";
        }
        display = std::make_unique<test::ExclusiveDisplay>();
        gl = std::make_unique<test::GLSetup>(PointT<int>(c_Width, c_Height), false);
        VELMO_REQUIRE_GL(*gl);
        context = new GameContext(*gl->renderer);
        manager = new ScreenManager(*context, nullptr);
    }
    void TearDown() override
    {
        if (manager) {
            manager->ReleaseScreens();
        }
    }

    // Draws the screen over a frame cleared to the colour and keeps the picture.
    void Shoot(Screen & screen, const Color & clear = Color(0, 0, 0, 255))
    {
        screen.CalcScene();
        ASSERT_TRUE(gl->renderer->BeginScene());
        gl->renderer->Clear(clear);
        screen.RenderScene();
        gl->renderer->EndScene();
        RefCounterPtr<Image> shot;
        gl->ReadScreen(shot);
        gl->renderer->Display();
        test::WriteFileBytes(folder / "shot.rgba",
                             std::string(reinterpret_cast<const char *>(shot->GetPixels()), shot->GetPixelsBufferSize()));
        ASSERT_EQ(test::RunCommand("convert -size 640x480 -depth 8 rgba:" + (folder / "shot.rgba") + " -alpha off " +
                                   (folder / "shot.png")),
                  0);
    }
    // The number of pixels that differ from ImageMagick's drawing on black by more than 2%.
    std::string Differing(const std::string & drawing) const
    {
        const std::string reference = folder / "reference.png";
        EXPECT_EQ(test::RunCommand("convert -size 640x480 xc:black +antialias" + drawing + " -depth 8 -type TrueColor " +
                                   reference),
                  0);
        test::RunCommand("compare -metric AE -fuzz 2% " + (folder / "shot.png") + " " + reference + " null: 2>" +
                         (folder / "differing"));
        return test::ReadFileBytes(folder / "differing");
    }

    test::StandardScreenData game;
    std::unique_ptr<test::ExclusiveDisplay> display;
    std::unique_ptr<test::GLSetup> gl;
    RefCounterPtr<GameContext> context;
    RefCounterPtr<ScreenManager> manager;
    test::TempFolder folder;
};

// An ok|cancel message with a text of twelve lines: the popup grows to its described 300
// units and no further, centred in the window; the text lines stand from 40 below its top,
// the row of buttons 10 below them, the bottom background 10 below the row.
TEST_F(StandardScreensWindowTest, ALongMessageFillsItsDescribedHeight)
{
    ScreenRefCounterPtr<MessageScreen> prototype;
    ASSERT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Message, prototype));
    std::string text;
    for (int line = 0; line < 12; ++line) {
        text += line == 0 ? "Abcdefghij" : "{br}Abcdefghij";
    }
    const MessageDefinition definition(std::string(), text, {e_MessageButton::Ok, e_MessageButton::Cancel},
                                       e_MessageButton::Ok, nullptr, std::string());
    const RefCounterPtr<MessageScreen> message = prototype->CreateInstance(definition, MessageScreen::c_OutsideClicks);
    Shoot(*message);

    // The popup: 400 x 300 centred, so its top-left corner is (120, 90).
    std::string drawing = Rectangle("rgb(40,40,90)", 120, 90, 400, 300);
    drawing += Rectangle("rgb(90,40,40)", 120, 90 + 330, 400, 16);
    for (int line = 0; line < 12; ++line) {
        for (int character = 0; character < 10; ++character) {
            drawing += Rectangle("white", 140 + 10 * character, 130 + 20 * line, 8, 20);
        }
    }
    drawing += Rectangle("rgb(0,160,0)", 230, 90 + 290, 80, 30);
    drawing += Rectangle("rgb(200,200,0)", 330, 90 + 290, 80, 30);
    EXPECT_EQ(Differing(drawing), "0");
}

// "bottomtop" fills the bar upwards: at half progress the lower half of the full picture
// covers the empty one.
TEST_F(StandardScreensWindowTest, TheLoadingBarFillsUpwards)
{
    ScreenRefCounterPtr<LoadingScreen> loading;
    ASSERT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Loading, loading));
    loading->SetProgress(0.5f);
    Shoot(*loading, Color(255, 0, 0, 255));
    EXPECT_EQ(Differing(Rectangle("rgb(60,60,60)", 270, 190, 100, 50) + Rectangle("rgb(250,160,0)", 270, 240, 100, 50)),
              "0");
}

// The black screen gives an opaque black frame whatever was drawn before.
TEST_F(StandardScreensWindowTest, TheBlackScreenGivesAnOpaqueBlackFrame)
{
    const RefCounterPtr<BlackScreen> black(new BlackScreen(*context));
    Shoot(*black, Color(255, 255, 255, 255));
    EXPECT_EQ(Differing(std::string()), "0");
    EXPECT_EQ(gl->ReadPixel(10, 10), Color(0, 0, 0, 255));
}

} // namespace
} // namespace zyn
