// The popupfx transition of a message box drawn by the OpenGL renderer into a real window,
// compared with what ImageMagick draws from the rule: both backgrounds scale about the
// middle of the shown part of the top one.
#include "frontend/PopupTransitionFactory.h"

#include "engine/graphics/sprites/SpriteBase.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/standard_screens/MessageScreen.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/WindowPictureTest.h"

#include <gtest/gtest.h>

#include <string>

namespace Brim {
namespace {

using namespace zyn;

// A timeline that holds its graphic at the scale.
std::string HoldScale(const std::string & name, float scale)
{
    // Both key frames get the same "x, y" pair, so the graphic sits at this scale for the whole
    // timeline, not just at its end.
    const std::string value = std::to_string(scale) + ", " + std::to_string(scale);
    // One frame lasting one second, with scale keys at frames 0 and 1, so the scale already holds
    // at the first calculated scene without advancing any clock.
    return "<Animation><Name>" + name + "</Name><TimelineAnimation><FrameCount>1</FrameCount>"
           "<ObjectAnimation><ObjectId>TimelineSpeed</ObjectId><KeyFrame><Type>speed</Type><Frame>0</Frame>"
           "<FrameTime>1</FrameTime></KeyFrame></ObjectAnimation><ObjectAnimation><ObjectId>TimelineSprite</ObjectId>"
           "<KeyFrame><Type>scale</Type><Frame>0</Frame><Scale>" + value + "</Scale></KeyFrame>"
           "<KeyFrame><Type>scale</Type><Frame>1</Frame><Scale>" + value + "</Scale></KeyFrame>"
           "</ObjectAnimation></TimelineAnimation></Animation>";
}

class PopupTransitionPicturesTest : public test::WindowPictureTest {
protected:
    void SetUp() override
    {
        test::WindowPictureTest::SetUp();
        // A skipped fixture has no window to draw in, so the popup and animation data are not
        // written either.
        if (IsSkipped()) {
            return;
        }
        // The "Half" node is a popupfx transition whose in-animation for the background is the
        // "Half" timeline below.
        game.data.Write("xml/popups.xml", "<popups><Half><Type>popupfx</Type><Duration>1</Duration>"
                                          "<InAnimations><Background>Half</Background></InAnimations></Half></popups>");
        game.data.Write("xml/animations.xml",
                        "<animations><ScreenAnimation><ScreenName>development/Screens/PopupTransition</ScreenName>" +
                            HoldScale("Half", 0.5f) + "</ScreenAnimation></animations>");
        // The loader keeps earlier loads, so the cache is emptied for the files written above to
        // be read.
        ResourceLoader::Instance().ClearCache();
    }
};

TEST_F(PopupTransitionPicturesTest, AMessagesBackgroundsScaleAboutOnePoint)
{
    ScreenRefCounterPtr<MessageScreen> prototype;
    ASSERT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Message, prototype));
    const MessageDefinition definition(std::string(), "Hello{br}Hello{br}Hello{br}Hello", {}, e_MessageButton::Ok,
                                       nullptr, std::string());
    const RefCounterPtr<MessageScreen> message = prototype->CreateInstance(definition, MessageScreen::c_OutsideClicks);
    message->CalcScene();
    RefCounterPtr<TText> text;
    // The message text is turned off so the picture holds only the two backgrounds, which are the
    // only things the expected drawings contain.
    message->GetObjects().GetTypedObject("Message", text);
    text->SetEnabled(false);
    RefCounterPtr<SpriteBase> top;
    RefCounterPtr<SpriteBase> bottom;
    message->GetBackground(top, bottom);
    ASSERT_TRUE(top && bottom);
    // The layout unscaled: the top picture's shown part, with the bottom one right below it.
    const RectT<float> upper = top->GetPlacementRect(true);
    const float shown = static_cast<float>(top->GetClipRect().GetHeight());
    const RectT<float> lower = bottom->GetPlacementRect(true);
    // The bottom picture must start exactly where the top one's shown part ends, or the rectangles
    // drawn below would not describe the window.
    ASSERT_FLOAT_EQ(upper.top + shown, lower.top);
    Shoot(*message);
    // Unscaled, the top part is 400 wide and `shown` tall, with a 16-high bottom strip right under
    // it.
    EXPECT_EQ(Differing(test::RectangleDrawing("rgb(40,40,90)", upper.left, upper.top, 400.0f, shown) +
                        test::RectangleDrawing("rgb(90,40,40)", lower.left, lower.top, 400.0f, 16.0f)),
              "0");

    const RefCounterPtr<PopupTransitionFactory> factory(new PopupTransitionFactory);
    const RefCounterPtr<SettingsNode> node = EasySettings(XmlPath("popups/Half"));
    RefCounterPtr<ScreenTransition> opening;
    // Opening with a one-second duration; the held 0.5 scale takes effect on the single
    // `CalcScene` that follows.
    factory->CreateTransition(*message, true, nullptr, 1.0f, node.Get(), opening);
    opening->CalcScene();
    Shoot(*message);
    const float middleX = (upper.left + upper.right) / 2.0f;
    const float middleY = upper.top + shown / 2.0f;
    // At half scale both pictures shrink about (middleX, middleY), the middle of the top's shown
    // part. For example, if upper.top is 50 and shown is 100, middleY is 100: the top spans 75 to
    // 125 and is 200 wide, and the bottom strip spans 125 to 133, so the seam stays closed.
    EXPECT_EQ(Differing(test::RectangleDrawing("rgb(40,40,90)", middleX - 100.0f, middleY - shown / 4.0f, 200.0f, shown / 2.0f) +
                        test::RectangleDrawing("rgb(90,40,40)", middleX - 100.0f, middleY + shown / 4.0f, 200.0f, 8.0f)),
              "0");
}

} // namespace
} // namespace Brim
