/*
 * Checks TParticleEmitter, the screen object that reads an effect file, an emitter name, timing,
 * placement, travel path and sound from a settings node. Loaded files are shared through a
 * ParticleEffectCache kept on the renderer under "PyroParticleEffectCache". That cache is gone
 * whenever no object or cached emitter holds a file. An effect that cannot load becomes a
 * DisabledParticleEmitter with a warning rather than an exception. The fixture writes fx/a.pyro
 * with the "puff" and "stream" emitters and an empty fx/empty.pyro, activates a screen and seeds
 * Random.
 */
#include "engine/particles/CachedParticleEmitter.h"
#include "engine/particles/DisabledParticleEmitter.h"
#include "engine/particles/ParticleEffectCache.h"
#include "engine/particles/ParticleEffectsFile.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/particles/pyro/PyroParticleEmitter.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/sound/GameSound.h"
#include "engine/tobjects/TSound.h"
#include "engine/tobjects/FadingEffectList.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/TObjectValues.h"

#include "support/BoxGraphic.h"
#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/OggBytes.h"
#include "support/ParticleEffectFiles.h"
#include "support/ProbeTObjects.h"
#include "support/ScreenSetup.h"
#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

// A puff that is over after a second, and a steady stream.
const std::string c_Effect = test::EffectEmitter("puff", {"burst 5", "rate 0", "life 1 1", "speed 0 0"}) +
                             test::EffectEmitter("stream", {"rate 20", "duration 0"});

// Sink that counts how often an emitter reports a restart.
struct RestartCount : ParticleEmitterEventSink {
    void OnParticleEmitterRestarted(ParticleEmitter &) override { ++count; }
    int count = 0;
};

// Fixture giving each test its own data folder, screen context and active screen.
class TParticleEmitterTest : public ::testing::Test {
protected:
    // Seeding Random with 11 makes random delays, periods and positions the same on every run.
    TParticleEmitterTest()
    {
        data.Write("fx/a.pyro", test::PyroFile(c_Effect));
        data.Write("fx/empty.pyro", test::PyroFile(""));
        screen->SetActive(true);
        Random::Seed(11);
    }
    ~TParticleEmitterTest() override { screen->SetActive(false); }

    // Wraps the keys in an element named E, which is the name that error and warning texts
    // mention.
    RefCounterPtr<SettingsNode> Node(const std::string & keys)
    {
        return new SettingsNode(SettingsNode::DataNodes{test::ParseXml("<E>" + keys + "</E>")}, nullptr);
    }
    RefCounterPtr<TParticleEmitter> Make(const std::string & keys)
    {
        return new TParticleEmitter(*screen, *Node(keys));
    }
    // Null whenever no effect file is held, which several tests use to show that everything was
    // given back.
    impl::ParticleEffectCache * Cache() const
    {
        return static_cast<impl::ParticleEffectCache *>(setup.renderer->GetData("PyroParticleEffectCache"));
    }

    // Before the setup, whose context makes its sound from the catalogue.
    static bool WriteSound(const test::GameDataFolder & folder)
    {
        const std::vector<unsigned char> tone = test::EncodeOggTone(1.0f, 440.0f, 8000);
        folder.Write("sfx/sparkle.ogg", std::string(tone.begin(), tone.end()));
        // The catalogue maps the event "sparkle" to the tone file written above.
        folder.Write("xml/sfx.xml", "<sfx><sparkle><File1>sparkle.ogg</File1></sparkle></sfx>");
        return true;
    }
    // The events of the cues that play.
    std::vector<std::string> Playing() const
    {
        std::vector<std::string> events;
        for (const RefCounterPtr<CadiSound> & cue : setup.context->GetSound().CadiEngine().GetRunningSounds()) {
            // Finishing cues are skipped, so a cue being stopped by a restart is not counted as
            // playing.
            if (!cue->IsFinishing()) {
                events.push_back(cue->GetEvent());
            }
        }
        return events;
    }

    test::GameDataFolder data;
    // Declared between data and setup so that the sound files exist when setup is built, since
    // members are initialised in declaration order.
    bool soundWritten = WriteSound(data);
    test::ScreenSetup setup;
    RefCounterPtr<Screen> screen{new Screen(*setup.context)};
};

TEST_F(TParticleEmitterTest, KeysOfTheNode)
{
    // Without EmitterName, the last emitter of the file ("stream") is chosen. The defaults are no
    // start delay, scale 1, restart delay -1 and no travel path, with the object itself censoring
    // positions.
    RefCounterPtr<TParticleEmitter> last = Make("<Source>fx/a.pyro</Source>");
    EXPECT_EQ(last->GetEmitter().GetEmitterName(), "stream");
    EXPECT_FLOAT_EQ(last->GetEmitter().GetStartDelay(), 0.0f);
    EXPECT_FLOAT_EQ(last->GetEmitter().GetScaling(), 1.0f);
    EXPECT_FLOAT_EQ(last->GetEmitter().GetRestartDelay(), -1.0f);
    EXPECT_EQ(last->GetTravelingPath(), nullptr);
    EXPECT_EQ(last->GetEmitter().Placement().GetPositionCensor(), last.Get());
    EXPECT_FALSE(last->GetEmitter().Placement().GetMaintainIntegerPosition());

    RefCounterPtr<TParticleEmitter> keyed = Make(
        "<Source>fx/a.pyro</Source><EmitterName>puff</EmitterName><StartDelay>2</StartDelay><Scale>0.5</Scale>"
        "<RestartNotAliveDelay>0.25</RestartNotAliveDelay><RestartPeriod>3-4</RestartPeriod>"
        "<Position>abs 40, abs 50</Position><TravelPath>10,20,30</TravelPath><RandomPos>true</RandomPos>");
    ParticleEmitter & emitter = keyed->GetEmitter();
    EXPECT_EQ(emitter.GetEmitterName(), "puff");
    EXPECT_FLOAT_EQ(emitter.GetStartDelay(), 2.0f);
    EXPECT_FLOAT_EQ(emitter.GetScaling(), 0.5f);
    EXPECT_FLOAT_EQ(emitter.GetRestartDelay(), 0.25f);
    // A range such as "3-4" draws a period from within it.
    EXPECT_GE(emitter.GetRestartPeriod(), 3.0f);
    EXPECT_LE(emitter.GetRestartPeriod(), 4.0f);
    EXPECT_EQ(keyed->GetRandomPos(), e_EmitterRandomPos::Screen);
    ASSERT_NE(keyed->GetTravelingPath(), nullptr);
    // "10,20,30" yields only the point (10, 20), as the unpaired value is dropped. The path starts
    // at the Position key.
    EXPECT_EQ(keyed->GetTravelingPath()->GetPath(), std::vector<PointT<float>>{PointT<float>(10.0f, 20.0f)});
    EXPECT_EQ(keyed->GetTravelingPath()->GetStartPosition(), PointT<float>(40.0f, 50.0f));

    // Twenty draws from "0.5-1.5" must all land inside the range.
    for (int i = 0; i < 20; ++i) {
        const float delay = Make("<Source>fx/a.pyro</Source><StartDelay>0.5-1.5</StartDelay>")->GetEmitter().GetStartDelay();
        EXPECT_GE(delay, 0.5f);
        EXPECT_LE(delay, 1.5f);
    }
    // A single number makes no path at all.
    EXPECT_EQ(Make("<Source>fx/a.pyro</Source><TravelPath>10</TravelPath>")->GetTravelingPath(), nullptr);

    struct Word {
        const char * text;
        e_EmitterRandomPos mode;
    };
    // Only the exact lower-case words map to a mode. The capitalised "Screen", unknown words and
    // the empty string all give None.
    for (const Word & word : {Word{"", e_EmitterRandomPos::None}, Word{"world", e_EmitterRandomPos::World},
                              Word{"screen", e_EmitterRandomPos::Screen}, Word{"parent", e_EmitterRandomPos::Parent},
                              Word{"Screen", e_EmitterRandomPos::None}, Word{"yes", e_EmitterRandomPos::None}}) {
        EXPECT_EQ(StringToEmitterRandomPos(word.text), word.mode) << word.text;
    }
}

TEST_F(TParticleEmitterTest, BadNodesFailAndGiveTheCacheBack)
{
    // A missing Source fails the constructor and must leave no cache behind.
    EXPECT_EQ(test::ThrownMessage([&] { Make("<EmitterName>puff</EmitterName>"); }),
              "XML node error: E. Missing or invalid child: Source{os}");
    EXPECT_EQ(Cache(), nullptr);

    // In low-performance mode an optional effect needs no file at all.
    RuntimeEnvironment::Init(true, true);
    RefCounterPtr<TParticleEmitter> optional = Make("<Optional>true</Optional>");
    // Set back to (true, false) as soon as the object exists, so later checks and tests run
    // outside low-performance mode.
    RuntimeEnvironment::Init(true, false);
    EXPECT_NE(dynamic_cast<DisabledParticleEmitter *>(&optional->GetEmitter()), nullptr);
}

// An effect file that is missing, refused or without emitters, or that lacks the emitter
// named, costs that effect: the object is named with the line of its key, and it stands in
// with an emitter that shows nothing and is never alive, so that nobody waits for it to die out.
TEST_F(TParticleEmitterTest, AnEffectThatDoesNotLoadIsNamedAndLeftOut)
{
    // Size 5000 exceeds the 4096 limit for 'size', so this file is refused. The .ptc file below
    // holds no emitter that survives.
    data.Write("fx/huge.pyro", test::PyroFile(test::EffectEmitter("sparkle", {"burst 30", "size 6 5000"})));
    data.Write("fx/huge.ptc", test::PtcFile(test::EffectEmitter("smoke", {"size 1e9 1e9"})));
    data.Write("fx/a.ptc", test::PtcFile(test::EffectEmitter("smoke", {"rate 20"})));
    const struct {
        const char * source;
        // Where not empty, the emitter named, and the key that the warning names.
        const char * emitter;
        const char * named;
        const char * fault;
    } cases[] = {
        {"fx/none.pyro", "", "fx/none.pyro", "which does not load: Resource is not found or invalid"},
        {"fx/huge.pyro", "", "fx/huge.pyro", "which does not load: "},
        {"fx/empty.pyro", "", "fx/empty.pyro", "which has no emitters; the effect is left out."},
        {"fx/huge.ptc", "", "fx/huge.ptc", "which has no emitters; the effect is left out."},
        {"fx/a.pyro", "none", "none", "which fx/a.pyro does not hold; the effect is left out."},
        {"fx/a.pyro", "Puff", "Puff", "which fx/a.pyro does not hold; the effect is left out."},
        {"fx/a.ptc", "puff", "puff", "which fx/a.ptc does not hold; the effect is left out."},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.emitter);
        test::LogCapture records;
        const std::string emitterKey = *c.emitter ? std::string("<EmitterName>") + c.emitter + "</EmitterName>" : "";
        const std::string keys = std::string("<Source>") + c.source + "</Source>" + emitterKey +
                                 "<RestartNotAliveDelay>0</RestartNotAliveDelay><RestartPeriod>1</RestartPeriod>";
        const char * key = *c.emitter ? "EmitterName" : "Source";
        RefCounterPtr<TParticleEmitter> object;
        // Making the object must not throw, whatever the fault.
        ASSERT_EQ(test::ThrownMessage([&] { object = Make(keys); }), "(nothing thrown)");
        ParticleEmitter & emitter = object->GetEmitter();
        EXPECT_NE(dynamic_cast<DisabledParticleEmitter *>(&emitter), nullptr);
        RestartCount restarts;
        emitter.AddSink(restarts);
        for (int frame = 0; frame < 30; ++frame) {
            object->CalcScene(0.1f);
        }
        emitter.RemoveSink(restarts);
        EXPECT_FALSE(emitter.IsAlive());
        EXPECT_TRUE(emitter.IsEmitting());
        // Dead from its start, it never restarts.
        EXPECT_EQ(restarts.count, 0);
        // Each warning must begin with where the key is in the node, then the key, the object and
        // the name it gives. Source is looked up as "Source{os}".
        const std::string named = Node(keys)->Where(*c.emitter ? "EmitterName" : "Source{os}") + ": the " + key +
                                  " of E names '" + c.named + "', ";
        const std::vector<std::string> warnings = records.Texts(e_LogRecord::Warning);
        ASSERT_FALSE(warnings.empty());
        EXPECT_EQ(warnings.back().find(named), 0u) << warnings.back();
        EXPECT_NE(warnings.back().find(c.fault), std::string::npos) << warnings.back();
        EXPECT_NE(warnings.back().find("; the effect is left out."), std::string::npos) << warnings.back();
        RefCounterPtr<RefCounter> held;
        // Caching such an effect must not throw either.
        EXPECT_EQ(test::ThrownMessage([&] { TParticleEmitter::CacheParticleEmitter(*setup.context, *Node(keys), held); }),
                  "(nothing thrown)");
    }
    // No failing case may leave a file in the cache.
    EXPECT_EQ(Cache(), nullptr);
}

// A file that is refused or missing is said once, as it is first asked for, however many
// objects play it one after another, each gone before the next (as the effect of every found
// object); once the data is read anew it is read again. What a file of the data is cut down
// to is said with its name in the data, in both formats.
TEST_F(TParticleEmitterTest, ARefusedFileIsSaidOnceAndEveryFileByItsNameInTheData)
{
    data.Write("fx/broken.pyro", test::PyroFile(test::EffectEmitter("sparkle", {"size 6 5000"})));
    data.Write("fx/heavy.pyro", test::PyroFile(test::EffectEmitter("heavy", {"max 1000", "size 1024 1024"})));
    data.Write("fx/heavy.ptc", test::PtcFile(test::EffectEmitter("heavy", {"max 1000", "size 1024 1024"})));
    // Each source is tried twice. The second round clears the resource cache first, so the fault
    // must be said once more, and only once.
    for (const std::string source : {"fx/broken.pyro", "fx/none.pyro"}) {
        SCOPED_TRACE(source);
        for (const bool readAnew : {false, true}) {
            if (readAnew) {
                ResourceLoader::Instance().ClearCache();
            }
            test::LogCapture records;
            for (int object = 0; object < 3; ++object) {
                // Each object is a temporary released at the end of its statement, so the three
                // never live together.
                Make("<Source>" + source + "</Source>");
            }
            std::size_t said = 0;
            // Only exception records naming this source count, and there must be exactly one.
            for (const std::string & text : records.Texts(e_LogRecord::Exception)) {
                said += text.find(source) != std::string::npos ? 1 : 0;
            }
            EXPECT_EQ(said, 1u);
        }
    }
    // "max 1000" with size 1024 is cut down on loading. Each format must give one warning that
    // starts with the file's data name.
    for (const std::string source : {"fx/heavy.pyro", "fx/heavy.ptc"}) {
        SCOPED_TRACE(source);
        test::LogCapture records;
        Make("<Source>" + source + "</Source>");
        const std::vector<std::string> warnings = records.Texts(e_LogRecord::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].find("The particle effects file '" + source + "' is cut down, line "), 0u) << warnings[0];
    }
}

TEST_F(TParticleEmitterTest, ObjectsOfOneSourceShareTheFileUntilBothAreGone)
{
    RefCounterPtr<TParticleEmitter> a = Make("<Source>fx/a.pyro</Source>");
    RefCounterPtr<TParticleEmitter> b = Make("<Source>fx/a.pyro</Source><EmitterName>puff</EmitterName>");
    // Different emitter names from one source share one file and one cache entry.
    EXPECT_EQ(&a->GetEmitter().GetEffectsFile(), &b->GetEmitter().GetEffectsFile());
    impl::ParticleEffectCache * cache = Cache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->GetEntryCount(), 1u);

    // A cached emitter keeps the file loaded with no object alive.
    RefCounterPtr<RefCounter> held;
    TParticleEmitter::CacheParticleEmitter(*setup.context, *Node("<Source>fx/a.pyro</Source>"), held);
    a.Reset();
    b.Reset();
    EXPECT_EQ(Cache(), cache);
    // Purging keeps an entry that a cached emitter still holds. Releasing that emitter as well
    // removes the whole cache.
    cache->Purge();
    EXPECT_EQ(cache->GetEntryCount(), 1u);
    held.Reset();
    EXPECT_EQ(Cache(), nullptr);

    RefCounterPtr<TParticleEmitter> c = Make("<Source>fx/a.pyro</Source>");
    RefCounterPtr<TParticleEmitter> d = Make("<Source>fx/a.pyro</Source>");
    // An empty Source is refused by CacheParticleEmitter just as by the constructor.
    EXPECT_EQ(test::ThrownMessage([&] {
                  RefCounterPtr<RefCounter> none;
                  TParticleEmitter::CacheParticleEmitter(*setup.context, *Node("<Source></Source>"), none);
              }),
              "XML node error: E. Missing or invalid child: Source{os}");
    c.Reset();
    d.Reset();
    RefCounterPtr<TParticleEmitter> e = Make("<Source>fx/a.pyro</Source>");
    // The lookup for e dropped the file nobody held and loaded it afresh.
    EXPECT_EQ(Cache()->GetEntryCount(), 1u);
}

TEST_F(TParticleEmitterTest, AClearedResourceCacheLoadsTheFileAgain)
{
    RefCounterPtr<TParticleEmitter> old = Make("<Source>fx/a.pyro</Source>");
    ResourceLoader::Instance().ClearCache();
    // Clearing the resource cache empties the effect cache even while old still holds its file.
    // The next object therefore gets a separate file.
    EXPECT_EQ(Cache()->GetEntryCount(), 0u);
    RefCounterPtr<TParticleEmitter> fresh = Make("<Source>fx/a.pyro</Source>");
    EXPECT_NE(&old->GetEmitter().GetEffectsFile(), &fresh->GetEmitter().GetEffectsFile());
    // The old object keeps playing from the file it already holds.
    old->CalcScene(0.1f);
    EXPECT_TRUE(old->GetEmitter().IsAlive());
}

TEST_F(TParticleEmitterTest, AlwaysActiveRunsOnTheMainClock)
{
    RefCounterPtr<TParticleEmitter> steady = Make("<Source>fx/a.pyro</Source><AlwaysActive>true</AlwaysActive>");
    RefCounterPtr<TParticleEmitter> screenTime = Make("<Source>fx/a.pyro</Source><SpeedMult>2</SpeedMult>");
    // The always-active object takes its time from the clocks, so a step of 0 still advances it by
    // the 0.25 s the clocks moved. SpeedMult 2 turns the screen step of 0.1 into 0.2.
    setup.AdvanceClocks(0.25f);
    steady->CalcScene(0.0f);
    screenTime->CalcScene(0.1f);
    EXPECT_FLOAT_EQ(steady->GetEmitter().GetEffectTime(), 0.25f);
    EXPECT_FLOAT_EQ(screenTime->GetEmitter().GetEffectTime(), 0.2f);
}

TEST_F(TParticleEmitterTest, APathTravelledOnceEndsTheEmission)
{
    RefCounterPtr<TParticleEmitter> object = Make(
        "<Source>fx/a.pyro</Source><Position>abs 0, abs 0</Position><TravelPath>10,0</TravelPath>"
        "<TravelSpeed>100</TravelSpeed><RestartPeriod>5</RestartPeriod>");
    // From (0, 0) to (10, 0) at speed 100 takes 0.1 s, so after 0.05 s the emitter is half way, at
    // x = 5.
    object->CalcScene(0.05f);
    EXPECT_TRUE(object->GetEmitter().IsEmitting());
    EXPECT_FLOAT_EQ(object->GetEmitter().Placement().GetPositionTerm(e_ValueTerm::Term0).x, 5.0f);
    // The next step passes the end of the path, which stops emission. The remaining particles then
    // die out over the loop below.
    object->CalcScene(0.1f);
    EXPECT_FALSE(object->GetEmitter().IsEmitting());
    for (int i = 0; i < 100; ++i) {
        object->CalcScene(0.1f);
    }
    EXPECT_FALSE(object->GetEmitter().IsAlive());

    // Reset starts emission again at the start of the path.
    object->Reset();
    EXPECT_TRUE(object->GetEmitter().IsEmitting());
    EXPECT_EQ(object->GetEmitter().Placement().GetPositionTerm(e_ValueTerm::Term0), PointT<float>(0.0f, 0.0f));
}

TEST_F(TParticleEmitterTest, StartsAndRestartsPlayTheSoundAndPlaceTheEmitterAnew)
{
    RefCounterPtr<TParticleEmitter> object = Make(
        "<Source>fx/a.pyro</Source><RandomPos>world</RandomPos><RestartPeriod>1</RestartPeriod>"
        "<Sound><Event>sparkle</Event></Sound>");
    ASSERT_NE(object->GetSound(), nullptr);
    EXPECT_EQ(object->GetSound()->GetCadiEvent(), "sparkle");
    EXPECT_TRUE(Playing().empty()) << "nothing plays before the effect starts";
    const RectT<float> world = screen->GetWorldProjection().GetWorldRect();
    std::vector<PointT<float>> places;
    // Four steps of 0.5 s cover the start and the restarts after each second. Each time, a place
    // is drawn within the world rectangle.
    for (int i = 0; i < 4; ++i) {
        object->CalcScene(0.5f);
        places.push_back(object->GetEmitter().Placement().GetPositionTerm(e_ValueTerm::Term0));
    }
    // Started, then restarted after each second; the object plays one cue at a time.
    EXPECT_EQ(Playing(), std::vector<std::string>{"sparkle"});
    for (const PointT<float> & place : places) {
        EXPECT_TRUE(place.x >= world.left && place.x <= world.right && place.y >= world.top && place.y <= world.bottom);
    }
    EXPECT_NE(places[0], places[1]) << "a restart draws a new place";

    // A clone starts its effect from time 0 with an emitter and a sound of its own. Its first step
    // starts its own cue next to the original's.
    RefCounterPtr<TObject> clone = object->Clone();
    auto & copy = static_cast<TParticleEmitter &>(*clone);
    EXPECT_FLOAT_EQ(copy.GetEmitter().GetEffectTime(), 0.0f);
    EXPECT_NE(&copy.GetEmitter(), &object->GetEmitter());
    ASSERT_NE(copy.GetSound(), nullptr);
    EXPECT_NE(copy.GetSound(), object->GetSound()) << "the copy has a sound of its own";
    copy.CalcScene(0.1f);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"sparkle", "sparkle"})) << "the copy's start plays its own cue";
}

TEST_F(TParticleEmitterTest, AFadingEffectLastsUntilTheParticlesAreGone)
{
    RefCounterPtr<TParticleEmitter> object = Make("<Source>fx/a.pyro</Source><EmitterName>puff</EmitterName>");
    FadingEffectList list;
    // The list keeps the object until its particles are gone: a burst of life 1 takes at least 10
    // frames of 0.1 s.
    list.Add(*object);
    int frames = 0;
    while (!list.Effects().empty() && frames < 100) {
        list.CalcScene(0.1f);
        list.Render();
        ++frames;
    }
    EXPECT_GE(frames, 10);
    EXPECT_LT(frames, 100);
    EXPECT_FALSE(object->GetEmitter().IsAlive());
}

TEST_F(TParticleEmitterTest, AlphaAndTranslationOfObjects)
{
    RefCounterPtr<TParticleEmitter> emitter = Make("<Source>fx/a.pyro</Source>");
    emitter->GetEmitter().Placement().SetTranslation(1.0f, 1.0f, e_ValueTerm::Term2);
    const std::vector<RefCounterPtr<TObject>> objects{RefCounterPtr<TObject>(emitter.Get())};
    // The (7, 8) is added to the (1, 1) already set on Term2, giving (8, 9).
    SetTranslation(objects, PointT<float>(7.0f, 8.0f));
    EXPECT_EQ(emitter->GetEmitter().Placement().GetTranslation(), PointT<float>(8.0f, 9.0f));
    // A panel's own alpha term fades it with its children; an emitter is no capable graphic
    // and objects without a graphic are left alone.
    RefCounterPtr<TPanel> panel(new TPanel(*screen, *Node(""), ProgressInfo::NoProgress()));
    const std::vector<RefCounterPtr<TObject>> mixed{RefCounterPtr<TObject>(emitter.Get()),
                                                    RefCounterPtr<TObject>(panel.Get())};
    SetAlpha(mixed, 0.5f);
    // Only the panel's Term0 alpha changes. Term1 keeps its 1.
    EXPECT_FLOAT_EQ(panel->GetAlpha(e_ValueTerm::Term0), 0.5f);
    EXPECT_FLOAT_EQ(panel->GetAlpha(e_ValueTerm::Term1), 1.0f);
    RefCounterPtr<test::ProbeTObject> probe(new test::ProbeTObject(*screen, *Node("")));
    // The probe has no graphic. Only that the call returns is checked here.
    SetAlpha(*probe, 0.5f);
}

} // namespace
} // namespace zyn
