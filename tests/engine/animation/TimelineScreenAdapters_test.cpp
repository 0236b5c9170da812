/*
 * Tests the adapters that let a timeline drive objects of a shown screen. `TimelineEffectTObject`
 * turns effect infos into sound cues and particle emitter copies, and `TimelineSpriteTObject`
 * wraps a screen object's graphic. The fixture builds and shows a screen, takes its panel "A", and
 * puts the effect object over the screen's object list and that panel's graphic. Copies land in
 * the screen's list after its two top-level originals and follow the panel's placement. The copies
 * are read back through the effect object, the running cue list of the sound engine and the
 * screen's object list.
 */
#include "ScreenAnimationFixture.h"

#include "engine/animation/ScreenAnimationPlayer.h"
#include "engine/animation/TimelineAnimation.h"
#include "engine/animation/TimelineEffectTObject.h"
#include "engine/animation/TimelineSpriteTObject.h"
#include "engine/graphics/drawables/PseudoCapableGraphic.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/sound/GameSound.h"

#include "support/ProbeTObjects.h"

#include <gmock/gmock.h>

#include <memory>

namespace zyn {
namespace {

using ::testing::ElementsAre;

class TimelineScreenAdaptersTest : public test::ScreenAnimationFixture {
protected:
    TimelineScreenAdaptersTest()
    {
        WriteAnimations("");
        screen = MakeScreen();
        Show(*screen);
        panel = Object<TPanel>(*screen, "A");
        // The object list is where particle copies get appended, and the panel's graphic is the
        // host whose moves the copies follow.
        effect = new TimelineEffectTObject(screen->GetObjects(), *panel->GetGraphic());
    }
    // Releasing the effect object takes its live copies out of the screen's list, as the third
    // test checks; doing it here runs that while the screen and setup still exist.
    ~TimelineScreenAdaptersTest() override { effect.Reset(); }

    // Wraps one effect into a one-element list, the form `ExecuteEffect` takes.
    void Execute(int type, const std::string & text) { effect->ExecuteEffect({TimelineEffectInfo{type, text}}); }

    // The events of the cues that play.
    std::vector<std::string> Playing() const
    {
        std::vector<std::string> events;
        for (const RefCounterPtr<CadiSound> & cue : setup.context->GetSound().CadiEngine().GetRunningSounds()) {
            // A cue that is finishing counts as stopped, so a stopped cue that still fades out is
            // not reported.
            if (!cue->IsFinishing()) {
                events.push_back(cue->GetEvent());
            }
        }
        return events;
    }

    // The particle objects of the screen's own list, by name.
    std::vector<std::string> ParticleObjects() const
    {
        std::vector<std::string> names;
        for (const RefCounterPtr<TObjectBase> & object : screen->GetObjects().GetObjectVector()) {
            // Both originals and copies are emitters, so the list shows both, in the screen's list
            // order.
            if (dynamic_cast<TParticleEmitter *>(object.Get())) {
                names.push_back(object->GetObjectName());
            }
        }
        return names;
    }

    void Step(float dt)
    {
        // The clocks move first so the recalculated scene sees the new time; this is what lets
        // finite copies run out and die.
        setup.AdvanceClocks(dt);
        screen->CalcScene();
    }

    RefCounterPtr<TScreen> screen;
    RefCounterPtr<TPanel> panel;
    RefCounterPtr<TimelineEffectTObject> effect;
};

TEST_F(TimelineScreenAdaptersTest, CueEffectsStartAndStopTheirEvents)
{
    ASSERT_TRUE(setup.context->HasSound());
    Execute(TimelineEffectInfo::c_SoundCue, "Hum");
    // A second start of the same event while it plays starts another cue rather than being
    // ignored.
    Execute(TimelineEffectInfo::c_SoundCue, "Hum");
    // An empty event name and the unknown effect type 7 start nothing, leaving just the two "Hum"
    // cues.
    Execute(TimelineEffectInfo::c_SoundCue, "");
    Execute(7, "Hum");
    EXPECT_THAT(Playing(), ElementsAre("Hum", "Hum")) << "a second start while one plays";
    // A leading "~" makes the text a stop of the named event.
    Execute(TimelineEffectInfo::c_SoundCue, "~Hum");
    EXPECT_TRUE(Playing().empty()) << "the stop reaches every cue of the event";
    // Stopping or starting an event that does not exist plays nothing and does not fail.
    Execute(TimelineEffectInfo::c_SoundCue, "~Nothing");
    Execute(TimelineEffectInfo::c_SoundCue, "Nothing");
    EXPECT_TRUE(Playing().empty());
}

TEST_F(TimelineScreenAdaptersTest, ParticleEffectsFindEmittersAtTopLevelBeforePanels)
{
    std::vector<std::string> names;
    effect->GetParticleEffectStrings(names);
    // The top-level "Puff" and "Stream" come first, then the panel's "Puff" and "Deep", so a name
    // can appear twice.
    EXPECT_THAT(names, ElementsAre("Puff", "Stream", "Puff", "Deep"));

    Execute(TimelineEffectInfo::c_Particle, "Puff");
    Execute(TimelineEffectInfo::c_Particle, "Deep");
    Execute(TimelineEffectInfo::c_Particle, "Nothing");
    // "Nothing" matches no emitter and "puff" does not match "Puff", so only two copies are made.
    Execute(TimelineEffectInfo::c_Particle, "puff");
    // The two originals come first, then the copies of "Puff" and "Deep", which are appended to
    // the screen's own list.
    EXPECT_THAT(ParticleObjects(), ElementsAre("Puff", "Stream", "Puff", "Deep"));
    const auto & copies = effect->GetParticleCopies();
    ASSERT_EQ(copies.size(), 2u);
    // The emitter name tells which "Puff" was copied: the top-level object wins over the panel's
    // object of the same name.
    EXPECT_EQ(copies[0]->GetEmitter().GetEmitterName(), "puff") << "the top-level Puff, not the panel's stream";
    EXPECT_TRUE(copies[0]->IsEnabled()) << "enabled although its original is not";
    EXPECT_FALSE(Object<TParticleEmitter>(*screen, "Puff")->IsEnabled()) << "the original is not touched";
}

TEST_F(TimelineScreenAdaptersTest, CopiesFollowTheHostAndGoWhenTheyDie)
{
    Execute(TimelineEffectInfo::c_Particle, "Puff");
    Execute(TimelineEffectInfo::c_Particle, "Puff");
    Execute(TimelineEffectInfo::c_Particle, "Stream");
    const std::vector<RefCounterPtr<TParticleEmitter>> copies = effect->GetParticleCopies();
    ASSERT_EQ(copies.size(), 3u);
    // Each execution makes its own copy, even of the same emitter.
    EXPECT_NE(copies[0], copies[1]);

    // All copies start at the host's point, which is why the "Stream" copy is checked against this
    // same position.
    const PointT<float> before = copies[0]->GetEmitter().Placement().GetPosition(true);
    panel->Placement().SetPosition(30.0f, 40.0f, e_ValueTerm::Term1);
    EXPECT_EQ(copies[0]->GetEmitter().Placement().GetPosition(true), before + PointT<float>(30.0f, 40.0f));
    EXPECT_EQ(copies[1]->GetEmitter().Placement().GetPosition(true), before + PointT<float>(30.0f, 40.0f));
    // Moving the original "Stream" must not move its copy, which stays bound to the panel.
    Object<TParticleEmitter>(*screen, "Stream")->GetEmitter().Placement().SetPosition(5.0f, 5.0f, e_ValueTerm::Term1);
    EXPECT_EQ(copies[2]->GetEmitter().Placement().GetPosition(true), before + PointT<float>(30.0f, 40.0f))
        << "the copy does not follow its original";

    // That is 3 s in all: long enough for the finite puffs to end, while the endless stream never
    // does.
    for (int frame = 0; frame < 30; ++frame) {
        Step(0.1f);
    }
    EXPECT_THAT(ParticleObjects(), ElementsAre("Puff", "Stream", "Stream")) << "the puffs died, the stream lives on";
    // A dead copy no longer has a position censor, so it stops following the host.
    EXPECT_EQ(copies[0]->GetEmitter().Placement().GetPositionCensor(), nullptr);
    effect.Reset();
    EXPECT_THAT(ParticleObjects(), ElementsAre("Puff", "Stream"));
}

// Endless copies are bounded; finite ones overlapping them are all kept, as they die by
// themselves.
TEST_F(TimelineScreenAdaptersTest, EndlessCopiesOfALoopingTimelineAreBoundedAndFiniteOnesAreNot)
{
    const size_t limit = TimelineEffectTObject::c_MaxParticleCopies;
    Execute(TimelineEffectInfo::c_Particle, "Puff");
    const RefCounterPtr<TParticleEmitter> firstPuff = effect->GetParticleCopies().front();
    Execute(TimelineEffectInfo::c_Particle, "Stream");
    const RefCounterPtr<TParticleEmitter> oldest = effect->GetParticleCopies().back();
    // With limit L, "Stream" runs L + 5 times and "Puff" runs L + 5 times in all. Only the L
    // newest endless copies remain, while all L + 5 puffs stay. The list then holds 2 + L + (L +
    // 5) = 2L + 7 objects.
    for (size_t pass = 1; pass < limit + 5; ++pass) {
        Execute(TimelineEffectInfo::c_Particle, "Stream");
        Execute(TimelineEffectInfo::c_Particle, "Puff");
    }
    size_t streams = 0;
    size_t puffs = 0;
    for (const RefCounterPtr<TParticleEmitter> & copy : effect->GetParticleCopies()) {
        ++(copy->GetEmitter().IsEndless() ? streams : puffs);
    }
    EXPECT_EQ(streams, limit);
    EXPECT_EQ(puffs, limit + 5);
    EXPECT_EQ(ParticleObjects().size(), 2 * limit + 7) << "the two originals and the copies";
    EXPECT_EQ(oldest->GetEmitter().Placement().GetPositionCensor(), nullptr) << "the oldest endless copy went first";
    EXPECT_NE(firstPuff->GetEmitter().Placement().GetPositionCensor(), nullptr) << "the older puff stays";
}

TEST_F(TimelineScreenAdaptersTest, SpritesDriveCapablePlainAndMissingGraphics)
{
    RefCounterPtr<TParticleEmitter> stream = Object<TParticleEmitter>(*screen, "Stream");
    // An emitter is not a capable graphic itself, so the sprite wraps it in a pseudo graphic whose
    // placement writes through to the emitter.
    RefCounterPtr<TimelineSpriteTObject> plain = new TimelineSpriteTObject(*stream);
    EXPECT_NE(dynamic_cast<PseudoCapableGraphic *>(&plain->GetGraphic()), nullptr);
    plain->GetGraphic().Placement().SetPosition(7.0f, 8.0f, e_ValueTerm::Term1);
    EXPECT_EQ(stream->GetEmitter().Placement().GetPositionTerm(e_ValueTerm::Term1), PointT<float>(7.0f, 8.0f));

    RefCounterPtr<TimelineSpriteTObject> capable = new TimelineSpriteTObject(*panel);
    // A panel is used directly as the graphic. It reports the persist id "TimelineSprite", one
    // sprite frame, and the screen's coordinate conversion.
    EXPECT_EQ(&capable->GetGraphic(), static_cast<CapableGraphic *>(panel.Get()));
    EXPECT_EQ(capable->GetPersistId(), "TimelineSprite");
    EXPECT_EQ(capable->GetSpriteFrameCount(), 1u);
    EXPECT_EQ(capable->GetCoordConv().WindowToWorld(PointT<int>(10, 20)),
              screen->GetCoordConv().WindowToWorld(PointT<int>(10, 20)));

    RefCounterPtr<TObject> probe = new test::ProbeTObject(*screen, *new SettingsNode());
    RefCounterPtr<TimelineSpriteTObject> none = new TimelineSpriteTObject(*probe);
    // An object without a graphic gets a dummy graphic.
    EXPECT_NE(dynamic_cast<DummyCapableGraphic *>(&none->GetGraphic()), nullptr);
}

} // namespace
} // namespace zyn
