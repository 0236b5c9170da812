/*
 * Tests the cue engine over a scripted audio factory and a fake window. A catalogue in xml/sfx.xml
 * maps event names to files, loop flags and sound types, StartSound makes one cue per call, and
 * frame updates retire cues whose players ended. CadiSoundExec queues stops and starts and applies
 * them on Run, and GameSound keeps a music stack that cross-fades on push and pop. Time moves only
 * through Frames, which advances the scripted players and then fires the scene update, so every
 * check sees the state after whole steps.
 */
#include "engine/sound/CadiSoundEngine.h"
#include "engine/sound/CadiSoundExec.h"
#include "engine/sound/GameSound.h"

#include "support/FakeWindow.h"
#include "support/GameDataFolder.h"
#include "support/ScriptedAudio.h"
#include "support/SoundFrames.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using test::ScriptedPlayer;

// Counts the stop events of every cue it is added to.
class CueStops : public CadiSoundEventSink {
public:
    void OnCadiSoundStopped(CadiSound & cue) override { stopped.push_back(cue.GetEvent()); }
    std::vector<std::string> stopped;
};

class CadiSoundEngineTest : public ::testing::Test {
protected:
    CadiSoundEngineTest()
    {
        // A one-shot click, looping environment wind, two looping music events, and Broken, whose
        // file gets no length below and for which StartSound returns null.
        m_Data.Write("xml/sfx.xml", "<sfx><Click><File1>click.ogg</File1></Click>"
                                    "<Wind><File1>wind.ogg</File1><Loop>1</Loop><Type>environment</Type></Wind>"
                                    "<MusicA><File1>a.ogg</File1><Loop>1</Loop><Type>music</Type></MusicA>"
                                    "<MusicB><File1>b.ogg</File1><Loop>1</Loop><Type>music</Type></MusicB>"
                                    "<Broken><File1>missing.ogg</File1></Broken></sfx>");
        // Seconds each scripted player runs for; click.ogg's 0.5 s sets when a Click cue ends.
        m_Audio->lengths = {{"click.ogg", 0.5f}, {"wind.ogg", 8.0f}, {"a.ogg", 20.0f}, {"b.ogg", 20.0f}};
        m_pEngine = new CadiSoundEngine(*m_Window, *m_Audio);
    }

    CadiSound & Start(const std::string & event, bool fade = false)
    {
        // Every cue started here gets the stop sink, so m_Stops records stop events in firing
        // order.
        CadiSound * cue = m_pEngine->StartSound(event, fade);
        EXPECT_NE(cue, nullptr) << event;
        cue->AddSink(m_Stops);
        return *cue;
    }

    void Frames(float seconds, float dt = 0.1f)
    {
        // Stopping half a step short keeps float drift from adding a step: for 0.4 s at 0.1 s the
        // loop runs at t = 0, 0.1, 0.2 and 0.3, and the sum near 0.4 fails t < 0.35.
        for (float t = 0.0f; t < seconds - dt / 2; t += dt) {
            // Players advance first, so the update fired next sees them at their new time.
            m_Audio->Advance(dt);
            test::FireSuperCalcScene(dt);
        }
    }

    std::vector<std::string> Running(const CadiSoundPredicate & predicate, bool includeFinishing = true) const
    {
        std::vector<RefCounterPtr<CadiSound>> cues;
        // Collects the matching cues and returns their event names in the order the engine gives
        // them.
        m_pEngine->GetRunningSounds(predicate, includeFinishing, cues);
        std::vector<std::string> events;
        for (const RefCounterPtr<CadiSound> & cue : cues) {
            events.push_back(cue->GetEvent());
        }
        return events;
    }

    ScriptedPlayer & Player(const std::string & file, std::size_t index = 0) const
    {
        // at() throws when the file has fewer players than asked, failing the test rather than
        // reading past the list.
        return *m_Audio->PlayersOf(file).at(index);
    }

    test::GameDataFolder m_Data;
    RefCounterPtr<test::FakeWindow> m_Window = new test::FakeWindow(VideoMode(), false);
    RefCounterPtr<test::ScriptedAudioFactory> m_Audio = new test::ScriptedAudioFactory;
    RefCounterPtr<CadiSoundEngine> m_pEngine;
    CueStops m_Stops;
};

TEST_F(CadiSoundEngineTest, MissingCatalogueFailsTheEngine)
{
    test::GameDataFolder empty;
    // With an empty data folder in place, building an engine must throw a message naming the
    // catalogue path.
    EXPECT_NE(test::ThrownMessage([&] { CadiSoundEngine engine(*m_Window, *m_Audio); }).find("xml/sfx"),
              std::string::npos);
}

TEST_F(CadiSoundEngineTest, SameEventTwiceGivesTwoCuesThatStopTogether)
{
    Start("Wind");
    Start("Wind");
    Start("Click");
    EXPECT_EQ(m_Audio->PlayersOf("wind.ogg").size(), 2u);
    // Both Wind cues report stopping at once, yet all three stay listed until the next frame
    // update.
    m_pEngine->StopSound("Wind", false);
    EXPECT_EQ(m_Stops.stopped, (std::vector<std::string>{"Wind", "Wind"}));
    EXPECT_EQ(m_pEngine->GetRunningSounds().size(), 3u);
    Frames(0.1f);
    EXPECT_EQ(Running(CadiSoundPredicateFinishing(true)), std::vector<std::string>{"Click"});
}

TEST_F(CadiSoundEngineTest, OneShotLeavesTheListInTheUpdateAfterItsEnd)
{
    Start("Click");
    Frames(0.4f);
    // Click lasts 0.5 s, so after 0.4 s it is still listed and has sent no stop event.
    EXPECT_EQ(m_pEngine->GetRunningSounds().size(), 1u);
    EXPECT_TRUE(m_Stops.stopped.empty());
    Frames(0.1f);
    EXPECT_TRUE(m_pEngine->GetRunningSounds().empty());
    EXPECT_EQ(m_Stops.stopped, std::vector<std::string>{"Click"});
}

TEST_F(CadiSoundEngineTest, EmptyNamesUnknownEventsAndBrokenFilesGiveNoCue)
{
    RefCounterPtr<CadiSound> cue;
    EXPECT_FALSE(m_pEngine->CreateSound("", cue));
    for (const char * event : {"Nothing", "Broken"}) {
        EXPECT_EQ(m_pEngine->StartSound(event, false), nullptr) << event;
    }
    EXPECT_TRUE(m_pEngine->GetRunningSounds().empty());
}

TEST_F(CadiSoundEngineTest, HandlerThatStartsASoundKeepsTheWalkValid)
{
    // A sound object that plays again when its cue stopped.
    struct Replay : CadiSoundEventSink {
        explicit Replay(CadiSoundEngine & engine) : engine(engine) {}
        void OnCadiSoundStopped(CadiSound &) override
        {
            if (++count < 3) {
                engine.StartSound("Click", false)->AddSink(*this);
            }
        }
        CadiSoundEngine & engine;
        int count = 0;
    } replay(*m_pEngine);
    Start("Wind");
    m_pEngine->StartSound("Click", false)->AddSink(replay);
    Start("Wind");
    Frames(2.0f);
    EXPECT_EQ(replay.count, 3);
    EXPECT_EQ(Running(CadiSoundPredicateWithType(e_SoundType::Environment)), (std::vector<std::string>{"Wind", "Wind"}));
    EXPECT_EQ(Running(CadiSoundPredicateForEvent("Click")), std::vector<std::string>{});
}

TEST_F(CadiSoundEngineTest, InactiveWindowPausesOnlyWhatPlayedAndResumesOnlyThat)
{
    CadiSound & wind = Start("Wind");
    CadiSound & paused = Start("MusicA");
    // A cue paused by hand before the window goes inactive must stay paused after reactivation.
    paused.Pause();
    m_Window->SetActiveOverride(false);
    EXPECT_FALSE(Player("wind.ogg").playing);
    // A cue started while the window is inactive plays at once.
    CadiSound & during = Start("MusicB");
    EXPECT_TRUE(Player("b.ogg").playing);
    m_Window->SetActiveOverride(true);
    EXPECT_TRUE(wind.IsPlaying());
    EXPECT_TRUE(during.IsPlaying());
    EXPECT_FALSE(Player("a.ogg").playing);
}

TEST_F(CadiSoundEngineTest, CueEndingWhileInactiveIsNotResumed)
{
    Start("Click");
    // The held reference keeps the cue alive after the engine drops it, so its state can be asked
    // at the end.
    const RefCounterPtr<CadiSound> wind = &Start("Wind");
    m_Window->SetActiveOverride(false);
    m_pEngine->StopSound("Wind", false);
    Frames(0.1f);
    EXPECT_TRUE(Running(CadiSoundPredicateForEvent("Wind")).empty());
    ScriptedPlayer & click = Player("click.ogg");
    // Ending the click's player while inactive lets the next update retire that cue before
    // reactivation.
    click.ended = true;
    Frames(0.1f);
    m_Window->SetActiveOverride(true);
    EXPECT_FALSE(wind->IsPlaying());
    EXPECT_FALSE(Player("wind.ogg").playing);
    EXPECT_FALSE(click.playing);
}

TEST_F(CadiSoundEngineTest, StopAllSoundsStopsAtOnceEvenWhenAskedToFade)
{
    const RefCounterPtr<CadiSound> wind = &Start("Wind");
    m_Window->SetActiveOverride(false);
    // Even with a fade asked for, the cue stops outright and sends its stop event at once;
    // reactivation resumes nothing.
    m_pEngine->StopAllSounds(true);
    EXPECT_TRUE(wind->IsFinished());
    EXPECT_EQ(m_Stops.stopped, std::vector<std::string>{"Wind"});
    m_Window->SetActiveOverride(true);
    EXPECT_FALSE(Player("wind.ogg").playing);
}

TEST_F(CadiSoundEngineTest, DisablingSoundStopsEverythingAndEnablingRestartsNothing)
{
    Start("Wind");
    Start("MusicA");
    // Sound::Instance() is shared by the whole process, so sound is turned back on before the test
    // ends; left off, every later start would return null.
    Sound::Instance().EnableSound(false);
    EXPECT_EQ(m_Stops.stopped, (std::vector<std::string>{"Wind", "MusicA"}));
    EXPECT_TRUE(m_pEngine->GetRunningSounds().empty());
    EXPECT_EQ(m_pEngine->StartSound("Click", false), nullptr);
    Sound::Instance().EnableSound(true);
    EXPECT_TRUE(m_pEngine->GetRunningSounds().empty());
    // Only the Wind and MusicA players exist: enabling again made no player and restarted no cue.
    EXPECT_EQ(m_Audio->players.size(), 2u);
    EXPECT_NE(m_pEngine->StartSound("Click", false), nullptr);
}

TEST_F(CadiSoundEngineTest, VolumeChangeReachesTheCuesOfThatTypeOnly)
{
    Start("Wind");
    Start("MusicA");
    // Only the MusicA player follows the music volume; the wind player keeps the default.
    Sound::Instance().SetVolume(e_SoundType::Music, 0.5f, e_VolumeTerm::User);
    EXPECT_FLOAT_EQ(Player("a.ogg").volume, 0.5f);
    EXPECT_FLOAT_EQ(Player("wind.ogg").volume, Sound::c_DefaultVolume);
}

TEST_F(CadiSoundEngineTest, BatchStartOfAPlayingEventOnlyRetagsIt)
{
    CadiSound & music = Start("MusicA");
    {
        CadiSoundExec exec(*m_pEngine);
        // Whatever this stop would catch, the MusicA start queued next leaves the playing cue
        // running: no second player, not finishing, only a new tag.
        exec.BatchStopSoundsWithTag("", true);
        exec.BatchStartSound("MusicA", "screenmusic", true);
        exec.Run();
    }
    EXPECT_EQ(m_Audio->PlayersOf("a.ogg").size(), 1u);
    EXPECT_FALSE(music.IsFinishing());
    EXPECT_EQ(music.GetTag(), "screenmusic");
    // Fading out, it is replaced by a new cue that fades in.
    m_pEngine->StopSound("MusicA", true);
    {
        CadiSoundExec exec(*m_pEngine);
        exec.BatchStartSound("MusicA", "screenmusic", true);
        exec.Run();
    }
    // A finishing cue is not retagged; Run makes a second a.ogg player, index 1, whose volume
    // starts at zero.
    EXPECT_EQ(m_Audio->PlayersOf("a.ogg").size(), 2u);
    EXPECT_FLOAT_EQ(Player("a.ogg", 1).volume, 0.0f);
}

TEST_F(CadiSoundEngineTest, BatchStopsRunFirstAndAStopQueuedBeforeAStartOfThatEventIsDropped)
{
    Start("Wind");
    CadiSound & music = Start("MusicA");
    music.SetTag("screenmusic");
    CadiSoundExec exec(*m_pEngine);
    exec.BatchStopSoundsWithType(e_SoundType::Environment, false);
    exec.BatchStopSoundsWithTag("screenmusic", true);
    exec.BatchStartSound("MusicA", "screenmusic", true);
    exec.BatchStartSound("MusicB", "screenmusic", true);
    // Nothing queued acts before Run, yet the b.ogg player already exists, as Player would throw
    // otherwise: starts make their cues when queued and play them on Run.
    EXPECT_FALSE(Player("b.ogg").playing);
    EXPECT_TRUE(m_Stops.stopped.empty());
    exec.Run();
    // Only Wind stops; the tag stop on MusicA is dropped for the MusicA start queued after it.
    EXPECT_EQ(m_Stops.stopped, std::vector<std::string>{"Wind"});
    EXPECT_FALSE(music.IsFinishing());
    EXPECT_TRUE(Player("b.ogg").playing);
}

TEST_F(CadiSoundEngineTest, BatchDroppedWithoutRunStopsItsNewCuesAndLeavesTheRest)
{
    Start("Wind");
    {
        CadiSoundExec exec(*m_pEngine);
        exec.BatchStopSound("Wind", false);
        exec.BatchStartSound("MusicA", "m", false);
        exec.BatchStartSound("Click", "c", false);
        exec.BatchStopSound("Click", false);
        // Leaving the scope without Run applies none of the queued stops.
        EXPECT_EQ(m_Stops.stopped, std::vector<std::string>{});
    }
    // Wind plays on, while the players the batch made for MusicA and Click are stopped.
    EXPECT_TRUE(Player("wind.ogg").playing);
    EXPECT_TRUE(Player("a.ogg").stopped);
    EXPECT_TRUE(Player("click.ogg").stopped);
    Frames(0.1f);
    EXPECT_EQ(Running(CadiSoundPredicateFinishing(true)), std::vector<std::string>{"Wind"});
}

TEST_F(CadiSoundEngineTest, BatchStopAllForgetsTheQueuesAndStopsEveryRunningCue)
{
    Start("Wind");
    m_pEngine->StopSound("Wind", true);
    CadiSoundExec exec(*m_pEngine);
    exec.BatchStartSound("MusicA", "m", false);
    // Stopping everything throws away the queued MusicA start, so its player is stopped without
    // ever playing, and Run ends the fading Wind with one stop event.
    exec.BatchStopAllSounds(false);
    exec.Run();
    EXPECT_EQ(m_Stops.stopped, std::vector<std::string>{"Wind"});
    EXPECT_FALSE(Player("a.ogg").playing);
    EXPECT_TRUE(Player("a.ogg").stopped);
}

class GameSoundTest : public CadiSoundEngineTest {
protected:
    float Volume(const std::string & file, std::size_t index = 0) const
    {
        // Volume relative to the default, so a full-volume music player reads as 1.
        return Player(file, index).volume / Sound::c_DefaultVolume;
    }
};

TEST_F(GameSoundTest, PushPushPopCrossFadesAndFadesTheOldMusicBackInFromSilence)
{
    GameSound music(*m_pEngine);
    music.PushPlayMusic("MusicA");
    Frames(5.0f);
    EXPECT_NEAR(Volume("a.ogg"), 1.0f, 1e-5f);
    music.PushPlayMusic("MusicB");
    Frames(2.5f);
    // Halfway through the cross-fade both players are near half volume, so the fade takes about
    // five seconds.
    EXPECT_NEAR(Volume("a.ogg"), 0.5f, 0.03f);
    EXPECT_NEAR(Volume("b.ogg"), 0.5f, 0.03f);
    Frames(2.6f);
    EXPECT_TRUE(Player("a.ogg").stopped);
    EXPECT_NEAR(Volume("b.ogg"), 1.0f, 1e-5f);
    // Popping starts MusicA again as a second player from silence, while MusicB fades out over the
    // next five seconds.
    music.PopMusic();
    ASSERT_EQ(m_Audio->PlayersOf("a.ogg").size(), 2u);
    EXPECT_NEAR(Volume("a.ogg", 1), 0.0f, 1e-5f);
    Frames(5.1f);
    EXPECT_TRUE(Player("b.ogg").stopped);
    EXPECT_NEAR(Volume("a.ogg", 1), 1.0f, 1e-5f);
    EXPECT_EQ(music.GetMusicStack(), std::vector<std::string>{"MusicA"});
}

TEST_F(GameSoundTest, SameMusicPushedTwicePlaysOnUntilPoppedTwice)
{
    GameSound music(*m_pEngine);
    music.PushPlayMusic("MusicA");
    music.PushPlayMusic("MusicA");
    // One pop still leaves MusicA on the stack, so its one player keeps playing; the second pop
    // fades it out and stops it.
    music.PopMusic();
    Frames(6.0f);
    EXPECT_EQ(m_Audio->PlayersOf("a.ogg").size(), 1u);
    EXPECT_TRUE(Player("a.ogg").playing);
    music.PopMusic();
    Frames(5.1f);
    EXPECT_TRUE(Player("a.ogg").stopped);
    EXPECT_TRUE(m_pEngine->GetRunningSounds().empty());
}

TEST_F(GameSoundTest, EmptyPushWithoutMainMusicChangesNothing)
{
    GameSound music(*m_pEngine);
    EXPECT_EQ(music.GetMainMusic(), "");
    music.PushPlayMusic("MusicB");
    // With no main music set, an empty push is ignored, and a pop on the emptied stack does
    // nothing.
    music.PushPlayMusic("");
    EXPECT_EQ(music.GetMusicStack(), std::vector<std::string>{"MusicB"});
    music.PopMusic();
    music.PopMusic();
    EXPECT_TRUE(music.GetMusicStack().empty());
}

TEST_F(GameSoundTest, EmptyPushPlaysTheMainMusic)
{
    // Written before the GameSound is made; an empty push then takes the MainMusic event, puts its
    // name on the stack and starts its player.
    m_Data.Write("xml/framework.xml", "<framework><TMusic><MainMusic>MusicA</MainMusic></TMusic></framework>");
    GameSound music(*m_pEngine);
    music.PushPlayMusic("");
    EXPECT_EQ(music.GetMusicStack(), std::vector<std::string>{"MusicA"});
    EXPECT_EQ(m_Audio->PlayersOf("a.ogg").size(), 1u);
}

TEST_F(GameSoundTest, UnknownMusicStaysOnTheStackAndTheOldOneStillFades)
{
    GameSound music(*m_pEngine);
    music.PushPlayMusic("MusicA");
    // An event the catalogue lacks is still pushed, and MusicA fades out and stops as it would for
    // a known one.
    music.PushPlayMusic("Nothing");
    EXPECT_EQ(music.GetMusicStack(), (std::vector<std::string>{"MusicA", "Nothing"}));
    Frames(5.1f);
    EXPECT_TRUE(Player("a.ogg").stopped);
}

TEST_F(GameSoundTest, DestructionStopsTheStackAtOnce)
{
    {
        // Leaving the scope without any frames must stop both players at once.
        GameSound music(*m_pEngine);
        music.PushPlayMusic("MusicA");
        music.PushPlayMusic("MusicB");
    }
    EXPECT_TRUE(Player("a.ogg").stopped);
    EXPECT_TRUE(Player("b.ogg").stopped);
}

} // namespace
} // namespace zyn
