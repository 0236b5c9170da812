// The passages of the hall on a test screen with a 60 Hz clock: swipe directions, the four
// pictures states with the opening animation, cursor and tooltip, the exit rules, the saved
// flags, the change reports and the way marker.
#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "engine/shell/GestureEvent.h"
#include "engine/graphics/view/CoordConv.h"
#include "engine/tobjects/TObject.h"
#include "game/locations/LocAnimation.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObjectDesignPart.h"
#include "game/locations/LocPassage.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/LocationEventRecords.h"
#include "game/services/GameExtraSettingsObserver.h"

#include "support/HallLocation.h"
#include "support/LogCapture.h"
#include "support/ScreenSetup.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"
#include "support/TestLocObjects.h"
#include "support/XmlText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::HasSubstr;
using zyn::RefCounterPtr;

// One frame of the test's 60 Hz clock; Step counts its seconds in these frames.
constexpr float c_Frame = 1.0f / 60.0f;

// Marker sections beside the hall's own: "Size" 0 and below, and a low "MaxScale".
const char * const c_MarkerSections =
    "<MarkerTests><Zero><TImage><ActivePassage><Source>gfx/marker</Source><Size>0</Size></ActivePassage></TImage>"
    "</Zero><Negative><TImage><ActivePassage><Source>gfx/marker</Source><Size>-5</Size></ActivePassage></TImage>"
    "</Negative><Capped><TImage><ActivePassage><Source>gfx/marker</Source><Size>10</Size><MaxScale>1.5</MaxScale>"
    "</ActivePassage></TImage></Capped></MarkerTests>";

// Gives an empty root element to Write or Save into; the tests read it back with GetString and a
// default of "none", so "none" means the key was not written.
RefCounterPtr<zyn::XmlNode> NewNode(const std::string & name)
{
    RefCounterPtr<zyn::XmlNode> node;
    zyn::XmlFactory::CreateNewRoot(name, node);
    return node;
}

// The changes of objects and the passage events in order, with the clicked world point.
class ChangeLog : public LocationEventSink {
public:
    // Adds one name each time the location reports a changed object.
    // EveryChangeOfTheOpenFlagIsReported uses this to check that setting an unchanged flag adds
    // nothing.
    void OnObjectChanged(Location &, LocObject & object) override { changes.push_back(object.GetName()); }
    void OnPassageWantEnter(Location &, PassageEnterRequest * request) override
    {
        passages.push_back("WantEnter " + request->passage->GetName());
    }
    void OnPassageClicked(Location &, PassageClickInfo * info) override
    {
        // The world point is cut to whole units, so the click test builds its expected text the
        // same way from the window point mapped back to the world.
        passages.push_back("Clicked " + info->passage->GetName() + " " + std::to_string(static_cast<int>(info->point.x)) +
                           "," + std::to_string(static_cast<int>(info->point.y)));
    }

    // Names of changed objects, in the order they were reported.
    std::vector<std::string> changes;
    // Passage reports in order: "WantEnter <name>" and "Clicked <name> x,y".
    std::vector<std::string> passages;
};

class LocPassageTest : public ::testing::Test {
protected:
    // The hall data is written with the extra marker sections, so Build can later load
    // "project/MarkerTests/..." in place of the hall's own effects.
    void SetUp() override
    {
        // The test needs the "convert" and "compare" programs on the path.
        VELMO_REQUIRE_PROGRAMS("convert", "compare");
        zyn::test::WriteHallLocation(data, c_MarkerSections);
        screen = new zyn::test::TestLocationScreen(data, *setup.context);
        screen->SetActivationAllowed(true);
        Build("project/Screens/Location/Effects");
    }
    void TearDown() override { Drop(); }
    // Removes the sink before the screen is detached and clears hall, so a second call does
    // nothing. Build and TearDown both call it.
    void Drop()
    {
        if (hall) {
            hall->RemoveSink(log);
            hall->DetachScreen();
            hall = nullptr;
        }
    }
    // Rebuilds the hall from scratch so that the effect objects named by effects, such as a marker
    // section, are loaded before the Location that uses them is made. The steps run in this order:
    // load the effects, create the location, reset its game state, attach the screen, add the
    // sink.
    void Build(const std::string & effects)
    {
        Drop();
        screen->LoadEffectObjects(effects);
        hall = new Location("hall", *vocabulary);
        hall->GetGameState().ResetGameState(true);
        hall->AttachScreen(*screen, zyn::ProgressInfo::NoProgress());
        hall->AddSink(log);
    }
    LocPassage & Door() const { return zyn::test::HallPassage(*hall, "door"); }
    LocPassage & Arch() const { return zyn::test::HallPassage(*hall, "arch"); }
    // Rounds to the nearest whole number of frames. Step(c_Frame) runs 1 frame and Step(1.0f) runs
    // 60, each one a Calc of the root layer.
    void Step(float seconds) const
    {
        for (int i = 0; i < static_cast<int>(seconds / c_Frame + 0.5f); ++i) {
            hall->GetRootLayer().Calc(c_Frame);
        }
    }
    // "open", "closed", "swing" for what shows of the door, in that order.
    std::string DoorShows() const
    {
        // Names are joined with single spaces. With nothing visible the result is just " @" and
        // the state, as in " @0".
        std::string shown;
        const auto add = [&shown](bool on, const char * name) {
            if (on) {
                shown += (shown.empty() ? "" : " ") + std::string(name);
            }
        };
        add(Door().GetOpenImage().IsVisible(), "open");
        add(Door().GetClosedImage().IsVisible(), "closed");
        add(Door().GetOpenAnimation()->IsExisting(), "swing");
        // The visual state the tests expect is 0 while closed, 1 while the swing plays and 2 once
        // open.
        return shown + " @" + std::to_string(Door().GetVisualState());
    }
    // Writes the active player's "framework" data file with ExpertMode set as asked, then has the
    // observer reload it. The directory is created first because the data file is written inside
    // it.
    static void SetExpertMode(bool on)
    {
        zyn::Player & player = zyn::PlayerManager::Instance().GetActivePlayer();
        std::filesystem::create_directories(player.DataStorage().GetDataDirectory());
        zyn::test::WriteFileBytes(player.DataStorage().GetDataFilePath("framework"),
                                  std::string("<framework><ExpertMode>") + (on ? "true" : "false") +
                                      "</ExpertMode></framework>");
        GameExtraSettingsObserver::Instance().LoadSettings(player);
    }

    zyn::test::LocationDataFolder data;
    zyn::test::ScreenSetup setup;
    RefCounterPtr<LocVocabulary> vocabulary = new LocVocabulary;
    RefCounterPtr<zyn::test::TestLocationScreen> screen;
    RefCounterPtr<Location> hall;
    ChangeLog log;
};

// Each text maps to a direction. In this table "left" gives x 1, while "right" and "east" give x
// -1. "up" and "forward" give y 1, "back" gives y -1 whatever its case, and the empty text gives
// (1, 0).
TEST(LocPassageSwipeTest, TheCursorsWordsGiveTheDirection)
{
    const struct {
        const char * text;
        int x;
        int y;
    } cases[] = {
        {"arrow_left", 1, 0},   {"go_up_right", -1, 1}, {"BACK", 0, -1}, {"down and up", 0, -1},
        {"", 1, 0},             {"north-west", 1, 1},   {"east", -1, 0}, {"forward", 0, 1},
    };
    for (const auto & c : cases) {
        // The text is streamed into the failure message so the failing case is named.
        EXPECT_EQ(LocPassageSettings::SwipeDirectionFromText(c.text), zyn::PointT<int>(c.x, c.y)) << c.text;
    }
}

// The cursor "exit_left" stands for (1, 0). An explicit "0, 0", or a SwipeDirection that does not
// parse, leaves the cursor's direction in place and nothing is written. Only a direction that
// differs from the cursor's, here "0, -1", is read and written back.
TEST_F(LocPassageTest, SettingsReadAndWriteTheDirectionOnlyWhenItIsNotTheCursors)
{
    const struct {
        const char * settings;
        int x;
        int y;
        const char * written;
    } cases[] = {
        {"<CursorName>exit_left</CursorName>", 1, 0, nullptr},
        {"<CursorName>exit_left</CursorName><SwipeDirection>0, 0</SwipeDirection>", 1, 0, nullptr},
        {"<CursorName>exit_left</CursorName><SwipeDirection>0, -1</SwipeDirection>", 0, -1, "0, -1"},
        {"<CursorName>exit_up</CursorName><SwipeDirection>broken</SwipeDirection>", 0, 1, nullptr},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.settings);
        const RefCounterPtr<zyn::XmlNode> node = zyn::test::ParseXml(
            std::string("<Object20><GotoLocation>garden</GotoLocation>") + c.settings + "</Object20>");
        // The same door reads every case, so each Read has to replace what the case before it set.
        Door().Read(*node);
        EXPECT_EQ(Door().GetSwipeDirection(), zyn::PointT<int>(c.x, c.y));
        const RefCounterPtr<zyn::XmlNode> written = NewNode("Object20");
        Door().Write(*written);
        EXPECT_EQ(written->GetString("SwipeDirection", "none"), c.written ? c.written : "none");
        EXPECT_EQ(written->GetString("GotoLocation", "none"), "garden");
        // InitiallyOpen is never given here, and Write leaves it out.
        EXPECT_EQ(written->GetString("InitiallyOpen", "none"), "none");
    }
    // The sounds are only stored.
    const RefCounterPtr<zyn::XmlNode> sounds = zyn::test::ParseXml(
        "<Object20><ClosedCadiSound>locked</ClosedCadiSound><EnterCadiSound>creak</EnterCadiSound></Object20>");
    // This node has no CursorName, so after the Read the written CursorName is present but empty,
    // not "none".
    Door().Read(*sounds);
    EXPECT_EQ(Door().GetClosedCadiSound(), "locked");
    EXPECT_EQ(Door().GetEnterCadiSound(), "creak");
    const RefCounterPtr<zyn::XmlNode> written = NewNode("Object20");
    Door().Write(*written);
    EXPECT_EQ(written->GetString("EnterCadiSound", ""), "creak");
    EXPECT_EQ(written->GetString("CursorName", "none"), "");
}

TEST_F(LocPassageTest, OpeningPlaysTheAnimationBetweenThePictures)
{
    // The door starts closed. SetOpen(true, false) changes nothing until the next Step.
    EXPECT_EQ(DoorShows(), "closed @0");
    Door().SetOpen(true, false);
    EXPECT_EQ(DoorShows(), "closed @0");
    Step(c_Frame);
    EXPECT_EQ(DoorShows(), "swing @1");
    // After one frame plus 2.5 of the swing's frame times the swing still plays. One more frame
    // time ends it, and the open picture shows.
    Step(2.5f * zyn::test::c_SwingFrameTime);
    EXPECT_EQ(DoorShows(), "swing @1");
    Step(zyn::test::c_SwingFrameTime);
    EXPECT_EQ(DoorShows(), "open @2");

    // No closing animation: the closed picture at the next step.
    Door().SetOpen(false, false);
    Step(c_Frame);
    EXPECT_EQ(DoorShows(), "closed @0");

    // A picture standing in for the other switches at once.
    Door().SetShowClosedAsOpen(true);
    // While ShowClosedAsOpen is set, the closed state shows the open picture. Opening then jumps
    // straight to state 2 with no swing.
    EXPECT_EQ(DoorShows(), "open @0");
    Door().SetOpen(true, false);
    EXPECT_EQ(DoorShows(), "open @2");
    Step(c_Frame);
    EXPECT_EQ(DoorShows(), "open @2");
    Door().SetShowOpenAsClosed(true);
    // ShowOpenAsClosed shows the closed picture at state 2 without changing the state.
    EXPECT_EQ(DoorShows(), "closed @2");

    // Hidden, nothing shows and nothing plays; shown again, the due picture is there.
    Door().SetShowClosedAsOpen(false);
    Door().SetShowOpenAsClosed(false);
    Door().SetOpen(false, true);
    Door().SetHidden(true);
    Door().SetOpen(true, false);
    Step(1.0f);
    // While hidden, the state stays 0 even after a second of opening, and no picture or swing
    // shows.
    EXPECT_EQ(DoorShows(), " @0");
    Door().SetHidden(false);
    // Once unhidden, the door goes straight to the open picture at state 2.
    EXPECT_EQ(DoorShows(), "open @2");

    // The arch has one picture for both states.
    EXPECT_FALSE(Arch().HasSeparateClosedImage());
    EXPECT_TRUE(Arch().GetOpenImage().IsVisible());
}

TEST_F(LocPassageTest, CursorAndTooltipOnlyWhileThePassageCanBeEntered)
{
    // The language is set to "EN" so the tooltip reads "Garden". The previous language is restored
    // at the end.
    const std::string language = zyn::ResourceLoader::Instance().GetLanguageId();
    zyn::ResourceLoader::Instance().SetLanguageId("EN");
    const struct {
        const char * what;
        bool open;
        bool search;
        const char * allowedExit;
        bool canEnter;
    } cases[] = {
        {"closed", false, false, nullptr, false},
        {"open", true, false, nullptr, true},
        {"open during a search", true, true, nullptr, false},
        {"open, exits blocked to elsewhere", true, false, "cellar", false},
        {"open, exits blocked to its target", true, false, "garden", true},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.what);
        LocationGameState & state = hall->GetGameState();
        state.SetSearchInProgress(c.search);
        state.RemoveExitBlock();
        if (c.allowedExit) {
            // The block names the one exit still allowed. The door's target is "garden", so only
            // the "garden" case can still be entered.
            state.SetExitBlock("blocked", c.allowedExit);
        }
        Door().SetOpen(c.open, true);
        EXPECT_EQ(Door().CanEnter(), c.canEnter);
        std::string cursor = "untouched";
        std::string tooltip = "untouched";
        // The cursor and tooltip are written even when the door cannot be entered: both come back
        // empty, and the stale "untouched" text is cleared.
        EXPECT_EQ(Door().GetCursorName(cursor, false), c.canEnter);
        Door().GetTooltipText(tooltip);
        EXPECT_EQ(cursor, c.canEnter ? "cursor_up" : "");
        EXPECT_EQ(tooltip, c.canEnter ? "Garden" : "");
    }
    // Without an entry the tooltip shows its key.
    hall->GetGameState().RemoveExitBlock();
    hall->GetGameState().SetSearchInProgress(false);
    std::string tooltip;
    Arch().GetTooltipText(tooltip);
    // The arch's target "cellar" has no text entry, so its tooltip is the key wrapped in question
    // marks.
    EXPECT_EQ(tooltip, "?LocationNames/loc_cellar?");
    zyn::ResourceLoader::Instance().SetLanguageId(language);
}

TEST_F(LocPassageTest, ResetAndLoadOfTheThreeFlags)
{
    // All three door flags are set. The arch is opened too, though the reset below shows that it
    // already starts open.
    Door().SetOpen(true, true);
    Door().SetShowClosedAsOpen(true);
    Door().SetShowOpenAsClosed(true);
    Arch().SetOpen(true, true);
    const RefCounterPtr<zyn::XmlNode> door = NewNode("Object");
    const RefCounterPtr<zyn::XmlNode> arch = NewNode("Object");
    Door().Save(*door);
    Arch().Save(*arch);
    EXPECT_EQ(door->GetString("PassageOpen", "none"), "true");
    EXPECT_EQ(door->GetString("ShowClosedAsOpen", "none"), "true");
    EXPECT_EQ(door->GetString("ShowOpenAsClosed", "none"), "true");
    // The arch's open flag is not saved: it equals the open state the arch is reset to.
    EXPECT_EQ(arch->GetString("PassageOpen", "none"), "none");

    // ResetGameState(false) closes the door and clears ShowClosedAsOpen, but ShowOpenAsClosed
    // keeps its value.
    hall->GetGameState().ResetGameState(false);
    EXPECT_FALSE(Door().IsOpen());
    EXPECT_FALSE(Door().GetShowClosedAsOpen());
    EXPECT_TRUE(Door().GetShowOpenAsClosed());
    EXPECT_TRUE(Arch().IsOpen());

    Door().SetShowOpenAsClosed(false);
    // Load brings back all three saved flags, including the ShowOpenAsClosed cleared just before.
    Door().Load(*door);
    EXPECT_TRUE(Door().IsOpen());
    EXPECT_TRUE(Door().GetShowClosedAsOpen());
    EXPECT_TRUE(Door().GetShowOpenAsClosed());
    const RefCounterPtr<zyn::XmlNode> closed = zyn::test::ParseXml(
        "<Object><PassageOpen>false</PassageOpen></Object>");
    // An explicit false closes the arch, which starts open.
    Arch().Load(*closed);
    EXPECT_FALSE(Arch().IsOpen());
}

TEST_F(LocPassageTest, EveryChangeOfTheOpenFlagIsReported)
{
    // Here is how the calls are reported. Opening the door reports "door". Opening it again
    // changes nothing. Closing the arch, which starts open, reports "arch". ShowClosedAsOpen is
    // not reported. Closing the door reports "door".
    Door().SetOpen(true, false);
    Door().SetOpen(true, true);
    Arch().SetOpen(false, false);
    Door().SetShowClosedAsOpen(true);
    Door().SetOpen(false, true);
    EXPECT_EQ(log.changes, (std::vector<std::string>{"door", "arch", "door"}));
}

TEST_F(LocPassageTest, AClickOnAnOpenPassageAsksToEnterThenReportsTheWorldPoint)
{
    // Events are turned on before clicking so that the passage reports reach log.
    hall->SetEventsEnabled(true);
    const zyn::PointT<float> world(220.0f, 150.0f);
    const zyn::PointT<int> window = screen->GetCoordConv().WorldToWindow(world);
    // A click is a hit test at one window point followed by ClickUp, which returns the object that
    // took the click, or null.
    const auto click = [this](const zyn::PointT<int> & point) {
        LocObjectList hits;
        hall->HitTest(point, point, hits, HitTestClick);
        return hall->ClickUp(hits, point);
    };
    // Beside the passages: the wall alone.
    EXPECT_EQ(click(screen->GetCoordConv().WorldToWindow(zyn::PointT<float>(20.0f, 250.0f))).Get(), nullptr);
    EXPECT_TRUE(log.passages.empty());

    Door().SetOpen(true, true);
    EXPECT_EQ(click(window).Get(), static_cast<LocObject *>(&Door()));
    // The expected point is the window point mapped back to the world, because converting to whole
    // pixels may move it. WantEnter is reported before Clicked.
    const zyn::PointT<float> back = screen->GetCoordConv().WindowToWorld(window);
    EXPECT_EQ(log.passages, (std::vector<std::string>{"WantEnter door", "Clicked door " +
                                                                            std::to_string(static_cast<int>(back.x)) +
                                                                            "," + std::to_string(static_cast<int>(back.y))}));
}

TEST_F(LocPassageTest, ATwoTouchSwipePicksTheNearestPassageThatCanBeEntered)
{
    hall->SetEventsEnabled(true);
    // Door and arch both answer the upward swipe; their centres lie 100 units apart.
    const float doorX = static_cast<float>(zyn::test::c_DoorLeft + zyn::test::c_PassageWidth / 2);
    const float archX = static_cast<float>(zyn::test::c_ArchLeft + zyn::test::c_PassageWidth / 2);
    const struct {
        const char * what;
        float endX;
        bool doorOpen;
        bool archOpen;
        const char * entered;
    } cases[] = {
        {"nearer the door", doorX + 10.0f, true, true, "door"},
        {"half way: the upper one", (doorX + archX) / 2.0f, true, true, "arch"},
        {"nearer the arch, which is closed", archX, true, false, "door"},
        {"both closed: the nearest", archX - 10.0f, false, false, "arch"},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.what);
        Door().SetOpen(c.doorOpen, true);
        Arch().SetOpen(c.archOpen, true);
        log.passages.clear();
        zyn::GestureEvent gesture;
        // An upward vertical swing made with two touches, which is the direction both passages
        // answer here.
        gesture.vertical = 1;
        gesture.touchCount = 2;
        gesture.end = screen->GetCoordConv().WorldToWindow(zyn::PointT<float>(c.endX, Door().GetCenter().y));
        // The start lies 100 window pixels from the end along y. The end is at the door's centre
        // height, at the case's x.
        gesture.start = gesture.end + zyn::PointT<int>(0, 100);
        EXPECT_TRUE(hall->SwipeToPassage(gesture));
        // Each swipe gives exactly two reports, and the first one names the passage being entered.
        ASSERT_EQ(log.passages.size(), 2u);
        EXPECT_EQ(log.passages[0], std::string("WantEnter ") + c.entered);
    }
}

TEST_F(LocPassageTest, TheMarkerShowsOnlyOnAMarkedPassageThatCanBeEnteredOutsideExpertMode)
{
    // The marker must exist for its visibility to be checked at all.
    ASSERT_NE(Door().GetMarker(), nullptr);
    const struct {
        const char * what;
        bool open;
        bool marked;
        bool blocked;
        bool expert;
        bool visible;
    } cases[] = {
        {"open and marked", true, true, false, false, true},
        {"not marked", true, false, false, false, false},
        {"closed", false, true, false, false, false},
        {"blocked", true, true, true, false, false},
        {"expert mode", true, true, false, true, false},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.what);
        SetExpertMode(c.expert);
        hall->GetGameState().RemoveExitBlock();
        if (c.blocked) {
            // The block allows only "cellar", so the door, whose target is "garden", cannot be
            // entered.
            hall->GetGameState().SetExitBlock("blocked", "cellar");
        }
        Door().SetOpen(c.open, true);
        Door().SetMarked(c.marked);
        // One frame lets the marker's visibility follow the new state.
        Step(c_Frame);
        EXPECT_EQ(Door().IsMarkerVisible(), c.visible);
    }
    // Expert mode is switched off again because it is kept in the player's data file, not in this
    // fixture.
    SetExpertMode(false);
}

TEST_F(LocPassageTest, TheMarkerIsScaledByItsSizeWithinItsLimits)
{
    // A size of 0 or less takes the default of 100, as the limit of "Size" says where the
    // settings' check names it.
    const struct {
        const char * effects;
        float scale;
    } cases[] = {
        // The door's picture is 80 x 160: its smaller side, 80, over "Size".
        {"project/Screens/Location/Effects", 2.0f},
        {"project/MarkerTests/Zero", 1.0f},
        {"project/MarkerTests/Negative", 1.0f},
        {"project/MarkerTests/Capped", 1.5f},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.effects);
        // The capture is made before Build, so warnings from reading the effects are caught.
        const zyn::test::LogCapture capture;
        Build(c.effects);
        auto * graphic = dynamic_cast<zyn::CapableGraphic *>(Door().GetMarker()->GetGraphic());
        ASSERT_NE(graphic, nullptr);
        EXPECT_EQ(graphic->GetScaling(zyn::e_ValueTerm::Term0), zyn::PointT<float>(c.scale, c.scale));
        // The marker is placed at the door's centre.
        EXPECT_EQ(graphic->Placement().GetPositionTerm(zyn::e_ValueTerm::Term0), Door().GetCenter());
        // The reader says no second thing of the size.
        for (const std::string & warning : capture.Texts(zyn::e_LogRecord::Warning)) {
            EXPECT_EQ(warning.find("Size"), std::string::npos) << warning;
        }
    }
}

TEST_F(LocPassageTest, DesignPartsNameEachPictureAndTheOpenOneItsTarget)
{
    LocObjectDesignParts parts;
    static_cast<LocObject &>(Door()).GetDesign().GetDesignParts(parts);
    // The door has two parts, open first and then closed. Only the open one names the target in
    // its description.
    ASSERT_EQ(parts.size(), 2u);
    std::string name;
    parts[0]->GetName(name, false);
    EXPECT_EQ(name, "open");
    EXPECT_THAT(parts[0]->GetDescription(), HasSubstr(" Goto:garden"));
    EXPECT_THAT(parts[0]->GetSource(), HasSubstr("dooropen"));
    parts[1]->GetName(name, false);
    EXPECT_EQ(name, "closed");
    EXPECT_THAT(parts[1]->GetDescription(), ::testing::Not(HasSubstr("Goto:")));
    EXPECT_EQ(parts[1]->GetTypeName(), "passage");

    std::string key;
    static_cast<LocObject &>(Door()).GetDesign().GetGroupKey(key);
    // The door's group key joins its level folder and its name. The arch's is empty.
    EXPECT_EQ(key, "Level 1/door");
    static_cast<LocObject &>(Arch()).GetDesign().GetGroupKey(key);
    EXPECT_EQ(key, "");
    static_cast<LocObject &>(Door()).GetDesign().SetExtractId(30);
    // An extract id set on the door is also reported by the door's open animation.
    EXPECT_EQ(static_cast<LocObject *>(Door().GetOpenAnimation())->GetDesign().GetExtractId(), 30);
}

} // namespace
} // namespace TarnelCore
