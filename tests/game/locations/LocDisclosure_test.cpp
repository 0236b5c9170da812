// Disclosures of the hall driven by clicks injected into the location and a 60 Hz clock: the
// opener, the closer, clicks beside a close-up, fades, the events and the parameters.
#include "game/locations/LocDisclosure.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectFadeEffect.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/LocationEventRecords.h"

#include "support/HallLocation.h"
#include "support/ScreenSetup.h"
#include "support/SkipGuards.h"
#include "support/TestLocObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;

// Step rounds seconds / c_Frame to the nearest whole frame. For example, 0.25 s gives 15 frames
// and 1 s gives 60.
constexpr float c_Frame = 1.0f / 60.0f;

// Each opened and closed event, and whether each click ended handled.
class DisclosureLog : public LocationEventSink {
public:
    void OnDisclosureOpened(Location &, LocDisclosure & disclosure) override
    {
        events.push_back("opened " + disclosure.GetName());
    }
    void OnDisclosureClosed(Location &, LocDisclosure & disclosure) override
    {
        events.push_back("closed " + disclosure.GetName());
    }
    // Called once per ClickUp, after handling, so handled holds one entry per click.
    void OnObjectClickedPost(Location &, ObjectClickInfo * info) override { handled.push_back(info->handled); }

    std::vector<std::string> events;
    std::vector<bool> handled;
};

class LocDisclosureTest : public ::testing::Test {
public:
    void SetUp() override
    {
        VELMO_REQUIRE_PROGRAMS("convert", "compare");
        zyn::test::WriteHallLocation(data);
        Build();
    }
    // hall may still be null if SetUp stopped before Build.
    void TearDown() override
    {
        if (hall) {
            hall->RemoveSink(log);
            hall->DetachScreen();
        }
    }
    // Each call makes a new hall, resets its game state with true, creates the drawer, shelf and
    // blanket disclosures, and listens to it through log.
    void Build()
    {
        hall = new Location("hall", *vocabulary);
        hall->GetGameState().ResetGameState(true);
        zyn::test::CreateHallDisclosures(*hall);
        hall->AddSink(log);
    }

    LocDisclosure & Disclosure(const std::string & name) const { return *hall->GetGameState().FindDisclosure(name); }
    LocObject & Object(const std::string & name) const { return zyn::test::LevelObject(*hall, name); }
    float Alpha(const std::string & name) const
    {
        return Object(name).GetImage().GetAlpha(zyn::e_ValueTerm::Combined);
    }
    void Step(float seconds) const
    {
        for (int i = 0; i < static_cast<int>(seconds / c_Frame + 0.5f); ++i) {
            hall->GetRootLayer().Calc(c_Frame);
        }
    }
    // Passes the named level objects in the given order, with a ClickUp at (5, 5). An empty list
    // is a click on nothing.
    void Click(const std::vector<std::string> & names) const
    {
        LocObjectList objects;
        for (const std::string & name : names) {
            objects.emplace_back(&Object(name));
        }
        hall->ClickUp(objects, zyn::PointT<int>(5, 5));
    }

    zyn::test::LocationDataFolder data;
    zyn::test::ScreenSetup setup;
    // Declared before hall so that it exists when Build uses it.
    RefCounterPtr<LocVocabulary> vocabulary = new LocVocabulary;
    RefCounterPtr<Location> hall;
    DisclosureLog log;
    // A fade of the opener that no disclosure started.
    RefCounterPtr<LocObjectFadeEffect> fade;
};

TEST_F(LocDisclosureTest, ClicksOpenAndCloseAsTheKindAndTheFadesAllow)
{
    const struct Case {
        const char * what;
        const char * disclosure;
        std::function<void(LocDisclosureTest &)> prepare;
        std::vector<std::string> click;
        bool open;
        bool handled;
        std::vector<std::string> events;
    } cases[] = {
        {"the opener opens a close-up", "drawer", nullptr, {"knob", "wall"}, true, true, {"opened drawer"}},
        {"the closer of a closed one is handled and changes nothing", "drawer", nullptr, {"cross"}, false, true, {}},
        {"a click beside an open close-up closes it", "drawer",
         [](LocDisclosureTest & t) { t.Disclosure("drawer").SetOpen(true); }, {"wall"}, false, false,
         {"opened drawer", "closed drawer"}},
        {"a click on one of its objects keeps it open", "drawer",
         [](LocDisclosureTest & t) { t.Disclosure("drawer").SetOpen(true); }, {"pen", "wall"}, true, false,
         {"opened drawer"}},
        {"a click on nothing closes it once", "drawer",
         [](LocDisclosureTest & t) { t.Disclosure("drawer").SetOpen(true); }, {}, false, false,
         {"opened drawer", "closed drawer"}},
        {"the closer closes an open one", "drawer",
         [](LocDisclosureTest & t) { t.Disclosure("drawer").SetOpen(true); }, {"cross"}, false, true,
         {"opened drawer", "closed drawer"}},
        {"a movable one stays open on a click beside it", "shelf",
         [](LocDisclosureTest & t) {
             // One second lets the shelf's opening fades end before the click.
             t.Disclosure("shelf").SetOpen(true);
             t.Step(1.0f);
         },
         {"wall"}, true, false, {"opened shelf"}},
        {"a cover stays open on a click on nothing", "blanket",
         [](LocDisclosureTest & t) {
             t.Disclosure("blanket").SetOpen(true);
             t.Step(1.0f);
         },
         {}, true, false, {"opened blanket"}},
        {"the closer is ignored while the opening fades run", "blanket",
         [](LocDisclosureTest & t) {
             t.Disclosure("blanket").SetOpen(true);
             // A quarter second is mid-fade, so the click on the latch is unhandled and the
             // blanket stays open.
             t.Step(0.25f);
         },
         {"latch"}, true, false, {"opened blanket"}},
        {"the closer works once the fades have ended", "blanket",
         [](LocDisclosureTest & t) {
             t.Disclosure("blanket").SetOpen(true);
             t.Step(1.0f);
         },
         {"latch"}, false, true, {"opened blanket", "closed blanket"}},
        {"the opener fading in does not open", "shelf",
         [](LocDisclosureTest & t) {
             // The lever starts invisible and fades in. After 15 frames it is still fading, and
             // the click neither opens the shelf nor is handled.
             t.Object("lever").GetImage().SetAlpha(0.0f, zyn::e_ValueTerm::Term0);
             t.fade = new LocObjectFadeEffect(t.Object("lever"), true);
             t.Step(0.25f);
         },
         {"lever"}, false, false, {}},
        {"the opener opens once it has faded in", "shelf",
         [](LocDisclosureTest & t) {
             t.Object("lever").GetImage().SetAlpha(0.0f, zyn::e_ValueTerm::Term0);
             // The same fade, but after 45 frames the lever counts as shown and opens the shelf.
             t.fade = new LocObjectFadeEffect(t.Object("lever"), true);
             t.Step(0.75f);
         },
         {"lever"}, true, true, {"opened shelf"}},
    };
    // Each case starts on a fresh hall and log. The old hall stops reporting to the log before the
    // log is reset, and is released when Build replaces it.
    for (const Case & c : cases) {
        SCOPED_TRACE(c.what);
        hall->RemoveSink(log);
        log = DisclosureLog();
        Build();
        if (c.prepare) {
            c.prepare(*this);
        }
        Click(c.click);
        EXPECT_EQ(Disclosure(c.disclosure).IsOpen(), c.open);
        // Exactly one click notification is expected, even for a click on no object.
        ASSERT_EQ(log.handled.size(), 1u);
        EXPECT_EQ(log.handled.front(), c.handled);
        EXPECT_EQ(log.events, c.events);
    }
}

TEST_F(LocDisclosureTest, ObjectsAndOpenerSwitchAtOnceForACloseupAndFadeOtherwise)
{
    // As created: objects hidden, openers shown, closers untouched.
    EXPECT_EQ(Alpha("note"), 0.0f);
    EXPECT_EQ(Alpha("pen"), 0.0f);
    EXPECT_EQ(Alpha("knob"), 1.0f);
    EXPECT_EQ(Alpha("books"), 0.0f);
    EXPECT_EQ(Alpha("lever"), 1.0f);
    EXPECT_EQ(Alpha("cross"), 1.0f);

    // A close-up switches at once: the objects are shown, the opener hidden, and no fade runs.
    Disclosure("drawer").SetOpen(true);
    EXPECT_EQ(Alpha("note"), 1.0f);
    EXPECT_EQ(Alpha("pen"), 1.0f);
    EXPECT_EQ(Alpha("knob"), 0.0f);
    EXPECT_FALSE(Disclosure("drawer").IsFading());

    // "ObjectFadeDuration" 0.5 s: half way after a quarter of a second.
    Disclosure("shelf").SetOpen(true);
    EXPECT_TRUE(Disclosure("shelf").IsFading());
    // 15 frames is 0.25 s, half of the 0.5 s duration, so both alphas are about 0.5 within a small
    // tolerance.
    Step(0.25f);
    EXPECT_NEAR(Alpha("books"), 0.5f, 0.02f);
    EXPECT_NEAR(Alpha("lever"), 0.5f, 0.02f);
    // 18 more frames make 33 in all, about 0.55 s, past the end. The bounds allow the alpha to
    // land beyond 0 or 1.
    Step(0.3f);
    EXPECT_GE(Alpha("books"), 1.0f);
    EXPECT_LE(Alpha("lever"), 0.0f);
    EXPECT_FALSE(Disclosure("shelf").IsFading());

    // Opening what is open signals nothing and starts no fade.
    Disclosure("shelf").SetOpen(true);
    EXPECT_FALSE(Disclosure("shelf").IsFading());
    // Only the two openings are logged; the repeated open adds nothing.
    EXPECT_EQ(log.events, (std::vector<std::string>{"opened drawer", "opened shelf"}));
}

TEST_F(LocDisclosureTest, ParameterPiecesNeedExactlyOneEqualsSign)
{
    const struct {
        const char * text;
        const char * name;
        const char * value;
    } cases[] = {
        {"center_master", "center_master", ""},
        {"a=b=c", "a", ""},
        {"open_sound=creak", "open_sound", "creak"},
        {"open_sound=creak, close_sound= bang", " close_sound", " bang"},
        {"x=1,x=2", "x", "2"},
        {"=empty", "", "empty"},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh disclosure for each case, so pieces from one text do not leak into the next.
        const RefCounterPtr<LocDisclosure> disclosure = new LocDisclosure(*hall, "test", LocDisclosure::Cover);
        disclosure->SetParameters(c.text);
        // The cases show pieces split at commas with no trimming, so " close_sound" keeps its
        // leading space. A piece with no '=' or with two of them gives "" for its name. A repeated
        // name takes the later value, and an empty name is allowed.
        EXPECT_EQ(disclosure->GetParameter(c.name), c.value);
    }
    // A later text adds to what is stored.
    LocDisclosure & drawer = Disclosure("drawer");
    drawer.SetParameters("open_sound=creak");
    // center_master comes from the drawer's setup and survives the new text.
    EXPECT_EQ(drawer.GetParameter("center_master"), "note");
    EXPECT_EQ(drawer.GetParameter("open_sound"), "creak");
    EXPECT_EQ(drawer.GetParameter("close_sound"), "");
}

TEST_F(LocDisclosureTest, TheShadeLayerIsTheCloseupsFirstObjectsLayer)
{
    // The shade layer is the layer of the close-up's first object, note. The shelf and the blanket
    // are not close-ups and have none.
    EXPECT_EQ(Disclosure("drawer").GetShadeLayer(), &Object("note").GetDesign().GetLayer());
    EXPECT_EQ(Disclosure("shelf").GetShadeLayer(), nullptr);
    EXPECT_EQ(Disclosure("blanket").GetShadeLayer(), nullptr);
    LocDisclosure & missing = hall->GetGameState().CreateDisclosure("missing", LocDisclosure::Closeup);
    missing.GetObjects() = {"nothing", "note"};
    // The first reference names no object, so there is no shade layer even though the second one,
    // note, exists.
    EXPECT_EQ(missing.GetShadeLayer(), nullptr);

    // References that name nothing are skipped: it still opens and signals.
    missing.SetOpen(true);
    EXPECT_EQ(log.events, std::vector<std::string>{"opened missing"});
}

TEST_F(LocDisclosureTest, CreatingAgainReplacesAndTheResetLetsGo)
{
    LocDisclosure & first = Disclosure("drawer");
    // The reference keeps the replaced disclosure alive after the game state drops it.
    const RefCounterPtr<LocDisclosure> old(&first);
    // Creating under an existing name replaces the entry, so the count stays at three and lookup
    // finds the new one.
    LocDisclosure & second = hall->GetGameState().CreateDisclosure("drawer", LocDisclosure::Movable);
    EXPECT_EQ(hall->GetGameState().FindDisclosure("drawer"), &second);
    EXPECT_EQ(hall->GetGameState().GetDisclosures().size(), 3u);
    EXPECT_EQ(hall->GetGameState().FindDisclosure("none"), nullptr);

    // The old one, though still held, listens no more than any other: its opener opens only the
    // new one, which has none.
    old->SetOpener("knob");
    Click({"knob"});
    // Clicking the knob opens the replaced disclosure and leaves the new Movable one, which was
    // given no opener, closed.
    EXPECT_TRUE(old->IsOpen());
    EXPECT_FALSE(second.IsOpen());

    // A reset with false leaves no disclosures at all.
    hall->GetGameState().ResetGameState(false);
    EXPECT_TRUE(hall->GetGameState().GetDisclosures().empty());
}

TEST_F(LocDisclosureTest, CenterOnMasterMovesTheObjectsUntilTheMasterStandsInTheMiddle)
{
    const RefCounterPtr<zyn::test::TestLocationScreen> screen = new zyn::test::TestLocationScreen(data, *setup.context);
    LocDisclosure & drawer = Disclosure("drawer");
    // Without an attached screen, centering moves nothing.
    drawer.CenterOnMaster();
    EXPECT_EQ(Object("note").GetImage().Placement().GetPositionTerm(zyn::e_ValueTerm::Term0).x, 0.0f);

    hall->AttachScreen(*screen, zyn::ProgressInfo::NoProgress());
    zyn::RectT<float> rect;
    screen->GetScreenRect(rect);
    // The offset is the screen rect's horizontal centre minus note's x, taken before the move.
    // Both objects start at Term0 x 0, so afterwards each holds exactly dx.
    const float dx = (rect.left + rect.right) / 2.0f - Object("note").GetPosition().x;
    drawer.CenterOnMaster();
    for (const char * name : {"note", "pen"}) {
        EXPECT_EQ(Object(name).GetImage().Placement().GetPositionTerm(zyn::e_ValueTerm::Term0).x, dx) << name;
    }
    // The opener is not one of the close-up's objects and is not moved.
    EXPECT_EQ(Object("knob").GetImage().Placement().GetPositionTerm(zyn::e_ValueTerm::Term0).x, 0.0f);
}

} // namespace
} // namespace TarnelCore
