#include "game/ui/SelectLocationScreen.h"

#include "engine/controls/TButton.h"
#include "engine/controls/TCheckBox.h"
#include "engine/controls/TSlider.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/runtime/Exception.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/CatalogueData.h"
#include "support/RemarkData.h"
#include "support/RemarkScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;

// A catalogue of the given number of locations "l00", "l01" and so on, each a box.
void WriteNames(zyn::test::LocationDataFolder & data, int count)
{
    std::string body = "<StartLocation>l00</StartLocation>";
    for (int k = 0; k < count; ++k) {
        const std::string name = (k < 10 ? "l0" : "l") + std::to_string(k);
        body += "<Location><Name>" + name + "</Name><Source>box_" + name + "</Source></Location>";
        zyn::test::WritePlainLocation(data, name);
    }
    data.WriteDocument("xml/locations.xml", "<?xml version=\"1.0\"?>\n<Locations>" + body + "</Locations>\n");
}

// The picker over a catalogue of eleven names, its loop running.
class SelectLocationTest : public ::testing::Test {
protected:
    explicit SelectLocationTest(bool withCancel = true, int names = 11)
        : scene(std::string(), zyn::test::SelectLocationXml(8, "30", withCancel),
                [names](zyn::test::LocationDataFolder & data) { WriteNames(data, names); })
    {
        picker = Make();
    }

    RefCounterPtr<SelectLocationScreen> Make() const
    {
        const RefCounterPtr<SelectLocationScreen> made(
            new SelectLocationScreen(*scene.setup.context, scene.State(), zyn::ProgressInfo::NoProgress()));
        made->SetActive(true);
        made->InitScreenLoop(false);
        return made;
    }
    void Press(zyn::e_Key key) const { picker->OnKeyDown(scene.setup.window->GetKeyboardInput(), key); }
    // The names the visible rows show, "-" for a hidden row.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (const auto & object : picker->GetObjects().GetObjectVector()) {
            const auto * text = dynamic_cast<const zyn::TText *>(object.Get());
            if (text && text->IsNamed("Entry")) {
                rows.push_back(text->IsEnabled() ? text->GetText().GetText() : "-");
            }
        }
        return rows;
    }
    template <class T>
    RefCounterPtr<T> Find(const std::string & name) const
    {
        RefCounterPtr<T> found;
        picker->GetObjects().FindTypedObjectDeep(name, found);
        return found;
    }
    // A finger at the middle of the row, counted from the first row's top.
    std::vector<zyn::TouchInfo> Finger(float row, zyn::e_TouchPhase phase) const
    {
        RefCounterPtr<zyn::TCheckBox> first;
        picker->GetObjects().FindTypedObject("Entry", first);
        const zyn::RectT<float> rect = first->GetGraphic()->GetPlacementRect(true);
        const zyn::PointT<float> world(rect.left + 5.0f, rect.top + 30.0f * row);
        return {zyn::TouchInfo(picker->GetCoordConv().WorldToWindow(world), phase)};
    }

    zyn::test::RemarkScene scene;
    RefCounterPtr<SelectLocationScreen> picker;
};

class SelectLocationWithoutCancelTest : public SelectLocationTest {
protected:
    SelectLocationWithoutCancelTest() : SelectLocationTest(false) {}
};

// "EntriesCount" 8: the template and eight copies, 30 units apart, listing the first nine
// names; nothing is picked and OK is grayed.
TEST_F(SelectLocationTest, TheRowsAreTheTemplateAndItsCopies)
{
    EXPECT_EQ(picker->GetRowCount(), 9u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"l00", "l01", "l02", "l03", "l04", "l05", "l06", "l07", "l08"}));
    std::vector<float> tops;
    for (const auto & object : picker->GetObjects().GetObjectVector()) {
        if (const auto * box = dynamic_cast<const zyn::TCheckBox *>(object.Get())) {
            tops.push_back(box->GetGraphic()->GetPlacementRect(true).top);
        }
    }
    ASSERT_EQ(tops.size(), 9u);
    EXPECT_FLOAT_EQ(tops[8] - tops[0], 240.0f);
    EXPECT_EQ(picker->GetSelectedLocation(), "");
    EXPECT_TRUE(Find<zyn::TButton>("OK")->IsGrayed());
    EXPECT_TRUE(Find<zyn::TButton>("ScrollUp")->IsGrayed());
}

// The slider at 0.5 over eleven names picks index 5; Down to the end keeps the last name in
// the last row, and Down there changes nothing; Up comes back.
TEST_F(SelectLocationTest, SliderAndKeysMoveTheSelection)
{
    Find<zyn::TSlider>("Slider")->SetValue(0.5f);
    EXPECT_EQ(picker->GetSelectedIndex(), 5);
    EXPECT_EQ(picker->GetSelectedLocation(), "l05");
    EXPECT_EQ(picker->GetFirstVisibleIndex(), 0);

    for (int press = 0; press < 12; ++press) {
        Press(zyn::e_Key::Down);
    }
    EXPECT_EQ(picker->GetSelectedIndex(), 10);
    EXPECT_EQ(picker->GetFirstVisibleIndex(), 2);
    EXPECT_EQ(Rows().back(), "l10");
    EXPECT_TRUE(Find<zyn::TButton>("ScrollDown")->IsGrayed());
    for (int press = 0; press < 9; ++press) {
        Press(zyn::e_Key::Up);
    }
    EXPECT_EQ(picker->GetSelectedIndex(), 1);
    EXPECT_EQ(picker->GetFirstVisibleIndex(), 1);
    EXPECT_EQ(Rows().front(), "l01");
}

// A drag that runs against the top bound moves nothing and keeps the row it started on, so
// dragging one row up from there scrolls by one.
TEST_F(SelectLocationTest, ADragAtTheTopBoundKeepsTheRememberedRow)
{
    zyn::TouchInput & touch = scene.setup.window->GetTouchInput();
    picker->OnTouchesBegan(touch, Finger(2.5f, zyn::e_TouchPhase::Began));
    picker->OnTouchesMoved(touch, Finger(4.5f, zyn::e_TouchPhase::Moved));
    EXPECT_EQ(picker->GetFirstVisibleIndex(), 0);
    picker->OnTouchesMoved(touch, Finger(1.5f, zyn::e_TouchPhase::Moved));
    EXPECT_EQ(picker->GetFirstVisibleIndex(), 1);
    picker->OnTouchesMoved(touch, Finger(0.5f, zyn::e_TouchPhase::Moved));
    EXPECT_EQ(picker->GetFirstVisibleIndex(), 2);
    EXPECT_EQ(Rows().front(), "l02");
    picker->OnTouchesEnded(touch, Finger(0.5f, zyn::e_TouchPhase::Ended));
    picker->OnTouchesMoved(touch, Finger(3.5f, zyn::e_TouchPhase::Moved));
    EXPECT_EQ(picker->GetFirstVisibleIndex(), 2);
}

// A click on a row picks its name, a second click on it confirms; Escape cancels.
TEST_F(SelectLocationTest, ASecondClickOnTheSelectedRowConfirms)
{
    // The rows' check boxes must not outlive their screen.
    std::vector<zyn::TCheckBox *> boxes;
    for (const auto & object : picker->GetObjects().GetObjectVector()) {
        if (auto * box = dynamic_cast<zyn::TCheckBox *>(object.Get())) {
            boxes.push_back(box);
        }
    }
    boxes[3]->SetChecked(true);
    EXPECT_EQ(picker->GetSelectedLocation(), "l03");
    EXPECT_TRUE(picker->IsScreenLoopRunning());
    EXPECT_FALSE(Find<zyn::TButton>("OK")->IsGrayed());
    boxes[3]->SetChecked(false);
    EXPECT_FALSE(picker->IsScreenLoopRunning());
    EXPECT_EQ(picker->GetModalResult(), zyn::e_ModalResult::Ok);

    picker = Make();
    Press(zyn::e_Key::VirtualReturn);
    EXPECT_TRUE(picker->IsScreenLoopRunning()) << "nothing picked";
    Press(zyn::e_Key::Escape);
    EXPECT_FALSE(picker->IsScreenLoopRunning());
    EXPECT_EQ(picker->GetModalResult(), zyn::e_ModalResult::Cancel);
}

// Without "Cancel", neither Escape nor a click outside the popup ends it.
TEST_F(SelectLocationWithoutCancelTest, EscapeAndAnOutsideClickDoNothing)
{
    Press(zyn::e_Key::Escape);
    picker->HandleOutsideMouseClick(zyn::MouseInputButtonEvent(zyn::e_MouseButton::Left,
                                                               zyn::MouseHitTestInfo(zyn::PointT<int>(1, 1))));
    EXPECT_TRUE(picker->IsScreenLoopRunning());
    Press(zyn::e_Key::Down);
    Press(zyn::e_Key::VirtualReturn);
    EXPECT_FALSE(picker->IsScreenLoopRunning());
    EXPECT_EQ(picker->GetSelectedLocation(), "l00");
}

// "OffsetEntries" is required; 0 or less stands for 30, as its limit says, and the list opens;
// "EntriesCount" below 1 counts as 1.
TEST(SelectLocationDescriptionTest, RowSettingsAreReadAsTheirLimitsSay)
{
    const struct {
        int entries;
        const char * offset;
        int rows;
        float spacing;
    } cases[] = {{8, "", 0, 0.0f},   {8, "0", 9, 30.0f},    {8, "-30", 9, 30.0f},  {2, "-0.5", 3, 30.0f},
                 {0, "30", 2, 30.0f}, {-4, "30", 2, 30.0f}, {3, "12.5", 4, 12.5f}, {2, "500", 3, 500.0f}};
    for (const auto & c : cases) {
        zyn::test::RemarkScene scene(std::string(), zyn::test::SelectLocationXml(c.entries, c.offset, true),
                                     [](zyn::test::LocationDataFolder & data) { WriteNames(data, 3); });
        const auto make = [&scene] {
            return RefCounterPtr<SelectLocationScreen>(
                new SelectLocationScreen(*scene.setup.context, scene.State(), zyn::ProgressInfo::NoProgress()));
        };
        if (c.rows == 0) {
            try {
                make();
                ADD_FAILURE() << "made without OffsetEntries";
            } catch (const zyn::Exception & error) {
                EXPECT_NE(error.GetErrorMessage().find("OffsetEntries"), std::string::npos) << error.GetErrorMessage();
            }
            continue;
        }
        const RefCounterPtr<SelectLocationScreen> picker = make();
        EXPECT_EQ(picker->GetRowCount(), static_cast<unsigned>(c.rows)) << c.entries;
        std::vector<float> tops;
        for (const auto & object : picker->GetObjects().GetObjectVector()) {
            if (const auto * box = dynamic_cast<const zyn::TCheckBox *>(object.Get())) {
                tops.push_back(box->GetGraphic()->GetPlacementRect(true).top);
            }
        }
        ASSERT_EQ(tops.size(), static_cast<size_t>(c.rows)) << c.offset;
        // Placements are rounded to whole pixels.
        EXPECT_NEAR(tops[1] - tops[0], c.spacing, 0.5f) << c.offset;
    }
}

// An empty catalogue hides every row, grays the scroll buttons and ignores the slider.
TEST(SelectLocationEmptyTest, AnEmptyCatalogueShowsNothing)
{
    zyn::test::RemarkScene scene(std::string(), std::string(),
                                 [](zyn::test::LocationDataFolder & data) { WriteNames(data, 0); });
    const RefCounterPtr<SelectLocationScreen> picker(
        new SelectLocationScreen(*scene.setup.context, scene.State(), zyn::ProgressInfo::NoProgress()));
    RefCounterPtr<zyn::TSlider> slider;
    picker->GetObjects().FindTypedObjectDeep("Slider", slider);
    slider->SetValue(0.7f);
    EXPECT_EQ(picker->GetSelectedIndex(), -1);
    EXPECT_EQ(picker->GetSelectedLocation(), "");
    RefCounterPtr<zyn::TButton> up;
    picker->GetObjects().FindTypedObjectDeep("ScrollUp", up);
    EXPECT_TRUE(up->IsGrayed());
    for (const auto & object : picker->GetObjects().GetObjectVector()) {
        const auto * row = dynamic_cast<const zyn::TObject *>(object.Get());
        if (row && row->IsNamed("Entry")) {
            EXPECT_FALSE(row->IsEnabled());
        }
    }
}

} // namespace
} // namespace TarnelCore
