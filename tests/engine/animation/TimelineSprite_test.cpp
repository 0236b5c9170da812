/*
 * Tests two editor features of `TimelineSpriteCapableGraphic`: the overlays it draws over its
 * graphic's rotation centre, and mouse dragging through a view. `OverlaySprite` only exposes the
 * overlay drawing to the test. Dragging needs both mouse moving switched on and a view.
 * `FixedView` maps world to window at a fixed 1 : 2 ratio, so pixel distances and deltas can be
 * worked out by hand.
 */
#include "TimelineTestObjects.h"
#include "engine/animation/TimelineEditorView.h"
#include "support/RecordingFixture.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

// Shows the editor overlays of its graphic.
class OverlaySprite : public TimelineSpriteCapableGraphic {
public:
    using TimelineSpriteCapableGraphic::TimelineSpriteCapableGraphic;
    void RenderOverlays(Renderer & renderer) const { EditorModeRenderOverlays(renderer, GetGraphic()); }
};

TEST(TimelineSpriteOverlays, MarkTheRotationCentreOfTheScaledBox)
{
    test::RecordingSetup setup;
    RefCounterPtr<test::BoxGraphic> box = new test::BoxGraphic(40, 20);
    box->Placement().SetPosition(PointT<float>(100, 50), e_ValueTerm::Term0);
    box->SetScaling(2, 1, e_ValueTerm::Term1);
    // The box spans 100 + 0.5 × 80 = 140 across and 50 + 0.5 × 20 = 60 down, so both markers
    // centre on (140, 60).
    box->SetRotationCenter(0.5f, 0.5f);
    RefCounterPtr<OverlaySprite> sprite = new OverlaySprite(*box, nullptr);

    setup.renderer->BeginScene();
    sprite->RenderOverlays(*setup.renderer);
    setup.renderer->EndScene();
    const auto & draws = setup.renderer->GetDrawLog();
    ASSERT_EQ(draws.size(), 2u);
    // Reads just the first three floats of each recorded vertex as its position.
    struct Vertex {
        float x, y, z;
    };
    // Bottom-left, top-left, top-right, bottom-right around (140, 60): the box is 80 x 20.
    const struct {
        Color color;
        float half;
    } expected[] = {{Color::Red(), 5}, {Color::Green(), 2}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(draws[i].params.color, expected[i].color) << i;
        // Vertex 1 (top-left) sits at centre minus half on both axes, and vertex 3 (bottom-right)
        // at centre plus half; y grows downward. For the red marker that is (135, 55) and (145,
        // 65).
        EXPECT_FLOAT_EQ(draws[i].VertexAt<Vertex>(1).x, 140 - expected[i].half) << i;
        EXPECT_FLOAT_EQ(draws[i].VertexAt<Vertex>(1).y, 60 - expected[i].half) << i;
        EXPECT_FLOAT_EQ(draws[i].VertexAt<Vertex>(3).x, 140 + expected[i].half) << i;
        EXPECT_FLOAT_EQ(draws[i].VertexAt<Vertex>(3).y, 60 + expected[i].half) << i;
    }
}

class FixedView : public TimelineEditorView {
public:
    // World units are half the window's pixels.
    CoordConv GetCoordConv() const override
    {
        return CoordConv(RectT<float>(0, 0, 500, 500), RectT<float>(0, 0, 1000, 1000));
    }
};

class MoveSink : public TimelineMovableObjectEventSink {
public:
    void OnMovableObjectMoved(TimelineMovableObject &) override { ++moves; }
    int moves = 0;
};

TEST(TimelineMovable, DraggingWorksOnlyWithMouseMovingOnAndAView)
{
    RefCounterPtr<test::BoxGraphic> box = new test::BoxGraphic(10, 10);
    // A centre of 0.5, 0.5 makes the position (100, 100) name the middle of the box, which the
    // view shows at pixel (200, 200).
    box->Placement().SetCenter(0.5f, 0.5f);
    box->Placement().SetPosition(PointT<float>(100, 100), e_ValueTerm::Term0);
    FixedView view;
    RefCounterPtr<TimelineSpriteCapableGraphic> object = new TimelineSpriteCapableGraphic(*box, &view);
    ASSERT_EQ(object->QueryMovable(), object.Get());
    int distance = -1;
    PointT<float> position(-1, -1);
    // A failed hit leaves both out-parameters untouched.
    EXPECT_FALSE(object->MouseHitTest(PointT<int>(0, 0), distance, position));
    EXPECT_EQ(distance, -1);
    EXPECT_EQ(position, PointT<float>(-1, -1));

    object->EnableMouseMoving(true);
    ASSERT_TRUE(object->MouseHitTest(PointT<int>(230, 240), distance, position));
    // Worked: sqrt(30² + 40²) = 50, and the returned position is the box's world position.
    EXPECT_EQ(distance, 50) << "(30, 40) pixels from the centre at (200, 200)";
    EXPECT_EQ(position, PointT<float>(100, 100));

    MoveSink sink;
    object->AddSink(sink);
    // The pixel delta (20, −40) halves to (10, −20) world units, moving (100, 100) to (110, 80)
    // and notifying the sink once.
    object->MouseMove(position, PointT<int>(230, 240), PointT<int>(250, 200));
    EXPECT_EQ(box->Placement().GetPositionTerm(e_ValueTerm::Term0), PointT<float>(110, 80));
    EXPECT_EQ(sink.moves, 1);
    object->RemoveSink(sink);

    RefCounterPtr<TimelineSpriteCapableGraphic> noView = new TimelineSpriteCapableGraphic(*box, nullptr);
    noView->EnableMouseMoving(true);
    // Without a view there is no window-to-world conversion, and the hit test fails even with
    // moving enabled.
    EXPECT_FALSE(noView->MouseHitTest(PointT<int>(0, 0), distance, position));
}

} // namespace
} // namespace zyn
