// Carrying a drag-enabled background across the location with the window's own mouse,
// keyboard and touches, as a player would.
#include "engine/shell/Window.h"
#include "game/locations/LocBackground.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/LocationEventRecords.h"
#include "game/locations/screen/LocationScreen.h"

#include "support/LocationData.h"
#include "support/ScreenSetup.h"
#include "support/LocationXml.h"
#include "support/PngBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::PointT;
using zyn::test::LayerXml;
using zyn::test::PositionText;

// Builds a PNG of the given size whose whole area is filled with opaque white, so no part of the
// image is transparent.
std::string Opaque(int width, int height)
{
    return zyn::test::RectPngFile(width, height, zyn::RectT<int>(0, 0, width, height), zyn::Color(255, 255, 255, 255));
}

// Writes every drag event with what the scripts would see, and answers drops with the
// result it is given.
class DragLog : public LocationEventSink {
public:
    // Logs the name of the object about to be carried, then, when a replacement is set, writes it
    // through the pointer so the location carries that object instead; the logged name is always
    // the one offered, before any swap.
    void OnDragStarting(Location &, zyn::RefCounterPtr<LocObject> * dragged) override
    {
        events.push_back("starting " + (*dragged)->GetName());
        if (replacement) {
            *dragged = replacement;
        }
    }
    // Lists every object under the drop in the order given, for example "drop crate on crate box"
    // when both sites are hit, then answers with the preset result.
    void OnObjectCombine(Location &, ObjectCombineInfo * info) override
    {
        std::string hits;
        for (const auto & hit : info->hitObjects) {
            hits += " " + hit->GetName();
        }
        events.push_back("drop " + info->draggedName + " on" + hits);
        info->result = answer;
    }
    // Called after the combine step and also on its own when a drag is cancelled, so a cancel
    // shows up as a lone result line with no drop line before it.
    void OnObjectCombineResult(Location &, ObjectCombineInfo * info) override
    {
        events.push_back("result " + std::to_string(info->result));
    }
    // The cast throws std::bad_cast if anything other than a background is carried; the
    // translation is truncated to whole units, so it shows whether the object went back to its
    // place and which render layer it returned to.
    void OnDragEnded(Location &, LocObject & dragged) override
    {
        const auto & image = dynamic_cast<LocBackground &>(dragged).GetImage();
        const PointT<float> moved = image.Placement().GetTranslation();
        events.push_back("ended " + dragged.GetName() + " at " + std::to_string(static_cast<int>(moved.x)) + "," +
                         std::to_string(static_cast<int>(moved.y)) + " layer " +
                         std::to_string(image.GetRenderLayer()));
    }

    std::vector<std::string> events;
    // The accepted answer logs as "result 0" and the refusing answer as "result 4".
    e_CombineResult answer = CombineAccepted;
    // Empty by default, which leaves the dragged object unchanged.
    zyn::RefCounterPtr<LocObject> replacement;
};

// The table: a world of 400 x 300 shown at twice its size in the window of 800 x 600, with
// a crate that can be carried and a box to put it in, both click sites.
class DragSentryTest : public ::testing::Test {
protected:
    DragSentryTest() : vocabulary(new LocVocabulary)
    {
        // The assets and descriptions are written before the Location is built, so they must come
        // first.
        data.Write("gfx/box.png", Opaque(60, 50));
        data.Write("gfx/crate.png", Opaque(40, 30));
        data.WriteDescription(
            "table", LayerXml("Folder", "table")
                         .Add(LayerXml("Folder", "Level 1")
                                  .Add(LayerXml("ClickSite", "box").Key("Source", "gfx/box").Key("Position", PositionText(200, 260, 100, 150)))
                                  .Add(LayerXml("ClickSite", "crate").Key("Source", "gfx/crate").Key("Position", PositionText(50, 90, 100, 130)))));
        data.WriteSettings("table", "<Dimensions>400, 300</Dimensions><OriginalDimensions>400, 300</OriginalDimensions>");
        data.WriteDocument("xml/framework.xml", "<framework/>");
        data.WriteProjectSettings("<Screens><Location/></Screens>");
        table = new Location("table", *vocabulary);
        // Only the first level folder holds the crate and the box; their game state is reset
        // before the screen is created.
        for (const auto & object : table->GetLevelFolders()[0]->GetObjects()) {
            object->GetGameState().Reset();
        }
        // Only the crate is drag-enabled, so only pressing on it starts a drag.
        Crate().SetDragEnabled(true);
        screen = LocationScreen::Create(*setup.context, *table, zyn::ProgressInfo::NoProgress(), nullptr);
        // The sink is added after the screen is created and before the loop begins, so every drag
        // event of a test is logged.
        table->AddSink(log);
        table->Signal(&LocationEventSink::OnBeginLocationLoop, *table);
        // Value-initialised, so every button reads as released when the pointer enters.
        const bool released[zyn::MouseInput::c_ButtonCount] = {};
        Mouse().FireMouseEnter(PointT<int>(0, 0), released);
    }
    ~DragSentryTest() override
    {
        // The log is a member destroyed before the table, so it is removed here to keep the table
        // from signalling a destroyed sink.
        table->RemoveSink(log);
        // One test detaches and nulls the screen itself, so detaching here is skipped then.
        if (screen) {
            screen->DetachLocation();
        }
    }

    // Throws std::bad_cast if the crate site is not a background.
    LocBackground & Crate() const { return dynamic_cast<LocBackground &>(zyn::test::LevelObject(*table, "crate")); }
    zyn::MouseInput & Mouse() const { return setup.window->GetMouseInput(); }
    // The crate's centre (70, 115) is (140, 230) in the window.
    void PressCrate() const
    {
        Mouse().FireMouseMove(PointT<int>(140, 230));
        Mouse().FireMouseButtonDown(zyn::e_MouseButton::Left);
    }
    // Moving first makes the press land on the given point rather than wherever the pointer last
    // was.
    void ClickAt(const PointT<int> & point, zyn::e_MouseButton button = zyn::e_MouseButton::Left) const
    {
        Mouse().FireMouseMove(point);
        Mouse().FireMouseButtonDown(button);
        Mouse().FireMouseButtonUp(button);
    }
    // Press, move by (dx, dy) and release: a drag that may be sticky afterwards.
    void DragCrateBy(int dx, int dy) const
    {
        // A shift of 9 window pixels or less still counts as a click, so the release leaves the
        // drag sticky, while 10 pixels or more make it a held drag that drops on release.
        PressCrate();
        Mouse().FireMouseMove(PointT<int>(140 + dx, 230 + dy));
        Mouse().FireMouseButtonUp(zyn::e_MouseButton::Left);
    }
    // Read in world units: window pixels are halved, so a 9 pixel move gives 4.5.
    PointT<float> CrateTranslation() const { return Crate().GetImage().Placement().GetTranslation(); }

    zyn::test::LocationDataFolder data;
    zyn::test::ScreenSetup setup;
    zyn::RefCounterPtr<LocVocabulary> vocabulary;
    zyn::RefCounterPtr<Location> table;
    zyn::ScreenRefCounterPtr<LocationScreen> screen;
    DragLog log;
};

// The box's middle (230, 125) in the window.
const PointT<int> c_OverBox(460, 250);

TEST_F(DragSentryTest, AClickWithoutMovementMakesTheDragStickyUntilTheNextLeftClick)
{
    // 9 pixels stay below the threshold, so the release does not drop.
    DragCrateBy(9, 0);
    EXPECT_TRUE(screen->IsObjectDragging());
    EXPECT_TRUE(Crate().IsDragging());
    EXPECT_EQ(Crate().GetImage().GetRenderLayer(), LocRenderLocationTop);
    // The object keeps the offset at which it was taken: 9 pixels are 4.5 units.
    EXPECT_EQ(CrateTranslation(), PointT<float>(4.5f, 0.0f));
    EXPECT_EQ(log.events, std::vector<std::string>{"starting crate"});

    // The pointer is 320, 20 pixels from the press, which is 160, 10 units of translation.
    Mouse().FireMouseMove(c_OverBox);
    EXPECT_EQ(CrateTranslation(), PointT<float>(160.0f, 10.0f));
    // Both the crate and the box lie under the point, so the drop names both; the accepted drop
    // puts the crate back at 0,0 on layer 2.
    ClickAt(c_OverBox);
    EXPECT_EQ(log.events, (std::vector<std::string>{"starting crate", "drop crate on crate box", "result 0",
                                                     "ended crate at 0,0 layer 2"}));
    EXPECT_FALSE(screen->IsObjectDragging());
    EXPECT_FALSE(Crate().IsDragging());
}

TEST_F(DragSentryTest, AHeldDragOfTheThresholdDropsAtTheRelease)
{
    // A move of exactly 10 pixels on either axis, horizontally or upwards, is enough to make the
    // drag a held one.
    for (const PointT<int> & step : {PointT<int>(10, 0), PointT<int>(0, -10)}) {
        log.events.clear();
        PressCrate();
        Mouse().FireMouseMove(PointT<int>(140 + step.x, 230 + step.y));
        Mouse().FireMouseMove(c_OverBox);
        Mouse().FireMouseButtonUp(zyn::e_MouseButton::Left);
        EXPECT_EQ(log.events, (std::vector<std::string>{"starting crate", "drop crate on crate box", "result 0",
                                                         "ended crate at 0,0 layer 2"}));
        EXPECT_FALSE(screen->IsObjectDragging());
    }
    // A held drop that the scripts refuse ends the drag all the same.
    log.events.clear();
    log.answer = CombineWrong;
    // Released at 340, 230, the crate sits at 150 to 190 units across, clear of the box starting
    // at 200, so only the crate itself is hit.
    DragCrateBy(200, 0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"starting crate", "drop crate on crate", "result 4",
                                                     "ended crate at 0,0 layer 2"}));
    EXPECT_FALSE(screen->IsObjectDragging());
}

TEST_F(DragSentryTest, ARefusedStickyDropStaysOnThePointerAndARightClickCancelsIt)
{
    log.answer = CombineWrong;
    DragCrateBy(0, 0);
    // The refused click keeps the drag, and the crate stays shifted by 160, 10.
    ClickAt(c_OverBox);
    EXPECT_TRUE(screen->IsObjectDragging());
    EXPECT_EQ(CrateTranslation(), PointT<float>(160.0f, 10.0f));
    // A middle click neither drops nor cancels.
    ClickAt(c_OverBox, zyn::e_MouseButton::Middle);
    EXPECT_TRUE(screen->IsObjectDragging());
    ClickAt(c_OverBox, zyn::e_MouseButton::Right);
    // The right click adds a second result line with no new drop: a cancel.
    EXPECT_EQ(log.events, (std::vector<std::string>{"starting crate", "drop crate on crate box", "result 4", "result 2",
                                                     "ended crate at 0,0 layer 2"}));
    EXPECT_FALSE(screen->IsObjectDragging());
}

TEST_F(DragSentryTest, EscapeEndsOnlyAStickyDrag)
{
    zyn::KeyboardInput & keys = setup.window->GetKeyboardInput();
    PressCrate();
    // A 60 pixel move makes this a held drag, which Escape does not end.
    Mouse().FireMouseMove(PointT<int>(200, 230));
    keys.FireKeyDown(zyn::e_Key::Escape, false);
    keys.FireKeyUp(zyn::e_Key::Escape);
    EXPECT_TRUE(screen->IsObjectDragging());
    // A right click during a held drag does nothing either.
    Mouse().FireMouseButtonDown(zyn::e_MouseButton::Right);
    Mouse().FireMouseButtonUp(zyn::e_MouseButton::Right);
    EXPECT_TRUE(screen->IsObjectDragging());
    // Refusing the release still ends a held drag, as in the earlier test.
    log.answer = CombineWrong;
    Mouse().FireMouseButtonUp(zyn::e_MouseButton::Left);
    EXPECT_FALSE(screen->IsObjectDragging());

    log.events.clear();
    // 3, 3 is below the threshold, so the drag stays sticky and Escape cancels it without a drop
    // line.
    DragCrateBy(3, 3);
    keys.FireKeyDown(zyn::e_Key::Escape, false);
    keys.FireKeyUp(zyn::e_Key::Escape);
    EXPECT_EQ(log.events, (std::vector<std::string>{"starting crate", "result 2", "ended crate at 0,0 layer 2"}));
    EXPECT_FALSE(screen->IsObjectDragging());
}

TEST_F(DragSentryTest, TheEndOfTheLoopCancelsAnyDrag)
{
    for (const bool sticky : {false, true}) {
        log.events.clear();
        // The previous iteration ended the loop, so it is begun again before each press.
        table->Signal(&LocationEventSink::OnBeginLocationLoop, *table);
        PressCrate();
        if (sticky) {
            // Without movement the release leaves a sticky drag; otherwise the button stays held.
            Mouse().FireMouseButtonUp(zyn::e_MouseButton::Left);
        }
        table->Signal(&LocationEventSink::OnEndLocationLoop, *table);
        EXPECT_EQ(log.events, (std::vector<std::string>{"starting crate", "result 2", "ended crate at 0,0 layer 2"}))
            << sticky;
        EXPECT_FALSE(screen->IsObjectDragging());
        // The release after the end of the loop finds no drag to drop.
        Mouse().FireMouseButtonUp(zyn::e_MouseButton::Left);
        // Still three lines: nothing was added after the cancel.
        EXPECT_EQ(log.events.size(), 3u);
    }
}

TEST_F(DragSentryTest, ASinkMayHandOverAnotherBackgroundToCarry)
{
    // The box is handed over at the start, so the box is carried and dropped, and the crate itself
    // never drags.
    log.replacement = &zyn::test::LevelObject(*table, "box");
    // 100 pixels move the box 50 units to 250 to 310, so only the box is under the drop.
    DragCrateBy(100, 0);
    // The box was carried, 50 units to the right, and is back in its place.
    EXPECT_EQ(log.events, (std::vector<std::string>{"starting crate", "drop box on box", "result 0",
                                                     "ended box at 0,0 layer 2"}));
    EXPECT_FALSE(Crate().IsDragging());
}

TEST_F(DragSentryTest, ALiftedFingerDropsWhateverTheAnswer)
{
    zyn::TouchInput & touch = setup.window->GetTouchInput();
    using zyn::TouchInfo;
    using zyn::e_TouchPhase;
    log.answer = CombineWrong;
    // The touch starts on the crate's centre, the same point the mouse presses.
    touch.FireTouchesBegan({TouchInfo(PointT<int>(140, 230), e_TouchPhase::Began)});
    touch.FireTouchesMoved({TouchInfo(c_OverBox, e_TouchPhase::Moved)});
    EXPECT_EQ(CrateTranslation(), PointT<float>(160.0f, 10.0f));
    // Lifting the finger drops even though the answer refuses, unlike a sticky mouse drop.
    touch.FireTouchesEnded({TouchInfo(c_OverBox, e_TouchPhase::Ended)});
    EXPECT_EQ(log.events, (std::vector<std::string>{"starting crate", "drop crate on crate box", "result 4",
                                                     "ended crate at 0,0 layer 2"}));
    EXPECT_FALSE(screen->IsObjectDragging());
}

TEST_F(DragSentryTest, AScreenLettingItsLocationGoEndsTheDragAndLaterInputIsHarmless)
{
    // A sticky drag, so it is still active when the screen detaches.
    DragCrateBy(0, 0);
    ASSERT_TRUE(screen->IsObjectDragging());
    // Detaching logs a cancel: a result line with no drop, then the crate back in place.
    screen->DetachLocation();
    screen = nullptr;
    EXPECT_EQ(log.events, (std::vector<std::string>{"starting crate", "result 2", "ended crate at 0,0 layer 2"}));
    EXPECT_FALSE(Crate().IsDragging());
    // None of these clicks, keys or loop ends adds a line once the screen has let the location go.
    ClickAt(c_OverBox);
    ClickAt(c_OverBox, zyn::e_MouseButton::Right);
    setup.window->GetKeyboardInput().FireKeyUp(zyn::e_Key::Escape);
    table->Signal(&LocationEventSink::OnEndLocationLoop, *table);
    EXPECT_EQ(log.events.size(), 3u);
}

} // namespace
} // namespace TarnelCore
