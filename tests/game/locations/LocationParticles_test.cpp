// The particle effects of a location over small effect files written here: the automatic
// start, the waiting starts, save and load, stops, the end of a loop and bound effects.
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ParticleFrameBudget.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocParticleEffect.h"
#include "game/locations/LocParticleSample.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/LocationParticles.h"

#include "support/LocationData.h"
#include "support/LogCapture.h"
#include "support/ParticleEffectFiles.h"
#include "support/ScreenSetup.h"
#include "support/TestLocObjects.h"
#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;

// Each Step frame advances by this much; Step(1.0f) runs about 60 frames. The float sum of steps
// can land just short of the target, so one extra frame may run.
constexpr float c_Frame = 1.0f / 60.0f;

// A sample element with the keys given.
std::string Sample(const std::string & name, const std::string & file, const std::string & keys = std::string())
{
    // Name and file are pasted in without escaping, and keys is raw XML placed after File. For
    // example, Sample("Puff", "puff.pyro", "<Infinite>true</Infinite>") gives
    // "<ParticleSample><Name>Puff</Name><File>puff.pyro</File><Infinite>true</Infinite></ParticleSample>".
    return "<ParticleSample><Name>" + name + "</Name><File>" + file + "</File>" + keys + "</ParticleSample>";
}

// Each Save or Write in these tests gets a fresh State element, so its output never mixes with an
// earlier call's.
RefCounterPtr<zyn::XmlNode> NewRoot()
{
    RefCounterPtr<zyn::XmlNode> root;
    zyn::XmlFactory::CreateNewRoot("State", root);
    return root;
}

// The yard: a chimney in its one level, smoke that streams for ever and a puff of five
// particles that live one second, in samples that start by themselves or on request.
class LocationParticlesTest : public ::testing::Test {
protected:
    // The effect files and the description are written before the screen is made from the data
    // folder. Samples name these files only by their bare file name, such as smoke.pyro.
    LocationParticlesTest()
    {
        // A one second particle life is what the stop tests rely on: once emission ends,
        // Step(1.0f) or more leaves no particles.
        data.Write("gfx/project/effects/locations/smoke.pyro",
                   zyn::test::PyroFile(zyn::test::EffectEmitter("smoke", {"rate 20", "duration 0", "life 1 1"})));
        // With rate 0, nothing follows the burst of five. After about one second the puff is empty
        // and can end by itself.
        data.Write("gfx/project/effects/locations/puff.pyro",
                   zyn::test::PyroFile(zyn::test::EffectEmitter("puff", {"burst 5", "rate 0", "life 1 1", "speed 0 0"})));
        // The chimney sits in folder "level" of folder "yard", so samples reach it as the layer
        // path level/chimney.
        data.WriteDescription("yard", LayerXml("Folder", "yard")
                                          .Add(LayerXml("Folder", "level")
                                                   .Add(LayerXml("Background", "chimney")
                                                            .Key("ExtractId", "1")
                                                            .Key("Position", PositionText(100, 200, 100, 200)))));
        screen = new zyn::test::TestLocationScreen(data, *setup.context);
    }
    // Members are released in reverse order: location, screen, vocabulary, setup, data. Detaching
    // first lets the location drop the screen while both still exist.
    ~LocationParticlesTest() override
    {
        if (location) {
            location->DetachScreen();
        }
    }

    // The settings are written before the Location is constructed, so the constructor reads these
    // samples. The location is not on the screen until Show, so starts made before Show wait in
    // the pending list.
    void Build(const std::string & samples)
    {
        data.WriteSettings("yard", "<Particles>" + samples + "</Particles>");
        location = new Location("yard", *vocabulary, zyn::test::TestLocObjectFactory());
        location->GetGameState().ResetGameState(true);
    }
    // This may be called again after DetachScreen, as the first test does to show the location a
    // second time.
    void Show() { location->AttachScreen(*screen, zyn::ProgressInfo::NoProgress()); }
    LocationParticles & Particles() const { return location->GetParticles(); }
    // The sample names of the running effects, in start order.
    std::vector<std::string> Running() const
    {
        std::vector<std::string> names;
        // Duplicates are kept. Two effects of one sample give {"Smoke", "Smoke"}.
        for (const auto & effect : Particles().GetEffects()) {
            names.push_back(effect->GetSample().GetName());
        }
        return names;
    }
    void Step(float seconds) const
    {
        // Each frame calculates the whole root layer, and that is what moves the effects' time on.
        // Step(0.1f) runs six or seven frames.
        for (float t = 0.0f; t < seconds; t += c_Frame) {
            location->GetRootLayer().Calc(c_Frame);
        }
    }
    std::string Saved() const
    {
        // "?" marks a missing key. A running Smoke with the flag set gives "Smoke:0 true", while "
        // false" means StartedEffects was written empty.
        const RefCounterPtr<zyn::XmlNode> node = NewRoot();
        Particles().Save(*node);
        return node->GetString("StartedEffects", "?") + " " + node->GetString("AutoEffectsStarted", "?");
    }

    zyn::test::LocationDataFolder data;
    zyn::test::ScreenSetup setup;
    // The location holds a reference to this vocabulary. It is declared before location, so it is
    // released after it.
    RefCounterPtr<LocVocabulary> vocabulary = new LocVocabulary;
    RefCounterPtr<zyn::test::TestLocationScreen> screen;
    RefCounterPtr<Location> location;
};

// Smoke has no StartCondition, so it starts on the first showing. Puff starts only through
// StartEffect.
const std::string c_AutoSmokeAndPuff =
    Sample("Smoke", "smoke.pyro", "<Infinite>true</Infinite>") +
    Sample("Puff", "puff.pyro", "<StartCondition>OnExternalEvent</StartCondition>");

TEST_F(LocationParticlesTest, TheFirstShowingStartsTheAutomaticSamplesOnce)
{
    Build(c_AutoSmokeAndPuff);
    EXPECT_TRUE(Running().empty());
    Show();
    EXPECT_EQ(Running(), std::vector<std::string>{"Smoke"});
    // Each running effect is saved as name:time, followed by the flag recording that the automatic
    // samples were started.
    EXPECT_EQ(Saved(), "Smoke:0 true");
    // Left and shown again: what ran runs again, once.
    location->DetachScreen();
    // Detaching turns the running Smoke back into a pending start at time 0.
    EXPECT_EQ(Particles().GetPending(), std::vector<std::string>{"Smoke:0"});
    Show();
    EXPECT_EQ(Running(), std::vector<std::string>{"Smoke"});
    // Showing empties the pending list, so a later showing will not start Smoke a second time.
    EXPECT_TRUE(Particles().GetPending().empty());
}

TEST_F(LocationParticlesTest, ALoadWithTheAutomaticSamplesStartedStartsOnlyTheSavedEffects)
{
    Build(c_AutoSmokeAndPuff);
    Show();
    const RefCounterPtr<zyn::XmlNode> saved = zyn::test::ParseXml(
        "<State><StartedEffects>Puff:0</StartedEffects><AutoEffectsStarted>true</AutoEffectsStarted></State>");
    // The load replaces what was running: Smoke is stopped and only the saved Puff starts.
    Particles().Load(saved.Get());
    EXPECT_EQ(Running(), std::vector<std::string>{"Puff"});
    // Without the flag the automatic samples start as well; without a node nothing runs.
    Particles().Load(zyn::test::ParseXml("<State><StartedEffects>Puff:0</StartedEffects></State>").Get());
    // With the flag absent, the automatic Smoke starts first, then the saved Puff.
    EXPECT_EQ(Running(), (std::vector<std::string>{"Smoke", "Puff"}));
    Particles().Load(nullptr);
    // A null node clears the running effects and also resets the automatic flag, as the " false"
    // below shows.
    EXPECT_TRUE(Running().empty());
    EXPECT_EQ(Saved(), " false");
}

TEST_F(LocationParticlesTest, EachNameIsSavedOnceAndOnlyPersistentSamplesKeepTheirTime)
{
    Build(c_AutoSmokeAndPuff + Sample("Ember", "smoke.pyro",
                                      "<Persistent>true</Persistent><StartCondition>OnExternalEvent</StartCondition>"));
    // Waiting starts of a location that is not shown: the later time of a name wins.
    Particles().StartEffect("Smoke", 3.0f);
    Particles().StartEffect("Ember", 2.5f);
    // Pending starts keep call order, and a name appears once.
    EXPECT_EQ(Particles().GetPending(), (std::vector<std::string>{"Smoke:3", "Ember:2.5"}));
    // The saved list comes out in name order (Ember before Smoke), not in start order.
    EXPECT_EQ(Saved(), "Ember:2.5,Smoke:3 false");
    // Shown: Smoke runs twice (automatic and waiting), and the running Smoke, not being
    // persistent, is saved at 0; Ember resumes where it was.
    Show();
    // The automatic Smoke comes first, then the pending starts in their pending order.
    EXPECT_EQ(Running(), (std::vector<std::string>{"Smoke", "Smoke", "Ember"}));
    // Index 2 is Ember, pre-run to the 2.5 seconds it was started with.
    EXPECT_NEAR(Particles().GetEffects()[2]->GetEmitter().GetEffectTime(), 2.5f, 0.01f);
    Step(1.0f);
    const RefCounterPtr<zyn::XmlNode> node = NewRoot();
    Particles().Save(*node);
    const std::string text = node->GetString("StartedEffects", "");
    // "Ember:" is six characters, so substr(6) starts at the time. std::stof stops reading at the
    // comma.
    ASSERT_EQ(text.substr(0, 6), "Ember:");
    // 2.5 seconds of pre-run plus one second of steps makes 3.5. The tolerance covers Step running
    // 60 or 61 frames.
    EXPECT_NEAR(std::stof(text.substr(6)), 3.5f, 0.05f);
    // Both running Smokes collapse into one entry at time 0.
    EXPECT_EQ(text.substr(text.find(',')), ",Smoke:0");
}

// Effects started some seconds into their life in one frame share what a frame may step ahead:
// twenty effects of one particle as large as the screen, each 30 seconds ahead (150 steps that
// each cost a screen), would cost more than 300 steps of a frame's 8 screens. The first go the
// whole way; the last go only part of it, said as cut down as they start.
TEST_F(LocationParticlesTest, EffectsStartedAheadInOneFrameShareItsStepsAhead)
{
    data.Write("gfx/project/effects/locations/glow.pyro",
               zyn::test::PyroFile(zyn::test::EffectEmitter(
                   "glow", {"burst 1", "max 1", "rate 0", "life 3600 3600", "speed 0 0", "size 1024 1024", "duration 0"})));
    std::string samples;
    // All twenty samples share the name Glow, so the one StartEffect below starts every one of
    // them.
    for (int k = 0; k < 20; ++k) {
        samples += Sample("Glow", "glow.pyro", "<StartCondition>OnExternalEvent</StartCondition>");
    }
    Build(samples);
    Show();
    zyn::DataMistakes::Forget();
    zyn::test::LogCapture log;
    // All twenty starts below fall inside this one frame, so they draw on one shared budget.
    zyn::ParticleFrameBudget::Current().BeginFrame();
    Particles().StartEffect("Glow", 30.0f);
    ASSERT_EQ(Running().size(), 20u);
    EXPECT_NEAR(Particles().GetEffects().front()->GetEmitter().GetEffectTime(), 30.0f, 0.01f);
    EXPECT_LT(Particles().GetEffects().back()->GetEmitter().GetEffectTime(), 1.0f);
    std::size_t cut = 0;
    for (const std::string & warning : log.Texts(zyn::e_LogRecord::Warning)) {
        cut += warning.find("glow.pyro' is cut down as it starts") != std::string::npos ? 1 : 0;
    }
    // Several effects are cut, yet only one warning naming glow.pyro is expected.
    EXPECT_EQ(cut, 1u);
}

TEST_F(LocationParticlesTest, UnusablePreRunTimesOfASaveStartFreshOrAreCut)
{
    Build(Sample("Ember", "smoke.pyro", "<Persistent>true</Persistent><StartCondition>OnExternalEvent</StartCondition>"));
    Show();
    // Each entry gives the bounds its loaded time must fall in. Negative, nan, unreadable and
    // absent times start at 0, while inf and 1e30 end up no higher than 30.
    const struct {
        const char * entry;
        float lowest;
        float highest;
    } cases[] = {{"Ember:-5", 0.0f, 0.0f}, {"Ember:nan", 0.0f, 0.0f}, {"Ember:inf", 0.0f, 30.0f},
                 {"Ember:1e30", 0.0f, 30.0f}, {"Ember:x", 0.0f, 0.0f}, {"Ember", 0.0f, 0.0f}};
    for (const auto & c : cases) {
        SCOPED_TRACE(c.entry);
        // Each load replaces the previous one's effects, so exactly one Ember runs after every
        // case.
        Particles().Load(zyn::test::ParseXml(std::string("<State><StartedEffects>") + c.entry +
                                             "</StartedEffects><AutoEffectsStarted>true</AutoEffectsStarted></State>")
                             .Get());
        ASSERT_EQ(Running(), std::vector<std::string>{"Ember"});
        const float time = Particles().GetEffects().front()->GetEmitter().GetEffectTime();
        EXPECT_GE(time, c.lowest);
        EXPECT_LE(time, c.highest);
    }
}

TEST_F(LocationParticlesTest, ImmediateStopsEndAtTheNextFrameAndOthersWhenTheParticlesAreGone)
{
    Build(Sample("Puff", "puff.pyro", "<StartCondition>OnExternalEvent</StartCondition>") +
          Sample("Late", "puff.pyro", "<StartCondition>OnExternalEvent</StartCondition><RestartDelay>0.5</RestartDelay>"));
    Show();
    Particles().StartEffect("Puff", 0.0f);
    Step(0.1f);
    Particles().StopEffect("Puff", true);
    // An immediate stop does not remove the effect in the same call; it still holds its particles
    // until the next frame.
    ASSERT_TRUE(Particles().GetEffects().front()->GetEmitter().IsAlive());
    Step(c_Frame);
    EXPECT_TRUE(Running().empty());

    Particles().StartEffect("Puff", 0.0f);
    Particles().StartEffect("Late", 0.0f);
    Step(0.1f);
    Particles().StopEffect("Puff", false);
    Particles().StopEffect("Late", false);
    // About 0.6 seconds after the start, the particles of both effects are still within their one
    // second of life.
    Step(0.5f);
    EXPECT_EQ(Running(), (std::vector<std::string>{"Puff", "Late"}));
    // About 1.2 seconds after the start, both are gone. Late's restart delay does not bring back
    // an effect that was stopped.
    Step(0.6f);
    EXPECT_TRUE(Running().empty());
}

TEST_F(LocationParticlesTest, AFinitePuffRunsOutByItselfUnlessItRestarts)
{
    Build(Sample("Puff", "puff.pyro", "<StartCondition>OnExternalEvent</StartCondition>") +
          Sample("Again", "puff.pyro", "<StartCondition>OnExternalEvent</StartCondition><RestartDelay>0.2</RestartDelay>"));
    Show();
    Particles().StartEffect("Puff", 0.0f);
    Particles().StartEffect("Again", 0.0f);
    // After 1.5 seconds, Puff's particles have outlived their one second and the effect is
    // removed. Again restarts 0.2 seconds after running out, so it stays.
    Step(1.5f);
    EXPECT_EQ(Running(), std::vector<std::string>{"Again"});
}

TEST_F(LocationParticlesTest, TheEndOfALoopLetsOnlyFiniteEffectsRunOut)
{
    Build(Sample("Smoke", "smoke.pyro", "<Infinite>true</Infinite>") +
          Sample("Restarting", "smoke.pyro", "<RestartDelay>0</RestartDelay>") + Sample("Finite", "smoke.pyro"));
    Show();
    // None of the three has a StartCondition, so all start on showing.
    ASSERT_EQ(Running(), (std::vector<std::string>{"Smoke", "Restarting", "Finite"}));
    Step(0.5f);
    // Smoke is Infinite and Restarting has a RestartDelay, so only Finite stops emitting.
    Particles().StopFiniteEffects();
    EXPECT_FALSE(Particles().GetEffects()[2]->GetEmitter().IsEmitting());
    EXPECT_TRUE(Particles().GetEffects()[1]->GetEmitter().IsEmitting());
    // Stopping, the finite one is no longer saved; its particles die within their second.
    EXPECT_EQ(Saved(), "Restarting:0,Smoke:0 true");
    Step(0.2f);
    // 0.2 seconds after the stop, Finite's particles are still alive, so its effect remains.
    EXPECT_EQ(Running().size(), 3u);
    Step(1.0f);
    EXPECT_EQ(Running(), (std::vector<std::string>{"Smoke", "Restarting"}));
}

TEST_F(LocationParticlesTest, AStartWhileTheLocationIsNotShownWaitsForTheNextShowing)
{
    Build(c_AutoSmokeAndPuff);
    Particles().StartEffect("Puff", 0.0f);
    Particles().StartEffect("Smoke", 0.0f);
    Particles().StopEffect("Smoke", false);
    // A non-immediate stop of Smoke while the location is not shown removes its pending start.
    // Smoke still runs after Show as an automatic sample.
    EXPECT_EQ(Particles().GetPending(), std::vector<std::string>{"Puff:0"});
    Show();
    EXPECT_EQ(Running(), (std::vector<std::string>{"Smoke", "Puff"}));
}

TEST_F(LocationParticlesTest, BoundEffectsFollowTheirObjectAndGoOnceStopped)
{
    Build(Sample("Glow", "smoke.pyro",
                 "<Layer>level/chimney</Layer><Binded>true</Binded><StartCondition>OnExternalEvent</StartCondition>") +
          Sample("Loose", "smoke.pyro", "<Binded>true</Binded><StartCondition>OnExternalEvent</StartCondition>"));
    // Binded alone is not enough: Loose names no Layer, so it is not bound.
    EXPECT_TRUE(Particles().FindSample("Glow")->IsBound());
    EXPECT_FALSE(Particles().FindSample("Loose")->IsBound());
    Show();
    LocObject & chimney = zyn::test::LevelObject(*location, "chimney");
    // Repeated starts and stops of the bound sample: each stopped effect goes when it is
    // empty, instead of staying until the location is left.
    for (int round = 0; round < 3; ++round) {
        Particles().StartEffect("Glow", 0.0f);
        // The previous round's effect has already gone, so the newest effect is the last one.
        const RefCounterPtr<LocParticleEffect> glow = Particles().GetEffects().back();
        EXPECT_EQ(glow->GetBoundObject(), &chimney);
        EXPECT_EQ(glow->GetRenderLayer(), LocRenderLayerTop);
        chimney.GetImage().Placement().SetTranslation(zyn::PointT<float>(30, 0), zyn::e_ValueTerm::Term0);
        Step(0.2f);
        // After some frames, the emitter has taken over the chimney's translation.
        EXPECT_EQ(glow->GetEmitter().Placement().GetTranslation(), zyn::PointT<float>(30, 0));
        chimney.GetGameState().SetHidden(true);
        Step(c_Frame);
        // Hiding the chimney stops emission, and showing it again resumes emission within a frame.
        EXPECT_FALSE(glow->GetEmitter().IsEmitting());
        chimney.GetGameState().SetHidden(false);
        Step(c_Frame);
        EXPECT_TRUE(glow->GetEmitter().IsEmitting());
        Particles().StopEffect("Glow", false);
        // 1.5 seconds is more than the one second particle life, so the stopped effect empties and
        // goes.
        Step(1.5f);
        EXPECT_TRUE(Running().empty());
    }
}

TEST_F(LocationParticlesTest, SamplesThatCannotPlayFailWithTheirReason)
{
    Build(Sample("Lost", "smoke.pyro", "<Layer>level/nowhere</Layer><StartCondition>OnExternalEvent</StartCondition>") +
          Sample("Broken", "missing.pyro", "<StartCondition>OnExternalEvent</StartCondition>"));
    LocParticleSample & lost = *Particles().FindSample("Lost");
    // Before Show, the sample has no rendering set up, and CreateEffect throws about that rather
    // than about the layer.
    EXPECT_EQ(zyn::test::ThrownMessage([&] { Particles().CreateEffect(lost); }),
              "LocParticleSample::InitializeRendering() was not called.");
    Show();
    // Once shown, the layer path is resolved, and its failure is reported with the path.
    EXPECT_EQ(zyn::test::ThrownMessage([&] { Particles().CreateEffect(lost); }),
              "Invalid drawing layer: 'level/nowhere'.");
    // The starts skip what cannot play; a sample whose file is missing plays a stand-in that
    // shows nothing and is over at its first step.
    Particles().StartEffect("Lost", 0.0f);
    Particles().StartEffect("Broken", 0.0f);
    Step(c_Frame);
    EXPECT_TRUE(Running().empty());
    ASSERT_NE(Particles().FindSample("Broken")->GetTemplate(), nullptr);
    // Broken's template exists, but its emitter is not alive.
    EXPECT_FALSE(Particles().FindSample("Broken")->GetTemplate()->GetEmitter().IsAlive());
}

// A sample's file or emitter that cannot be shown is named at its own line of the location's
// settings, not at the project's template object that the sample is made from.
TEST_F(LocationParticlesTest, AnEffectLeftOutIsNamedAtItsLineOfTheSettings)
{
    Build("\n" + Sample("Gone", "none.pyro") + "\n" + Sample("Wrong", "smoke.pyro", "<Emitter>none</Emitter>"));
    zyn::test::LogCapture records;
    Show();
    std::vector<std::string> named;
    for (const std::string & warning : records.Texts(zyn::e_LogRecord::Warning)) {
        if (warning.find("; the effect is left out.") != std::string::npos) {
            named.push_back(warning.substr(0, warning.find(": the ")));
        }
    }
    const std::string settings = "xml/locations/yard_settings.xml, line ";
    EXPECT_EQ(named, (std::vector<std::string>{settings + "3", settings + "4"}));
}

TEST_F(LocationParticlesTest, SettingsWriteWhatDiffersFromTheDefaults)
{
    const std::string full = Sample("Fire", "fire.ptc",
                                    "<Emitter>flame</Emitter><Layer>level/chimney</Layer><Position>5, 6</Position>"
                                    "<Scaling>2</Scaling><Rotation>45</Rotation><StartDelay>1</StartDelay>"
                                    "<RestartDelay>0</RestartDelay><Infinite>true</Infinite><Optional>true</Optional>"
                                    "<Binded>true</Binded><Persistent>true</Persistent>"
                                    "<StartCondition>OnExternalEvent</StartCondition><CadiStart>crackle</CadiStart>");
    // Plain's StartCondition Auto and its Binded without a Layer are expected to be dropped on
    // writing. Its Position is written even at 0, 0.
    Build(Sample("Plain", "plain.pyro", "<StartCondition>Auto</StartCondition><Binded>true</Binded>") + full);
    const RefCounterPtr<zyn::XmlNode> written = NewRoot();
    Particles().Write(*written);
    EXPECT_EQ(zyn::test::SaveXml(*written),
              zyn::test::SaveXml(*zyn::test::ParseXml(
                  "<?xml version=\"1.0\" encoding=\"utf-8\" ?><State>" +
                  Sample("Plain", "plain.pyro", "<Position>0, 0</Position>") +
                  Sample("Fire", "fire.ptc",
                         "<Emitter>flame</Emitter><Layer>level/chimney</Layer><Position>5, 6</Position>"
                         "<Scaling>2</Scaling><Rotation>45</Rotation><StartDelay>1</StartDelay>"
                         "<RestartDelay>0</RestartDelay><Infinite>true</Infinite><Optional>true</Optional>"
                         "<Binded>true</Binded><Persistent>true</Persistent>"
                         "<StartCondition>OnExternalEvent</StartCondition><CadiStart>crackle</CadiStart>") +
                  "</State>")));
    // Reading the written node leaves two samples, not four, so Read replaces the samples instead
    // of adding to them.
    Particles().Read(*written);
    EXPECT_EQ(Particles().GetSamples().size(), 2u);
    Particles().RemoveSample(*Particles().FindSample("Plain"));
    EXPECT_EQ(Particles().GetSamples().front()->GetName(), "Fire");
}

TEST_F(LocationParticlesTest, AResetOfTheLocationStartsTheAutomaticSamplesAgain)
{
    Build(c_AutoSmokeAndPuff);
    Show();
    Particles().StartEffect("Puff", 0.0f);
    location->GetGameState().ResetGameState(false);
    // Resetting stops the started Puff and starts the automatic Smoke again, with the flag set.
    EXPECT_EQ(Running(), std::vector<std::string>{"Smoke"});
    EXPECT_TRUE(Particles().AreAutoEffectsStarted());
}

} // namespace
} // namespace TarnelCore
