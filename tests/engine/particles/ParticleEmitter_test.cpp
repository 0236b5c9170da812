/*
 * Checks the particle emitter's timing and the factory that chooses a particle back end. A fixture
 * wraps a probe emitter over the disabled back end. The probe records each back-end step, the
 * effect time passed to it and each reset, while an event log sink collects Started and Restarted
 * in order. The tests drive Animate, Rewind, Reset and Render with fixed step lengths and read
 * both records to check start delay, restart period, restart delay, reset and rewind. The last
 * tests load effect files by resource locator or by path and check which reader takes them and
 * what refused or missing files report.
 */
#include "engine/particles/DisabledParticleEffectsFile.h"
#include "engine/particles/DisabledParticleEmitter.h"
#include "engine/particles/ParticleFactory.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/PlatformServices.h"
#include "engine/runtime/Random.h"

#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/ParticleEffectFiles.h"
#include "support/RecordingFixture.h"
#include "support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

// Counts the emitter's events in the order they come.
class EventLog : public ParticleEmitterEventSink {
public:
    // Each callback appends a fixed name, so a test compares the whole sequence, repeats included,
    // with one expected vector.
    void OnParticleEmitterStarted(ParticleEmitter &) override { events.push_back("Started"); }
    void OnParticleEmitterRestarted(ParticleEmitter &) override { events.push_back("Restarted"); }
    std::vector<std::string> events;
};

// An emitter whose liveliness a test sets, recording the back-end steps it is given.
class ProbeEmitter : public DisabledParticleEmitter {
public:
    using DisabledParticleEmitter::DisabledParticleEmitter;
    // Reports a flag the test sets rather than any particle state, so a test can make the emitter
    // look dead and trigger restart-by-delay.
    bool IsAlive() const override { return alive; }
    bool alive = true;
    std::vector<float> steps;
    std::vector<float> effectTimes;
    int resets = 0;

protected:
    // The effect time recorded here is the one at the start of the step: right after a restart the
    // next call receives 0.
    void AnimateImpl(float effectTime, float dt) override
    {
        effectTimes.push_back(effectTime);
        steps.push_back(dt);
    }
    // Counted so a test can tell a restart, which resets the back end once, from a rewind, which
    // is expected to leave it untouched.
    void ResetImpl() override { ++resets; }
};

class ParticleEmitterTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the file exists before the emitter built
    // over it.
    ParticleEmitterTest() : file(new DisabledParticleEffectsFile(*setup.renderer)), emitter(new ProbeEmitter(*file, "e"))
    {
        emitter->AddSink(log);
        // A fixed seed makes restart periods drawn from a range repeat from run to run.
        Random::Seed(7);
    }

    test::RecordingSetup setup;
    RefCounterPtr<DisabledParticleEffectsFile> file;
    RefCounterPtr<ProbeEmitter> emitter;
    EventLog log;
};

TEST_F(ParticleEmitterTest, StartDelayHoldsTheEffectBackUntilItRunsOut)
{
    struct Case {
        float delay;
        std::vector<bool> answers;
    };
    // Steps of 0.4 s; the step in which the delay runs out animates with its whole length.
    const Case cases[] = {{0.0f, {true, true}}, {1.0f, {false, false, true, true}}, {0.4f, {true, true}}};
    // With delay 1.0, steps end at 0.4, 0.8 and 1.2 s, so the third step is the first to return
    // true. With delay 0.4, the delay runs out exactly at the end of the first step, which already
    // counts as started.
    for (const Case & c : cases) {
        RefCounterPtr<ProbeEmitter> probe(new ProbeEmitter(*file, "e"));
        EventLog events;
        probe->AddSink(events);
        probe->SetStartDelay(c.delay);
        std::vector<bool> answers;
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            answers.push_back(probe->Animate(0.4f));
        }
        EXPECT_EQ(answers, c.answers) << "delay " << c.delay;
        // Started comes once, from the step that ends the delay, however many delayed steps came
        // before it.
        EXPECT_EQ(events.events, std::vector<std::string>{"Started"}) << "delay " << c.delay;
        ASSERT_FALSE(probe->effectTimes.empty());
        // The first back-end step starts at effect time 0 and carries the full 0.4. It does not
        // carry the 0.2 left over after a 1.0 s delay has used 0.8.
        EXPECT_FLOAT_EQ(probe->effectTimes.front(), 0.0f);
        EXPECT_FLOAT_EQ(probe->steps.front(), 0.4f);
    }
}

TEST_F(ParticleEmitterTest, RestartsByPeriodDrawANewPeriodAndStartTheEffectTimeAgain)
{
    // Equal bounds fix the period at 2 s, and a restart period alone makes the emitter endless.
    emitter->SetRestartPeriod(2.0f, 2.0f);
    EXPECT_TRUE(emitter->IsEndless());
    for (int i = 0; i < 4; ++i) {
        // Four steps of 0.5 reach 2.0 s exactly. That triggers one restart: one Restarted event,
        // one back-end reset and the effect time back at 0.
        emitter->Animate(0.5f);
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"Started", "Restarted"}));
    EXPECT_EQ(emitter->resets, 1);
    EXPECT_FLOAT_EQ(emitter->GetEffectTime(), 0.0f);
    emitter->Animate(0.5f);
    EXPECT_FLOAT_EQ(emitter->effectTimes.back(), 0.0f);

    // A range is drawn in; a maximum below the minimum gives the minimum.
    emitter->SetRestartPeriod(3.0f, 1.0f);
    // Exactly the minimum, with no random draw in play.
    EXPECT_FLOAT_EQ(emitter->GetRestartPeriod(), 3.0f);
    emitter->SetRestartPeriod(1.0f, 2.0f);
    EXPECT_GE(emitter->GetRestartPeriod(), 1.0f);
    EXPECT_LE(emitter->GetRestartPeriod(), 2.0f);
}

TEST_F(ParticleEmitterTest, RestartsByDelayCountOnlyTimeWithoutLife)
{
    struct Case {
        float delay;
        int deadStepsBeforeRestart;
    };
    // Steps of 0.25 s while the back end reports nothing alive.
    const Case cases[] = {{0.0f, 1}, {0.5f, 2}, {0.6f, 3}};
    // Dead time counts from the first step after alive is cleared. A 0.5 s delay is reached after
    // two 0.25 s steps, 0.6 only after a third (0.75 s), and with no delay the first dead step
    // restarts.
    for (const Case & c : cases) {
        RefCounterPtr<ProbeEmitter> probe(new ProbeEmitter(*file, "e"));
        EventLog events;
        probe->AddSink(events);
        probe->SetRestartDelay(c.delay);
        // This step, taken while still alive, gives Started. The loop then waits for Restarted as
        // the second event, capped at 10 steps so that a missing restart fails the test instead of
        // hanging it.
        probe->Animate(0.25f);
        probe->alive = false;
        int steps = 0;
        while (events.events.size() < 2 && steps < 10) {
            probe->Animate(0.25f);
            ++steps;
        }
        EXPECT_EQ(steps, c.deadStepsBeforeRestart) << "delay " << c.delay;
    }
}

TEST_F(ParticleEmitterTest, WithoutRestartSettingsOrEmissionNothingRestarts)
{
    // With no restart period set, the emitter is not endless, and a dead emitter stays dead
    // through 10 s of steps.
    EXPECT_FALSE(emitter->IsEndless());
    emitter->alive = false;
    for (int i = 0; i < 20; ++i) {
        emitter->Animate(0.5f);
    }
    EXPECT_EQ(log.events, std::vector<std::string>{"Started"});

    RefCounterPtr<ProbeEmitter> stopped(new ProbeEmitter(*file, "e"));
    EventLog events;
    stopped->AddSink(events);
    stopped->SetRestartPeriod(1.0f, 1.0f);
    stopped->SetRestartDelay(0.0f);
    // Even with both restart settings present, turning emission off on its own keeps the dead
    // emitter from restarting.
    stopped->SetEmitting(false);
    stopped->alive = false;
    for (int i = 0; i < 10; ++i) {
        stopped->Animate(0.5f);
    }
    EXPECT_EQ(events.events, std::vector<std::string>{"Started"});
}

TEST_F(ParticleEmitterTest, ResetGoesBackToTheFullStartDelayAndEmits)
{
    emitter->SetStartDelay(0.5f);
    // The 1.0 s step passes the 0.5 s delay and gives the first Started.
    emitter->Animate(1.0f);
    emitter->SetEmitting(false);
    emitter->Reset();
    EXPECT_TRUE(emitter->IsEmitting());
    EXPECT_FLOAT_EQ(emitter->GetEffectTime(), 0.0f);
    // 0.3 s falls short of the restored 0.5 s delay. The next 0.3 s step reaches 0.6 and starts
    // again, which gives a second Started.
    EXPECT_FALSE(emitter->Animate(0.3f));
    EXPECT_TRUE(emitter->Animate(0.3f));
    EXPECT_EQ(log.events, (std::vector<std::string>{"Started", "Started"}));
}

TEST_F(ParticleEmitterTest, RewindConsumesTheDelayQuietlyThenStepsAtMostAFifthOfASecond)
{
    // The restart period and the dead flag would cause a restart during ordinary steps, yet the
    // rewind is expected to produce no reset and no event.
    emitter->SetStartDelay(1.0f);
    emitter->SetRestartPeriod(0.5f, 0.5f);
    emitter->alive = false;
    // Of the 10 s, the first 1 s clears the start delay without an event, leaving at most 9 s for
    // back-end steps.
    emitter->Rewind(10.0f);
    EXPECT_TRUE(log.events.empty());
    // 9 s in steps of 0.2 (the last one may be a rounding rest), unless the half-second
    // budget ran out first.
    ASSERT_FALSE(emitter->steps.empty());
    float total = 0.0f;
    for (std::size_t i = 0; i < emitter->steps.size(); ++i) {
        EXPECT_LE(emitter->steps[i], 0.2f + 1e-6f);
        if (i + 1 < emitter->steps.size()) {
            EXPECT_FLOAT_EQ(emitter->steps[i], 0.2f);
        }
        total += emitter->steps[i];
    }
    EXPECT_LE(total, 9.0f + 1e-4f);
    // The effect time counts only the back-end steps, not the delay.
    EXPECT_FLOAT_EQ(emitter->GetEffectTime(), total);
    EXPECT_EQ(emitter->resets, 0);
    // The next step finishes the delay and signals the start.
    EXPECT_TRUE(emitter->Animate(0.01f));
    EXPECT_EQ(log.events.front(), "Started");
}

// The game asked to end stops a rewind at its next step, whatever of its time and of the
// frame's steps ahead is left: many effects started ahead in one frame do not hold the game's end.
TEST_F(ParticleEmitterTest, RewindStopsWhenTheGameIsToEnd)
{
    // How many times the game is asked whether it is to end before it is.
    static int answersBeforeTheEnd = 0;
    // The platform services are global, so the previous entries are saved and registered again at
    // the end for the tests that follow.
    const PlatformServices::Entries saved = PlatformServices::Get();
    PlatformServices::Entries entries = saved;
    // Returns false for the first `answers` calls and true after that. The rewind therefore takes
    // exactly that many steps, and 0 means it stops before its first step.
    entries.isQuitRequested = [] { return answersBeforeTheEnd-- <= 0; };
    PlatformServices::Register(entries);
    for (const int answers : {0, 3}) {
        SCOPED_TRACE(answers);
        answersBeforeTheEnd = answers;
        emitter->steps.clear();
        // An hour of rewind would be thousands of 0.2 s steps, so the step count shows the quit
        // check is what stopped it.
        emitter->Rewind(3600.0f);
        EXPECT_EQ(emitter->steps.size(), static_cast<std::size_t>(answers));
    }
    PlatformServices::Register(saved);
}

TEST_F(ParticleEmitterTest, RenderTakesTheDrawStampEvenDuringTheStartDelay)
{
    emitter->SetStartDelay(5.0f);
    // Even during the start delay, Render moves the renderer's Z position and the emitter takes
    // the new one, while the empty draw log shows nothing was drawn.
    const ObjectZPosition before = setup.renderer->GetZPosition();
    emitter->Render();
    EXPECT_FALSE(emitter->GetZPosition() == before);
    EXPECT_TRUE(emitter->GetZPosition() == setup.renderer->GetZPosition());
    EXPECT_TRUE(setup.renderer->GetDrawLog().empty());
}

TEST_F(ParticleEmitterTest, PlacementRectangleIsEmptyAtTheAnchor)
{
    emitter->Placement().SetPosition(30.0f, 40.0f, e_ValueTerm::Term0);
    const RectT<float> rect = emitter->GetPlacementRect(true);
    // A zero-size rectangle at the anchor: left and right are both 30, and top and bottom are both
    // 40.
    EXPECT_EQ(rect, RectT<float>(30.0f, 40.0f, 30.0f, 40.0f));
}

TEST(DisabledParticleEffectsTest, OneEmitterAliveExactlyWhileEmitting)
{
    test::RecordingSetup setup;
    RefCounterPtr<DisabledParticleEffectsFile> file(new DisabledParticleEffectsFile(*setup.renderer));
    // The disabled file reports one emitter, and index 5, past that count, still gives its fixed
    // name.
    EXPECT_EQ(file->GetEmitterCount(), 1u);
    EXPECT_EQ(file->GetEmitterName(5), "DisabledEmitter");
    RefCounterPtr<ParticleEmitter> emitter;
    // The created emitter keeps the name it was asked for, not the file's own emitter name.
    file->CreateEmitter("x", emitter);
    EXPECT_EQ(emitter->GetEmitterName(), "x");
    EXPECT_TRUE(emitter->IsAlive());
    emitter->SetEmitting(false);
    // It is alive only while emitting: turning emission off ends it at once, with no particles
    // left to fade.
    EXPECT_FALSE(emitter->IsAlive());
    auto & disabled = static_cast<DisabledParticleEmitter &>(*emitter);
    EXPECT_EQ(disabled.GetTintColor(), Color::Black());
    disabled.SetAirVector(PointT<float>(1.0f, 2.0f));
    EXPECT_EQ(disabled.GetAirVector(), PointT<float>(1.0f, 2.0f));
    EXPECT_EQ(disabled.GetParticleCount(), 0);
    EXPECT_FLOAT_EQ(disabled.GetScaling(), 1.0f);
}

TEST(ParticleFactoryTest, TheExtensionChoosesTheBackEnd)
{
    test::GameDataFolder data;
    test::RecordingSetup setup;
    const std::string pyro = test::PyroFile(test::EffectEmitter("fire", {"rate 10"}));
    const std::string ptc = test::PtcFile(test::EffectEmitter("smoke", {"rate 10"}));
    struct Case {
        std::string name;
        std::string bytes;
        std::string error;
        std::string emitter;
    };
    // The extension is matched regardless of case (.PYRO loads). The .pyrox and extensionless
    // names are refused, with an error that ends in the file's path under /GameData.
    const Case cases[] = {
        {"fx/a.pyro", pyro, "", "fire"},
        {"fx/b.PYRO", pyro, "", "fire"},
        {"fx/c.ptc", ptc, "", "smoke"},
        {"fx/d.pyrox", pyro, "/GameData/fx/d.pyrox'.", ""},
        {"fx/e", pyro, "/GameData/fx/e'.", ""},
    };
    for (const Case & c : cases) {
        data.Write(c.name, c.bytes);
        RefCounterPtr<ParticleEffectsFile> file;
        const std::string error = test::ThrownMessage(
            [&] { ParticleFactory::Instance().CreateParticleEffectsFile(*setup.renderer, ResourceLocator(c.name), file); });
        if (!c.error.empty()) {
            // The stream's name is the loose file's path.
            EXPECT_THAT(error, ::testing::StartsWith("Unsupported particle effects file: '"));
            EXPECT_THAT(error, ::testing::EndsWith(c.error));
            // A refused file leaves the output pointer empty.
            EXPECT_FALSE(file);
            continue;
        }
        ASSERT_TRUE(file) << c.name << ": " << error;
        ASSERT_EQ(file->GetEmitterCount(), 1u);
        EXPECT_EQ(file->GetEmitterName(0), c.emitter);
        // The loaded file keeps the renderer it was created with.
        EXPECT_EQ(&file->GetRenderer(), setup.renderer.Get());
    }
    RefCounterPtr<ParticleEffectsFile> missing;
    EXPECT_EQ(test::ThrownMessage([&] {
                  // A .pyro locator with no file behind it fails with a not-found message that
                  // quotes the locator.
                  ParticleFactory::Instance().CreateParticleEffectsFile(*setup.renderer, ResourceLocator("fx/none.pyro"),
                                                                        missing);
              }),
              "Resource is not found or invalid \"fx/none.pyro\".");
}

TEST(ParticleFactoryTest, APathIsOpenedThroughTheFileSystem)
{
    test::RecordingSetup setup;
    const std::string bytes = test::PyroFile("");
    test::TempFolder folder;
    test::WriteFileBytes(folder / "x.pyro", bytes);
    RefCounterPtr<ParticleEffectsFile> file;
    // A plain path, not a resource locator, is opened through the file system, and a pyro file
    // with no emitters still loads with a count of 0.
    ParticleFactory::Instance().CreateParticleEffectsFile(*setup.renderer, folder / "x.pyro", file);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetEmitterCount(), 0u);

    // A file refused by either reader is named by its path, as what it cut down is.
    test::WriteFileBytes(folder / "x.ptc", test::PtcFile(test::EffectEmitter("smoke", {"size 1e9 1e9"})));
    // The huge size refuses the only emitter, yet a file is still made, with no emitters and
    // exactly one warning that names the path.
    test::LogCapture records;
    ParticleFactory::Instance().CreateParticleEffectsFile(*setup.renderer, folder / "x.ptc", file);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetEmitterCount(), 0u);
    const std::vector<std::string> warnings = records.Texts(e_LogRecord::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], ::testing::StartsWith("The particle effects file '" + folder / "x.ptc" +
                                                   "' is refused, line "));
}

} // namespace
} // namespace zyn
