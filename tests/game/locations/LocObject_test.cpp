/*
 * Tests a location object built over one search layer: its names and script references, position,
 * effects layer, XML settings and saved game state, cursor and tooltip texts, design description
 * and, on a test screen, finding and advice effects. The fixture parses a small layer tree, wraps
 * the "table top" layer in a TestLocObject and hooks a ReportLog onto the object's events, so
 * finding tests can check which reports fire and in what order. The derived fixture adds a test
 * location screen over the same data folder. The on-screen tests call Activate before showing
 * effects and call Deactivate afterwards.
 */
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/XmlNode.h"
#include "game/locations/LocAttributeManager.h"
#include "game/locations/LocAttributePivot.h"
#include "game/locations/LocEffectList.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObjectDesignPart.h"
#include "game/locations/LocObjectEventSink.h"

#include "support/LocationData.h"
#include "support/ScreenSetup.h"
#include "support/TestLocObjects.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::TestLocObject;

// Writes the object reports it hears as words.
class ReportLog : public LocObjectEventSink {
public:
    void OnObjectFound(LocObject & object) override { reports.push_back("found " + object.GetName()); }
    void OnObjectVanished(LocObject & object) override
    {
        // Records whether the object still exists when the vanish report fires; every finding case
        // expects "gone", so existence has already been cleared by then.
        reports.push_back(std::string("vanished ") + (object.GetGameState().IsExisting() ? "existing" : "gone"));
    }

    // Reports in the order heard; the finding test clears it before each case.
    std::vector<std::string> reports;
};


// A room with a table (the object under test, holding a "glow" layer and a mask) and a
// "lamp" layer elsewhere in the tree.
class LocObjectTest : public ::testing::Test {
protected:
    // Tree: room > Level > "table top" (ExtractId 17, rectangle whose centre is (200, 100), with
    // children "glow" and mask "shape"), plus a "lamp" background beside it under Level.
    LocObjectTest()
    {
        root = new LocLayer(*zyn::test::ParseXml(
                                LayerXml("Folder", "room")
                                    .Add(LayerXml("Folder", "Level")
                                             .Add(LayerXml("SearchObject", "table top")
                                                      .Key("ExtractId", "17")
                                                      .Key("Position", PositionText(100, 300, 50, 150))
                                                      .Add(LayerXml("Background", "glow"))
                                                      .Add(LayerXml("Mask", "shape")))
                                             .Add(LayerXml("Background", "lamp")))
                                    .Text()),
                            nullptr);
        // The path starts below the root, so the root's own name "room" is not part of it.
        table = new TestLocObject(*root->FindChild("Level/table top"), LocObjectSearch);
        // log is declared after table and so is destroyed first; removing the sink in the
        // destructor body, which runs before any member is destroyed, keeps table's events from
        // pointing at a dead log.
        table->GetObjectEvents().AddSink(log);
    }
    ~LocObjectTest() override { table->GetObjectEvents().RemoveSink(log); }

    // The element name matches ExtractId 17; as SettingsRoundTrip shows, a read resets every
    // setting missing from body to its default, so earlier calls do not carry over.
    void ReadSettings(const std::string & body)
    {
        table->GetSettings().Read(*zyn::test::ParseXml("<Object17>" + body + "</Object17>"));
    }

    // Declared first, so it is constructed before the layers and the object and destroyed after
    // them.
    zyn::test::LocationDataFolder data;
    RefCounterPtr<LocLayer> root;
    RefCounterPtr<TestLocObject> table;
    ReportLog log;
};

TEST_F(LocObjectTest, NameReferencesPositionAndEffectsLayer)
{
    // The layer name "table top" gives the name "table"; the full name keeps the whole path under
    // the root.
    EXPECT_EQ(table->GetName(), "table");
    EXPECT_EQ(table->GetFullName(), "Level/table top");
    table->SetTextId("ID4");
    // A reference matches the name, the text id or '~' plus the ExtractId, with exact letter case;
    // the wrong case, another id and the empty string match nothing.
    const std::vector<std::pair<std::string, bool>> references = {
        {"table", true}, {"ID4", true}, {"~17", true}, {"Table", false}, {"id4", false}, {"~18", false}, {"", false}};
    for (const auto & reference : references) {
        EXPECT_EQ(table->MatchesScriptReference(reference.first), reference.second) << reference.first;
    }
    // The script name takes the place of the layer's name everywhere.
    ReadSettings("<ScriptName>desk</ScriptName>");
    EXPECT_EQ(table->GetName(), "desk");
    EXPECT_TRUE(table->MatchesScriptReference("desk"));
    EXPECT_FALSE(table->MatchesScriptReference("table"));

    // The centre of the rectangle, else the pivot; the image's placement moves the centre.
    EXPECT_EQ(table->GetPosition(), zyn::PointT<float>(200, 100));
    ReadSettings("<Attributes><pivot><Pivot>10, 20</Pivot></pivot></Attributes>");
    EXPECT_EQ(table->GetPosition(), zyn::PointT<float>(10, 20));
    // A Term1 translation of (3, 4) moves the pivot (10, 20) to the centre (13, 24).
    table->GetImage().Placement().SetTranslation(zyn::PointT<float>(3, 4), zyn::e_ValueTerm::Term1);
    EXPECT_EQ(table->GetCenter(), zyn::PointT<float>(13, 24));

    // The effects layer is a path from the root; one that names nothing gives the last leaf.
    EXPECT_EQ(table->GetEffectsLayer().GetName(true), "Level/table top/shape");
    // The path is matched without letter case: "level/LAMP" finds "Level/lamp".
    ReadSettings("<EffectsLayer>level/LAMP</EffectsLayer>");
    EXPECT_EQ(table->GetEffectsLayer().GetName(true), "Level/lamp");
    ReadSettings("<EffectsLayer>Level/none</EffectsLayer>");
    EXPECT_EQ(table->GetEffectsLayer().GetName(true), "Level/table top/shape");
}

TEST_F(LocObjectTest, FreshObjectWritesNothing)
{
    // Both Write and Save leave defaults out, so a fresh, reset object leaves both roots empty.
    const RefCounterPtr<zyn::XmlNode> settings = zyn::test::NewXmlRoot("Object17");
    table->GetSettings().Write(*settings);
    const RefCounterPtr<zyn::XmlNode> state = zyn::test::NewXmlRoot("State");
    table->GetGameState().Reset();
    table->GetGameState().Save(*state);
    EXPECT_EQ(zyn::test::SaveXml(*settings), zyn::test::ExpectedXml("<Object17/>"));
    EXPECT_EQ(zyn::test::SaveXml(*state), zyn::test::ExpectedXml("<State/>"));
}

TEST_F(LocObjectTest, SettingsRoundTrip)
{
    // The order of elements here is the order Write must produce, since the written XML is
    // compared as text.
    const std::string full = "<Object17><ScriptName>desk</ScriptName><InitiallyExisting>false</InitiallyExisting>"
                             "<ClickSite>true</ClickSite><Optional>true</Optional>"
                             "<Attributes><pivot><Pivot>10, 20</Pivot></pivot></Attributes>"
                             "<EffectsLayer>Level/lamp</EffectsLayer><TextId>ID4</TextId><Motion><TimelineAnimation>"
                             "<FrameCount>1</FrameCount><FrameDisplayScale>200</FrameDisplayScale><ObjectAnimation>"
                             "<ObjectId>TimelineSpeed</ObjectId><KeyFrame><Type>speed</Type><Frame>0</Frame>"
                             "<FrameTime>1</FrameTime></KeyFrame></ObjectAnimation><ObjectAnimation>"
                             "<ObjectId>LocMotionSprite</ObjectId></ObjectAnimation><ObjectAnimation>"
                             "<ObjectId>TimelineEffect</ObjectId></ObjectAnimation></TimelineAnimation></Motion>"
                             "</Object17>";
    // "<Object17>" has 10 characters and "</Object17>" has 11, so this keeps the inner body only,
    // which ReadSettings wraps again.
    ReadSettings(full.substr(10, full.size() - 21));
    EXPECT_EQ(*table->GetTextId(), "ID4");
    ASSERT_NE(table->GetMotion(), nullptr);
    const RefCounterPtr<zyn::XmlNode> written = zyn::test::NewXmlRoot("Object17");
    table->GetSettings().Write(*written);
    // Only non-default values are written; each one here differs from its default, so the output
    // is exactly full.
    EXPECT_EQ(zyn::test::SaveXml(*written), zyn::test::ExpectedXml(full));

    // Reading again from nothing takes every default back: the motion goes too.
    ReadSettings("");
    EXPECT_EQ(table->GetMotion(), nullptr);
    EXPECT_TRUE(table->GetSettings().GetAttributes().empty());
    const RefCounterPtr<zyn::XmlNode> empty = zyn::test::NewXmlRoot("Object17");
    table->GetSettings().Write(*empty);
    EXPECT_EQ(zyn::test::SaveXml(*empty), zyn::test::ExpectedXml("<Object17/>"));
}

TEST_F(LocObjectTest, ClickSiteDefaultFollowsTheLayerType)
{
    // A mask is a click site unless its settings say otherwise, and only that is written.
    const RefCounterPtr<TestLocObject> mask = new TestLocObject(*root->FindChild("Level/table top/shape"),
                                                                LocObjectBackground);
    EXPECT_TRUE(mask->GetSettings().IsClickSite());
    EXPECT_FALSE(table->GetSettings().IsClickSite());
    // "0" reads as false and is written back as "false", the only value that differs from the
    // mask's defaults.
    mask->GetSettings().Read(*zyn::test::ParseXml("<Object0><ClickSite>0</ClickSite></Object0>"));
    const RefCounterPtr<zyn::XmlNode> written = zyn::test::NewXmlRoot("Object0");
    mask->GetSettings().Write(*written);
    EXPECT_EQ(zyn::test::SaveXml(*written), zyn::test::ExpectedXml("<Object0><ClickSite>false</ClickSite></Object0>"));
}

TEST_F(LocObjectTest, GameStateRoundTrip)
{
    // Within an id, a ':' in the saved text stands for a comma, since commas separate the ids;
    // "a:b" loads as "a,b".
    const std::string full = "<State><Existing>false</Existing><Hidden>true</Hidden>"
                             "<ShownAdvices>Glints,Sparks</ShownAdvices><Cursor>hnd</Cursor>"
                             "<TooltipId>drawer</TooltipId>"
                             "<Remarks><Remarks><Action></Action><Ids>first,a:b</Ids></Remarks>"
                             "<Remarks><Action>key</Action><Ids>third</Ids></Remarks></Remarks>"
                             "<Image><Translation>4, -2.5</Translation><Rotation>90</Rotation>"
                             "<RenderZOrder>LocLayerTop</RenderZOrder></Image></State>";
    // The advice words are read without letter case and the unknown one is skipped.
    std::string loaded = full;
    // 13 is the length of "Glints,Sparks"; the loaded list uses lower case, spaces and an unknown
    // word instead.
    loaded.replace(loaded.find("Glints,Sparks"), 13, "sparks, bogus,G");
    table->GetGameState().Load(*zyn::test::ParseXml(loaded));
    EXPECT_FALSE(table->GetGameState().IsExisting());
    EXPECT_EQ(table->GetGameState().GetShownAdvices(), (std::set<int>{LocAdviceGlints, LocAdviceSparks}));
    EXPECT_EQ(table->GetActionRemarks().at(""), (std::vector<std::string>{"first", "a,b"}));
    // The saved RenderZOrder "LocLayerTop" loads as LocRenderLayerTop.
    EXPECT_EQ(table->GetImage().GetRenderLayer(), LocRenderLayerTop);

    const RefCounterPtr<zyn::XmlNode> written = zyn::test::NewXmlRoot("State");
    table->GetGameState().Save(*written);
    // Save writes the advice set in its own form, "Glints,Sparks", so the output equals full even
    // though the loaded text differed.
    EXPECT_EQ(zyn::test::SaveXml(*written), zyn::test::ExpectedXml(full));

    // Loading an empty element gives the reset state, the tooltip id emptied as well.
    table->GetGameState().Load(*zyn::test::ParseXml("<State/>"));
    const RefCounterPtr<zyn::XmlNode> empty = zyn::test::NewXmlRoot("State");
    table->GetGameState().Save(*empty);
    EXPECT_EQ(zyn::test::SaveXml(*empty), zyn::test::ExpectedXml("<State/>"));
}

TEST_F(LocObjectTest, SavedNumbersThatAreNotFiniteReadAsDefaults)
{
    // "1e999" overflows a float, so all four texts give non-finite numbers.
    for (const char * number : {"nan", "inf", "-inf", "1e999"}) {
        const std::string text = std::string("<State><Image><Translation>") + number + ", 3</Translation><Rotation>" +
                                 number + "</Rotation></Image></State>";
        table->GetGameState().Load(*zyn::test::ParseXml(text));
        const LocGraphic & image = table->GetImage();
        // The whole translation falls back to (0, 0); the finite y of 3 is dropped with the bad x.
        EXPECT_EQ(image.Placement().GetTranslation(), zyn::PointT<float>()) << number;
        EXPECT_EQ(image.GetRotationAngle(zyn::e_ValueTerm::Combined), 0.0f) << number;
        const RefCounterPtr<zyn::XmlNode> written = zyn::test::NewXmlRoot("State");
        table->GetGameState().Save(*written);
        // With every value at its default, nothing is saved.
        EXPECT_EQ(zyn::test::SaveXml(*written), zyn::test::ExpectedXml("<State/>")) << number;
    }
}

TEST_F(LocObjectTest, ResetKeepsTheTooltipAndClearsTheRest)
{
    LocObjectGameState & state = table->GetGameState();
    state.SetCursor("hnd");
    state.SetTooltipId("drawer");
    state.SetHidden(true);
    table->GetActionRemarks()["key"] = {"r1"};
    table->GetImage().SetRenderLayer(LocRenderUITop);
    // Setting InitiallyExisting to false makes Reset leave the object not existing.
    ReadSettings("<InitiallyExisting>false</InitiallyExisting>");
    state.Reset();
    EXPECT_EQ(state.GetCursor(), "");
    EXPECT_EQ(state.GetTooltipId(), "drawer");
    EXPECT_FALSE(state.IsExisting());
    EXPECT_FALSE(state.IsHidden());
    EXPECT_TRUE(table->GetActionRemarks().empty());
    // Reset returns the render layer to LocRenderLayer from LocRenderUITop.
    EXPECT_EQ(table->GetImage().GetRenderLayer(), LocRenderLayer);
    // Not existing as its settings say: still nothing to save.
    const RefCounterPtr<zyn::XmlNode> written = zyn::test::NewXmlRoot("State");
    state.Save(*written);
    // Existence equals the InitiallyExisting setting, so it is not saved; the tooltip id kept by
    // Reset is the only saved value.
    EXPECT_EQ(zyn::test::SaveXml(*written), zyn::test::ExpectedXml("<State><TooltipId>drawer</TooltipId></State>"));
}

TEST_F(LocObjectTest, CursorAndTooltip)
{
    std::string text = "unchanged";
    // Without a cursor the call returns false; the text is not checked here.
    EXPECT_FALSE(table->GetCursorName(text, false));
    // With no tooltip id the text is cleared, even though it held "unchanged".
    table->GetTooltipText(text);
    EXPECT_EQ(text, "");
    table->GetGameState().SetCursor("hnd");
    EXPECT_TRUE(table->GetCursorName(text, false));
    EXPECT_EQ(text, "hnd");
    // With true as the second argument, "hnd" is refused and the text is emptied, while "zoom"
    // below is accepted.
    EXPECT_FALSE(table->GetCursorName(text, true));
    EXPECT_EQ(text, "");
    table->GetGameState().SetCursor("zoom");
    EXPECT_TRUE(table->GetCursorName(text, true));
    EXPECT_EQ(text, "zoom");

    // The loader is a shared singleton, so the language is saved here and restored at the end; a
    // failing EXPECT does not stop the test before the restore.
    const std::string language = zyn::ResourceLoader::Instance().GetLanguageId();
    zyn::ResourceLoader::Instance().SetLanguageId("EN");
    // The element is written as "LocationTootips", the name the lookup uses; the ALL entry is
    // found with the language set to EN.
    data.WriteDocument("xml/text_project.xml",
                       "<Texts><LocationTootips><drawer><ALL>Old drawer</ALL></drawer></LocationTootips></Texts>");
    table->GetGameState().SetTooltipId("drawer");
    table->GetTooltipText(text);
    EXPECT_EQ(text, "Old drawer");
    table->GetGameState().SetTooltipId("shelf");
    table->GetTooltipText(text);
    // An id with no text gives its lookup path between question marks.
    EXPECT_EQ(text, "?LocationTootips/shelf?");
    zyn::ResourceLoader::Instance().SetLanguageId(language);
}

TEST_F(LocObjectTest, DesignDescriptionAndPart)
{
    ReadSettings("<ScriptName>desk</ScriptName><Attributes><pivot><Pivot>1, 2</Pivot></pivot></Attributes>");
    LocObjectDesignParts parts;
    table->GetDesign().GetDesignParts(parts);
    ASSERT_EQ(parts.size(), 1u);
    const auto & part = static_cast<const LocObjectDesignPartImpl &>(*parts[0]);
    EXPECT_EQ(part.GetTypeName(), "search");
    std::string name;
    part.GetName(name, true);
    EXPECT_EQ(name, "Level/table top");
    // -1 is the position number this search part reports.
    EXPECT_EQ(part.GetPositionNumber(), -1);
    // The own list once; the layer holds a mask.
    EXPECT_EQ(part.GetDescription(), "~17 'desk' pivot &mask");
    // Another list: the settings' names first, then its own (none here), after a blank each.
    const LocAttributeList none;
    // The lamp layer holds no mask, so "&mask" is missing and the text ends with the blank after
    // "pivot".
    EXPECT_EQ(DescribeLocObject(*table, *root->FindChild("Level/lamp"), none), "~17 'desk' pivot ");
}

// Finding, with and without a running location loop, and the effects that play meanwhile.
class LocObjectOnScreenTest : public LocObjectTest {
protected:
    // The base fixture, and with it data, is built first, and setup is declared before screen, so
    // both exist when this initializer runs.
    LocObjectOnScreenTest() : screen(new zyn::test::TestLocationScreen(data, *setup.context)) {}

    zyn::test::ScreenSetup setup;
    RefCounterPtr<zyn::test::TestLocationScreen> screen;
};

TEST_F(LocObjectOnScreenTest, FoundObjectVanishesAtOnceOrWithItsEffect)
{
    struct Case {
        const char * name;
        bool onScreen;
        bool loopRuns;
        bool effect;
        bool effectOverAtOnce;
        std::vector<std::string> reportsBeforeEffectEnds;
    };
    // Found first, then vanished with existence already cleared.
    const std::vector<std::string> both = {"found table", "vanished gone"};
    const std::vector<Case> cases = {
        {"no screen", false, true, true, false, both},
        {"no loop", true, false, true, false, both},
        {"no effect", true, true, false, false, both},
        {"effect over at once", true, true, true, true, both},
        {"lasting effect", true, true, true, false, {"found table"}},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        // Brings back existence and not-found, so each case starts from the same state.
        table->GetGameState().Reset();
        log.reports.clear();
        screen->SetActivationAllowed(c.loopRuns);
        // The screen hands out this effect, or none, when the object vanishes.
        screen->vanishEffect = c.effect ? new zyn::test::TestLocEffect : nullptr;
        if (c.effectOverAtOnce) {
            // Finished before use, so the vanish ends in the same call as the finding.
            screen->vanishEffect->Finish();
        }
        if (c.onScreen) {
            table->Activate(*screen);
        }
        table->SetActiveEffect(screen.Get());
        // The special flag changes the request sent to the screen, which ends up as "table
        // special".
        static_cast<zyn::test::TestLocObjectState &>(table->GetGameState()).SetSpecial(true);
        table->GetGameState().SetFound(true, true, "");
        EXPECT_EQ(log.reports, c.reportsBeforeEffectEnds);
        EXPECT_TRUE(table->GetGameState().IsFound());
        // Only the lasting-effect case gets here: the object exists until its effect finishes, and
        // then the vanish report fires and the controller drops the effect.
        if (c.reportsBeforeEffectEnds.size() == 1) {
            EXPECT_TRUE(table->GetGameState().IsExisting());
            screen->vanishEffect->Finish();
            EXPECT_EQ(log.reports, both);
            EXPECT_EQ(table->GetGameState().GetEffectController().GetEffect(), nullptr);
        }
        EXPECT_FALSE(table->GetGameState().IsExisting());
        EXPECT_EQ(table->GetActiveEffect(), nullptr);
        // A found object takes no active effect.
        table->SetActiveEffect(screen.Get());
        EXPECT_EQ(table->GetActiveEffect(), nullptr);
        // Runs in the "no screen" case too, where the object was never activated.
        table->Deactivate();
    }
    EXPECT_EQ(screen->requests.back(), "table special");
}

TEST_F(LocObjectOnScreenTest, AdvicesReplayOnActivateAndStopOnDeactivate)
{
    // Advices loaded from the saved state make no effect while the object is off screen.
    table->GetGameState().Load(*zyn::test::ParseXml("<State><ShownAdvices>Sparks</ShownAdvices></State>"));
    EXPECT_EQ(table->GetAdviceEffect(LocAdviceSparks), nullptr);
    table->Activate(*screen);
    // Activate replays each shown advice as a request to the screen.
    EXPECT_EQ(screen->requests, (std::vector<std::string>{"table:1"}));
    // Held here: a replaced advice leaves the screen's list at once.
    const zyn::RefCounterPtr<zyn::test::TestLocEffect> sparks(
        static_cast<zyn::test::TestLocEffect *>(table->GetAdviceEffect(LocAdviceSparks)));
    ASSERT_NE(sparks.Get(), nullptr);
    EXPECT_EQ(screen->GetEffects().GetSlots().size(), 1u);

    // Showing again stops the old effect first; clearing stops it and empties the list.
    table->ShowAdvice(LocAdviceSparks, true);
    EXPECT_EQ(sparks->stops, 1);
    const zyn::RefCounterPtr<zyn::test::TestLocEffect> again(
        static_cast<zyn::test::TestLocEffect *>(table->GetAdviceEffect(LocAdviceSparks)));
    // Clearing stops the current effect, empties the shown set and forgets the effect.
    LocObjectGameState::EffectController::ClearAdvices(table->GetGameState());
    EXPECT_EQ(again->stops, 1);
    EXPECT_TRUE(table->GetGameState().GetShownAdvices().empty());
    EXPECT_EQ(table->GetAdviceEffect(LocAdviceSparks), nullptr);

    // Existence changes make the screen look again under the pointer while it shows the object.
    const int updates = screen->mouseOverUpdates;
    table->GetGameState().SetExisting(false);
    EXPECT_EQ(screen->mouseOverUpdates, updates + 1);
    table->Deactivate();
    // After Deactivate the object has no screen, so the next change adds no update.
    EXPECT_EQ(table->GetScreen(), nullptr);
    table->GetGameState().SetExisting(true);
    EXPECT_EQ(screen->mouseOverUpdates, updates + 1);
}

// Advices shown in turn, of either kind, each after clearing the last as a script does: the
// stopped ones, which would die out over seconds, end as the next begins, so the screen holds
// one advice effect of the object whatever the sequence; one stopped alone dies out in peace.
TEST_F(LocObjectOnScreenTest, AdvicesShownInTurnLeaveOneEffect)
{
    table->Activate(*screen);
    // Counts slots that still hold an effect; emptied slots are not counted.
    const auto effects = [this] {
        const LocEffectList::Slots & slots = screen->GetEffects().GetSlots();
        return std::count_if(slots.begin(), slots.end(), [](const auto & slot) { return slot.Get() != nullptr; });
    };
    for (int i = 0; i < 100; ++i) {
        LocObjectGameState::EffectController::ClearAdvices(table->GetGameState());
        // Even rounds show Sparks and odd rounds Glints, so round 99 leaves Glints shown.
        table->ShowAdvice(i % 2 == 0 ? LocAdviceSparks : LocAdviceGlints, true);
        // The effect stopped by clearing must leave the list as the new one starts, or the count
        // would grow each round.
        ASSERT_EQ(effects(), 1) << "after advice " << i;
    }
    // Held so that its slot can be compared after it is stopped.
    const zyn::RefCounterPtr<LocStoppableEffect> last(table->GetAdviceEffect(LocAdviceGlints));
    LocObjectGameState::EffectController::ClearAdvices(table->GetGameState());
    // Stopped with nothing after it, the effect keeps its slot.
    EXPECT_EQ(effects(), 1) << "a stopped advice dies out";
    EXPECT_EQ(screen->GetEffects().GetSlots().front().Get(), static_cast<LocEffect *>(last.Get()));
    table->ShowAdvice(LocAdviceSparks, true);
    EXPECT_EQ(effects(), 1);
    // The new advice ends the stopped one, so the front slot holds something else and the list has
    // at most two slots.
    EXPECT_NE(screen->GetEffects().GetSlots().front().Get(), static_cast<LocEffect *>(last.Get()));
    EXPECT_LE(screen->GetEffects().GetSlots().size(), 2u);
}

} // namespace
} // namespace TarnelCore
