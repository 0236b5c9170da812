// The effects of found and advised objects on a real location screen: a shop with two search
// objects, burst and trail templates of our own particle format, a panel binding and
// recording sinks, stepped at 60 frames a second.
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/players/Player.h"
#include "engine/resources/players/PlayerManager.h"
#include "game/flow/LocEffectWaitedOp.h"
#include "game/locations/effects/LocAdviceEffect.h"
#include "game/locations/LocDisclosure.h"
#include "game/locations/effects/LocHintEffect.h"
#include "game/locations/LocObjectFadeEffect.h"
#include "engine/sound/GameSound.h"
#include "game/locations/LocEffectList.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/effects/LocVanishEffect.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/services/UIBinding.h"

#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/OggBytes.h"
#include "support/ParticleEffectFiles.h"
#include "support/ScreenSetup.h"
#include "support/TempFolder.h"
#include "support/TestLocObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdint>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::PointT;
using zyn::RefCounterPtr;

// One frame at 60 Hz. Frame advances the clocks by it, and RunUntilOver converts seconds to frames
// at the same rate.
constexpr float c_Frame = 1.0f / 60.0f;

// The panel entry of a search object: a fixed window point; it counts its holds.
class PanelBinding : public UIBinding {
public:
    // OnPopupOpened returns token 7, and OnPopupClosed records the token it is given. Tests expect
    // released to be exactly {7}: one close, carrying the opening's token.
    explicit PanelBinding(const PointT<float> & point) : m_Point(point) {}

    PointT<float> GetPosition() const override { return m_Point; }
    std::int32_t OnPopupOpened() override
    {
        ++holds;
        return 7;
    }
    void OnPopupClosed(std::int32_t token) override { released.push_back(token); }

    int holds = 0;
    std::vector<std::int32_t> released;

private:
    PointT<float> m_Point;
};

// What the effects and the objects report, in order, with the frame it came in.
class EffectLog : public LocEffectEventSink, public LocObjectEventSink {
public:
    // Each entry is "kind@frame", where frame is the count Frame bumps before stepping. An event
    // raised outside any frame carries the last frame's number.
    void OnEffectOver(LocEffect &) override { events.push_back("over@" + std::to_string(frame)); }
    void OnEffectVanished(LocEffect &) override { events.push_back("vanished@" + std::to_string(frame)); }
    void OnObjectVanished(LocObject & object) override
    {
        // An object's entry reads "name gone@frame", e.g. "cup gone@61". FrameOf looks it up by
        // the prefix "cup gone".
        events.push_back(object.GetName() + " gone@" + std::to_string(frame));
    }

    int frame = 0;
    std::vector<std::string> events;
};

// Builds an emitter entry for the project settings. For example, Emitter("Hint", "trail.pyro")
// gives <Hint><Source>fx/trail.pyro</Source></Hint>, with keys inserted before the closing tag.
std::string Emitter(const std::string & name, const std::string & file, const std::string & keys = std::string())
{
    return "<" + name + "><Source>fx/" + file + "</Source>" + keys + "</" + name + ">";
}

// The plain burst and two numbered ones with FrenzyLevel 2 and 4, all sharing bang.pyro, plus the
// trail template.
const std::string c_AllTemplates = Emitter("SearchObjectVanishBang", "bang.pyro") +
                                   Emitter("SearchObjectVanishBang2", "bang.pyro", "<FrenzyLevel>2</FrenzyLevel>") +
                                   Emitter("SearchObjectVanishBang3", "bang.pyro", "<FrenzyLevel>4</FrenzyLevel>") +
                                   Emitter("SearchObjectFoundTrail", "trail.pyro");

// The shop: a cup at (100, 100) and a key at (300, 100) in an 800 x 600 world shown 1:1.
class ShopTest : public ::testing::Test {
protected:
    // Writes the tone and an sfx table that maps the event "found" to it. Returning true lets it
    // initialise soundWritten, which is declared after data and before setup, so the files exist
    // before ScreenSetup is built.
    static bool WriteSound(const zyn::test::GameDataFolder & folder)
    {
        const std::vector<unsigned char> tone = zyn::test::EncodeOggTone(0.5f, 440.0f, 8000);
        folder.Write("sfx/found.ogg", std::string(tone.begin(), tone.end()));
        folder.Write("xml/sfx.xml", "<sfx><found><File1>found.ogg</File1></found></sfx>");
        return true;
    }

    ShopTest()
    {
        // The burst fires 10 particles with a life of 0.5 s and then stops. The trail emits 30 a
        // second with particles of 0.2 s (12 frames), which the hint test counts.
        data.Write("fx/bang.pyro", zyn::test::PyroFile(zyn::test::EffectEmitter(
                                       "bang", {"burst 10", "rate 0", "duration 0.1", "life 0.5 0.5", "speed 0 0"})));
        data.Write("fx/trail.pyro",
                   zyn::test::PyroFile(zyn::test::EffectEmitter("trail", {"rate 30", "duration 0", "life 0.2 0.2"})));
        // Search puts the cup at 80–120 and the key at 280–320 in x, both at 80–120 in y, so their
        // centres are (100, 100) and (300, 100).
        data.WriteDescription("shop", zyn::test::LayerXml("Folder", "shop")
                                          .Add(zyn::test::LayerXml("Folder", "level")
                                                   .Add(Search("cup", 1, 80))
                                                   .Add(Search("key", 2, 280))));
        data.WriteSettings("shop", "<Dimensions>800, 600</Dimensions><OriginalDimensions>800, 600</OriginalDimensions>");
        data.WriteDocument("xml/framework.xml", "<framework/>");
    }
    // Only a test that called Show has a screen. It is unhooked from the log and detached from the
    // location before the members go.
    ~ShopTest() override
    {
        if (screen) {
            screen->GetEffects().RemoveSink(log);
            screen->DetachLocation();
        }
    }

    static zyn::test::XmlElementText Search(const std::string & name, int id, int left)
    {
        return zyn::test::LayerXml("SearchObject", name)
            .Key("ExtractId", std::to_string(id))
            .Key("Position", zyn::test::PositionText(left, left + 40, 80, 120));
    }

    // The project with the screen's "Effects" objects, the vanish settings and more of
    // "project/Effects".
    void Show(const std::string & effects = c_AllTemplates, const std::string & vanish = std::string(),
              const std::string & moreEffects = std::string())
    {
        // Settings must be on disk before the Location and screen are built here. The vanish keys
        // go under Effects/SearchObjectVanish, and moreEffects sits beside them.
        data.WriteProjectSettings("<Screens><Location><Effects><TParticleEmitter>" + effects +
                                  "</TParticleEmitter></Effects></Location></Screens><Effects><SearchObjectVanish>" +
                                  vanish + "</SearchObjectVanish>" + moreEffects + "</Effects>");
        location = new Location("shop", *vocabulary, zyn::test::TestLocObjectFactory());
        location->GetGameState().ResetGameState(true);
        // The screen is built after the game state reset. The location loop is signalled as begun
        // only once the log listens to the screen's effects.
        screen = LocationScreen::Create(*setup.context, *location, zyn::ProgressInfo::NoProgress(), nullptr);
        screen->GetEffects().AddSink(log);
        location->Signal(&LocationEventSink::OnBeginLocationLoop, *location);
        // The tests' objects leave their pictures to the test.
        for (const char * name : {"cup", "key"}) {
            Object(name).GetImage().SetVisible(true);
        }
    }
    LocObject & Object(const std::string & name) const { return zyn::test::LevelObject(*location, name); }
    // Finds the object through its game state, as a click does.
    LocVanishEffect & Find(const std::string & name, bool withTrail, const std::string & burst = std::string())
    {
        // The log joins the object's events before SetFound, so its vanish is recorded. The new
        // effect is taken from the last slot of the screen's list. The dynamic_cast throws
        // std::bad_cast if that slot holds another kind.
        LocObject & object = Object(name);
        object.GetObjectEvents().AddSink(log);
        object.GetGameState().SetFound(true, withTrail, burst);
        return dynamic_cast<LocVanishEffect &>(*screen->GetEffects().GetSlots().back());
    }
    void Frame()
    {
        // The frame number goes up before stepping, so events raised while stepping carry the new
        // number.
        ++log.frame;
        setup.AdvanceClocks(c_Frame);
        screen->CalcScene();
    }
    // Frames until the event list holds "over", at most seconds long.
    void RunUntilOver(float seconds)
    {
        // At most seconds × 60 frames; returns right after the frame whose events include "over".
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            Frame();
            if (FrameOf("over") >= 0) {
                return;
            }
        }
    }
    // Draws of one render layer type of the whole location.
    std::size_t DrawsOf(int renderLayer) const
    {
        // Logs are cleared inside the scene, so the count covers only this one Render call of the
        // given type.
        setup.renderer->BeginScene();
        setup.renderer->ClearLogs();
        location->GetRootLayer().Render(renderLayer);
        setup.renderer->EndScene();
        return setup.renderer->GetDrawLog().size();
    }
    int FrameOf(const std::string & event) const
    {
        for (const std::string & e : log.events) {
            // rfind at position 0 is a prefix test. The first match wins, and the number after '@'
            // is parsed. -1 means the event never came.
            if (e.rfind(event + "@", 0) == 0) {
                return std::stoi(e.substr(event.size() + 1));
            }
        }
        return -1;
    }

    zyn::test::LocationDataFolder data;
    bool soundWritten = WriteSound(data);
    zyn::test::ScreenSetup setup;
    RefCounterPtr<LocVocabulary> vocabulary = new LocVocabulary;
    RefCounterPtr<Location> location;
    zyn::ScreenRefCounterPtr<LocationScreen> screen;
    EffectLog log;
};

TEST_F(ShopTest, AFindSwellsTurnsShrinksFadesBurstsAndVanishesWhenTheTrailArrives)
{
    // The find plays the sound event "found". The trail flies at 600 units a second.
    Show(c_AllTemplates, "<CadiEvent>found</CadiEvent><TrailSpeed>600</TrailSpeed>");
    const RefCounterPtr<PanelBinding> panel(new PanelBinding(PointT<float>(700, 20)));
    // The panel binding gives the trail its destination, (700, 20). The find opens it once, hence
    // holds is 1.
    Object("cup").SetActiveEffect(panel.Get());
    LocVanishEffect & effect = Find("cup", true);
    // Holds the effect so it can still be queried after it leaves the screen's list.
    const RefCounterPtr<LocVanishEffect> keep(&effect);
    LocGraphic & image = Object("cup").GetImage();
    // While running, the graphic is raised to LocRenderLocationTop. It returns to LocRenderLayer
    // once the effect is over.
    EXPECT_EQ(image.GetRenderLayer(), LocRenderLocationTop);
    EXPECT_EQ(panel->holds, 1);
    bool playing = false;
    for (const auto & cue : setup.context->GetSound().CadiEngine().GetRunningSounds()) {
        playing = playing || cue->GetEvent() == "found";
    }
    EXPECT_TRUE(playing);

    float largest = 0.0f;
    int swollenAt = 0;
    float lastAlpha = 1.0f;
    // Runs until the image is hidden, at most 2 s. Along the way it records the largest scale and
    // its frame, and checks that alpha never rises and that the angle stays positive.
    while (image.IsVisible() && log.frame < 120) {
        Frame();
        const float scale = image.GetScaling(zyn::e_ValueTerm::Combined).x;
        if (scale > largest) {
            largest = scale;
            swollenAt = log.frame;
        }
        if (image.IsVisible()) {
            EXPECT_LE(image.GetAlpha(zyn::e_ValueTerm::Combined), lastAlpha);
            lastAlpha = image.GetAlpha(zyn::e_ValueTerm::Combined);
            EXPECT_GT(image.GetRotationAngle(zyn::e_ValueTerm::Combined), 0.0f);
        }
    }
    // Up to 2 in about half a second, then down while fading out over the next half.
    EXPECT_FLOAT_EQ(largest, 2.0f);
    EXPECT_NEAR(swollenAt, 30, 2);
    EXPECT_NEAR(log.frame, 60, 3);
    EXPECT_FALSE(image.IsVisible());
    // Once hidden, scaling and alpha are back at 1, so the graphic is restored even though it is
    // not shown.
    EXPECT_EQ(image.GetScaling(zyn::e_ValueTerm::Combined).x, 1.0f);
    EXPECT_EQ(image.GetAlpha(zyn::e_ValueTerm::Combined), 1.0f);
    // Hidden but not yet vanished: the trail is on its way to (700, 20).
    const int hiddenAt = log.frame;
    EXPECT_EQ(log.events, std::vector<std::string>{});
    ASSERT_NE(effect.GetBurst(), nullptr);
    EXPECT_EQ(effect.GetBurst()->GetObjectName(), "SearchObjectVanishBang");
    ASSERT_NE(effect.GetTrail(), nullptr);
    RunUntilOver(3.0f);
    // 100 to 700 and 100 to 20: about 605 units at 600 per second.
    EXPECT_NEAR(FrameOf("vanished") - hiddenAt, 61, 2);
    // The object's gone signal comes in the same frame as the effect's vanish.
    EXPECT_EQ(FrameOf("cup gone"), FrameOf("vanished"));
    const zyn::PointT<float> trail = effect.GetTrail()->GetEmitter().Placement().GetPositionTerm(zyn::e_ValueTerm::Term0);
    EXPECT_NEAR(trail.x, 700.0f, 0.5f);
    EXPECT_NEAR(trail.y, 20.0f, 0.5f);
    // The end comes in a later frame than the vanish.
    EXPECT_GT(FrameOf("over"), FrameOf("vanished"));
    EXPECT_TRUE(effect.IsOver());
    EXPECT_EQ(panel->released, std::vector<std::int32_t>{7});
    EXPECT_EQ(image.GetRenderLayer(), LocRenderLayer);
    EXPECT_FALSE(Object("cup").GetGameState().IsExisting());
}

// Runs what it is given once, inside the signal of the object's vanish: there a level
// script's hook may wait, and the frames of its wait, or the end of the location loop, come
// before the signal returns.
class InsideTheVanish : public LocObjectEventSink {
public:
    // The action is moved out and cleared before it runs, so a vanish signalled again while it
    // runs finds nothing, and it runs once.
    void OnObjectVanished(LocObject & /*object*/) override
    {
        const std::function<void()> run = std::move(action);
        action = nullptr;
        if (run) {
            run();
        }
    }

    std::function<void()> action;
};

// The trail's vanish, with the whole effect run inside it: frames until it is over, or the end
// of the location loop. The effect ends once, gives the panel back once, and the frames after
// it step nothing.
class VanishInsideTest : public ShopTest {
protected:
    // Runs the find with the given action inside the cup's vanish. Two more frames follow the end
    // to show that nothing steps or signals again. Exactly one "over@" entry must be logged.
    void FindWhile(const std::function<void()> & action)
    {
        Show(c_AllTemplates, "<TrailSpeed>600</TrailSpeed>");
        const RefCounterPtr<PanelBinding> panel(new PanelBinding(PointT<float>(700, 20)));
        Object("cup").SetActiveEffect(panel.Get());
        InsideTheVanish inside;
        inside.action = action;
        Object("cup").GetObjectEvents().AddSink(inside);
        LocVanishEffect & effect = Find("cup", true);
        const RefCounterPtr<LocVanishEffect> keep(&effect);
        RunUntilOver(5.0f);
        Frame();
        Frame();
        Object("cup").GetObjectEvents().RemoveSink(inside);
        EXPECT_TRUE(effect.IsOver());
        EXPECT_EQ(std::count_if(log.events.begin(), log.events.end(),
                                [](const std::string & event) { return event.rfind("over@", 0) == 0; }),
                  1);
        EXPECT_EQ(panel->released, std::vector<std::int32_t>{7});
        EXPECT_EQ(Object("cup").GetImage().GetRenderLayer(), LocRenderLayer);
        EXPECT_FALSE(Object("cup").GetGameState().IsExisting());
    }
};

TEST_F(VanishInsideTest, FramesRunInsideTheVanishSignalEndTheEffectOnce)
{
    FindWhile([this] { RunUntilOver(3.0f); });
    // Frames nested in the signal may end the effect in the vanish's frame or later, but never
    // before it.
    EXPECT_GE(FrameOf("over"), FrameOf("vanished"));
}

TEST_F(VanishInsideTest, TheLoopsEndInsideTheVanishSignalEndsTheEffectOnce)
{
    FindWhile([this] { location->Signal(&LocationEventSink::OnEndLocationLoop, *location); });
    // Ending the loop inside the signal ends the effect in the very frame of the vanish.
    EXPECT_EQ(FrameOf("over"), FrameOf("vanished"));
}

TEST_F(ShopTest, WithoutATrailTheObjectVanishesWhenFadedOutAndTheBurstPlaysOn)
{
    Show();
    // Found without a trail: the vanish and the object's going happen in the frame the image
    // hides.
    LocVanishEffect & effect = Find("cup", false);
    const RefCounterPtr<LocVanishEffect> keep(&effect);
    while (Object("cup").GetImage().IsVisible() && log.frame < 120) {
        Frame();
    }
    EXPECT_EQ(FrameOf("vanished"), log.frame);
    EXPECT_EQ(FrameOf("cup gone"), log.frame);
    EXPECT_EQ(effect.GetTrail(), nullptr);
    // Still not over after the vanish, because the burst's particles are alive.
    EXPECT_FALSE(effect.IsOver());
    RunUntilOver(2.0f);
    // The burst's particles live half a second.
    EXPECT_NEAR(FrameOf("over") - FrameOf("vanished"), 36, 6);
}

TEST_F(ShopTest, MissingTemplatesShortenTheEffect)
{
    // No burst: over in the frame of the hiding, and the trail never plays.
    Show(Emitter("SearchObjectFoundTrail", "trail.pyro"));
    LocVanishEffect & effect = Find("cup", true);
    const RefCounterPtr<LocVanishEffect> keep(&effect);
    RunUntilOver(2.0f);
    EXPECT_FALSE(Object("cup").GetImage().IsVisible());
    // Exactly two entries in that frame: the end, then the cup gone. There is no vanished entry.
    EXPECT_EQ(log.events, (std::vector<std::string>{"over@" + std::to_string(log.frame),
                                                    "cup gone@" + std::to_string(log.frame)}));
}

TEST_F(ShopTest, AnInvisibleObjectGoesStraightToItsParticles)
{
    Show();
    // Hidden before the find, so the swell and fade are skipped.
    Object("cup").GetImage().SetVisible(false);
    LocVanishEffect & effect = Find("cup", false);
    const RefCounterPtr<LocVanishEffect> keep(&effect);
    Frame();
    // After one frame the scale is still 1 and the burst is already alive.
    EXPECT_EQ(Object("cup").GetImage().GetScaling(zyn::e_ValueTerm::Combined).x, 1.0f);
    ASSERT_NE(effect.GetBurst(), nullptr);
    EXPECT_TRUE(effect.GetBurst()->GetEmitter().IsAlive());
    RunUntilOver(2.0f);
    // Never faded out, so never reported vanished: the end makes it go.
    EXPECT_EQ(FrameOf("vanished"), -1);
    EXPECT_EQ(FrameOf("cup gone"), FrameOf("over"));

    // Without a burst it is over in its first frame.
    log.events.clear();
    Object("key").GetImage().SetVisible(false);
    // Naming a template that doesn't exist leaves the effect with no burst.
    Find("key", false, "NoSuchBurst");
    Frame();
    EXPECT_EQ(log.events, (std::vector<std::string>{"over@" + std::to_string(log.frame),
                                                    "key gone@" + std::to_string(log.frame)}));
}

TEST_F(ShopTest, TheFrenzyChainPicksTheNumberedBurst)
{
    const struct {
        int chain;
        const char * burst;
    } cases[] = {{3, "SearchObjectVanishBang2"}, {5, "SearchObjectVanishBang3"}, {0, "SearchObjectVanishBang"},
                 {1, "SearchObjectVanishBang"}};
    Show();
    // A current level is set so that currentChain below has a level state to live in.
    location->GetGameState().SetCurrentLevel("L1");
    for (const auto & c : cases) {
        SCOPED_TRACE(c.chain);
        location->GetGameState().GetCurrentLevelGameState().currentChain = c.chain;
        const RefCounterPtr<LocEffect> effect = screen->CreateVanishEffect(Object("key"), false, std::string());
        ASSERT_NE(static_cast<LocVanishEffect &>(*effect).GetBurst(), nullptr);
        EXPECT_EQ(static_cast<LocVanishEffect &>(*effect).GetBurst()->GetObjectName(), c.burst);
        screen->GetEffects().Remove(*effect);
    }
    // A named burst wins over the chain.
    const RefCounterPtr<LocEffect> named = screen->CreateVanishEffect(Object("key"), false, "SearchObjectVanishBang3");
    EXPECT_EQ(static_cast<LocVanishEffect &>(*named).GetBurst()->GetObjectName(), "SearchObjectVanishBang3");
    screen->GetEffects().Remove(*named);
}

TEST_F(ShopTest, WithoutTheSecondNumberNoNumberedBurstIsUsed)
{
    // No SearchObjectVanishBang2 is written. Even chain 5, with a Bang3 of FrenzyLevel 1 present,
    // leaves the plain burst.
    Show(Emitter("SearchObjectVanishBang", "bang.pyro") +
         Emitter("SearchObjectVanishBang3", "bang.pyro", "<FrenzyLevel>1</FrenzyLevel>"));
    location->GetGameState().GetCurrentLevelGameState().currentChain = 5;
    const RefCounterPtr<LocEffect> effect = screen->CreateVanishEffect(Object("key"), false, std::string());
    EXPECT_EQ(static_cast<LocVanishEffect &>(*effect).GetBurst()->GetObjectName(), "SearchObjectVanishBang");
    screen->GetEffects().Remove(*effect);
}

TEST_F(ShopTest, LeavingTheLoopFinishesEveryVanishAndRestoresTheGraphics)
{
    Show();
    Find("cup", true);
    Find("key", false);
    // Twenty frames in, both effects are mid-swell; the cup is already above 1.2.
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    ASSERT_GT(Object("cup").GetImage().GetScaling(zyn::e_ValueTerm::Combined).x, 1.2f);
    // Ending the loop finishes both at frame 20, in the order they were found, each end followed
    // by its object's going.
    location->Signal(&LocationEventSink::OnEndLocationLoop, *location);
    EXPECT_EQ(log.events, (std::vector<std::string>{"over@20", "cup gone@20", "over@20", "key gone@20"}));
    for (const char * name : {"cup", "key"}) {
        const LocGraphic & image = Object(name).GetImage();
        EXPECT_EQ(image.GetRenderLayer(), LocRenderLayer);
        EXPECT_EQ(image.GetScaling(zyn::e_ValueTerm::Combined), PointT<float>(1.0f, 1.0f));
        EXPECT_EQ(image.GetRotationAngle(zyn::e_ValueTerm::Combined), 0.0f);
        EXPECT_EQ(image.GetAlpha(zyn::e_ValueTerm::Combined), 1.0f);
    }
    // Both slots of the screen's list are emptied.
    EXPECT_TRUE(!screen->GetEffects().GetSlots()[0] && !screen->GetEffects().GetSlots()[1]);
}

struct TimesCase {
    const char * settings;
    // hiddenBy is the frame by which the image is hidden, checked to within one frame.
    int hiddenBy;
};

// Project settings are read once per data folder: each case has a shop of its own.
class VanishTimesTest : public ShopTest, public ::testing::WithParamInterface<TimesCase> {
};

TEST_P(VanishTimesTest, TimesOfZeroOrLessApplyTheirEndAtOnce)
{
    Show(c_AllTemplates, GetParam().settings);
    Find("cup", false);
    LocGraphic & image = Object("cup").GetImage();
    while (image.IsVisible() && log.frame < 200) {
        Frame();
        // Every frame's scale must be finite, whatever the times and scale written.
        ASSERT_TRUE(std::isfinite(image.GetScaling(zyn::e_ValueTerm::Combined).x));
    }
    // By default the swell and the shrink take about 30 frames each (60 in all in the full find
    // test). Zeroing one leaves about 30.
    EXPECT_NEAR(log.frame, GetParam().hiddenBy, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, VanishTimesTest,
    ::testing::Values(
        // No swell time: at 2 at once, then half a second of shrinking.
        TimesCase{"<InflateTime>0</InflateTime>", 30},
        // No fade time: gone in the first frame of the shrinking.
        TimesCase{"<DeflateTime>0</DeflateTime>", 31}, TimesCase{"<DeflateTime>-1</DeflateTime>", 31},
        TimesCase{"<InflateTime>-1</InflateTime><DeflateTime>-1</DeflateTime>", 1},
        // A swell to 0 cannot be had by a factor: 0 at once.
        TimesCase{"<InflateScale>0</InflateScale>", 30}));

// Glints has delay bounds 1 and 3. Sparks has the same two written in reverse. The test below
// expects both to draw within 1 to 3.
const std::string c_Advices =
    Emitter("Glints", "trail.pyro", "<Properties><MinStartDelay>1</MinStartDelay><MaxStartDelay>3</MaxStartDelay></Properties>") +
    Emitter("Sparks", "trail.pyro", "<Properties><MinStartDelay>3</MinStartDelay><MaxStartDelay>1</MaxStartDelay></Properties>");

TEST_F(ShopTest, AdviceDelaysAreDrawnBetweenTheirBounds)
{
    Show(c_Advices);
    for (int kind : {LocAdviceGlints, LocAdviceSparks}) {
        float lowest = 10.0f;
        float highest = 0.0f;
        // Fifty draws must stay within 1 to 3 s and spread over more than 1 s.
        for (int i = 0; i < 50; ++i) {
            const RefCounterPtr<LocStoppableEffect> advice = screen->CreateAdviceEffect(Object("cup"), kind);
            ASSERT_TRUE(advice);
            const float delay = static_cast<LocAdviceEffect &>(*advice).GetStartDelay();
            lowest = std::min(lowest, delay);
            highest = std::max(highest, delay);
        }
        EXPECT_GE(lowest, 1.0f);
        EXPECT_LE(highest, 3.0f);
        EXPECT_GT(highest - lowest, 1.0f);
    }
}

TEST_F(ShopTest, AHiddenObjectNeverStartsItsAdviceDelay)
{
    Show(c_Advices);
    const RefCounterPtr<LocStoppableEffect> advice = screen->CreateAdviceEffect(Object("cup"), LocAdviceGlints);
    auto & glints = static_cast<LocAdviceEffect &>(*advice);
    const float delay = glints.GetStartDelay();
    // Hidden for 240 frames (4 s, past the 3 s upper bound): the delay must not move. Then 190
    // frames (about 3.17 s) shown must bring it to 0 or below and start the emission.
    static_cast<zyn::test::TestLocObject &>(Object("cup")).GetTestState().SetHidden(true);
    for (int i = 0; i < 240; ++i) {
        Frame();
    }
    EXPECT_EQ(glints.GetStartDelay(), delay);
    static_cast<zyn::test::TestLocObject &>(Object("cup")).GetTestState().SetHidden(false);
    for (int i = 0; i < 190; ++i) {
        Frame();
    }
    EXPECT_LE(glints.GetStartDelay(), 0.0f);
    EXPECT_TRUE(glints.GetEmitter()->GetEmitter().IsEmitting());
    // Stopped, it is over once its particles have died.
    glints.Stop();
    glints.GetEffectEvents().AddSink(log);
    // The trail particles live 0.2 s (12 frames), so 30 frames is ample. The end is signalled in
    // the frame it comes.
    for (int i = 0; i < 30 && !glints.IsOver(); ++i) {
        Frame();
    }
    EXPECT_TRUE(glints.IsOver());
    EXPECT_EQ(FrameOf("over"), log.frame);
    glints.GetEffectEvents().RemoveSink(log);
}

TEST_F(ShopTest, InExpertModeAdvicesRunUnseen)
{
    Show(c_Advices);
    const RefCounterPtr<LocStoppableEffect> advice = screen->CreateAdviceEffect(Object("cup"), LocAdviceGlints);
    for (int i = 0; i < 240; ++i) {
        Frame();
    }
    // Drawn on the top layer before expert mode is set.
    EXPECT_GT(DrawsOf(LocRenderLayerTop), 0u);

    RefCounterPtr<zyn::Player> player;
    // Creates a player with a framework file that sets ExpertMode, then makes it active. After one
    // frame the emitter is still alive but nothing is drawn.
    zyn::PlayerManager::Instance().CreateNewPlayer("expert", player);
    ::mkdir(player->DataStorage().GetDataDirectory().c_str(), 0700);
    zyn::test::WriteFileBytes(player->DataStorage().GetDataFilePath("framework"),
                              "<framework><ExpertMode>true</ExpertMode></framework>");
    zyn::PlayerManager::Instance().SetActivePlayer(*player);
    Frame();
    EXPECT_TRUE(static_cast<LocAdviceEffect &>(*advice).GetEmitter()->GetEmitter().IsAlive());
    EXPECT_EQ(DrawsOf(LocRenderLayerTop), 0u);
}

TEST_F(ShopTest, AnEffectWaitIsDoneWhenItsEffectIsOver)
{
    Show();
    const RefCounterPtr<LocObjectFadeEffect> fade(new LocObjectFadeEffect(Object("cup"), false));
    // The wait stays undone in every frame before the fade ends, which here is about 30 frames.
    const RefCounterPtr<LocEffectWaitedOp> wait(new LocEffectWaitedOp(*fade, "fade_cup"));
    EXPECT_STREQ(wait->GetName(), "fade_cup");
    EXPECT_FALSE(wait->IsDone());
    int frames = 0;
    while (!fade->IsOver() && frames < 60) {
        EXPECT_FALSE(wait->IsDone());
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_TRUE(wait->IsDone());
    // An effect over before the wait begins is no wait at all.
    const RefCounterPtr<LocObjectFadeEffect> done(new LocObjectFadeEffect(Object("cup"), false));
    // Sixty frames end the second fade before any wait is built on it, so a wait made afterwards
    // is done at once.
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    EXPECT_TRUE(LocEffectWaitedOp(*done, "fade_cup").IsDone());
}

TEST_F(ShopTest, AHintEmitsAfterItsDelayAndStopsAtTheFind)
{
    Show(Emitter("Hint", "trail.pyro"));
    zyn::RefCounterPtr<zyn::TObjectList> effects;
    screen->GetEffectObjects(effects);
    zyn::RefCounterPtr<zyn::TParticleEmitter> hintTemplate;
    ASSERT_TRUE(effects->FindTypedObject("Hint", hintTemplate));
    const RefCounterPtr<LocHintEffect> hint(new LocHintEffect(*hintTemplate, *location, Object("cup")));
    EXPECT_EQ(hint->GetLocationScreen(), screen.Get());
    // A 0.5 s delay is 30 updates: nothing is drawn after 25, something after 35. The hint is
    // updated directly, not through Frame.
    hint->GetEmitter().SetStartDelay(0.5f);
    hint->GetEmitter().SetEmitting(true);
    for (int i = 0; i < 25; ++i) {
        hint->Update(c_Frame);
    }
    EXPECT_EQ(DrawsOf(LocRenderUITop), 0u);
    for (int i = 0; i < 10; ++i) {
        hint->Update(c_Frame);
    }
    EXPECT_GT(DrawsOf(LocRenderUITop), 0u);
    // Drawn above the location only.
    for (int type = LocRenderLayerBack; type < LocRenderUITop; ++type) {
        EXPECT_EQ(DrawsOf(type), 0u) << type;
    }
    const zyn::PointT<float> at = hint->GetEmitter().Placement().GetPositionTerm(zyn::e_ValueTerm::Term0);
    EXPECT_NEAR(at.x, Object("cup").GetCenter().x, 0.01f);
    EXPECT_NEAR(at.y, Object("cup").GetCenter().y, 0.01f);

    // The find alone doesn't stop emission. The next Update does, and the particles already out
    // live on for about 12 frames.
    static_cast<zyn::test::TestLocObject &>(Object("cup")).GetTestState().SetFound(true, false, std::string());
    EXPECT_TRUE(hint->GetEmitter().IsEmitting());
    hint->Update(c_Frame);
    EXPECT_FALSE(hint->GetEmitter().IsEmitting());
    // The particles of 0.2 s live on, then the hint tool may drop it.
    EXPECT_TRUE(hint->GetEmitter().IsAlive());
    int frames = 0;
    while (hint->GetEmitter().IsAlive() && frames < 60) {
        hint->Update(c_Frame);
        ++frames;
    }
    EXPECT_NEAR(frames, 12, 2);
}

TEST_F(ShopTest, AShadeFadesToItsColourOverItsTimeOrAtOnce)
{
    Show();
    // Shade 0 goes to alpha 200 over 2 s (120 frames): 100 after 60, 200 × 119 / 120 ≈ 198 after
    // 119, 200 after 120, and it stays there.
    screen->SetShade(nullptr, 0, zyn::Color(0, 0, 0, 200), 2.0f, LocRenderLocationTop);
    EXPECT_EQ(screen->GetShade(0).GetLayer(), &location->GetRootLayer());
    const std::pair<int, int> steps[] = {{60, 100}, {59, 198}, {1, 200}, {60, 200}};
    for (const auto & step : steps) {
        for (int i = 0; i < step.first; ++i) {
            Frame();
        }
        EXPECT_NEAR(screen->GetShade(0).GetColor().a, step.second, 1) << log.frame;
    }
    // The shade draws once, on the render layer it was given.
    EXPECT_EQ(DrawsOf(LocRenderLocationTop), 1u);
    EXPECT_EQ(DrawsOf(LocRenderLayer), 0u);
    // No time: there at once, before any frame.
    screen->SetShade(nullptr, 0, zyn::Color(10, 20, 30, 40), 0.0f, LocRenderLocationTop);
    EXPECT_EQ(screen->GetShade(0).GetColor(), zyn::Color(10, 20, 30, 40));
    // A negative time is taken like 0: the colour is set at once.
    screen->SetShade(nullptr, 1, zyn::Color(0, 0, 0, 255), -1.0f, LocRenderLocationTop);
    EXPECT_EQ(screen->GetShade(1).GetColor(), zyn::Color(0, 0, 0, 255));
}

TEST_F(ShopTest, AnOpenCloseUpShadesTheRestAndBlocksScrolling)
{
    Show(c_AllTemplates, std::string(),
         "<CloseupShadeAlpha>0.5</CloseupShadeAlpha><ObjectFadeDuration>0.25</ObjectFadeDuration>");
    // Opening the close-up plays its open sound, puts shade 2 on the key's layer at
    // LocRenderLayerBack, bounds hit tests to that layer and blocks scrolling under "disclosure".
    LocDisclosure & box = location->GetGameState().CreateDisclosure("box", LocDisclosure::Closeup);
    box.GetObjects().push_back("key");
    box.SetParameters("open_sound=found");
    box.SetOpen(true);
    LocLayer & closeup = Object("key").GetDesign().GetLayer();
    EXPECT_EQ(screen->GetShade(2).GetLayer(), &closeup);
    EXPECT_EQ(screen->GetShade(2).GetRenderLayer(), LocRenderLayerBack);
    EXPECT_EQ(location->GetHitTestBoundLayer(), &closeup);
    EXPECT_TRUE(screen->IsScrollBlocked("disclosure"));
    EXPECT_FALSE(screen->IsScrollEnabled());
    bool playing = false;
    for (const auto & cue : setup.context->GetSound().CadiEngine().GetRunningSounds()) {
        playing = playing || cue->GetEvent() == "found";
    }
    EXPECT_TRUE(playing);
    for (int i = 0; i < 15; ++i) {
        Frame();
    }
    // After 15 frames (the 0.25 s fade) alpha 0.5 gives 0.5 × 255 = 127.5, stored as 128.
    EXPECT_EQ(screen->GetShade(2).GetColor(), zyn::Color(0, 0, 0, 128));

    // Closing frees hit tests, enables scrolling and moves the shade to LocRenderLocationTop,
    // where it fades to 0 in another 15 frames.
    box.SetOpen(false);
    EXPECT_EQ(location->GetHitTestBoundLayer(), nullptr);
    EXPECT_TRUE(screen->IsScrollEnabled());
    EXPECT_EQ(screen->GetShade(2).GetRenderLayer(), LocRenderLocationTop);
    for (int i = 0; i < 15; ++i) {
        Frame();
    }
    EXPECT_EQ(screen->GetShade(2).GetColor(), zyn::Color(0, 0, 0, 0));
}

// The close-up's shade is held within 0 to 1: the nearer bound for a value outside.
struct ShadeAlpha {
    const char * name;
    const char * written;
    // used is the byte alpha expected after one frame; a fade time of 0 makes one frame enough.
    int used;
};

// Lets gtest print a case by its name.
std::ostream & operator<<(std::ostream & out, const ShadeAlpha & written)
{
    return out << written.name;
}

class CloseupShadeAlphaTest : public ShopTest, public ::testing::WithParamInterface<ShadeAlpha> {
};

TEST_P(CloseupShadeAlphaTest, TakesItsNearerBound)
{
    Show(c_AllTemplates, std::string(),
         std::string("<CloseupShadeAlpha>") + GetParam().written +
             "</CloseupShadeAlpha><ObjectFadeDuration>0</ObjectFadeDuration>");
    LocDisclosure & box = location->GetGameState().CreateDisclosure("box", LocDisclosure::Closeup);
    box.GetObjects().push_back("key");
    box.SetOpen(true);
    Frame();
    EXPECT_EQ(screen->GetShade(2).GetColor(), zyn::Color(0, 0, 0, static_cast<std::uint8_t>(GetParam().used)));
}

// Instances are named by the name field, e.g.
// Written/CloseupShadeAlphaTest.TakesItsNearerBound/AboveOne.
INSTANTIATE_TEST_SUITE_P(Written, CloseupShadeAlphaTest,
                         ::testing::Values(ShadeAlpha{"BelowZero", "-0.5", 0}, ShadeAlpha{"AboveOne", "1.5", 255},
                                           ShadeAlpha{"Within", "0.5", 128}),
                         [](const ::testing::TestParamInfo<ShadeAlpha> & info) { return std::string(info.param.name); });

TEST_F(ShopTest, ACloseUpOpenBeforeTheScreenIsShadedAtOnce)
{
    Show();
    LocDisclosure & box = location->GetGameState().CreateDisclosure("box", LocDisclosure::Closeup);
    box.GetObjects().push_back("key");
    box.SetOpen(true);
    // The old screen loses the log and the location before a new screen is built. That screen
    // finds the close-up already open and shades and blocks at construction.
    screen->GetEffects().RemoveSink(log);
    screen->DetachLocation();
    screen = LocationScreen::Create(*setup.context, *location, zyn::ProgressInfo::NoProgress(), nullptr);
    screen->GetEffects().AddSink(log);
    EXPECT_EQ(screen->GetShade(2).GetLayer(), &Object("key").GetDesign().GetLayer());
    EXPECT_TRUE(screen->IsScrollBlocked("disclosure"));
}

} // namespace
} // namespace TarnelCore
