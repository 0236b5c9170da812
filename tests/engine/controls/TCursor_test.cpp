/*
 * Tests TCursor on its own CursorScreen, built over the scene's context. The fixture writes a 32 x
 * 32 picture and a one-emitter particle effect, and Make wraps extra XML keys in a CursorStd node.
 * The cases check where CalcScene puts the graphic relative to the mouse and the click point, that
 * SetAutoUpdatePosition(false) keeps it in place, and that presses spawn click effects, counted on
 * the cursor screen.
 */
#include "engine/controls/TCursor.h"

#include "engine/screens/CursorScreen.h"

#include "support/ControlScene.h"
#include "support/ParticleEffectFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

// Cursors of a 32 x 32 picture on the cursor screen of the scene's context.
class TCursorTest : public ::testing::Test {
protected:
    TCursorTest()
    {
        scene.WriteImage("gfx/arrow", 32, 32, Color::White());
        // This effect file serves as both the click effect and the object click effect in the
        // press test.
        scene.data.Write("fx/a.pyro", test::PyroFile(test::EffectEmitter("puff", {"burst 5", "rate 0", "life 1 1"})));
    }

    RefCounterPtr<TCursor> Make(const std::string & keys)
    {
        return new TCursor(*cursorScreen,
                           scene.Node("<TCursor><CursorStd><Source>gfx/arrow</Source>" + keys + "</CursorStd></TCursor>",
                                      "CursorStd"));
    }
    // Counts the effects alive on the cursor screen, not on the scene's screen.
    std::size_t ClickEffects() const { return cursorScreen->GetClickEffects().Effects().size(); }

    test::ControlScene scene;
    RefCounterPtr<impl::CursorScreen> cursorScreen{new impl::CursorScreen(*scene.setup.context)};
};

TEST_F(TCursorTest, TheHotSpotFollowsTheMouse)
{
    RefCounterPtr<TCursor> cursor = Make("<ClickPoint>16, 16</ClickPoint>");
    scene.MoveTo(200, 150);
    cursor->CalcScene(0.0f);
    const RectT<float> rect = cursor->GetGraphic()->GetPlacementRect(true);
    // 200 - 16 = 184 and 150 - 16 = 134: the picture's top-left sits one click point up and to the
    // left of the mouse.
    EXPECT_FLOAT_EQ(rect.left, 184.0f);
    EXPECT_FLOAT_EQ(rect.top, 134.0f);

    // Without a click point the top-left corner is the hot spot; a fixed cursor stays.
    RefCounterPtr<TCursor> corner = Make(std::string());
    corner->CalcScene(0.0f);
    // With no click point, the left edge is the mouse x of 200.
    EXPECT_FLOAT_EQ(corner->GetGraphic()->GetPlacementRect(true).left, 200.0f);
    corner->SetAutoUpdatePosition(false);
    scene.MoveTo(300, 150);
    corner->CalcScene(0.0f);
    // The mouse is now at 300, but with automatic updates off the cursor stays at 200.
    EXPECT_FLOAT_EQ(corner->GetGraphic()->GetPlacementRect(true).left, 200.0f);
}

TEST_F(TCursorTest, EveryPressInTheWindowSpawnsTheClickEffect)
{
    RefCounterPtr<TCursor> plain = Make(std::string());
    scene.MoveTo(200, 150);
    scene.Press(e_MouseButton::Left);
    scene.Release(e_MouseButton::Left);
    // Without a ClickParticleEffect key, a press spawns nothing.
    EXPECT_EQ(ClickEffects(), 0u);
    // Releases the plain cursor before the cursor with effects is made.
    plain = nullptr;

    RefCounterPtr<TCursor> cursor = Make("<ClickParticleEffect><Source>fx/a.pyro</Source></ClickParticleEffect>"
                                         "<ObjectClickParticleEffect><TButton><Source>fx/a.pyro</Source></TButton>"
                                         "</ObjectClickParticleEffect>");
    // Even while the screen's input is blocked.
    scene.screen->SetActive(false);
    scene.Press(e_MouseButton::Right);
    scene.Release(e_MouseButton::Right);
    scene.Press(e_MouseButton::Left);
    // The right press and the left press each add one effect, giving 2, even though the screen is
    // inactive and the left button is not yet released.
    EXPECT_EQ(ClickEffects(), 2u);
    scene.screen->SetActive(true);
}

} // namespace
} // namespace zyn
