/*
 * These tests check how a world rectangle is mapped into a window. They cover the viewport ratio
 * modes and fractional viewports, WorldView centring, zoom, rounding and clamping, and CoordConv
 * point and rect conversion. They also check that mappings are cached until a change event reaches
 * the sinks, how a projection is built from framework settings, and how clip projections follow
 * their parent. Most tests build a fresh WorldProjection over c_World, pick a mode or view, and
 * compare the rects that GetMapRects reports for a given window size.
 */
#include "engine/graphics/recording/RecordingWindow.h"
#include "engine/graphics/view/RectFunctions.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/resources/SettingsResourceLoader.h"

#include "support/GameDataFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

// The 4:3 world most tests use; against a 5:4 window such as 1280x1024 it forces visible stripes
// or cuts.
const RectT<float> c_World(0, 0, 1024, 768);

// Counts change notifications and ORs their flag bits together, so a test can check both that a
// change was signalled and which kinds were.
class ProjectionCounter : public WorldProjectionEventSink {
public:
    void OnWorldProjectionChanged(WorldProjection &, unsigned f) override
    {
        ++count;
        flags |= f;
    }
    int count = 0;
    unsigned flags = 0;
};

// Edges are compared within 1e-3 because the ratio modes divide, and their float results need not
// be exact; the label names the failing case.
void ExpectRectNear(const RectT<float> & actual, const RectT<float> & expected, const std::string & label)
{
    EXPECT_NEAR(actual.left, expected.left, 1e-3) << label;
    EXPECT_NEAR(actual.top, expected.top, 1e-3) << label;
    EXPECT_NEAR(actual.right, expected.right, 1e-3) << label;
    EXPECT_NEAR(actual.bottom, expected.bottom, 1e-3) << label;
}

TEST(ViewportTest, RatioModesFitTheWorldIntoTheWindow)
{
    struct Case {
        std::string mode;
        PointT<int> window;
        RectT<float> world;
        RectT<float> windowRect;
    };
    // Worked stripes case: 1024 world width fitted to 1280 pixels gives scale 1.25, so the 768
    // height becomes 960 and (1024-960)/2 = 32 pixels of stripe sit above and below. Cut keeps the
    // 768 height at the 5:4 window aspect, giving width 960 and 32 units trimmed per side. Cuty at
    // 1600x900 keeps width 1024, giving height 576 and (768-576)/2 = 96. Window at 1100x800
    // centres 1100x800 units on (512,384): 512-550 = -38 and 384-400 = -16.
    const Case cases[] = {
        {"scale", {1280, 1024}, {0, 0, 1024, 768}, {0, 0, 1280, 1024}},
        {"stripes", {1280, 1024}, {0, 0, 1024, 768}, {0, 32, 1280, 992}},
        {"cut", {1280, 1024}, {32, 0, 992, 768}, {0, 0, 1280, 1024}},
        {"cutx", {1280, 1024}, {32, 0, 992, 768}, {0, 0, 1280, 1024}},
        // A too-tall view is not cut by cutx but stretched; cuty cuts top and bottom.
        {"cutx", {1600, 900}, {0, 0, 1024, 768}, {0, 0, 1600, 900}},
        {"cuty", {1600, 900}, {0, 96, 1024, 672}, {0, 0, 1600, 900}},
        // Window mode beyond the height limit (0.33 >= 0.2) falls back to "cut".
        {"window", {1280, 1024}, {32, 0, 992, 768}, {0, 0, 1280, 1024}},
        // Within the limits: one unit per pixel, centres meeting on whole units.
        {"window", {1100, 800}, {-38, -16, 1062, 784}, {0, 0, 1100, 800}},
        {"window", {1024, 768}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
    };
    // Each case gets its own projection because a mapping is cached per projection, and a
    // ratio-mode change alone does not invalidate it (see MappingIsCachedUntilTheViewChanges).
    for (const Case & c : cases) {
        RefCounterPtr<WorldProjection> projection(new WorldProjection(c_World));
        projection->GetViewport().SetRatioMode(StringToViewportRatio(c.mode));
        RectT<float> world;
        RectT<float> window;
        const std::string label = c.mode + " " + std::to_string(c.window.x) + "x" + std::to_string(c.window.y);
        ASSERT_TRUE(projection->GetMapRects(c.window, &world, &window)) << label;
        ExpectRectNear(world, c.world, label);
        ExpectRectNear(window, c.windowRect, label);
    }
}

// With the limit off and anchor (0,0), window mode maps one world unit per pixel from the world
// origin, so a 1280x1024 window shows more than the 1024x768 world; the Cut fallback is stored and
// read back even though it is not used.
TEST(ViewportTest, WindowModeWithoutLimitAndOtherAnchor)
{
    RefCounterPtr<WorldProjection> projection(new WorldProjection(c_World));
    Viewport & viewport = projection->GetViewport();
    viewport.SetRatioMode(e_ViewportRatio::Window);
    viewport.SetWindowModeParams(false, PointT<float>(0, 0), 0.3f, 0.2f, e_ViewportRatio::Cut);
    RectT<float> world;
    ASSERT_TRUE(projection->GetMapRects(PointT<int>(1280, 1024), &world, nullptr));
    EXPECT_EQ(world, RectT<float>(0, 0, 1280, 1024));
    bool limit = true;
    e_ViewportRatio fallback = e_ViewportRatio::Scale;
    // Outputs the caller does not want are passed as nullptr.
    viewport.GetWindowModeParams(&limit, nullptr, nullptr, nullptr, &fallback);
    EXPECT_FALSE(limit);
    EXPECT_EQ(fallback, e_ViewportRatio::Cut);
}

// Parsing is case-sensitive, and unknown or empty text yields Scale; an out-of-range enum value is
// printed as "scale".
TEST(ViewportTest, RatioTextsAreExact)
{
    EXPECT_EQ(StringToViewportRatio("cut"), e_ViewportRatio::Cut);
    EXPECT_EQ(StringToViewportRatio("CUT"), e_ViewportRatio::Scale);
    EXPECT_EQ(StringToViewportRatio(""), e_ViewportRatio::Scale);
    EXPECT_EQ(ViewportRatioToString(e_ViewportRatio::CutY), "cuty");
    EXPECT_EQ(ViewportRatioToString(static_cast<e_ViewportRatio>(17)), "scale");
}

TEST(ViewportTest, FractionOfTheWindowIsClippedToIt)
{
    RefCounterPtr<WorldProjection> projection(new WorldProjection(RectT<float>(0, 0, 100, 100)));
    // Viewport edges are fractions of the window: 0.5..1.5 of 200 pixels is 100..300, clipped to
    // 100..200, so only the left half (0..50) of the 100-wide world is shown.
    projection->GetViewport().SetViewport(RectT<float>(0.5f, 0, 1.5f, 1));
    RectT<float> world;
    RectT<float> window;
    ASSERT_TRUE(projection->GetMapRects(PointT<int>(200, 100), &world, &window));
    EXPECT_EQ(window, RectT<float>(100, 0, 200, 100));
    EXPECT_EQ(world, RectT<float>(0, 0, 50, 100));
    // Entirely outside: nothing visible.
    projection->GetViewport().SetViewport(RectT<float>(1, 0, 2, 1));
    EXPECT_FALSE(projection->GetMapRects(PointT<int>(200, 100), &world, &window));
}

TEST(WorldProjectionTest, EmptyWindowGivesNoMappingAndTheUnitConverter)
{
    RefCounterPtr<WorldProjection> projection(new WorldProjection(c_World));
    RectT<float> world(1, 2, 3, 4);
    // A zero-width window has no mapping, and the world output is reset to an empty rect rather
    // than left as (1,2,3,4).
    EXPECT_FALSE(projection->GetMapRects(PointT<int>(0, 600), &world, nullptr));
    EXPECT_FALSE(projection->GetMapRects(PointT<int>(0, 0), &world, nullptr));
    EXPECT_EQ(world, RectT<float>());
    // For an empty window the converter is one-to-one, and world-to-window truncates toward zero:
    // 17.9 gives 17 and -0.5 gives 0.
    const CoordConv conv = projection->GetCoordConv(PointT<int>(0, 600));
    EXPECT_EQ(conv.WindowToWorld(PointT<int>(17, 33)), PointT<float>(17, 33));
    EXPECT_EQ(conv.WorldToWindow(PointT<float>(17.9f, -0.5f)), PointT<int>(17, 0));
}

TEST(WorldProjectionTest, MappingIsCachedUntilTheViewChanges)
{
    RefCounterPtr<WorldProjection> projection(new WorldProjection(c_World));
    ProjectionCounter counter;
    projection->AddSink(counter);
    const PointT<int> size(1024, 768);
    RectT<float> world;
    ASSERT_TRUE(projection->GetMapRects(size, &world, nullptr));
    // A change made behind the projection's back (a mode change signals nothing) shows that
    // the second answer comes from the cache.
    projection->GetViewport().SetRatioMode(e_ViewportRatio::Stripes);
    // Stripes would give a different window rect, but world still equals c_World and no event
    // fired, which shows the cached mapping was returned.
    ASSERT_TRUE(projection->GetMapRects(PointT<int>(1024, 768), &world, nullptr));
    EXPECT_EQ(world, c_World);
    EXPECT_EQ(counter.count, 0);

    // A view shift signals one change with only the view flag, and the next mapping is recomputed:
    // shifting by 10 moves the world rect to 10..1034.
    projection->GetWorldView().SetViewShift(PointT<float>(10, 0));
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.flags, c_ProjectionViewChanged);
    ASSERT_TRUE(projection->GetMapRects(size, &world, nullptr));
    EXPECT_EQ(world, RectT<float>(10, 0, 1034, 768));

    // Flags accumulate, so after a viewport change both bits are set.
    projection->GetViewport().SetViewportToFullWindow();
    EXPECT_EQ(counter.flags, c_ProjectionViewChanged | c_ProjectionViewportChanged);
    // counter is destroyed before projection, so it is removed first to leave the projection with
    // no dangling sink.
    projection->RemoveSink(counter);
}

TEST(WorldViewTest, CentreShiftZoomAndRounding)
{
    WorldView view(c_World);
    view.SetViewShift(PointT<float>(10, 20));
    // Setting the centre clears the earlier shift; a later shift adds to the centre, so 100+10 and
    // 100+20 give (110,120).
    view.SetViewCenter(PointT<float>(100, 100));
    EXPECT_EQ(view.GetViewShift(), PointT<float>(0, 0));
    view.SetViewShift(PointT<float>(10, 20));
    EXPECT_EQ(view.GetViewCenter(), PointT<float>(110, 120));

    // With integer position maintained, the reported rect is rounded to whole units: 0.3..10.3
    // reads back as 0..10.
    view.SetViewRect(RectT<float>(0.3f, 0.3f, 10.3f, 10.3f));
    EXPECT_EQ(view.GetViewRect(), RectT<float>(0, 0, 10, 10));
    // Zoom 2 halves the width to 5 around the stored centre 5.3, so left = 5.3-2.5 = 2.8.
    view.SetViewZoom(2);
    const RectT<float> zoomed = view.GetViewRect();
    EXPECT_FLOAT_EQ(zoomed.left, 2.8f);
    EXPECT_FLOAT_EQ(zoomed.GetWidth(), 5);
    view.SetViewZoom(1);
    // Turning rounding off exposes the unrounded 0.3 that was stored.
    view.SetMaintainIntegerPosition(false);
    EXPECT_NEAR(view.GetViewRect().left, 0.3f, 1e-5);
}

TEST(WorldViewTest, CheckViewSizeFitsAWiderViewIntoTheWorld)
{
    WorldView view(c_World);
    // A 2048-wide view cannot fit the 1024 world, so CheckViewSize corrects it and returns false;
    // the zoom becomes 2048/1024 = 2. The 300 shift is pulled back until the right edge sits on
    // the world's edge. A second call finds nothing to change and returns true.
    view.SetViewSize(PointT<float>(2048, 768));
    view.SetViewShift(PointT<float>(300, 0));
    EXPECT_FALSE(view.CheckViewSize());
    EXPECT_FLOAT_EQ(view.GetViewZoom(), 2);
    const RectT<float> rect = view.GetViewRect();
    EXPECT_GE(rect.left, c_World.left);
    EXPECT_LE(rect.right, c_World.right);
    EXPECT_EQ(rect.right, c_World.right);
    EXPECT_TRUE(view.CheckViewSize());

    // Zoomed in too far: the zoom limit brings the visible width back to 5 % of the world.
    view.SetViewWholeWorld();
    // At zoom 100 the width would be 10.24 units, below the limit of 5 % of 1024 = 51.2, so the
    // zoom is reduced to that width.
    view.SetViewZoom(100);
    EXPECT_FALSE(view.CheckViewSize());
    EXPECT_NEAR(view.GetViewRect().GetWidth(), 1024 * 0.05f, 1e-3);
}

TEST(WorldViewTest, CheckViewPositionPullsTheViewInside)
{
    WorldView view(c_World);
    view.SetViewRect(RectT<float>(0, 0, 100, 100));
    // A 100x100 view shifted by (-30,2000) is clamped to left 0 and to bottom 768, so top =
    // 768-100 = 668.
    view.SetViewShift(PointT<float>(-30, 2000));
    EXPECT_FALSE(view.CheckViewPosition());
    EXPECT_EQ(view.GetViewRect(), RectT<float>(0, 668, 100, 768));
    EXPECT_TRUE(view.CheckViewPosition());
}

TEST(CoordConvTest, ConvertsBetweenWindowAndWorldWithStripes)
{
    RefCounterPtr<WorldProjection> projection(new WorldProjection(c_World));
    projection->GetViewport().SetRatioMode(e_ViewportRatio::Stripes);
    RefCounterPtr<impl::RecordingWindow> window(new impl::RecordingWindow(PointT<int>(1280, 1024)));
    // A projection built from a window takes the window size (1280x1024) as its world.
    RefCounterPtr<WorldProjection> windowSized(new WorldProjection(*window));
    EXPECT_EQ(windowSized->GetViewRect(), RectT<float>(0, 0, 1280, 1024));
    const CoordConv conv = projection->GetCoordConv(*window);
    // Stripes at 1280x1024 give scale 1.25 and a 32-pixel top offset: pixel (640,512) maps to
    // (640/1.25, (512-32)/1.25) = (512,384).
    EXPECT_EQ(conv.WindowToWorld(PointT<int>(0, 32)), PointT<float>(0, 0));
    EXPECT_EQ(conv.WindowToWorld(PointT<int>(640, 512)), PointT<float>(512, 384));
    EXPECT_EQ(conv.WorldToWindow(PointT<float>(1024, 768)), PointT<int>(1280, 992));
    EXPECT_EQ(conv.WorldToWindowFloat(RectT<float>(0, 0, 512, 384)), RectT<float>(0, 32, 640, 512));
    EXPECT_EQ(conv.WindowToWorld(RectT<int>(0, 32, 1280, 992)), c_World);
    // A world point left of the window by 0.7 pixel truncates toward zero.
    EXPECT_EQ(conv.WorldToWindow(PointT<float>(-0.56f, 0)).x, 0);
    EXPECT_EQ(conv.WorldToWindow(RectT<float>(-0.56f, 0, 1, 1)).left, 0);
}

// The game's projection as the framework document's "GameWorld" node gives it.
RefCounterPtr<WorldProjection> GameWorldProjection(const std::string & framework)
{
    // The framework document is written into the test data folder before the projection reads the
    // GameWorld node, so the folder only needs to live until the constructor returns.
    test::GameDataFolder data;
    data.Write("xml/framework.xml", "<framework>" + framework + "</framework>");
    return new WorldProjection(*EasySettings("framework/GameWorld"));
}

TEST(WorldProjectionTest, BuiltFromTheGameWorldSettings)
{
    struct Expected {
        RectT<float> world;
        e_ViewportRatio mode;
        bool limit;
        float difX, difY;
        e_ViewportRatio fallback;
    };
    auto expect = [](const WorldProjection & projection, const Expected & e) {
        EXPECT_EQ(projection.GetWorldRect(), e.world);
        EXPECT_EQ(projection.GetViewRect(), e.world);
        EXPECT_EQ(projection.GetViewport().GetRatioMode(), e.mode);
        bool limit = false;
        PointT<float> anchor;
        float difX = 0;
        float difY = 0;
        e_ViewportRatio fallback = e_ViewportRatio::Scale;
        projection.GetViewport().GetWindowModeParams(&limit, &anchor, &difX, &difY, &fallback);
        EXPECT_EQ(limit, e.limit);
        EXPECT_EQ(anchor, PointT<float>(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(difX, e.difX);
        EXPECT_FLOAT_EQ(difY, e.difY);
        EXPECT_EQ(fallback, e.fallback);
    };
    const RectT<float> standard(0, 0, 1024, 768);
    {
        SCOPED_TRACE("no node");
        // Without a GameWorld node the defaults apply: a 1024x768 world, Scale, limit on, 0.3 and
        // 0.2 differences, Cut fallback. The anchor is (0.5,0.5) in every case.
        expect(*GameWorldProjection(""), {standard, e_ViewportRatio::Scale, true, 0.3f, 0.2f, e_ViewportRatio::Cut});
    }
    {
        SCOPED_TRACE("size and mode");
        expect(*GameWorldProjection("<GameWorld><Width>800</Width><Height>600</Height>"
                                    "<KeepAspectRatio>window</KeepAspectRatio></GameWorld>"),
               {RectT<float>(0, 0, 800, 600), e_ViewportRatio::Window, true, 0.3f, 0.2f, e_ViewportRatio::Cut});
    }
    {
        SCOPED_TRACE("window-mode parameters");
        // "CUT" is not an exact match and so parses as Scale, while the nested parameters still
        // replace every default.
        expect(*GameWorldProjection("<GameWorld><KeepAspectRatio>CUT</KeepAspectRatio><AspectRatioParams>"
                                    "<LimitViewToWindowDifference>false</LimitViewToWindowDifference>"
                                    "<MaxViewToWindowSizeDifX>0.5</MaxViewToWindowSizeDifX>"
                                    "<MaxViewToWindowSizeDifY>0.25</MaxViewToWindowSizeDifY>"
                                    "<FallbackAspectRatio>stripes</FallbackAspectRatio>"
                                    "</AspectRatioParams></GameWorld>"),
               {standard, e_ViewportRatio::Scale, false, 0.5f, 0.25f, e_ViewportRatio::Stripes});
    }
    {
        SCOPED_TRACE("empty parameters");
        // An empty AspectRatioParams node keeps all window-mode defaults; only the ratio mode
        // changes.
        expect(*GameWorldProjection("<GameWorld><KeepAspectRatio>cuty</KeepAspectRatio>"
                                    "<AspectRatioParams/></GameWorld>"),
               {standard, e_ViewportRatio::CutY, true, 0.3f, 0.2f, e_ViewportRatio::Cut});
    }
}

TEST(ClipProjectionTest, ShowsThePartOfTheParentWhereTheParentShowsIt)
{
    RefCounterPtr<WorldProjection> parent(new WorldProjection(c_World));
    parent->GetViewport().SetRatioMode(e_ViewportRatio::Stripes);
    RefCounterPtr<WorldProjection> clip;
    MakeClipProjection(*parent, RectT<float>(100, 100, 300, 200), clip);
    RectT<float> world;
    RectT<float> window;
    // The clip maps through the parent's stripes mapping (scale 1.25, y offset 32): x 100..300
    // becomes 125..375 and y 100..200 becomes 157..282.
    ASSERT_TRUE(clip->GetMapRects(PointT<int>(1280, 1024), &world, &window));
    ExpectRectNear(world, RectT<float>(100, 100, 300, 200), "clip world");
    ExpectRectNear(window, RectT<float>(125, 157, 375, 282), "clip window");
}

TEST(ClipProjectionTest, DropsItsCachedMappingWhenTheParentChanges)
{
    RefCounterPtr<WorldProjection> parent(new WorldProjection(c_World));
    RefCounterPtr<WorldProjection> clip;
    MakeClipProjection(*parent, RectT<float>(100, 100, 300, 200), clip);
    ProjectionCounter counter;
    clip->AddSink(counter);
    const PointT<int> size(1024, 768);
    RectT<float> window;
    ASSERT_TRUE(clip->GetMapRects(size, nullptr, &window));
    EXPECT_EQ(window, RectT<float>(100, 100, 300, 200));

    // A parent change reaches the clip as one event, and at 1:1 scale a 50-unit shift moves the
    // clip's window rect left by 50.
    parent->GetWorldView().SetViewShift(PointT<float>(50, 0));
    EXPECT_EQ(counter.count, 1);
    ASSERT_TRUE(clip->GetMapRects(size, nullptr, &window));
    EXPECT_EQ(window, RectT<float>(50, 100, 250, 200));

    // Once window-relative again, the clip no longer follows its former parent.
    clip->GetViewport().SetViewportToFullWindow();
    const int afterDetach = counter.count;
    parent->GetWorldView().SetViewShift(PointT<float>(0, 0));
    EXPECT_EQ(counter.count, afterDetach);
    clip->RemoveSink(counter);
}

TEST(RectFunctionsTest, FitAndRound)
{
    // Fitting 4:3 into 1280x1024 gives the same 32-pixel stripes as the stripes mode; a 1:1 fit
    // into a 10x100 rect is 10x10 centred at y 60, so 55..65.
    EXPECT_EQ(FitRectKeepingAspect(RectT<float>(0, 0, 1280, 1024), 1024, 768), RectT<float>(0, 32, 1280, 992));
    EXPECT_EQ(FitRectKeepingAspect(RectT<float>(10, 10, 20, 110), 1, 1), RectT<float>(10, 55, 20, 65));
    // Results match rounding halves upward: 0.5 gives 1, -0.5 gives 0, 2.49 gives 2 and -1.51
    // gives -2.
    EXPECT_EQ(RoundRect(RectT<float>(0.5f, -0.5f, 2.49f, -1.51f)), RectT<int>(1, 0, 2, -2));
}

} // namespace
} // namespace zyn
