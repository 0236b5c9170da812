/*
 * Tests TScrollPanel, built from XML at (100, 100) with a size of 200 x 100 and TImage children.
 * TopOf looks up a child by name and reads its world top. The cases check how the offset moves as
 * CalcScene advances at a given speed, where it starts for positive and negative speeds, that it
 * resets when the screen is deactivated, the vertical stacking done by AutoArrange, and a panel
 * with no speed.
 */
#include "engine/controls/TScrollPanel.h"

#include "engine/tobjects/TImage.h"

#include "support/ControlScene.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

// Scroll panels of 200 x 100 at (100, 100) over images of one colour.
class TScrollPanelTest : public ::testing::Test {
protected:
    TScrollPanelTest()
    {
        scene.WriteImage("gfx/tall", 50, 300, Color::Red());
        scene.WriteImage("gfx/h30", 50, 30, Color::Green());
        scene.WriteImage("gfx/h40", 50, 40, Color::Blue());
    }

    RefCounterPtr<TScrollPanel> Make(const std::string & keys, const std::string & children)
    {
        return new TScrollPanel(*scene.screen,
                                scene.Node("<TScrollPanel><P><Position>100, 100</Position><Width>200</Width>"
                                           "<Height>100</Height>" +
                                               keys + "<TImage>" + children + "</TImage></P></TScrollPanel>",
                                           "P"));
    }
    // The top of the named image in the world.
    static float TopOf(const TScrollPanel & panel, const std::string & name)
    {
        // Filled by GetTypedObject. The tests only pass names of children they created.
        RefCounterPtr<TImage> image;
        panel.GetObjects().GetTypedObject(name, image);
        return image->GetGraphic()->GetPlacementRect(true).top;
    }

    test::ControlScene scene;
};

// A 300-high image placed at the panel's top-left, three times the panel's height of 100.
const char c_TallImage[] = "<Tall><Source>gfx/tall</Source><Position>left 0, top 0</Position></Tall>";

TEST_F(TScrollPanelTest, ContentRollsDownAndRestartsAfterItsWholeWay)
{
    RefCounterPtr<TScrollPanel> panel = Make("<ScrollSpeed>20</ScrollSpeed>", c_TallImage);
    EXPECT_FLOAT_EQ(panel->GetContentHeight(), 300.0f);
    // The start offset is minus the content height, so the content begins fully above the panel.
    // Its top is then 100 - 300 = -200.
    EXPECT_FLOAT_EQ(panel->GetStartOffset(), -300.0f);
    EXPECT_FLOAT_EQ(TopOf(*panel, "Tall"), -200.0f);
    int frames = 0;
    float previous = panel->GetOffset();
    // Loops while the offset keeps growing and stops at the first step where it drops, which is
    // when it restarts.
    while (panel->GetOffset() >= previous) {
        previous = panel->GetOffset();
        panel->CalcScene(0.25f);
        ++frames;
    }
    // Past 400 units at 20 per second, and one more step to see the loop finished.
    EXPECT_EQ(frames, 82);
    // Each 0.25 s step at 20 per second moves 5 units, so after 81 steps the offset is -300 + 405
    // = 105. The 82nd step would reach 110 and instead restarts at -300. The whole way is the
    // content's 300 plus the panel's 100.
    EXPECT_FLOAT_EQ(previous, 105.0f);
    EXPECT_FLOAT_EQ(panel->GetOffset(), -300.0f);
}

TEST_F(TScrollPanelTest, NegativeSpeedsStartBelowAndRestartOnActivation)
{
    RefCounterPtr<TScrollPanel> panel = Make("<ScrollSpeed>-20</ScrollSpeed>", c_TallImage);
    // A negative speed starts at the panel height of 100, with the content just below the panel.
    EXPECT_FLOAT_EQ(panel->GetStartOffset(), 100.0f);
    panel->CalcScene(1.0f);
    // 100 - 20 x 1.0 = 80, and the image's top is the panel's top plus the offset: 100 + 80 = 180.
    EXPECT_FLOAT_EQ(panel->GetOffset(), 80.0f);
    EXPECT_FLOAT_EQ(TopOf(*panel, "Tall"), 180.0f);
    scene.screen->SetActive(false);
    // Deactivating the screen puts the offset back at its start.
    EXPECT_FLOAT_EQ(panel->GetOffset(), 100.0f);
    panel->CalcScene(1.0f);
    scene.screen->SetActive(true);
    // After reactivation the offset is again at the start of 100, whatever the inactive step did.
    EXPECT_FLOAT_EQ(panel->GetOffset(), 100.0f);
}

TEST_F(TScrollPanelTest, StackingSkipsEmptyObjectsAndUsesTranslationsAsGaps)
{
    const std::string children = "<A><Source>gfx/h30</Source></A>"
                                 "<Hidden><Source>gfx/h30</Source><Enabled>0</Enabled></Hidden>"
                                 "<B><Source>gfx/h40</Source></B>"
                                 "<C><Source>gfx/h30</Source><Translation>0, 15</Translation></C>";
    // AutoArrange stacks the enabled children down from the panel's top. Hidden is disabled and
    // takes no room.
    RefCounterPtr<TScrollPanel> panel = Make("<AutoArrange>1</AutoArrange>", children);
    EXPECT_FLOAT_EQ(TopOf(*panel, "A"), 100.0f);
    EXPECT_FLOAT_EQ(TopOf(*panel, "B"), 140.0f);
    EXPECT_FLOAT_EQ(TopOf(*panel, "C"), 195.0f);

    panel->ArrangeObjects(-1000.0f);
    EXPECT_FLOAT_EQ(TopOf(*panel, "C"), 190.0f);
    panel->ArrangeObjects(0.0f);
    // With ArrangeObjects(0), B sits right under A at 100 + 30 = 130 and C under B at 130 + 40 =
    // 170, so the disabled child leaves no gap.
    EXPECT_FLOAT_EQ(TopOf(*panel, "B"), 130.0f);
    EXPECT_FLOAT_EQ(TopOf(*panel, "C"), 170.0f);
}

TEST_F(TScrollPanelTest, WithoutSpeedItIsAPlainPanel)
{
    // Without a ScrollSpeed key, the offset stays 0 even after 5 s and the image stays at the
    // panel's top.
    RefCounterPtr<TScrollPanel> panel = Make(std::string(), c_TallImage);
    panel->CalcScene(5.0f);
    EXPECT_FLOAT_EQ(panel->GetOffset(), 0.0f);
    EXPECT_FLOAT_EQ(TopOf(*panel, "Tall"), 100.0f);
}

TEST_F(TScrollPanelTest, ASizeIsRequired)
{
    // The node gives a Height but no Width, and the message names the missing Width key.
    EXPECT_NE(test::ThrownMessage([&] {
                  new TScrollPanel(*scene.screen, scene.Node("<T><P><Height>10</Height></P></T>", "P"));
              }).find("Width{os}"),
              std::string::npos);
}

} // namespace
} // namespace zyn
