/*
 * Checks how RectPlacement turns position terms, a centre, an origin and translation terms into an
 * anchor and a top-left corner, and how position censors supply the origin coordinate. Full
 * queries (true) pass the summed position through the attached censor, which adds the coordinate
 * of a rectangle that the origin selects, and then add the summed translation terms. Partial
 * queries (false) use only the summed position terms. RectCensor counts its calls so a test can
 * tell when the censor is consulted.
 */
#include "engine/graphics/drawables/GraphicPosPositionCensor.h"
#include "engine/graphics/drawables/GraphicRectPositionCensor.h"
#include "engine/graphics/view/RectPlacement.h"
#include "support/BoxGraphic.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::BoxGraphic;

// Shorthand for the first value term, the one most tests set.
constexpr e_ValueTerm T0 = e_ValueTerm::Term0;

// A censor that measures from a fixed rectangle and records what it was asked.
class RectCensor : public PositionCensor {
public:
    explicit RectCensor(const RectT<float> & rect) : m_Rect(rect) {}
    // Delegates to AddRelPosOrigin; in the tests below it adds the rectangle coordinate that each
    // axis's origin selects.
    void AdjustPosition(e_RelPos x, e_RelPos y, PointT<float> & position) const override
    {
        ++calls;
        AddRelPosOrigin(x, y, m_Rect, position);
    }
    // Mutable because AdjustPosition is const; tests reset it to zero before counting.
    mutable int calls = 0;

private:
    RectT<float> m_Rect;
};

TEST(RectPlacementTest, TopLeftIsRoundedOnlyWhenIntegerPositionsAreMaintained)
{
    RectPlacement p;
    p.SetPosition(100.4f, 50.6f, T0);
    // Rounding is on by default, so 100.4 becomes 100 and 50.6 becomes 51; the size does not
    // matter without a centre.
    EXPECT_EQ(p.GetTopLeft(10, 10, true), PointT<float>(100, 51));
    p.SetMaintainIntegerPosition(false);
    EXPECT_EQ(p.GetTopLeft(10, 10, true), PointT<float>(100.4f, 50.6f));
}

TEST(RectPlacementTest, CentreMovesTheCornerButNotTheAnchor)
{
    RectPlacement p;
    p.SetCenter(0.5f, 0.5f);
    p.SetPosition(10, 10, T0);
    // The corner is the anchor minus centre times size: 10 - 0.5 x 5 = 7.5, which rounds to 8.
    EXPECT_EQ(p.GetTopLeft(5, 5, true), PointT<float>(8, 8));
    EXPECT_EQ(p.GetRect(5, 5, true), RectT<float>(8, 8, 13, 13));
    PointT<float> anchor;
    PointT<float> topLeft;
    p.GetCensoredPlacement(5, 5, anchor, topLeft);
    EXPECT_EQ(anchor, PointT<float>(10, 10));
    EXPECT_EQ(topLeft, PointT<float>(8, 8));
    // A mirrored object has its right left of its left.
    const RectT<float> mirrored = p.GetRect(-6, 4, true);
    EXPECT_LT(mirrored.right, mirrored.left);
}

TEST(RectPlacementTest, FullPositionIsCensoredThenTranslated)
{
    RectCensor censor(RectT<float>(200, 100, 600, 400));
    RectPlacement p;
    p.SetPositionCensor(&censor);
    p.SetPositionOrigin(RelPosOrigin(e_RelPos::Right, e_RelPos::CenterVertical));
    p.SetPosition(-20, 5, T0);
    // Position terms add up to (-20 + -5, 5 + 0) = (-25, 5).
    p.SetPosition(-5, 0, e_ValueTerm::Term4);
    p.SetTranslation(1, 2, e_ValueTerm::Term2);
    p.SetTranslation(10, 20, e_ValueTerm::Term3);
    // Translation terms add up to (1 + 10, 2 + 20).
    EXPECT_EQ(p.GetTranslation(), PointT<float>(11, 22));
    // Right selects x = 600 and CenterVertical selects y = (100 + 400) / 2 = 250. The censor adds
    // these to (-25, 5), and then the translation (11, 22) is added.
    EXPECT_EQ(p.GetPosition(true), PointT<float>(600 - 25 + 11, 250 + 5 + 22));
    // The partial forms ignore both the censor and the translation.
    censor.calls = 0;
    EXPECT_EQ(p.GetPosition(false), PointT<float>(-25, 5));
    EXPECT_EQ(p.GetTopLeft(0, 0, false), PointT<float>(-25, 5));
    EXPECT_EQ(censor.calls, 0);
    // An absolute origin still goes to the censor, which adds nothing for it.
    p.SetAbsoluteOrigin();
    EXPECT_EQ(p.GetPosition(true), PointT<float>(-25 + 11, 5 + 22));
    // One full query makes exactly one censor call.
    EXPECT_EQ(censor.calls, 1);
}

TEST(RelPosOriginTest, TakesTheNamedCoordinate)
{
    const RectT<float> r(0, 0, 5, 5);
    const RectT<float> wide(10, 20, 110, 70);
    struct Case {
        e_RelPos origin;
        float expected;
    };
    // Each origin selects one coordinate of the wide rectangle; Absolute and a value outside the
    // named ones both give 0.
    for (const Case & c : {Case{e_RelPos::Absolute, 0}, Case{e_RelPos::Left, 10}, Case{e_RelPos::Top, 20},
                           Case{e_RelPos::Right, 110}, Case{e_RelPos::Bottom, 70},
                           Case{e_RelPos::CenterHorizontal, 60}, Case{e_RelPos::CenterVertical, 45},
                           Case{static_cast<e_RelPos>(9), 0}}) {
        EXPECT_EQ(impl::GetRelPosOrigin(c.origin, wide), c.expected) << static_cast<int>(c.origin);
    }
    // The centre of 0..5 comes out as 2, not 2.5.
    EXPECT_EQ(impl::GetRelPosOrigin(e_RelPos::CenterHorizontal, r), 2.0f);
}

TEST(PositionCensorTest, RectCensorMeasuresFromTheGraphicsFullRectangle)
{
    RefCounterPtr<BoxGraphic> parent(new BoxGraphic(100, 50));
    parent->Placement().SetPosition(10, 10, T0);
    parent->Placement().SetTranslation(5, 0, e_ValueTerm::Term1);
    GraphicRectPositionCensor censor(*parent);
    RectPlacement child;
    child.SetPositionCensor(&censor);
    child.SetPositionOrigin(RelPosOrigin(e_RelPos::Right, e_RelPos::Bottom));
    child.SetPosition(-10, 2, T0);
    // The parent's full rectangle includes its translation: left 10 + 5 = 15, so right is 115, and
    // bottom is 10 + 50 = 60.
    EXPECT_EQ(child.GetPosition(true), PointT<float>(115 - 10, 60 + 2));
}

TEST(PositionCensorTest, PosCensorMeasuresFromTheGraphicsAnchor)
{
    RectCensor outer(RectT<float>(1000, 1000, 2000, 2000));
    RefCounterPtr<BoxGraphic> parent(new BoxGraphic(100, 50));
    parent->Placement().SetPositionCensor(&outer);
    parent->Placement().SetPositionOrigin(RelPosOrigin(e_RelPos::Left, e_RelPos::Top));
    parent->Placement().SetPosition(10.5f, 20, T0);
    parent->Placement().SetTranslation(1, 1, e_ValueTerm::Term1);
    // This censor measures from the parent's full anchor: the outer Left/Top origin (1000, 1000),
    // plus position (10.5, 20), plus translation (1, 1), gives (1011.5, 1021).
    GraphicPosPositionCensor censor(*parent);

    // Left, Right and Bottom all give the same anchor, so which edge is named makes no difference
    // here.
    for (e_RelPos origin : {e_RelPos::Left, e_RelPos::Right}) {
        PointT<float> p(3, 4);
        censor.AdjustPosition(origin, e_RelPos::Bottom, p);
        EXPECT_EQ(p, PointT<float>(1011.5f + 3, 1021 + 4));
    }
    PointT<float> centred(0, 0);
    censor.AdjustPosition(e_RelPos::CenterHorizontal, e_RelPos::CenterVertical, centred);
    // The centred origins give x = 1011, dropping the half of 1011.5.
    EXPECT_EQ(centred, PointT<float>(1011, 1021));
}

} // namespace
} // namespace zyn
