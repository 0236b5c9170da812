// The choose-box screen in a real window under the OpenGL renderer, played through the
// window's own input at a fixed frame time.
#include "frontend/BrimChooseBoxScreen.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPackedImage.h"
#include "engine/tobjects/TText.h"
#include "game/flow/BoxManager.h"

#include "support/ChooseBoxScene.h"
#include "support/OutsideTools.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace Brim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zyn::PointT;
using zyn::RefCounterPtr;

constexpr float c_Frame = 1.0f / 32.0f;

zyn::RectT<float> RectOf(const zyn::TObject & object)
{
    return object.GetGraphic()->GetPlacementRect(true);
}

float RowOffset(const BrimChooseBoxScreen & screen)
{
    return screen.GetBoxImages().front()->GetGraphic()->Placement().GetTranslationTerm(zyn::e_ValueTerm::Term0).x;
}

class ChooseBoxWindowTest : public ::testing::Test {
protected:
    // The screen over a real window; false (the test skipped) without an X server or GL.
    bool Open(zyn::test::ChooseBoxOptions options = zyn::test::ChooseBoxOptions(), const std::string & box = "box0")
    {
        if (!zyn::test::HasDisplay()) {
            return false;
        }
        scene = std::make_unique<zyn::test::ChooseBoxScene>(options, true);
        if (!scene->IsReady()) {
            return false;
        }
        scene->state->SetCurrentBox(box);
        scene->Open();
        scene->TakeCues();
        return true;
    }
    BrimChooseBoxScreen & Screen() const { return *scene->screen; }
    template <class T>
    T & Object(const std::string & name) const
    {
        return zyn::test::ObjectOf<T>(Screen(), name);
    }
    bool IsAnswered(const std::string & name) const
    {
        return !Screen().IsScreenLoopRunning() && Screen().GetModalResult() == name;
    }

    std::unique_ptr<zyn::test::ChooseBoxScene> scene;
};

#define OPEN_OR_SKIP(...)                                                                          \
    if (!Open(__VA_ARGS__)) {                                                                      \
        GTEST_SKIP() << "needs an X server with OpenGL";                                           \
    }

zyn::test::ChooseBoxOptions Boxes(int count, const std::string & properties = std::string())
{
    zyn::test::ChooseBoxOptions options;
    options.boxes = count;
    options.chooseBoxProperties = properties;
    return options;
}

// With one box the dot row is one dot wide: the dot, the marker and both arrows stand where
// the description puts them, and both arrows are grayed.
TEST_F(ChooseBoxWindowTest, OneBoxStandsAtTheTemplatePlaces)
{
    OPEN_OR_SKIP(Boxes(1));
    ASSERT_EQ(Screen().GetDots().size(), 1u);
    const zyn::RectT<float> dot = RectOf(*Screen().GetDots().front());
    EXPECT_FLOAT_EQ(dot.left, zyn::test::c_DotLeft);
    EXPECT_FLOAT_EQ(dot.top, zyn::test::c_DotTop);
    EXPECT_EQ(RectOf(Object<zyn::TImage>("ActiveDot")), dot);
    for (const char * arrow : {"BrowseLeft", "BrowseRight"}) {
        SCOPED_TRACE(arrow);
        zyn::TButton & button = Object<zyn::TButton>(arrow);
        EXPECT_FLOAT_EQ(RectOf(button).left, zyn::test::c_ArrowLeft);
        EXPECT_FLOAT_EQ(RectOf(button).top, zyn::test::c_ArrowTop);
        EXPECT_TRUE(button.IsGrayed());
    }
    EXPECT_EQ(Object<zyn::TText>("StarsTotal").GetText().GetText(), "0 / 12");
}

// A click on the third dot from box 0 slides two box distances in "BoxSlideTime", one on the
// neighbouring dot one distance in the same time; the marker jumps at once; a click on the
// sliding row chooses nothing.
TEST_F(ChooseBoxWindowTest, DotsSlideTheRowInTheSlideTime)
{
    OPEN_OR_SKIP(Boxes(3, "<BoxSlideTime>0.5</BoxSlideTime>"));
    struct Case {
        int dot;
        float from;
        float to;
    };
    for (const Case & c : {Case{2, 0.0f, -1300.0f}, Case{1, -1300.0f, -650.0f}}) {
        SCOPED_TRACE(c.dot);
        const zyn::RectT<float> dot = RectOf(*Screen().GetDots()[static_cast<std::size_t>(c.dot)]);
        scene->ClickAt(PointT<int>(static_cast<int>(dot.left) + 5, static_cast<int>(dot.top) + 5));
        EXPECT_THAT(scene->TakeCues(), ElementsAre("choose_menu"));
        EXPECT_EQ(RectOf(Object<zyn::TImage>("ActiveDot")), dot);
        EXPECT_EQ(scene->state->GetCurrentBox(), "box" + std::to_string(c.dot));
        const float speed = std::fabs(c.to - c.from) / 0.5f;
        for (int frame = 1; frame <= 16; ++frame) {
            scene->Frame(c_Frame);
            const float expected = c.from + (c.to > c.from ? 1.0f : -1.0f) * std::min(speed * c_Frame * frame, std::fabs(c.to - c.from));
            EXPECT_NEAR(RowOffset(Screen()), expected, 0.01f) << "frame " << frame;
            if (frame == 2) {
                scene->ClickAt(PointT<int>(400, 200));
                EXPECT_THAT(scene->TakeCues(), IsEmpty());
                EXPECT_TRUE(Screen().IsScreenLoopRunning());
            }
        }
        EXPECT_FALSE(Screen().IsSliding());
    }
}

// Enter chooses an unlocked box, but not with Alt held and not a locked one, which only a
// click answers with "location_locked".
TEST_F(ChooseBoxWindowTest, EnterAndClicksChooseOnlyUnlockedBoxes)
{
    OPEN_OR_SKIP(Boxes(3), "box2");
    scene->Press(zyn::e_Key::Return, {zyn::e_Key::Alt});
    EXPECT_TRUE(Screen().IsScreenLoopRunning());

    scene->state->GetBoxManager().SetBoxUnlocked(2, false);
    scene->Press(zyn::e_Key::Return);
    EXPECT_TRUE(Screen().IsScreenLoopRunning());
    EXPECT_THAT(scene->TakeCues(), IsEmpty());
    scene->ClickAt(PointT<int>(400, 200));
    EXPECT_TRUE(Screen().IsScreenLoopRunning());
    EXPECT_THAT(scene->TakeCues(), ElementsAre("location_locked"));

    scene->state->GetBoxManager().SetBoxUnlocked(2, true);
    scene->Press(zyn::e_Key::Return);
    EXPECT_TRUE(IsAnswered("BoxSelect"));
    EXPECT_EQ(scene->state->GetCurrentBox(), "box2");
}

// The box whose picture has a transparent margin is chosen only on its opaque middle.
TEST_F(ChooseBoxWindowTest, AMaskedBoxIsChosenOnItsOpaquePixels)
{
    OPEN_OR_SKIP(Boxes(3), "box1");
    for (const PointT<int> & margin : {PointT<int>(310, 110), PointT<int>(349, 200), PointT<int>(400, 250)}) {
        scene->ClickAt(margin);
        EXPECT_TRUE(Screen().IsScreenLoopRunning()) << margin.x << ", " << margin.y;
    }
    EXPECT_THAT(scene->TakeCues(), IsEmpty());
    scene->ClickAt(PointT<int>(350, 150));
    EXPECT_TRUE(IsAnswered("BoxSelect"));
    EXPECT_THAT(scene->TakeCues(), ElementsAre("choose_menu"));
}

// A current box that names no box opens the row at box 0 and stores its name.
TEST_F(ChooseBoxWindowTest, AnUnknownCurrentBoxOpensAtTheFirst)
{
    OPEN_OR_SKIP(Boxes(3), "attic");
    EXPECT_EQ(Screen().GetCurrentBox(), 0);
    EXPECT_EQ(scene->state->GetCurrentBox(), "box0");
    EXPECT_FLOAT_EQ(RowOffset(Screen()), 0.0f);
}

// A drag to the left over no object shows the next box.
TEST_F(ChooseBoxWindowTest, ALeftwardSwipeShowsTheNextBox)
{
    OPEN_OR_SKIP(Boxes(3));
    zyn::MouseInput & mouse = scene->GetWindow().GetMouseInput();
    scene->EnterAt(PointT<int>(650, 320));
    mouse.FireMouseMove(PointT<int>(650, 320));
    mouse.FireMouseButtonDown(zyn::e_MouseButton::Left);
    mouse.FireMouseMove(PointT<int>(450, 320));
    mouse.FireMouseMove(PointT<int>(250, 320));
    mouse.FireMouseButtonUp(zyn::e_MouseButton::Left);
    EXPECT_EQ(Screen().GetCurrentBox(), 1);
    EXPECT_THAT(scene->TakeCues(), ElementsAre("choose_menu"));
    EXPECT_TRUE(Screen().IsScreenLoopRunning());
}

// The first frame of the one-box screen, read back from the window, matches ImageMagick's
// drawing of the background, the box and the marker over its dot (the band without texts and
// buttons).
TEST_F(ChooseBoxWindowTest, AScreenshotMatchesTheReference)
{
    OPEN_OR_SKIP(Boxes(1));
    scene->Frame(c_Frame);
    zyn::Renderer & renderer = *scene->gl->renderer;
    ASSERT_TRUE(renderer.BeginScene());
    Screen().RenderScene();
    renderer.EndScene();
    RefCounterPtr<zyn::Image> shot;
    scene->gl->ReadScreen(shot);

    zyn::test::TempFolder folder;
    const std::string raw = folder.Path() + "/shot.rgba";
    {
        std::ofstream out(raw, std::ios::binary);
        for (int y = 90; y < 415; ++y) {
            out.write(reinterpret_cast<const char *>(shot->GetPixels(PointT<int>(0, y))), 800 * 4);
        }
    }
    const std::string reference = folder.Path() + "/reference.png";
    ASSERT_EQ(zyn::test::RunCommand("convert -size 800x325 xc:'rgb(32,32,32)' +antialias -fill 'rgb(60,40,160)' "
                                    "-draw 'rectangle 300,10 499,209' -fill white -draw 'rectangle 395,310 404,319' "
                                    "-depth 8 -type TrueColor " +
                                    zyn::test::QuoteForShell(reference)),
              0);
    const std::string differing = zyn::test::StandardOutput(
        "compare -metric AE -fuzz 2% -size 800x325 -depth 8 " + zyn::test::QuoteForShell("rgba:" + raw) +
        " -alpha off " + zyn::test::QuoteForShell(reference) + " null: 2>&1");
    EXPECT_EQ(differing, "0");
}

} // namespace
} // namespace Brim
