#include "engine/graphics/drawables/FillRect.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/screens/CursorManager.h"
#include "engine/runtime/Exception.h"
#include "engine/shell/Window.h"
#include "engine/tobjects/TObjectList.h"
#include "game/locations/LocationEventRecords.h"
#include "game/locations/LocEffectList.h"
#include "game/locations/LocFolder.h"
#include "game/locations/LocLayer.h"
#include "game/locations/screen/LocationScreen.h"

#include "support/CursorLog.h"
#include "support/LogCapture.h"
#include "support/PaintedLocation.h"
#include "support/ScreenSetup.h"
#include "support/TestLocObjects.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::PointT;
using zyn::RefCounterPtr;

constexpr float c_Frame = 1.0f / 60.0f;

// An effect that draws every render layer type it is offered, in a colour naming it: red
// 200 + its number, green the type, blue 1.
class PaintingEffect : public zyn::test::TestLocEffect {
public:
    PaintingEffect(zyn::Renderer & renderer, int number)
        : m_Number(number), m_pRect(new zyn::FillRect(renderer, 10.0f, 10.0f, zyn::Color(0, 0, 0, 255)))
    {
    }

    void Render(int renderLayer) override
    {
        m_pRect->SetColor(zyn::Color(static_cast<unsigned char>(200 + m_Number), static_cast<unsigned char>(renderLayer), 1, 255));
        m_pRect->Render();
    }

private:
    int m_Number;
    RefCounterPtr<zyn::FillRect> m_pRect;
};

// Names a draw of a type-coding painter ("L2:4"), a painting effect ("E1:2") or a margin.
std::string DrawName(const zyn::Color & color)
{
    if (color == zyn::Color(0, 0, 0, 255)) {
        return "margin";
    }
    const std::string kind = color.b == 0 ? "L" + std::to_string(color.r - 1) : "E" + std::to_string(color.r - 200);
    return kind + ":" + std::to_string(color.g);
}

class ScreenEventLog : public LocationScreenEventSink {
public:
    void OnLocationZoomOver(LocationScreen &) override { events.push_back("zoom over"); }
    void OnLocationScrollOver(LocationScreen &) override { events.push_back("scroll over"); }
    void OnLocationCursorChanged(LocationScreen &, const LocationCursorInfo & info) override
    {
        events.push_back("cursor '" + info.cursor + "' '" + info.objectName + "'");
    }

    std::vector<std::string> events;
};

class ClickLog : public LocationEventSink {
public:
    void OnLocationClicked(Location &, bool nothingHit) override { clicks.push_back(nothingHit); }
    void OnObjectSwiped(Location &, ObjectSwipeInfo * info) override
    {
        std::string names;
        for (const auto & object : *info->objects) {
            names += object->GetName() + " ";
        }
        swipes.push_back(names + std::to_string(info->direction.x) + "," + std::to_string(info->direction.y));
        info->handled = true;
    }

    std::vector<bool> clicks;
    std::vector<std::string> swipes;
};

class CheatTool : public CheatToolState {
public:
    bool IsCheatToolActive() const override { return active; }
    bool active = false;
};

// The painted location of two levels with two layers each, shown on a window of 800 x 600:
// the world of 1600 x 1200 fills it at half scale.
class LocationScreenTest : public ::testing::Test {
protected:
    void Show(const std::string & project = std::string(), bool codeTypes = false, const std::vector<int> & types = {2})
    {
        zyn::test::WritePaintedLocation(data, "hall", 2, 2, project);
        scene.reset(new zyn::test::PaintedLocationScene(*setup.context, "hall", codeTypes, types, gameState.Get()));
        screen().GetScreenEvents().AddSink(screenLog);
        scene->location->AddSink(clickLog);
    }
    void TearDown() override
    {
        if (scene) {
            scene->location->RemoveSink(clickLog);
            screen().GetScreenEvents().RemoveSink(screenLog);
        }
    }

    LocationScreen & screen() const { return *scene->screen; }
    void BeginLoop() const { scene->location->Signal(&LocationEventSink::OnBeginLocationLoop, *scene->location); }
    void Frame() const
    {
        setup.AdvanceClocks(c_Frame);
        screen().CalcScene();
    }
    LocObject & Object(int layer) const
    {
        const auto & levels = scene->location->GetLevelFolders();
        return *levels[layer / 2]->GetObjects()[layer % 2];
    }
    // The window's mouse, inside the window with no button held.
    zyn::MouseInput & EnterMouse() const
    {
        zyn::MouseInput & mouse = setup.window->GetMouseInput();
        const bool released[zyn::MouseInput::c_ButtonCount] = {};
        mouse.FireMouseEnter(PointT<int>(0, 0), released);
        return mouse;
    }
    PointT<float> WindowOf(const PointT<float> & world) const
    {
        return screen().GetCoordConv().WorldToWindowFloat(world);
    }

    zyn::test::LocationDataFolder data;
    zyn::test::ScreenSetup setup;
    RefCounterPtr<CheatTool> gameState{new CheatTool};
    ScreenEventLog screenLog;
    ClickLog clickLog;
    std::unique_ptr<zyn::test::PaintedLocationScene> scene;
};

TEST_F(LocationScreenTest, DrawsLevelsInRenderLayerTypeOrder)
{
    Show("<LocationParameters><MinZoomLimit>0.5</MinZoomLimit></LocationParameters>", true, {1, 2, 3, 4, 5, 6});
    PaintingEffect first(*setup.renderer, 0);
    PaintingEffect second(*setup.renderer, 1);
    first.AddRef();
    second.AddRef();
    screen().GetEffects().Add(first);
    screen().GetEffects().Add(second);
    // Below zoom 1 the view shows more than the location: the margins draw.
    screen().ZoomTo(ViewSpeedInstant, PointT<float>(800, 600), 0.8f, 0.0f);
    setup.renderer->ClearLogs();
    screen().RenderScene();
    std::vector<std::string> drawn;
    for (const zyn::Color & color : setup.TakeDrawnColors()) {
        drawn.push_back(DrawName(color));
    }
    const std::vector<std::string> level0 = {"L0:1", "L0:2", "L0:3", "L1:1", "L1:2", "L1:3", "E0:2", "E1:2",
                                             "L0:4", "L1:4", "E0:4", "E1:4"};
    const std::vector<std::string> level1 = {"L2:1", "L2:2", "L2:3", "L3:1", "L3:2", "L3:3", "E0:2", "E1:2",
                                             "L2:4", "L3:4", "E0:4", "E1:4"};
    std::vector<std::string> expected = level0;
    expected.insert(expected.end(), level1.begin(), level1.end());
    for (const char * type : {"5", "margins", "6"}) {
        if (std::string(type) == "margins") {
            expected.insert(expected.end(), 4, "margin");
            continue;
        }
        for (const char * item : {"L0:", "L1:", "E0:", "E1:", "L2:", "L3:", "E0:", "E1:"}) {
            expected.push_back(std::string(item) + type);
        }
    }
    EXPECT_EQ(drawn, expected);
    screen().GetEffects().Clear();
}

// A location without parallax folders is its own single level: what hangs on its root (the
// shades by default, overlay particles) is drawn once per pass, not once as the root and once
// as the level.
TEST_F(LocationScreenTest, ARootThatIsItsOwnLevelDrawsItsItemsOnce)
{
    struct RenderCount : TarnelCore::LocLayerEventSink {
        void OnLayerRender(LocLayer &, int renderLayer) override { calls.push_back(renderLayer); }
        std::vector<int> calls;
    } counter;
    zyn::test::WritePaintedLocation(data, "flat", 0, 0, std::string());
    zyn::test::PaintedLocationScene flat(*setup.context, "flat", false, {2}, gameState.Get());
    LocLayer & root = flat.location->GetRootLayer();
    ASSERT_EQ(&flat.location->GetLevelFolders().front()->GetLayer(), &root);
    root.GetLayerEvents().AddSink(counter);
    flat.screen->RenderLayerType(LocRenderUITop);
    root.GetLayerEvents().RemoveSink(counter);
    EXPECT_THAT(counter.calls, ::testing::ElementsAre(static_cast<int>(LocRenderUITop)));
}

TEST_F(LocationScreenTest, SnapshotsDrawTheLevelsInTheirView)
{
    Show(std::string(), true, {1, 2, 3, 4, 5, 6});
    PaintingEffect effect(*setup.renderer, 0);
    effect.AddRef();
    screen().GetEffects().Add(effect);
    EXPECT_EQ(screen().GetSnapShotView().GetWorldRect(), zyn::RectT<float>(0, 0, 1600, 1200));
    // A tile over the left half of the top row meets only the first level, and effects
    // stay out of snapshots.
    const RefCounterPtr<zyn::WorldProjection> tile(new zyn::WorldProjection(zyn::RectT<float>(0, 0, 800, 600)));
    const RefCounterPtr<zyn::WorldProjection> previous = setup.renderer->SetWorldProjection(tile.Get());
    setup.renderer->ClearLogs();
    screen().RenderSnapShot();
    setup.renderer->SetWorldProjection(previous.Get());
    std::vector<std::string> drawn;
    for (const zyn::Color & color : setup.TakeDrawnColors()) {
        drawn.push_back(DrawName(color));
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"L0:1", "L0:2", "L0:3", "L1:1", "L1:2", "L1:3", "L0:4", "L1:4"}));
    screen().GetEffects().Clear();
}

TEST_F(LocationScreenTest, EffectListReusesFreedSlotsAndRelaysEvents)
{
    LocEffectList list;
    list.AddRef();
    class OverLog : public LocEffectEventSink {
    public:
        void OnEffectOver(LocEffect & effect) override { over.push_back(&effect); }
        std::vector<LocEffect *> over;
    } log;
    list.AddSink(log);
    std::vector<RefCounterPtr<zyn::test::TestLocEffect>> effects;
    for (int i = 0; i < 4; ++i) {
        effects.emplace_back(new zyn::test::TestLocEffect);
    }
    for (int i = 0; i < 3; ++i) {
        list.Add(*effects[i]);
    }
    effects[0]->Finish();
    EXPECT_EQ(log.over, (std::vector<LocEffect *>{effects[0].Get()}));
    ASSERT_EQ(list.GetSlots().size(), 3u);
    EXPECT_EQ(list.GetSlots()[0].Get(), nullptr);
    list.Add(*effects[3]);
    EXPECT_EQ(list.GetSlots().size(), 3u);
    EXPECT_EQ(list.GetSlots()[0].Get(), effects[3].Get());
    // A removed effect is no longer heard.
    effects[0]->Finish();
    EXPECT_EQ(log.over.size(), 1u);
    list.Clear();
    EXPECT_TRUE(list.GetSlots().empty());
    effects[1]->Finish();
    EXPECT_EQ(log.over.size(), 1u);
    list.RemoveSink(log);
}

TEST_F(LocationScreenTest, ZoomAnimationAtSpeedTwoTakesTwoSeconds)
{
    Show("<Effects><LocationZoom><NormalZoomSpeed>2</NormalZoomSpeed></LocationZoom></Effects>"
         "<LocationParameters><MaxZoom>5</MaxZoom></LocationParameters>");
    BeginLoop();
    screen().ZoomTo(ViewSpeedNormal, PointT<float>(800, 600), 4.0f, 0.0f);
    EXPECT_FALSE(screen().IsScrollEnabled());
    int frames = 0;
    while (screen().IsZooming() && frames < 1000) {
        Frame();
        ++frames;
    }
    // 120 frames of 1/60 s; the float steps may need one more to reach the target exactly.
    EXPECT_THAT(frames, ::testing::AllOf(::testing::Ge(120), ::testing::Le(121)));
    EXPECT_EQ(screen().GetZoom(), 4.0f);
    EXPECT_EQ(screenLog.events, (std::vector<std::string>{"zoom over"}));
    EXPECT_TRUE(screen().IsScrollEnabled());
}

TEST_F(LocationScreenTest, ScrollStartedAtTheCentreEndsAtItsFirstUpdate)
{
    Show();
    BeginLoop();
    screen().ScrollTo(screen().GetViewCenter(), ViewSpeedFast, 0.0f);
    EXPECT_TRUE(screen().IsAutoScrolling());
    EXPECT_FALSE(screen().IsScrollEnabled());
    Frame();
    EXPECT_FALSE(screen().IsAutoScrolling());
    EXPECT_TRUE(screen().IsScrollEnabled());
    EXPECT_EQ(screenLog.events, (std::vector<std::string>{"scroll over"}));

    // Such a scroll has no direction; when a zoom moves the centre meanwhile, it still ends
    // at its first update, at its target.
    const PointT<float> target = screen().GetViewCenter();
    screen().ScrollTo(target, ViewSpeedFast, 0.0f);
    screen().ZoomTo(ViewSpeedInstant, PointT<float>(100, 100), 2.0f, 0.0f);
    ASSERT_NE(screen().GetViewCenter(), target);
    Frame();
    EXPECT_FALSE(screen().IsAutoScrolling());
    EXPECT_EQ(screen().GetViewCenter(), target);
}

TEST_F(LocationScreenTest, AutomaticScrollTravelsAtItsSpeedInsideTheBounds)
{
    Show("<Effects><LocationAutoScroll><FastScrollSpeed>300</FastScrollSpeed></LocationAutoScroll></Effects>");
    BeginLoop();
    screen().ZoomTo(ViewSpeedInstant, PointT<float>(800, 600), 2.0f, 0.0f);
    // At zoom 2 the view of 800 x 600 may move within (400, 300) - (1200, 900); the target
    // beyond the right bound is pulled back to it.
    EXPECT_EQ(screen().GetScrollBounds(), zyn::RectT<float>(400, 300, 1200, 900));
    screen().ScrollTo(PointT<float>(5000, 600), ViewSpeedFast, 0.0f);
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    EXPECT_NEAR(screen().GetViewCenter().x, 1100.0f, 0.1f);
    while (screen().IsAutoScrolling()) {
        Frame();
    }
    EXPECT_EQ(screen().GetViewCenter(), PointT<float>(1200, 600));
    EXPECT_EQ(screenLog.events, (std::vector<std::string>{"scroll over"}));
}

TEST_F(LocationScreenTest, AnObjectCloserThanFiftyUnitsToTheEdgeIsScrolledTo)
{
    Show();
    BeginLoop();
    screen().ZoomTo(ViewSpeedInstant, PointT<float>(800, 600), 2.0f, 0.0f);
    // Layer 0's centre is (200, 200); the view of 800 units starts 50 or 49 units left of it.
    struct Case {
        float left;
        bool visible;
    };
    for (const Case & c : {Case{150.0f, true}, Case{151.0f, false}}) {
        screen().ScrollTo(PointT<float>(c.left + 400.0f, 200.0f), ViewSpeedInstant, 0.0f);
        EXPECT_EQ(screen().EnsureObjectVisible(Object(0), ViewSpeedNormal, 0.0f), c.visible) << c.left;
        EXPECT_EQ(screen().IsAutoScrolling(), !c.visible) << c.left;
    }
}

TEST_F(LocationScreenTest, ZoomToObjectKeepsTheObjectAtItsWindowPosition)
{
    Show("<Effects><LocationZoom><SlowZoomSpeed>1.5</SlowZoomSpeed></LocationZoom></Effects>");
    BeginLoop();
    LocObject & object = Object(3);
    const PointT<float> before = WindowOf(object.GetCenter());
    screen().ZoomToObject(object, 3.0f, ViewSpeedSlow, 0.0f);
    while (screen().IsZooming()) {
        Frame();
        const PointT<float> now = WindowOf(object.GetCenter());
        ASSERT_NEAR(now.x, before.x, 0.01f);
        ASSERT_NEAR(now.y, before.y, 0.01f);
    }
    EXPECT_EQ(screen().GetZoom(), 3.0f);
}

// The zoom floor defaults to 1, a zoom that cannot progress arrives at once, stopped
// animations end properly, and unusable speeds fall back to 1.
TEST_F(LocationScreenTest, ViewAnimationsAlwaysEnd)
{
    zyn::test::LogCapture log;
    Show("<Effects><LocationAutoScroll><NormalScrollSpeed>-3</NormalScrollSpeed>"
         "<SlowScrollSpeed>100</SlowScrollSpeed></LocationAutoScroll>"
         "<LocationZoom><FastZoomSpeed>2</FastZoomSpeed><SlowZoomSpeed>0.5</SlowZoomSpeed></LocationZoom></Effects>");
    BeginLoop();
    // The reader says nothing of its own: the check of the project settings names the speed,
    // with its file and line and the 1 that is used.
    for (const std::string & warning : log.Texts(zyn::e_LogRecord::Warning)) {
        EXPECT_EQ(warning.find("NormalScrollSpeed"), std::string::npos) << warning;
    }

    const PointT<float> center(800, 600);
    screen().ZoomTo(ViewSpeedInstant, center, 0.5f, 0.0f);
    EXPECT_EQ(screen().GetZoom(), 1.0f);
    // The default normal speed of 1 (no key) and a slow speed of 0.5 never get anywhere.
    for (int mode : {ViewSpeedNormal, ViewSpeedSlow}) {
        screen().ZoomTo(mode, center, 2.0f, 0.0f);
        Frame();
        EXPECT_EQ(screen().GetZoom(), 2.0f) << mode;
        screen().ResetZoom();
        EXPECT_EQ(screen().GetZoom(), 1.0f) << mode;
    }
    screen().ZoomTo(ViewSpeedFast, center, 4.0f, 0.0f);
    Frame();
    screen().ZoomTo(ViewSpeedInstant, center, 3.0f, 0.0f);
    EXPECT_FALSE(screen().IsZooming());
    screen().ScrollTo(PointT<float>(1000, 600), ViewSpeedSlow, 0.0f);
    Frame();
    screen().ScrollTo(PointT<float>(700, 600), ViewSpeedInstant, 0.0f);
    EXPECT_FALSE(screen().IsAutoScrolling());
    // The bad normal scroll speed scrolls at 1 unit per second.
    screen().ScrollTo(PointT<float>(701, 600), ViewSpeedNormal, 0.0f);
    for (int i = 0; i < 59; ++i) {
        Frame();
    }
    EXPECT_TRUE(screen().IsAutoScrolling());
    Frame();
    Frame();
    EXPECT_FALSE(screen().IsAutoScrolling());
    EXPECT_TRUE(screen().IsScrollEnabled());
    EXPECT_EQ(screenLog.events, (std::vector<std::string>{"zoom over", "zoom over", "zoom over", "scroll over",
                                                          "scroll over"}));

    // A direct change of the centre, here the clamp that follows a reset of the zoom, ends a
    // running scroll in the same way.
    screen().ScrollTo(PointT<float>(1000, 600), ViewSpeedSlow, 0.0f);
    Frame();
    ASSERT_TRUE(screen().IsAutoScrolling());
    screen().ResetZoom();
    EXPECT_FALSE(screen().IsAutoScrolling());
    EXPECT_TRUE(screen().IsScrollEnabled());
    EXPECT_EQ(screenLog.events.size(), 6u);
    EXPECT_EQ(screenLog.events.back(), "scroll over");
}

// Requests that could never end or would lose the view: a target below the zoom floor, a
// custom speed of 0 and points or zooms that are not numbers.
TEST_F(LocationScreenTest, UnreachableRequestsAreMadeReachableOrIgnored)
{
    // A floor that is no zoom at all counts as 1.
    Show("<Effects><LocationZoom><NormalZoomSpeed>2</NormalZoomSpeed></LocationZoom>"
         "<LocationAutoScroll><NormalScrollSpeed>600</NormalScrollSpeed></LocationAutoScroll></Effects>"
         "<LocationParameters><MinZoomLimit>-1</MinZoomLimit></LocationParameters>");
    BeginLoop();
    const PointT<float> center(800, 600);
    screen().ZoomTo(ViewSpeedInstant, center, 2.0f, 0.0f);
    screen().ZoomTo(ViewSpeedNormal, center, 0.25f, 0.0f);
    for (int i = 0; i < 60 && screen().IsZooming(); ++i) {
        Frame();
    }
    EXPECT_FALSE(screen().IsZooming());
    EXPECT_EQ(screen().GetZoom(), 1.0f);

    screen().ZoomTo(ViewSpeedInstant, center, 2.0f, 0.0f);
    screen().ScrollTo(PointT<float>(1000, 600), ViewSpeedCustom, 0.0f);
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_FALSE(screen().IsAutoScrolling());
    EXPECT_EQ(screen().GetViewCenter(), PointT<float>(1000, 600));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    screen().ScrollTo(PointT<float>(nan, 600), ViewSpeedInstant, 0.0f);
    screen().ScrollTo(PointT<float>(600, infinity), ViewSpeedNormal, 0.0f);
    screen().ZoomTo(ViewSpeedInstant, center, nan, 0.0f);
    screen().ZoomTo(ViewSpeedNormal, center, infinity, 0.0f);
    screen().ZoomTo(ViewSpeedNormal, PointT<float>(nan, nan), 3.0f, 0.0f);
    EXPECT_FALSE(screen().IsAutoScrolling());
    EXPECT_FALSE(screen().IsZooming());
    EXPECT_EQ(screen().GetViewCenter(), PointT<float>(1000, 600));
    EXPECT_EQ(screen().GetZoom(), 2.0f);
}

TEST_F(LocationScreenTest, RecreationKeepsTheScreen)
{
    Show();
    std::vector<std::string> events;
    zyn::test::ScreenEventLog log(events);
    screen().GetEvents().AddSink(log);
    screen().Recreate(zyn::ProgressInfo::NoProgress());
    screen().GetEvents().RemoveSink(log);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(scene->location->GetScreen(), &screen());
}

TEST_F(LocationScreenTest, DetachedScreenLetsTheLocationGo)
{
    Show();
    zyn::test::TestLocEffect effect;
    effect.AddRef();
    screen().GetEffects().Add(effect);
    screen().DetachLocation();
    EXPECT_EQ(scene->location->GetScreen(), nullptr);
    EXPECT_TRUE(screen().GetEffects().GetSlots().empty());
    BeginLoop();
    EXPECT_FALSE(screen().IsActive());
}

TEST_F(LocationScreenTest, TheHoveredObjectsCursorIsRequestedEveryFrame)
{
    Show();
    zyn::test::CursorLog cursors;
    setup.context->GetCursorManager().SetCursorManagerImpl(nullptr, &cursors);
    BeginLoop();
    Object(2).GetGameState().SetCursor("lens");
    // Layer 2 lies at (425, 25) - (575, 175) in the window.
    EnterMouse().FireMouseMove(PointT<int>(500, 100));
    Frame();
    Frame();
    EXPECT_EQ(cursors.names, (std::vector<std::string>{"lens", "lens"}));
    // Not while the screen is inactive.
    screen().SetActive(false);
    Frame();
    EXPECT_EQ(cursors.names.size(), 2u);
    setup.context->GetCursorManager().SetCursorManagerImpl(&cursors, nullptr);
}

TEST_F(LocationScreenTest, OneFingerSwipesReachTheObjectsUnderTheirStart)
{
    Show();
    BeginLoop();
    zyn::TouchInput & touch = setup.window->GetTouchInput();
    using zyn::TouchInfo;
    using zyn::e_TouchPhase;
    const auto swipe = [&touch] {
        touch.FireTouchesBegan({TouchInfo(PointT<int>(300, 100), e_TouchPhase::Began)});
        touch.FireTouchesMoved({TouchInfo(PointT<int>(200, 100), e_TouchPhase::Moved)});
        touch.FireTouchesEnded({TouchInfo(PointT<int>(200, 100), e_TouchPhase::Ended)});
    };
    swipe();
    EXPECT_EQ(clickLog.swipes, (std::vector<std::string>{"layer1 1,0"}));
    EXPECT_TRUE(clickLog.clicks.empty());
    screen().SetInputBlocked(true, "fade");
    swipe();
    EXPECT_EQ(clickLog.swipes.size(), 1u);
}

TEST_F(LocationScreenTest, TheEffectsSectionMapsTheAdviceKinds)
{
    Show();
    EXPECT_EQ(screen().GetAdviceEffectName(LocAdviceGlints), "glow");
    EXPECT_EQ(screen().GetAdviceEffectName(LocAdviceSparks), "Sparks");
    RefCounterPtr<zyn::TObjectList> objects;
    screen().GetEffectObjects(objects);
    ASSERT_NE(objects.Get(), nullptr);
    EXPECT_TRUE(objects->GetObjectVector().empty());
}

TEST_F(LocationScreenTest, WithoutItsDescriptionNoScreenIsMade)
{
    zyn::test::WritePaintedLocation(data, "hall", 1, 1);
    data.WriteProjectSettings("<Screens/>");
    const RefCounterPtr<LocVocabulary> vocabulary(new LocVocabulary);
    const RefCounterPtr<Location> location(new Location("hall", *vocabulary, zyn::test::TestLocObjectFactory()));
    EXPECT_THROW(LocationScreen::Create(*setup.context, *location, zyn::ProgressInfo::NoProgress(), nullptr),
                 zyn::Exception);
    EXPECT_EQ(location->GetScreen(), nullptr);
    // No sink of the failed screen is left to hear the loop.
    location->Signal(&LocationEventSink::OnBeginLocationLoop, *location);
}

// Makes the test objects, one of which cannot be shown.
class BrokenObjectFactory : public zyn::test::TestLocObjectFactory {
public:
    RefCounterPtr<LocObject> CreateLocObject(LocLayer & layer, LocWarningList * warnings) const override
    {
        if (layer.GetRawName() != "layer1") {
            return zyn::test::TestLocObjectFactory::CreateLocObject(layer, warnings);
        }
        class Broken : public zyn::test::TestLocObject {
        public:
            using zyn::test::TestLocObject::TestLocObject;
            void Activate(LocationInfoScreen &) override { throw zyn::Exception("layer1 cannot be shown"); }
        };
        return new Broken(layer, LocObjectBackground);
    }
};

TEST_F(LocationScreenTest, AnObjectThatCannotBeShownLeavesTheLocationWithoutScreen)
{
    zyn::test::WritePaintedLocation(data, "hall", 1, 2);
    const RefCounterPtr<LocVocabulary> vocabulary(new LocVocabulary);
    const RefCounterPtr<Location> location(new Location("hall", *vocabulary, BrokenObjectFactory()));
    EXPECT_THROW(LocationScreen::Create(*setup.context, *location, zyn::ProgressInfo::NoProgress(), nullptr),
                 zyn::Exception);
    EXPECT_EQ(location->GetScreen(), nullptr);
    EXPECT_EQ(location->GetLevelFolders()[0]->GetObjects()[0]->GetScreen(), nullptr);
    location->Signal(&LocationEventSink::OnBeginLocationLoop, *location);
}

TEST_F(LocationScreenTest, ActivationWaitsForTheLocationLoop)
{
    Show();
    screen().SetActive(true);
    EXPECT_FALSE(screen().IsActive());
    BeginLoop();
    EXPECT_TRUE(screen().IsActive());
    screen().SetActive(false);
    EXPECT_FALSE(screen().IsActive());
    screen().SetActive(true);
    EXPECT_TRUE(screen().IsActive());
    scene->location->Signal(&LocationEventSink::OnEndLocationLoop, *scene->location);
    EXPECT_FALSE(screen().IsActive());
    screen().SetActive(true);
    EXPECT_FALSE(screen().IsActive());
}

TEST_F(LocationScreenTest, PressAndReleaseCloseTogetherClick)
{
    Show();
    BeginLoop();
    zyn::MouseInput & mouse = EnterMouse();
    const auto pressAndRelease = [&mouse](const PointT<int> & from, const PointT<int> & to) {
        mouse.FireMouseMove(from);
        mouse.FireMouseButtonDown(zyn::e_MouseButton::Left);
        mouse.FireMouseMove(to);
        mouse.FireMouseButtonUp(zyn::e_MouseButton::Left);
    };
    // DragDetectShift is 10: a click stays below 20 pixels.
    pressAndRelease(PointT<int>(100, 100), PointT<int>(119, 100));
    EXPECT_EQ(clickLog.clicks, (std::vector<bool>{false}));
    pressAndRelease(PointT<int>(100, 100), PointT<int>(100, 120));
    pressAndRelease(PointT<int>(500, 100), PointT<int>(512, 116));
    EXPECT_EQ(clickLog.clicks, (std::vector<bool>{false}));
    // Over no object the click still reaches the location.
    pressAndRelease(PointT<int>(10, 10), PointT<int>(10, 10));
    EXPECT_EQ(clickLog.clicks, (std::vector<bool>{false, true}));
    // Another button does not click, nor does the left one while a cheat tool runs.
    mouse.FireMouseButtonDown(zyn::e_MouseButton::Right);
    mouse.FireMouseButtonUp(zyn::e_MouseButton::Right);
    gameState->active = true;
    pressAndRelease(PointT<int>(10, 10), PointT<int>(10, 10));
    EXPECT_EQ(clickLog.clicks.size(), 2u);
}

TEST_F(LocationScreenTest, TouchesPressReleaseAndHover)
{
    Show();
    BeginLoop();
    Object(1).GetGameState().SetCursor("hand");
    zyn::TouchInput & touch = setup.window->GetTouchInput();
    using zyn::TouchInfo;
    using zyn::e_TouchPhase;
    // Layer 1 lies at (225, 25) - (375, 175) in the window.
    touch.FireTouchesBegan({TouchInfo(PointT<int>(300, 100), e_TouchPhase::Began)});
    EXPECT_EQ(screenLog.events, (std::vector<std::string>{"cursor 'hand' 'layer1'"}));
    // Two fingers moving are no hover; one finger is.
    touch.FireTouchesMoved({TouchInfo(PointT<int>(500, 100), e_TouchPhase::Moved),
                            TouchInfo(PointT<int>(600, 100), e_TouchPhase::Moved)});
    EXPECT_EQ(screenLog.events.size(), 1u);
    touch.FireTouchesMoved({TouchInfo(PointT<int>(310, 100), e_TouchPhase::Moved)});
    touch.FireTouchesEnded({TouchInfo(PointT<int>(600, 100), e_TouchPhase::Stationary),
                            TouchInfo(PointT<int>(310, 100), e_TouchPhase::Ended)});
    EXPECT_EQ(clickLog.clicks, (std::vector<bool>{false}));
}

TEST_F(LocationScreenTest, AnInputBlockSilencesThePointerUntilItGoes)
{
    Show();
    BeginLoop();
    Object(0).GetGameState().SetCursor("hand");
    zyn::MouseInput & mouse = EnterMouse();
    screen().SetInputBlocked(true, "script");
    // Layer 0 lies at (25, 25) - (175, 175) in the window.
    mouse.FireMouseMove(PointT<int>(100, 100));
    mouse.FireMouseButtonDown(zyn::e_MouseButton::Left);
    mouse.FireMouseButtonUp(zyn::e_MouseButton::Left);
    EXPECT_TRUE(clickLog.clicks.empty());
    EXPECT_TRUE(screenLog.events.empty());
    screen().SetInputBlocked(false, "script");
    EXPECT_EQ(screenLog.events, (std::vector<std::string>{"cursor 'hand' 'layer0'"}));
    EXPECT_EQ(screen().GetObjectCursor(), "hand");
    mouse.FireMouseMove(PointT<int>(300, 100));
    EXPECT_EQ(screenLog.events.back(), "cursor '' ''");
    // A new loop clears the blocks.
    screen().SetInputBlocked(true, "wait");
    BeginLoop();
    EXPECT_FALSE(screen().IsInputBlocked());
}

// Hand scrolling and zooming. At zoom 2 the view shows 800 x 600 of the 1600 x 1200 world,
// one unit a pixel, and its centre may move in (400, 300) - (1200, 900).
class HandScrollTest : public LocationScreenTest {
protected:
    void ShowZoomed(const std::string & project = std::string())
    {
        Show(project);
        BeginLoop();
        screen().ZoomTo(ViewSpeedInstant, PointT<float>(800, 600), 2.0f, 0.0f);
        mouse = &EnterMouse();
    }
    // Presses at (400, 300) and drags by step every frame, count times, the button held.
    void Drag(const PointT<int> & step, int count) const
    {
        PointT<int> point(400, 300);
        mouse->FireMouseMove(point);
        mouse->FireMouseButtonDown(zyn::e_MouseButton::Left);
        for (int i = 0; i < count; ++i) {
            Frame();
            point += step;
            mouse->FireMouseMove(point);
        }
    }
    void Release() const { mouse->FireMouseButtonUp(zyn::e_MouseButton::Left); }
    // Steps frames while the glide runs; answers the frames in which the view moved.
    int Glide() const
    {
        int moving = 0;
        for (int frame = 0; frame < 120 && screen().IsKineticActive(); ++frame) {
            const PointT<float> before = screen().GetViewCenter();
            Frame();
            moving += screen().GetViewCenter() != before ? 1 : 0;
        }
        EXPECT_FALSE(screen().IsKineticActive());
        return moving;
    }

    zyn::MouseInput * mouse = nullptr;
};

TEST_F(HandScrollTest, AViewAtZoomOneIsNeverDragged)
{
    Show();
    BeginLoop();
    mouse = &EnterMouse();
    Drag(PointT<int>(-30, -20), 5);
    EXPECT_FALSE(screen().IsDragScrollActive());
    EXPECT_EQ(screen().GetViewCenter(), PointT<float>(800, 600));
    Release();
    EXPECT_FALSE(screen().IsKineticActive());
}

TEST_F(HandScrollTest, AFastHorizontalDragGlidesUntilItsSpeedRunsOut)
{
    ShowZoomed();
    // 20 pixels a frame to the left: the view follows one to one from the second move
    // (the first starts the drag), then glides on at
    // about 1170 units a second (the moves average toward 1200), losing 6000 each second.
    Drag(PointT<int>(-20, 0), 5);
    EXPECT_TRUE(screen().IsDragScrollActive());
    EXPECT_EQ(screen().GetViewCenter(), PointT<float>(880, 600));
    Release();
    EXPECT_FALSE(screen().IsDragScrollActive());
    ASSERT_TRUE(screen().IsKineticActive());
    // 1169 / 6000 s is 11.7 frames: 11 of them move.
    EXPECT_EQ(Glide(), 11);
    EXPECT_NEAR(screen().GetViewCenter().x, 880.0f + (11 * 1169.28f - 100.0f * 66) / 60, 0.5f);
    EXPECT_EQ(screen().GetViewCenter().y, 600.0f);
}

TEST_F(HandScrollTest, AGlideStopsAtTheBound)
{
    ShowZoomed();
    // The first move only starts the drag: the view follows from the second on.
    screen().ScrollTo(PointT<float>(1100, 600), ViewSpeedInstant, 0.0f);
    Drag(PointT<int>(-20, 0), 4);
    EXPECT_EQ(screen().GetViewCenter(), PointT<float>(1160, 600));
    Release();
    // Unbounded it would glide some 80 units on; the bound 40 units away stops it.
    EXPECT_EQ(Glide(), 3);
    EXPECT_EQ(screen().GetViewCenter(), PointT<float>(1200, 600));
}

TEST_F(HandScrollTest, AReleaseAfterAPauseOrAVerticalFlingMovesNothingMore)
{
    ShowZoomed();
    Drag(PointT<int>(-20, 0), 5);
    for (int frame = 0; frame < 15; ++frame) {
        Frame();
    }
    Release();
    EXPECT_FALSE(screen().IsKineticActive());

    // Up by 20 a frame: the glide runs out its time but is horizontal only.
    Drag(PointT<int>(0, -20), 5);
    const PointT<float> released = screen().GetViewCenter();
    EXPECT_EQ(released, PointT<float>(880, 680));
    Release();
    EXPECT_TRUE(screen().IsKineticActive());
    EXPECT_EQ(Glide(), 0);
    EXPECT_EQ(screen().GetViewCenter(), released);
}

TEST_F(HandScrollTest, ADragThatTurnsBackGlidesOnlyTheNewestWay)
{
    ShowZoomed();
    Drag(PointT<int>(-20, 0), 5);
    for (int i = 0; i < 2; ++i) {
        Frame();
        mouse->FireMouseMove(mouse->GetMousePosition() + PointT<int>(20, 0));
    }
    Release();
    ASSERT_TRUE(screen().IsKineticActive());
    const float turned = screen().GetViewCenter().x;
    Glide();
    EXPECT_LT(screen().GetViewCenter().x, turned);
}

TEST_F(HandScrollTest, AViewOutsideItsBoundsReturnsAtTheBackScrollSpeedAtLeast)
{
    ShowZoomed();
    for (const float start : {1210.0f, 1500.0f}) {
        screen().ScrollTo(PointT<float>(start, 600), ViewSpeedInstant, 0.0f);
        int frames = 0;
        for (float x = start; x > 1200.0f; ++frames) {
            Frame();
            const float now = screen().GetViewCenter().x;
            EXPECT_TRUE(now == 1200.0f || x - now >= 200.0f / 60 - 1e-3f) << start << " " << x << " " << now;
            x = now;
        }
        // 10 units at 200 a second take 3 frames; from farther away the speed starts at
        // a tenth of a second's worth of the distance and falls with it.
        EXPECT_EQ(frames, start < 1300.0f ? 3 : 21) << start;
        EXPECT_EQ(screen().GetViewCenter().y, 600.0f);
    }
}

TEST_F(HandScrollTest, TheRightButtonZoomsBeyondTheRangeAndTheZoomRelaxesBack)
{
    Show("<LocationParameters><EnableMouseZoom>true</EnableMouseZoom></LocationParameters>");
    BeginLoop();
    mouse = &EnterMouse();
    mouse->FireMouseMove(PointT<int>(0, 300));
    mouse->FireMouseButtonDown(zyn::e_MouseButton::Right);
    mouse->FireMouseMove(PointT<int>(200, 300));
    EXPECT_FLOAT_EQ(screen().GetZoom(), 2.0f);
    mouse->FireMouseMove(PointT<int>(1000, 300));
    EXPECT_FLOAT_EQ(screen().GetZoom(), 5.1f);
    Frame();
    EXPECT_FLOAT_EQ(screen().GetZoom(), 5.1f);
    mouse->FireMouseButtonUp(zyn::e_MouseButton::Right);
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
    }
    EXPECT_GT(screen().GetZoom(), 5.0f);
    Frame();
    EXPECT_FLOAT_EQ(screen().GetZoom(), 5.0f);
}

TEST_F(HandScrollTest, TheRightButtonZoomsOnlyWhenTheSettingAllowsIt)
{
    Show();
    BeginLoop();
    mouse = &EnterMouse();
    mouse->FireMouseButtonDown(zyn::e_MouseButton::Right);
    mouse->FireMouseMove(PointT<int>(500, 300));
    EXPECT_EQ(screen().GetZoom(), 1.0f);
}

// A ratio or divider of 0 or less falls back to its default, as its row says; the check of
// the settings names it, and the reader says no second thing.
TEST_F(HandScrollTest, ARatioOfZeroOrLessFallsBackToItsDefault)
{
    zyn::test::LogCapture log;
    Show("<LocationParameters><EnableMouseZoom>true</EnableMouseZoom><DragZoomRatio_PC>0</DragZoomRatio_PC>"
         "<DragZoomRatioOutDiv_PC>-10</DragZoomRatioOutDiv_PC></LocationParameters>");
    BeginLoop();
    for (const std::string & warning : log.Texts(zyn::e_LogRecord::Warning)) {
        EXPECT_EQ(warning.find("ZoomRatio"), std::string::npos) << warning;
    }
    mouse = &EnterMouse();
    mouse->FireMouseButtonDown(zyn::e_MouseButton::Right);
    mouse->FireMouseMove(PointT<int>(1000, 0));
    EXPECT_FLOAT_EQ(screen().GetZoom(), 5.1f);
}

TEST_F(HandScrollTest, TwoFingersPinchAndDoNotDrag)
{
    Show();
    BeginLoop();
    zyn::TouchInput & touch = setup.window->GetTouchInput();
    using zyn::TouchInfo;
    using zyn::e_TouchPhase;
    const auto moved = [&](int left, int right) {
        Frame();
        touch.FireTouchesMoved({TouchInfo(PointT<int>(left, 300), e_TouchPhase::Moved),
                                TouchInfo(PointT<int>(right, 300), e_TouchPhase::Moved)});
    };
    touch.FireTouchesBegan({TouchInfo(PointT<int>(300, 300), e_TouchPhase::Began),
                            TouchInfo(PointT<int>(500, 300), e_TouchPhase::Began)});
    // 100 pixels further apart about a still midpoint: 0.5 more zoom.
    moved(250, 550);
    EXPECT_FLOAT_EQ(screen().GetZoom(), 1.5f);
    // Both along by 100: the fingers scroll rather than pinch, yet the step is taken.
    moved(350, 650);
    EXPECT_FLOAT_EQ(screen().GetZoom(), 1.5f);
    moved(340, 660);
    EXPECT_FLOAT_EQ(screen().GetZoom(), 1.6f);
    EXPECT_FALSE(screen().IsDragScrollActive());
    const PointT<float> center = screen().GetViewCenter();
    touch.FireTouchesEnded({TouchInfo(PointT<int>(340, 300), e_TouchPhase::Ended),
                            TouchInfo(PointT<int>(660, 300), e_TouchPhase::Ended)});
    EXPECT_EQ(screen().GetViewCenter(), center);
    EXPECT_FALSE(screen().IsKineticActive());
}

} // namespace
} // namespace TarnelCore
