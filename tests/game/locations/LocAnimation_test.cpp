// Animation objects of the game's factory on small pictures: frames, melting, stop frames,
// start conditions, sounds, particles, and the cases that settings add.
#include "engine/animation/TimelineEffect.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/graphics/view/CoordConv.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "engine/screens/GameContext.h"
#include "engine/sound/GameSound.h"
#include "game/locations/LocAnimation.h"
#include "game/locations/LocAnimationCase.h"
#include "game/locations/LocAnimationSprite.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/LocWarningList.h"
#include "game/locations/Location.h"
#include "game/locations/LocationParticles.h"
#include "game/locations/LocationEventRecords.h"

#include "support/LocationData.h"
#include "support/OggBytes.h"
#include "support/ParticleEffectFiles.h"
#include "support/PngBytes.h"
#include "support/ScreenSetup.h"
#include "support/TestLocObjects.h"
#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::XmlElementText;

// One frame at 60 frames per second. Step counts how many of these make up a span of seconds.
constexpr float c_Frame = 1.0f / 60.0f;

// A timeline whose only key frame fires the effects at frame 0.5.
std::string EffectTimeline(const std::string & type, const std::string & name)
{
    // The type and name are pasted into the XML as they stand, so they must not contain markup
    // characters.
    return "<TimelineAnimation><FrameCount>3</FrameCount><ObjectAnimation><ObjectId>TimelineEffect</ObjectId>"
           "<KeyFrame><Type>effect</Type><Frame>0.5</Frame><Effects><Effect><EffectType>" + type +
           "</EffectType><EffectString>" + name + "</EffectString></Effect></Effects></KeyFrame>"
           "</ObjectAnimation></TimelineAnimation>";
}

// A location sink that records "object:case" for each case that ends, in order. It answers every
// click with handleClicks, so a test can make a sink claim clicks.
class AnimationLog : public LocationEventSink {
public:
    void OnAnimationOver(Location &, LocAnimationCase & animationCase) override
    {
        overs.push_back(animationCase.GetObject().GetName() + ":" + animationCase.GetCaseName());
    }
    void OnObjectClicked(Location &, ObjectClickInfo * info) override { info->handled = handleClicks; }

    std::vector<std::string> overs;
    bool handleClicks = false;
};

// The den: an animation "fire" of the Image children A, B and C (10 units wide, at x 0, 20
// and 40), a lever beside it, a crackle sound and a smoke effect.
class LocAnimationTest : public ::testing::Test {
protected:
    // Writes an Ogg tone as sfx/crackle.ogg and an sfx.xml entry "crackle" for it. It returns true
    // so it can initialise the member soundWritten, which is declared after data and before setup,
    // so the files exist before setup and the rest of the fixture are constructed.
    static bool WriteSound(const zyn::test::GameDataFolder & folder)
    {
        const std::vector<unsigned char> tone = zyn::test::EncodeOggTone(2.0f, 440.0f, 8000);
        folder.Write("sfx/crackle.ogg", std::string(tone.begin(), tone.end()));
        folder.Write("xml/sfx.xml", "<sfx><crackle><File1>crackle.ogg</File1></crackle></sfx>");
        return true;
    }

    // Every frame picture is a 10×10 white PNG, and smoke.pyro holds the particle emitter named by
    // the location's Smoke sample. The test screen starts with activation allowed, which one test
    // turns off to block particles.
    LocAnimationTest()
    {
        for (const char * name : {"A", "B", "C"}) {
            data.Write(std::string("gfx/") + name + ".png",
                       zyn::test::RectPngFile(10, 10, zyn::RectT<int>(0, 0, 10, 10), zyn::Color(255, 255, 255, 255)));
        }
        data.Write("gfx/project/effects/locations/smoke.pyro",
                   zyn::test::PyroFile(zyn::test::EffectEmitter("smoke", {"rate 20", "duration 0"})));
        screen = new zyn::test::TestLocationScreen(data, *setup.context);
        screen->SetActivationAllowed(true);
    }
    ~LocAnimationTest() override { Drop(); }

    // Removes the log sink and detaches the screen before releasing the location. This lets Build
    // replace the den with a new one on the same screen and log, and the destructor calls it for
    // the same reason.
    void Drop()
    {
        if (location) {
            location->RemoveSink(log);
            location->DetachScreen();
            location = nullptr;
        }
    }

    // A 10-unit square whose left edge is at left and whose top edge is at 0.
    static XmlElementText Frame(const std::string & name, int left, const std::string & type = "Image")
    {
        return LayerXml(type, name).Key("Source", "gfx/" + name).Key("Position", PositionText(left, left + 10, 0, 10));
    }
    static XmlElementText Fire()
    {
        // ExtractId 5 ties the fire to the <Object5> settings that Build writes.
        return LayerXml("Animation", "fire").Key("ExtractId", "5").Add(Frame("A", 0)).Add(Frame("B", 20)).Add(Frame("C", 40));
    }
    // The den with the fire's settings and the location's particle samples.
    void Build(const std::string & fireSettings, const XmlElementText & fire = Fire())
    {
        // Drop runs first so the previous den lets go of the shared screen and sink before the new
        // one attaches them.
        Drop();
        data.WriteDescription("den", LayerXml("Folder", "den")
                                         .Add(LayerXml("Folder", "level")
                                                  .Add(fire)
                                                  .Add(LayerXml("Background", "lever")
                                                           .Key("ExtractId", "6")
                                                           .Key("Position", PositionText(100, 120, 0, 10)))));
        // The Smoke sample starts only on an external event, so particles appear only when a
        // timeline effect asks for them.
        data.WriteSettings("den", "<Dimensions>800, 600</Dimensions><OriginalDimensions>800, 600</OriginalDimensions>"
                                  "<Object5>" + fireSettings + "</Object5><Particles><ParticleSample><Name>Smoke</Name>"
                                  "<File>smoke.pyro</File><StartCondition>OnExternalEvent</StartCondition>"
                                  "</ParticleSample></Particles>");
        location = new Location("den", *vocabulary);
        location->AddSink(log);
        location->GetGameState().ResetGameState(true);
        location->AttachScreen(*screen, zyn::ProgressInfo::NoProgress());
    }
    // A dynamic_cast to a reference throws std::bad_cast if the "fire" object is not a
    // LocAnimation.
    LocAnimation & Animation() const { return dynamic_cast<LocAnimation &>(zyn::test::LevelObject(*location, "fire")); }
    // The main case is the first in the list, so at least one case must exist.
    LocAnimationCase & Main() const { return *Animation().GetCases().front(); }
    // The name of the layer whose picture the case shows now.
    static std::string Shown(const LocAnimationCase & animationCase)
    {
        return animationCase.GetSprite().GetCurrentImage().GetLayer().GetName(false);
    }
    void Step(float seconds) const
    {
        // Rounds seconds over c_Frame to the nearest count. For example, 0.25 s gives 15 steps,
        // 0.75 s gives 45, and c_Frame itself gives 1.
        for (int i = 0; i < static_cast<int>(seconds / c_Frame + 0.5f); ++i) {
            location->GetRootLayer().Calc(c_Frame);
        }
    }
    // "name:alpha" for every draw of the level's render pass, the frame named by its place.
    std::vector<std::string> Draws() const
    {
        // The scene's end hands the batched sprites to the device.
        setup.renderer->BeginScene();
        setup.renderer->ClearLogs();
        location->GetRootLayer().Render(LocRenderLayer);
        setup.renderer->EndScene();
        std::vector<std::string> draws;
        // The smaller x of vertices 0 and 2 is the sprite's left edge, which names the frame as
        // (left + 5) / 20. For example, left 0 gives A, left 20 gives 1 → B, and left 40 gives 45
        // / 20 = 2 → C.
        for (const zyn::impl::DrawRecord & draw : setup.renderer->GetDrawLog()) {
            const float left = std::min(draw.VertexAt<zyn::SpriteVertex>(0).x, draw.VertexAt<zyn::SpriteVertex>(2).x);
            const std::string name(1, static_cast<char>('A' + static_cast<int>(left + 5.0f) / 20));
            draws.push_back(name + ":" + std::to_string(draw.params.color.a));
        }
        return draws;
    }
    std::vector<std::string> Playing() const
    {
        std::vector<std::string> events;
        for (const auto & cue : setup.context->GetSound().CadiEngine().GetRunningSounds()) {
            // A cue that is finishing counts as stopped, so an ending sound drops out of the list.
            if (!cue->IsFinishing()) {
                events.push_back(cue->GetEvent());
            }
        }
        return events;
    }
    LocObjectList List(const std::vector<std::string> & names) const
    {
        LocObjectList objects;
        for (const std::string & name : names) {
            // Collects the named level objects as pointers, the form ClickUp and StartAnimations
            // take.
            objects.emplace_back(&zyn::test::LevelObject(*location, name));
        }
        return objects;
    }

    zyn::test::LocationDataFolder data;
    bool soundWritten = WriteSound(data);
    zyn::test::ScreenSetup setup;
    RefCounterPtr<LocVocabulary> vocabulary = new LocVocabulary;
    RefCounterPtr<zyn::test::TestLocationScreen> screen;
    RefCounterPtr<Location> location;
    AnimationLog log;
};

TEST_F(LocAnimationTest, TheFramesRunFromTheLastChildToTheFirst)
{
    // With these settings each frame lasts half a second, as the table shows. At 0.25 s frame 0
    // shows the last child C, at 0.75 s B, and at 1.25 s A.
    Build(zyn::test::AnimationTimelineXml(3, 0.5f));
    EXPECT_EQ(Animation().GetObjectType(), LocObjectAnimation);
    EXPECT_EQ(Main().GetCaseName(), "main");
    EXPECT_EQ(Main().GetSprite().GetSpriteFrameCount(), 3u);
    location->StartOnEnterAnimations();
    const std::vector<std::pair<float, std::string>> table = {{0.25f, "C"}, {0.5f, "B"}, {0.5f, "A"}};
    for (const auto & row : table) {
        Step(row.first);
        EXPECT_EQ(Shown(Main()), row.second) << Main().GetTimeline().GetFrame();
    }
    // At 1.75 s the run is past its 1.5 s end, so the case has stopped and its end is logged once.
    Step(0.5f);
    EXPECT_FALSE(Main().IsStarted());
    EXPECT_EQ(log.overs, std::vector<std::string>{"fire:main"});
    // Frame numbers of any sign never leave the frames.
    const LocAnimationSprite & sprite = Main().GetSprite();
    const struct {
        float value;
        float direction;
        int index;
    } indices[] = {{0.0f, 1, 0}, {2.7f, 1, 2}, {2.7f, -1, 0}, {-0.5f, 1, 2}, {-0.5f, -1, 0}, {-4.0f, 1, 2},
                   {7.2f, 1, 1}, {std::numeric_limits<float>::quiet_NaN(), 1, 0}};
    for (const auto & row : indices) {
        EXPECT_EQ(sprite.GetFrameIndex(row.value, row.direction), row.index) << row.value << " " << row.direction;
    }
}

TEST_F(LocAnimationTest, MeltingBlendsAFrameIntoTheNext)
{
    Build(zyn::test::AnimationTimelineXml(3, 0.5f) + "<Melting>true</Melting>");
    // Frame 2.7 lies in index 2, the first child A, and melts toward the next index, which wraps
    // to 0, the last child C. The alphas follow the fraction: C gets 0.7 × 255 ≈ 178 and A gets
    // 0.3 × 255 ≈ 76.
    Main().ShowFrame(2.7f);
    Step(c_Frame);
    EXPECT_EQ(Shown(Main()), "A");
    EXPECT_EQ(Draws(), (std::vector<std::string>{"A:76", "C:178"}));
    Main().SetMelting(false);
    Step(c_Frame);
    // Without melting, only the current frame draws, at full alpha.
    EXPECT_EQ(Draws(), std::vector<std::string>{"A:255"});
}

TEST_F(LocAnimationTest, AStopFrameHaltsTheCaseWithoutEndingIt)
{
    // Ten frames of 0.1 s would end within 1 s. The stop frame holds the case at frame 5 through 2
    // s, still started and never logged as over.
    Build(zyn::test::AnimationTimelineXml(10, 0.1f));
    Main().Start();
    Main().SetStopFrame(5.0f);
    Step(2.0f);
    EXPECT_TRUE(Main().IsStarted());
    EXPECT_FLOAT_EQ(Main().GetTimeline().GetFrame(), 5.0f);
    EXPECT_TRUE(log.overs.empty());
    Main().ShowFrame(3.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(Main().GetTimeline().GetFrame(), 3.0f);
    // Frame 3 wraps to index 0 of three sprite frames, the last child C.
    EXPECT_EQ(Shown(Main()), "C");
    // Without the stop frame the case runs on to its end.
    Main().SetStopFrame(-1.0f);
    Step(1.0f);
    EXPECT_EQ(log.overs, std::vector<std::string>{"fire:main"});
}

TEST_F(LocAnimationTest, ClicksStartTheCasesOfTheirObject)
{
    // Each row lists the clicked objects and whether the fire starts. OnClick reacts to the fire
    // itself, or only to the object named in StartConditionParam when one is given. OnMouseover
    // and unknown text ignore clicks.
    const struct {
        const char * settings;
        std::vector<std::string> clicked;
        bool starts;
    } cases[] = {
        {"<StartCondition>OnClick</StartCondition>", {"fire"}, true},
        {"<StartCondition>OnClick</StartCondition>", {"lever"}, false},
        {"<StartCondition>OnClick</StartCondition><StartConditionParam>lever</StartConditionParam>", {"lever"}, true},
        {"<StartCondition>OnClick</StartCondition><StartConditionParam>lever</StartConditionParam>", {"fire"}, false},
        {"<StartCondition>OnMouseover</StartCondition>", {"fire"}, false},
        {"<StartCondition>nonsense</StartCondition>", {"fire"}, false},
    };
    // Unknown condition text leaves the case to start on entry, as the last block shows.
    const std::string onEnter = "<StartCondition>nonsense</StartCondition>";
    for (const auto & c : cases) {
        SCOPED_TRACE(c.settings);
        Build(std::string(c.settings) + zyn::test::AnimationTimelineXml(3, 0.5f));
        location->ClickUp(List(c.clicked), zyn::PointT<int>());
        EXPECT_EQ(Main().IsStarted(), c.starts);
    }
    // A click that a sink handles starts nothing.
    Build("<StartCondition>OnClick</StartCondition>" + zyn::test::AnimationTimelineXml(3, 0.5f));
    // With the sink marking the click handled, the location does not start the clicked object's
    // cases.
    log.handleClicks = true;
    location->ClickUp(List({"fire"}), zyn::PointT<int>());
    EXPECT_FALSE(Main().IsStarted());
    // The last den's fire starts on entry; a click or a hover asks nothing of it.
    log.handleClicks = false;
    Build(onEnter + zyn::test::AnimationTimelineXml(3, 0.5f));
    location->StartAnimations(List({"fire"}), AnimationStartOnMouseover);
    EXPECT_FALSE(Main().IsStarted());
    location->StartOnEnterAnimations();
    EXPECT_TRUE(Main().IsStarted());
}

TEST_F(LocAnimationTest, ACaseStartsAgainAfterItsEndOnlyWithMultiStart)
{
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi);
        // Each pass is a fresh den, with and without MultiStart.
        Build(std::string("<StartCondition>OnClick</StartCondition>") + (multi ? "<MultiStart>true</MultiStart>" : "") +
              zyn::test::AnimationTimelineXml(3, 0.5f));
        location->StartAnimations(List({"fire"}), AnimationStartOnClick);
        Step(0.75f);
        // A second click during the run does not restart it.
        location->StartAnimations(List({"fire"}), AnimationStartOnClick);
        // A restart would show the first frame C. At 0.75 s into the run, B shows, so the second
        // start changed nothing.
        EXPECT_EQ(Shown(Main()), "B");
        Step(1.0f);
        // 1.75 s in total is past the 1.5 s end.
        ASSERT_FALSE(Main().IsStarted());
        location->StartAnimations(List({"fire"}), AnimationStartOnClick);
        EXPECT_EQ(Main().IsStarted(), multi);
    }
}

TEST_F(LocAnimationTest, OnlyARunningCaseDrawsUnlessItAlwaysRenders)
{
    // Equal minimum and maximum make a fixed half-second wait before each run.
    Build(zyn::test::AnimationTimelineXml(3, 0.5f, "<WaitBeforeStartMin>0.5</WaitBeforeStartMin><WaitBeforeStartMax>0.5</WaitBeforeStartMax>"));
    Step(c_Frame);
    EXPECT_TRUE(Draws().empty());
    Main().SetAlwaysRender(true);
    // AlwaysRender draws the current frame, C at full alpha, even though the case is not running.
    EXPECT_EQ(Draws(), std::vector<std::string>{"C:255"});
    Main().SetAlwaysRender(false);
    Main().Start();
    Step(0.25f);
    // At 0.25 s the case is still inside its wait, so nothing draws. At 0.75 s it is 0.25 s into
    // its run and shows C.
    EXPECT_TRUE(Draws().empty());
    Step(0.5f);
    EXPECT_EQ(Draws(), std::vector<std::string>{"C:255"});
    // Hidden objects and hidden cases draw nothing, whatever else holds.
    Main().SetAlwaysRender(true);
    // A hidden object draws nothing despite AlwaysRender. Hiding its image makes the case itself
    // count as hidden.
    Animation().GetGameState().SetHidden(true);
    EXPECT_TRUE(Draws().empty());
    Animation().GetGameState().SetHidden(false);
    Animation().GetImage().SetVisible(false);
    EXPECT_TRUE(Main().IsCaseHidden());
    EXPECT_TRUE(Draws().empty());
}

TEST_F(LocAnimationTest, TheSoundOfACasePlaysFromTheEndOfItsWaitToTheEndOfItsRun)
{
    Build("<CadiEvent>crackle</CadiEvent>" +
          zyn::test::AnimationTimelineXml(2, 0.5f, "<WaitBeforeStartMin>0.5</WaitBeforeStartMin><WaitBeforeStartMax>0.5</WaitBeforeStartMax>"));
    location->StartOnEnterAnimations();
    Step(0.25f);
    EXPECT_TRUE(Playing().empty());
    Step(0.5f);
    EXPECT_EQ(Playing(), std::vector<std::string>{"crackle"});
    Step(1.0f);
    EXPECT_FALSE(Main().IsStarted());
    EXPECT_TRUE(Playing().empty());
}

TEST_F(LocAnimationTest, TimelineEventsStartParticlesAndSoundsWhileTheLoopRuns)
{
    Build(EffectTimeline("particle", "Smoke"));
    std::vector<RefCounterPtr<zyn::TimelineObject>> objects;
    // Collects the particle names offered by the timeline's effect objects. Other timeline objects
    // fail the dynamic_cast and are skipped.
    Main().GetTimeline().GetObjects(objects);
    std::vector<std::string> offered;
    for (const auto & object : objects) {
        if (const auto * effect = dynamic_cast<const zyn::TimelineEffect *>(object.Get())) {
            effect->GetParticleEffectStrings(offered);
        }
    }
    EXPECT_EQ(offered, std::vector<std::string>{"Smoke"});
    // With activation disallowed, the effect at frame 0.5 passes without creating particles. The
    // restart with activation allowed creates exactly one effect.
    screen->SetActivationAllowed(false);
    Main().Start();
    Step(0.75f);
    EXPECT_TRUE(location->GetParticles().GetEffects().empty());
    screen->SetActivationAllowed(true);
    Main().Start();
    Step(0.75f);
    ASSERT_EQ(location->GetParticles().GetEffects().size(), 1u);

    // A "cadi" effect starts the sound event it names.
    Build(EffectTimeline("cadi", "crackle"));
    Main().Start();
    Step(0.75f);
    EXPECT_EQ(Playing(), std::vector<std::string>{"crackle"});
}

TEST_F(LocAnimationTest, CasesOfTheSettingsAreReadSavedAndLoadedInOrder)
{
    // The settings give the main case AlwaysRender, followed by two more cases, left and right, in
    // that order. cases[0] is main.
    Build("<CaseName>main</CaseName><AlwaysRender>true</AlwaysRender>" + zyn::test::AnimationTimelineXml(3, 0.5f) +
          "<AnimationCases><Case><CaseName>left</CaseName>" + zyn::test::AnimationTimelineXml(3, 0.5f) +
          "</Case><Case><CaseName>right</CaseName><Melting>true</Melting>" + zyn::test::AnimationTimelineXml(3, 0.5f) +
          "</Case></AnimationCases>");
    const LocAnimation::Cases & cases = Animation().GetCases();
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_EQ(cases[1]->GetCaseName(), "left");
    EXPECT_TRUE(cases[2]->IsMelting());
    EXPECT_EQ(Animation().FindCase("right"), cases[2].Get());
    cases[2]->Start();
    cases[1]->SetStopFrame(1.5f);
    cases[1]->SetCaseHidden(true);

    RefCounterPtr<zyn::XmlNode> state;
    zyn::XmlFactory::CreateNewRoot("State", state);
    // In the saved state the AnimationCases children are left then right: the first carries left's
    // stop frame and hidden flag, and the second records right as started.
    Animation().GetGameState().Save(*state);
    EXPECT_EQ(state->GetString("AnimationCases/Case/StopFrame", ""), "1.5");
    EXPECT_EQ(state->GetString("AnimationCases/Case/CaseHidden", ""), "true");
    RefCounterPtr<zyn::XmlNode> second;
    state->GetChild("AnimationCases", second);
    second = second->GetFirstChild()->GetNextSibling();
    EXPECT_EQ(second->GetString("Started", ""), "true");

    // Reset stops the cases, and Load restores the started flag, stop frame and hidden flag.
    Animation().GetGameState().Reset();
    EXPECT_FALSE(cases[2]->IsStarted());
    Animation().GetGameState().Load(*state);
    EXPECT_TRUE(cases[2]->IsStarted());
    EXPECT_FLOAT_EQ(cases[1]->GetStopFrame(), 1.5f);
    EXPECT_TRUE(cases[1]->IsCaseHidden());

    // The settings write what they read; a read without cases leaves the main case alone.
    RefCounterPtr<zyn::XmlNode> settings;
    zyn::XmlFactory::CreateNewRoot("Object5", settings);
    // Writing reproduces the extra cases and AlwaysRender. Reading an empty <Object5/> drops the
    // extra cases and keeps a single main case.
    Animation().GetSettings().Write(*settings);
    EXPECT_EQ(settings->GetString("AnimationCases/Case/CaseName", ""), "left");
    EXPECT_EQ(settings->GetString("AlwaysRender", ""), "true");
    Animation().GetSettings().Read(*zyn::test::ParseXml("<Object5/>"));
    EXPECT_EQ(Animation().GetCases().size(), 1u);
    EXPECT_EQ(Main().GetCaseName(), "main");
}

TEST_F(LocAnimationTest, TheLocationFindsTheAnimationThroughItsCases)
{
    // An animation is a click site until settings read without "ClickSite" say otherwise.
    Build("<ClickSite>true</ClickSite>" + zyn::test::AnimationTimelineXml(3, 0.5f));
    const zyn::CoordConv conv = screen->GetCoordConv();
    // World point (45, 5) lies inside C, which spans x 40–50.
    const zyn::PointT<int> point = conv.WorldToWindow(zyn::PointT<float>(45, 5));
    LocObjectList hits;
    EXPECT_TRUE(location->HitTest(point, point, hits, HitTestClick));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.front()->GetName(), "fire");
    EXPECT_FALSE(Animation().IsClickSite());
    // The rectangle is the last child's: C alone.
    EXPECT_FALSE(Animation().HitTest(zyn::PointT<float>(5, 5), HitTestClick));
    // A fully transparent image, a hidden case, or settings reread without ClickSite each make the
    // point miss.
    Animation().GetImage().SetAlpha(0.0f, zyn::e_ValueTerm::Term0);
    EXPECT_FALSE(Animation().HitTest(zyn::PointT<float>(45, 5), HitTestClick));
    Animation().GetImage().SetAlpha(1.0f, zyn::e_ValueTerm::Term0);
    Main().SetCaseHidden(true);
    EXPECT_FALSE(Animation().HitTest(zyn::PointT<float>(45, 5), HitTestClick));
    Main().SetCaseHidden(false);
    Animation().GetSettings().Read(*zyn::test::ParseXml("<Object5/>"));
    EXPECT_FALSE(Animation().HitTest(zyn::PointT<float>(45, 5), HitTestClick));
}

TEST_F(LocAnimationTest, LayersWithoutPicturesFailAndStrayTypesWarn)
{
    // An animation with no children, or with only a Mask child, has no frames. An Image without a
    // Source fails with its path below the location folder.
    const struct {
        XmlElementText fire;
        std::string message;
    } cases[] = {
        {LayerXml("Animation", "fire"), "There are no frames in animation: level/fire."},
        {LayerXml("Animation", "fire").Add(LayerXml("Mask", "shape").Key("Source", "gfx/A")),
         "There are no frames in animation: level/fire."},
        {LayerXml("Animation", "fire").Add(Frame("A", 0)).Add(LayerXml("Image", "bare")),
         "Animation frame has no image: level/fire/bare."},
    };
    for (const auto & c : cases) {
        EXPECT_EQ(zyn::test::ThrownMessage([&] { Build("", c.fire); }), c.message);
    }
    // The Background child is not taken as a frame but triggers a warning, leaving A as the only
    // sprite frame.
    Build("", LayerXml("Animation", "fire").Add(Frame("A", 0)).Add(Frame("B", 20, "Background")));
    EXPECT_EQ(Main().GetSprite().GetSpriteFrameCount(), 1u);
    const auto & warnings = location->GetWarnings().GetWarnings();
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Animation frame layer type is incorrect."), warnings.end());
}

} // namespace
} // namespace TarnelCore
