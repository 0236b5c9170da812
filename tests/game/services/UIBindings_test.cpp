#include "engine/graphics/drawables/Graphic.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/locations/LocFolder.h"
#include "game/locations/LocationEventSink.h"
#include "game/locations/PositionBindingLocObject.h"
#include "game/services/DefaultUIBinding.h"
#include "game/services/PositionBindingTObject.h"
#include "game/services/UIBindingFactory.h"
#include "game/ui/ClickPenaltyPopup.h"

#include "support/InGamePopupData.h"
#include "support/PaintedLocation.h"
#include "support/ScreenSetup.h"

#include <gtest/gtest.h>

#include <memory>

namespace TarnelCore {
namespace {

using zyn::PointT;
using zyn::RefCounterPtr;

// A binding that answers where the test puts it.
class FixedBinding : public PositionBinding {
public:
    explicit FixedBinding(const PointT<float> & point) : point(point) {}
    PointT<float> GetPosition() const override { return point; }
    PointT<float> point;
};

void ExpectNear(const PointT<float> & actual, const PointT<float> & expected)
{
    EXPECT_NEAR(actual.x, expected.x, 0.001f);
    EXPECT_NEAR(actual.y, expected.y, 0.001f);
}

// The click penalty's "Message", 190 x 20 at (5, 10) in a popup of 200 x 40 in the middle of
// the 800 x 600 window.
class PositionBindingTObjectTest : public ::testing::Test {
protected:
    PositionBindingTObjectTest() { popup->GetObjects().GetTypedObject("Message", message); }

    zyn::test::LocationDataFolder data;
    bool written = (zyn::test::WriteInGamePopupData(data), true);
    zyn::test::ScreenSetup setup;
    RefCounterPtr<ClickPenaltyPopup> popup{new ClickPenaltyPopup(*setup.context, zyn::ProgressInfo::NoProgress())};
    RefCounterPtr<zyn::TText> message;
};

// The text's centre is where its binding points; moving the text moves the point on the next
// call.
TEST_F(PositionBindingTObjectTest, FollowsItsMovedObjectOnTheNextCall)
{
    const RefCounterPtr<PositionBinding> binding(new PositionBindingTObject(*message));

    ExpectNear(binding->GetPosition(), PointT<float>(300 + 5 + 95, 280 + 10 + 10));
    message->GetGraphic()->Placement().SetTranslation(30.0f, -40.0f, zyn::e_ValueTerm::Term2);
    ExpectNear(binding->GetPosition(), PointT<float>(430, 260));
}

// An anchor picks a point of the text's rectangle (190 x 20 at (305, 290) of the window) by
// shares of its size, also through the default UI binding; a binding to a point has no extent
// and answers its point for every anchor.
TEST_F(PositionBindingTObjectTest, AnAnchorPicksAPointOfTheRectangle)
{
    const RefCounterPtr<PositionBinding> text(new PositionBindingTObject(*message));
    const RefCounterPtr<UIBinding> wrapped(new DefaultUIBinding(text.Get()));
    const RefCounterPtr<FixedBinding> point(new FixedBinding(PointT<float>(3, 4)));

    struct Case {
        PointT<float> anchor;
        PointT<float> expected;
    };
    for (const Case & c : {Case{{0, 0}, {305, 290}}, Case{{1, 1}, {495, 310}}, Case{{0.5f, 0.5f}, {400, 300}},
                           Case{{0.25f, 1}, {352.5f, 310}}, Case{{-0.5f, 2}, {210, 330}}}) {
        SCOPED_TRACE(testing::Message() << c.anchor.x << "," << c.anchor.y);
        ExpectNear(text->GetAnchorPosition(c.anchor), c.expected);
        ExpectNear(wrapped->GetAnchorPosition(c.anchor), c.expected);
        EXPECT_EQ(point->GetAnchorPosition(c.anchor), PointT<float>(3, 4));
    }
    EXPECT_EQ(text->GetPosition(), text->GetAnchorPosition(PointT<float>(0.5f, 0.5f)));
}

// The painted hall of one level with two layers fills the 800 x 600 window at half scale.
TEST(PositionBindingLocObjectTest, FollowsScrollingAndAnswersOriginWithoutScreen)
{
    zyn::test::LocationDataFolder data;
    zyn::test::WritePaintedLocation(data, "hall", 1, 2);
    zyn::test::ScreenSetup setup;
    auto scene = std::make_unique<zyn::test::PaintedLocationScene>(*setup.context, "hall", false, std::vector<int>{2});
    scene->location->Signal(&LocationEventSink::OnBeginLocationLoop, *scene->location);
    LocObject & object = *scene->location->GetLevelFolders()[0]->GetObjects()[0];
    const RefCounterPtr<PositionBinding> binding(new PositionBindingLocObject(*scene->location, object));

    // Layer 0 is centred on (200, 200) of the world.
    EXPECT_EQ(binding->GetPosition(), PointT<float>(100, 100));
    LocationScreen & screen = *scene->screen;
    screen.ZoomTo(ViewSpeedInstant, PointT<float>(800, 600), 2.0f, 0.0f);
    screen.ScrollTo(PointT<float>(500, 400), ViewSpeedInstant, 0.0f);
    setup.AdvanceClocks(1.0f / 60);
    screen.CalcScene();
    ASSERT_EQ(screen.GetViewCenter(), PointT<float>(500, 400));
    // At zoom 2 a world unit is a pixel: (200, 200) lies 300 and 200 units up-left of the view's
    // centre, which is the window's centre (400, 300).
    EXPECT_EQ(binding->GetPosition(), PointT<float>(100, 100));
    screen.ScrollTo(PointT<float>(700, 500), ViewSpeedInstant, 0.0f);
    setup.AdvanceClocks(1.0f / 60);
    screen.CalcScene();
    EXPECT_EQ(binding->GetPosition(), PointT<float>(-100, 0));

    scene->screen->DetachLocation();
    EXPECT_EQ(binding->GetPosition(), PointT<float>(0, 0));
}

TEST(UIBindingFactoryTest, WrapsABindingAndGivesNullForNull)
{
    UIBindingFactory factory;
    EXPECT_FALSE(factory.CreateUIBinding(nullptr));

    const RefCounterPtr<FixedBinding> inner(new FixedBinding(PointT<float>(3, 4)));
    const RefCounterPtr<UIBinding> binding = factory.CreateUIBinding(inner.Get());
    ASSERT_TRUE(binding);
    EXPECT_NE(dynamic_cast<DefaultUIBinding *>(binding.Get()), nullptr);
    EXPECT_EQ(binding->GetPosition(), PointT<float>(3, 4));
    inner->point = PointT<float>(5, 6);
    EXPECT_EQ(binding->GetPosition(), PointT<float>(5, 6));
    EXPECT_EQ(binding->OnPopupOpened(), -1);
}

} // namespace
} // namespace TarnelCore
