/*
 * Tests TCheckBox by building one from XML in a test scene and clicking it through simulated mouse
 * moves and presses. A logging sink records every ask ("Want") and every change ("Change") along
 * with the box's checked state at that moment, and its veto flag can refuse a change. The cases
 * cover toggling on left clicks, refusal, right clicks and the grayed state, and changes made by
 * code, including which picture is shown.
 */
#include "engine/controls/TCheckBox.h"

#include "support/ControlScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;

class CheckBoxLog : public TCheckBoxEventSink {
public:
    // The state logged here is the one before the change, which is why a first click gives "Want
    // 0" and only then "Change 1"; allow is set to the opposite of veto.
    void OnCheckBoxWantChange(TCheckBox & box, bool * allow) override
    {
        lines.push_back(std::string("Want ") + (box.IsChecked() ? "1" : "0"));
        *allow = !veto;
    }
    void OnCheckBoxChange(TCheckBox & box) override
    {
        lines.push_back(std::string("Change ") + (box.IsChecked() ? "1" : "0"));
    }

    // When true, every change that is asked for is refused.
    bool veto = false;
    std::vector<std::string> lines;
};

// A 20 x 20 check box at (50, 50) with a red unchecked and a green checked look.
class TCheckBoxTest : public ::testing::Test {
protected:
    TCheckBoxTest()
    {
        // The node names only gfx/box. ProgramChangesSignalOnceAndSwapTheLook checks that the
        // shown texture name contains box_false_s or box_true_s, depending on the state.
        scene.WriteImage("gfx/box_false_s", 20, 20, Color::Red());
        scene.WriteImage("gfx/box_true_s", 20, 20, Color::Green());
        box = new TCheckBox(*scene.screen, scene.Node("<TCheckBox><Box><Source>gfx/box</Source>"
                                                      "<Position>50, 50</Position></Box></TCheckBox>",
                                                      "Box"));
        // The sink is added after construction, so building the box logs nothing. The destructor
        // removes it again before the log is destroyed.
        box->AddSink(log);
        scene.Frame({box.Get()});
    }
    ~TCheckBoxTest() override { box->RemoveSink(log); }

    void Click(e_MouseButton button)
    {
        // (55, 55) lies inside the box, which spans 50 to 70 on both axes.
        scene.MoveTo(55, 55);
        scene.Press(button);
        scene.Release(button);
    }
    std::string ShownTexture() const { return box->GetCore().GetAnimation().GetSprite().GetTexture().GetName(); }

    test::ControlScene scene;
    CheckBoxLog log;
    RefCounterPtr<TCheckBox> box;
};

TEST_F(TCheckBoxTest, LeftClicksAskAndToggleAtOnce)
{
    Click(e_MouseButton::Left);
    EXPECT_TRUE(box->IsChecked());
    // With no fading sprite, the look swaps at once instead of blending.
    EXPECT_EQ(box->GetCore().GetAnimation().GetFadingSprite(), nullptr);
    Click(e_MouseButton::Left);
    // Each click asks with the old state, then reports the new one.
    EXPECT_THAT(log.lines, ElementsAre("Want 0", "Change 1", "Want 1", "Change 0"));
}

TEST_F(TCheckBoxTest, VetoRightClickAndGrayedKeepTheValue)
{
    log.veto = true;
    Click(e_MouseButton::Left);
    // With the veto, the ask is logged but no Change follows and the box stays unchecked.
    EXPECT_THAT(log.lines, ElementsAre("Want 0"));
    log.lines.clear();
    log.veto = false;
    // Neither a right click nor a left click on a grayed box asks or changes anything.
    Click(e_MouseButton::Right);
    box->SetGrayed(true);
    Click(e_MouseButton::Left);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TCheckBoxTest, ProgramChangesSignalOnceAndSwapTheLook)
{
    // Moves the mouse off the box so that it is not under the mouse until it is moved back.
    scene.MoveTo(300, 300);
    EXPECT_NE(ShownTexture().find("box_false_s"), std::string::npos) << ShownTexture();
    box->SetChecked(true);
    // Setting the value it already has logs nothing, so only one "Change 1" appears.
    box->SetChecked(true);
    EXPECT_THAT(log.lines, ElementsAre("Change 1"));
    EXPECT_NE(ShownTexture().find("box_true_s"), std::string::npos) << ShownTexture();
    EXPECT_FALSE(box->IsMouseOver());
    scene.MoveTo(55, 55);
    EXPECT_TRUE(box->IsMouseOver());
}

} // namespace
} // namespace zyn
