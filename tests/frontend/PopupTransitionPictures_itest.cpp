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

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/OutsideTools.h"
#include "support/StandardScreenData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace Brim {
namespace {

using namespace zyn;

const int c_Width = 640;
const int c_Height = 480;

// A timeline that holds its graphic at the scale.
std::string HoldScale(const std::string & name, float scale)
{
    const std::string value = std::to_string(scale) + ", " + std::to_string(scale);
    return "<Animation><Name>" + name + "</Name><TimelineAnimation><FrameCount>1</FrameCount>"
           "<ObjectAnimation><ObjectId>TimelineSpeed</ObjectId><KeyFrame><Type>speed</Type><Frame>0</Frame>"
           "<FrameTime>1</FrameTime></KeyFrame></ObjectAnimation><ObjectAnimation><ObjectId>TimelineSprite</ObjectId>"
           "<KeyFrame><Type>scale</Type><Frame>0</Frame><Scale>" + value + "</Scale></KeyFrame>"
           "<KeyFrame><Type>scale</Type><Frame>1</Frame><Scale>" + value + "</Scale></KeyFrame>"
           "</ObjectAnimation></TimelineAnimation></Animation>";
}

std::string Rectangle(const std::string & colour, float left, float top, float width, float height)
{
    const auto at = [](float value) { return std::to_string(static_cast<int>(std::lround(value))); };
    return " -fill '" + colour + "' -draw 'rectangle " + at(left) + "," + at(top) + " " + at(left + width - 1.0f) + "," +
           at(top + height - 1.0f) + "'";
}

class PopupTransitionPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no X display";
        }
        game.data.Write("xml/popups.xml", "<popups><Half><Type>popupfx</Type><Duration>1</Duration>"
                                          "<InAnimations><Background>Half</Background></InAnimations></Half></popups>");
        game.data.Write("xml/animations.xml",
                        "<animations><ScreenAnimation><ScreenName>development/Screens/PopupTransition</ScreenName>" +
                            HoldScale("Half", 0.5f) + "</ScreenAnimation></animations>");
        ResourceLoader::Instance().ClearCache();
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

    void Shoot(Screen & screen)
    {
        ASSERT_TRUE(gl->renderer->BeginScene());
        gl->renderer->Clear(Color(0, 0, 0, 255));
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

TEST_F(PopupTransitionPicturesTest, AMessagesBackgroundsScaleAboutOnePoint)
{
    ScreenRefCounterPtr<MessageScreen> prototype;
    ASSERT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Message, prototype));
    const MessageDefinition definition(std::string(), "Hello{br}Hello{br}Hello{br}Hello", {}, e_MessageButton::Ok,
                                       nullptr, std::string());
    const RefCounterPtr<MessageScreen> message = prototype->CreateInstance(definition, MessageScreen::c_OutsideClicks);
    message->CalcScene();
    RefCounterPtr<TText> text;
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
    ASSERT_FLOAT_EQ(upper.top + shown, lower.top);
    Shoot(*message);
    EXPECT_EQ(Differing(Rectangle("rgb(40,40,90)", upper.left, upper.top, 400.0f, shown) +
                        Rectangle("rgb(90,40,40)", lower.left, lower.top, 400.0f, 16.0f)),
              "0");

    const RefCounterPtr<PopupTransitionFactory> factory(new PopupTransitionFactory);
    const RefCounterPtr<SettingsNode> node = EasySettings(XmlPath("popups/Half"));
    RefCounterPtr<ScreenTransition> opening;
    factory->CreateTransition(*message, true, nullptr, 1.0f, node.Get(), opening);
    opening->CalcScene();
    Shoot(*message);
    const float middleX = (upper.left + upper.right) / 2.0f;
    const float middleY = upper.top + shown / 2.0f;
    EXPECT_EQ(Differing(Rectangle("rgb(40,40,90)", middleX - 100.0f, middleY - shown / 4.0f, 200.0f, shown / 2.0f) +
                        Rectangle("rgb(90,40,40)", middleX - 100.0f, middleY + shown / 4.0f, 200.0f, 8.0f)),
              "0");
}

} // namespace
} // namespace Brim
