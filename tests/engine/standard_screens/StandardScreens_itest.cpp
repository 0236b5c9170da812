#include "engine/graphics/renderer/Renderer.h"
#include "engine/standard_screens/BlackScreen.h"
#include "engine/standard_screens/LoadingScreen.h"
#include "engine/standard_screens/MessageScreen.h"
#include "engine/standard_screens/StandardScreens.h"

#include "support/WindowPictureTest.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

using test::RectangleDrawing;

// Standard screens drawn by the OpenGL renderer into a real window, compared with what
// ImageMagick draws from the layout rules.
using StandardScreensWindowTest = test::WindowPictureTest;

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
    std::string drawing = RectangleDrawing("rgb(40,40,90)", 120, 90, 400, 300);
    drawing += RectangleDrawing("rgb(90,40,40)", 120, 90 + 330, 400, 16);
    for (int line = 0; line < 12; ++line) {
        for (int character = 0; character < 10; ++character) {
            drawing += RectangleDrawing("white", 140 + 10 * character, 130 + 20 * line, 8, 20);
        }
    }
    drawing += RectangleDrawing("rgb(0,160,0)", 230, 90 + 290, 80, 30);
    drawing += RectangleDrawing("rgb(200,200,0)", 330, 90 + 290, 80, 30);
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
    EXPECT_EQ(Differing(RectangleDrawing("rgb(60,60,60)", 270, 190, 100, 50) + RectangleDrawing("rgb(250,160,0)", 270, 240, 100, 50)),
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
