/*
 * Tests TSlider, built from XML with a 20 x 20 thumb picture. The fixture logs value changes and
 * drag ends through a sink and simulates drags by moving, pressing, moving again and releasing the
 * scene mouse. The cases check how SetValue clamps, how thumb travel maps to value, jumping to a
 * release point on the track, the grayed state, how the orientation key is read, and a thumb that
 * fills the whole track.
 */
#include "engine/controls/TSlider.h"

#include "support/ControlScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;

class SliderLog : public TSliderEventSink {
public:
    // std::to_string prints a float with six decimals, hence "Value 0.750000".
    void OnSliderValueChange(TSlider & slider) override { lines.push_back("Value " + std::to_string(slider.GetValue())); }
    void OnSliderStopDragging(TSlider &) override { lines.push_back("Stop"); }

    std::vector<std::string> lines;
};

// A track of 200 x 20 at (100, 100) with a 20 x 20 thumb, so the thumb travels 180 units.
class TSliderTest : public ::testing::Test {
protected:
    // The picture is written under the _s name while the node's Source is gfx/thumb, as with the
    // check box.
    TSliderTest() { scene.WriteImage("gfx/thumb_s", 20, 20, Color::Red()); }
    ~TSliderTest() override
    {
        if (slider) {
            slider->RemoveSink(log);
        }
    }

    // The default keys give a horizontal 200 x 20 track. Each call replaces slider and adds the
    // log to the new one.
    void Make(const std::string & keys = "<Width>200</Width><Height>20</Height>")
    {
        slider = new TSlider(*scene.screen, scene.Node("<TSlider><S><Source>gfx/thumb</Source>"
                                                       "<Position>100, 100</Position>" +
                                                           keys + "</S></TSlider>",
                                                       "S"));
        slider->AddSink(log);
        scene.Frame({slider.Get()});
    }
    // Presses at from, moves to to and releases there.
    void DragFromTo(int fromX, int toX, int y = 110)
    {
        scene.MoveTo(fromX, y);
        scene.Press(e_MouseButton::Left);
        scene.MoveTo(toX, y);
        scene.Release(e_MouseButton::Left);
    }

    test::ControlScene scene;
    SliderLog log;
    RefCounterPtr<TSlider> slider;
};

TEST_F(TSliderTest, ValuesAreClampedAndOnlyChangesSignal)
{
    Make();
    const struct {
        float given;
        float stored;
    } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.5f, 0.5f}, {NAN, 1.0f}, {0.0f, 0.0f}};
    for (const auto & c : cases) {
        slider->SetValue(c.given);
        EXPECT_EQ(slider->GetValue(), c.stored) << c.given;
    }
    log.lines.clear();
    slider->SetValue(0.0f);
    // Setting the value the slider already holds logs nothing.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TSliderTest, DraggingByHalfTheTravelAddsAHalf)
{
    Make();
    slider->SetValue(0.25f);
    scene.Frame({slider.Get()});
    log.lines.clear();
    // The thumb's centre is at 100 + 180 x 0.25 + 10 = 155.
    DragFromTo(155, 245);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    EXPECT_THAT(log.lines, ElementsAre("Value 0.750000", "Stop"));
    // Once released, the thumb is back in its Normal state.
    EXPECT_EQ(slider->GetThumb().GetState(), e_TButtonState::Normal);

    scene.Frame({slider.Get()});
    // A drag far past the end clamps the value at 1.
    DragFromTo(245, 700);
    EXPECT_EQ(slider->GetValue(), 1.0f);
}

TEST_F(TSliderTest, ReleasingOnTheTrackJumpsThere)
{
    Make();
    // (250, 110) is on the track but away from the thumb, which spans 100 to 120 at value 0.
    scene.MoveTo(250, 110);
    scene.Press(e_MouseButton::Left);
    // A press on the track does not press the thumb; the jump happens only on release.
    EXPECT_NE(slider->GetThumb().GetState(), e_TButtonState::Pressed);
    scene.Release(e_MouseButton::Left);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    EXPECT_THAT(log.lines, ElementsAre("Value 0.750000", "Stop"));

    // Neither a drag nor on the track: nothing.
    log.lines.clear();
    // y 300 is below the track.
    scene.MoveTo(250, 300);
    scene.Press(e_MouseButton::Left);
    scene.Release(e_MouseButton::Left);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TSliderTest, GrayedSlidersIgnoreInputButFinishARunningDrag)
{
    Make();
    slider->SetGrayed(true);
    // While grayed, neither a drag of the thumb nor a click on the track changes the value or logs
    // anything.
    DragFromTo(110, 200);
    scene.MoveTo(250, 110);
    scene.Press(e_MouseButton::Left);
    scene.Release(e_MouseButton::Left);
    EXPECT_EQ(slider->GetValue(), 0.0f);
    EXPECT_TRUE(log.lines.empty());

    slider->SetGrayed(false);
    scene.MoveTo(110, 110);
    scene.Press(e_MouseButton::Left);
    scene.MoveTo(200, 110);
    // Graying during a drag keeps the value reached so far: 90 of 180 gives 0.5. The later move to
    // 280 does not count, but the release still logs Stop.
    slider->SetGrayed(true);
    scene.MoveTo(280, 110);
    scene.Release(e_MouseButton::Left);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_EQ(log.lines.back(), "Stop");
}

TEST_F(TSliderTest, OnlyExactlyHorizontalIsHorizontal)
{
    const struct {
        const char * orientation;
        bool horizontal;
    } cases[] = {{"horizontal", true}, {"Horizontal", false}, {"vertical", false}};
    for (const auto & c : cases) {
        // A 20 x 200 track. Only the exact lowercase word "horizontal" makes the slider
        // horizontal.
        Make(std::string("<Width>20</Width><Height>200</Height><Orientation>") + c.orientation + "</Orientation>");
        EXPECT_EQ(slider->IsHorizontal(), c.horizontal) << c.orientation;
    }
    // A vertical slider at 0 shows its thumb at the top end.
    const RectT<float> thumb = slider->GetThumb().GetPlacementRect(true);
    // This is the last slider made, which is vertical. At value 0 its thumb's top-left is the
    // track's top-left.
    EXPECT_FLOAT_EQ(thumb.top, 100.0f);
    EXPECT_FLOAT_EQ(thumb.left, 100.0f);
}

TEST_F(TSliderTest, AThumbThatFillsTheTrackDoesNotMove)
{
    // The track is the thumb's size, so the travel is 0: the drag leaves the value at 0 and only
    // Stop is logged.
    Make("<Width>20</Width><Height>20</Height>");
    DragFromTo(110, 150);
    EXPECT_EQ(slider->GetValue(), 0.0f);
    EXPECT_THAT(log.lines, ElementsAre("Stop"));
}

} // namespace
} // namespace zyn
