/*
 * Tests how cues are built from an XML catalogue and how they play, using a scripted audio factory
 * that records each player it creates with its file, volume, loop flag and position. The fixture
 * sets every sound type's user volume to full and gives each test file a length, so tests drive
 * time themselves. Run moves the scripted players on by dt and only then calls the cue's OnUpdate,
 * so a cue reacts to positions and ends reached in that frame. Cue builds a one-event catalogue
 * and attaches the shared stop counter to each cue it returns. Player and SoundLog read back what
 * the players and the sound debug log recorded.
 */
#include "engine/resources/LocaleWildcard.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/ScriptLogShare.h"
#include "engine/sound/CadiSound.h"
#include "engine/sound/CadiSoundFactory.h"
#include "engine/sound/MultiCadiSound.h"
#include "engine/sound/SimpleCadiSound.h"

#include "support/ScopedDataLocation.h"
#include "support/ScriptedAudio.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zyn {
namespace {

using test::ScriptedPlayer;

// Counts stop notifications so tests can check that a cue reports its end exactly once; tests that
// reuse it reset count by hand.
class CueStops : public CadiSoundEventSink {
public:
    void OnCadiSoundStopped(CadiSound &) override { ++count; }
    int count = 0;
};

class CadiSoundTest : public ::testing::Test {
protected:
    CadiSoundTest()
    {
        // With full user volume for every type, the expected player volumes depend only on the
        // cue's Volume key and the terms a test sets itself.
        for (e_SoundType type : {e_SoundType::Effects, e_SoundType::Environment, e_SoundType::Music}) {
            Sound::Instance().SetVolume(type, 1.0f, e_VolumeTerm::User);
        }
        // Lengths in seconds that the scripted players report. unknown.ogg's negative length
        // serves UnknownLengthSwitchesOnlyAtTheEnd. Tests expect a file absent from this map, such
        // as missing.ogg, to be logged as absent or invalid.
        m_Audio->lengths = {{"a.ogg", 10.0f}, {"b.ogg", 10.0f}, {"c.ogg", 10.0f}, {"short.ogg", 3.0f},
                            {"long.ogg", 30.0f}, {"unknown.ogg", -1.0f}};
    }

    // The cue of an event "E" with the given keys.
    RefCounterPtr<CadiSound> Cue(const std::string & keys)
    {
        // The event's keys become the children of E, directly under the root.
        const RefCounterPtr<XmlNode> root = test::ParseXml("<sfx><E>" + keys + "</E></sfx>", "sfx.xml");
        const CadiSoundFactory catalogue(*m_Audio, *root);
        RefCounterPtr<CadiSound> cue = catalogue.CreateSound("E");
        // CreateSound may return null, for example when the only file cannot be played, so the
        // sink is attached only to a real cue and callers check the result.
        if (cue) {
            cue->AddSink(m_Stops);
        }
        return cue;
    }

    // Frames of dt seconds: the players move on, then the cue takes its step. Returns the
    // cue's last answer.
    bool Run(CadiSound & cue, float seconds, float dt = 0.1f)
    {
        bool going = true;
        // The half-step margin absorbs float drift from summing dt. For seconds 1.4 and dt 0.1, t
        // after 14 steps may land just below 1.4, and without the margin a 15th frame would run.
        // The loop also stops at the first frame in which the cue answers false.
        for (float t = 0.0f; t < seconds - dt / 2 && going; t += dt) {
            m_Audio->Advance(dt);
            going = cue.OnUpdate(dt);
        }
        return going;
    }

    ScriptedPlayer & Player(const std::string & file, std::size_t index = 0)
    {
        // Returns players of that file in creation order. EXPECT_LT names the file in its message
        // before at() throws on a missing index.
        const std::vector<ScriptedPlayer *> players = m_Audio->PlayersOf(file);
        EXPECT_LT(index, players.size()) << file;
        return *players.at(index);
    }

    std::string SoundLog() const { return test::ReadWholeFile(m_Location.GetLogFilePath("sound-debug")); }

    test::ScopedDataLocation m_Location{true};
    RefCounterPtr<test::ScriptedAudioFactory> m_Audio = new test::ScriptedAudioFactory;
    CueStops m_Stops;
};

TEST_F(CadiSoundTest, KeysChooseTheKindOfCue)
{
    struct Case {
        const char * keys;
        const char * kind;
        bool loop;
    };
    // Expected rules: no file gives a silent cue; one file gives a simple cue, even when File2 is
    // empty or the numbers have a gap; a second file, or a loop together with a fade, gives a
    // multi cue. Loop "true" counts as no loop, while 1 and 7 both loop.
    const Case cases[] = {
        {"<Volume>1</Volume>", "silent", false},
        {"<File1>a.ogg</File1><File3>c.ogg</File3>", "simple", false},
        {"<File1>a.ogg</File1><File2></File2><File3>c.ogg</File3>", "simple", false},
        {"<File1>a.ogg</File1><Loop>1</Loop>", "simple", true},
        {"<File1>a.ogg</File1><Loop>true</Loop><Fade>1</Fade>", "simple", false},
        {"<File1>a.ogg</File1><Loop>1</Loop><Fade>1</Fade>", "multi", true},
        {"<File1>a.ogg</File1><Loop>7</Loop><Fade>2</Fade>", "multi", true},
        {"<File1>a.ogg</File1><File2>b.ogg</File2>", "multi", false},
    };
    for (const Case & c : cases) {
        m_Audio->players.clear();
        const RefCounterPtr<CadiSound> cue = Cue(c.keys);
        ASSERT_TRUE(cue) << c.keys;
        const impl::CadiSoundImpl * implementation = &cue->GetImpl();
        // The kind is read from the dynamic type of the implementation behind the cue.
        const char * kind = dynamic_cast<const impl::SilentCadiSound *>(implementation) ? "silent"
                            : dynamic_cast<const impl::SimpleCadiSound *>(implementation) ? "simple"
                            : dynamic_cast<const impl::MultiCadiSound *>(implementation) ? "multi"
                                                                                            : "?";
        EXPECT_STREQ(kind, c.kind) << c.keys;
        cue->Play(false);
        // Every cue that is not silent must create a player when played.
        ASSERT_FALSE(m_Audio->players.empty() && std::string(c.kind) != "silent") << c.keys;
        if (!m_Audio->players.empty()) {
            EXPECT_EQ(m_Audio->CreatedFiles(), std::vector<std::string>{"a.ogg"}) << c.keys;
            // Only a simple cue sets the player's own loop flag. A looping multi cue is expected
            // to give a non-looping player, and later tests show it starting each round as a new
            // player.
            EXPECT_EQ(m_Audio->players.front()->loop, c.loop && std::string(c.kind) == "simple") << c.keys;
        }
    }
}

TEST_F(CadiSoundTest, VolumeAboveOneIsAPercentageAndTimesTheTypeVolume)
{
    // An empty or non-numeric Volume gives 1, and values up to 1 are used as they are. Values
    // above 1 are percentages: 1.5 gives 0.015 and 50 gives 0.5.
    const std::vector<std::pair<std::string, float>> cases = {
        {"", 1.0f}, {"<Volume>100</Volume>", 1.0f}, {"<Volume>0.5</Volume>", 0.5f},
        {"<Volume>1.5</Volume>", 0.015f}, {"<Volume>loud</Volume>", 1.0f}, {"<Volume>50</Volume>", 0.5f},
    };
    // Music's Term2 term is multiplied in. A music cue with Volume 50 is expected at 0.5 × 0.5 =
    // 0.25, while effects cues stay at 0.5.
    Sound::Instance().SetVolume(e_SoundType::Music, 0.5f, e_VolumeTerm::Term2);
    for (const auto & [volume, expected] : cases) {
        const RefCounterPtr<CadiSound> effect = Cue("<File1>a.ogg</File1>" + volume);
        effect->Play(false);
        EXPECT_FLOAT_EQ(m_Audio->players.back()->volume, expected) << volume;
        const RefCounterPtr<CadiSound> music = Cue("<File1>a.ogg</File1><Type>music</Type>" + volume);
        music->Play(false);
        EXPECT_FLOAT_EQ(m_Audio->players.back()->volume, expected * 0.5f) << volume;
    }
}

TEST_F(CadiSoundTest, UnplayableOnlyFileGivesNoCueAndSaysWhich)
{
    EXPECT_FALSE(Cue("<File1>missing.ogg</File1>"));
    EXPECT_NE(SoundLog().find("Sound file absent or invalid: 'missing.ogg'."), std::string::npos);
}

TEST_F(CadiSoundTest, ShuffleNeedsPlayAllAndKeepsItsOrderEveryRound)
{
    // Six one-second files, so one round of all of them lasts 6 s.
    m_Audio->lengths = {{"1", 1.0f}, {"2", 1.0f}, {"3", 1.0f}, {"4", 1.0f}, {"5", 1.0f}, {"6", 1.0f}};
    const std::string files = "<File1>1</File1><File2>2</File2><File3>3</File3><File4>4</File4>"
                              "<File5>5</File5><File6>6</File6><Loop>1</Loop>";
    const std::vector<std::string> written = {"1", "2", "3", "4", "5", "6"};
    // A fixed seed makes the shuffled order repeatable; the test expects this seed to give an
    // order other than the written one.
    Random::Seed(7);
    // Shuffle alone, PlayAll "true" with Shuffle, and PlayAll alone are all expected to keep the
    // written order.
    for (const char * keys : {"<Shuffle>1</Shuffle>", "<PlayAll>true</PlayAll><Shuffle>1</Shuffle>",
                              "<PlayAll>1</PlayAll>"}) {
        const RefCounterPtr<CadiSound> cue = Cue(files + keys);
        EXPECT_EQ(dynamic_cast<const impl::MultiCadiSound &>(cue->GetImpl()).GetFiles(), written) << keys;
    }
    const RefCounterPtr<CadiSound> cue = Cue(files + "<PlayAll>1</PlayAll><Shuffle>1</Shuffle>");
    const std::vector<std::string> order = dynamic_cast<const impl::MultiCadiSound &>(cue->GetImpl()).GetFiles();
    EXPECT_NE(order, written);
    EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), written.begin()));
    m_Audio->players.clear();
    cue->Play(false);
    // Frames run while t < 11.5, so 115 frames cover 11.5 s. Files start at 0, 1, … 11 s, giving
    // exactly twelve players, and the thirteenth, due at 12 s, is never reached.
    Run(*cue, 11.55f);
    // The second round repeats the first round's shuffled order; it is not shuffled again.
    std::vector<std::string> twoRounds = order;
    twoRounds.insert(twoRounds.end(), order.begin(), order.end());
    EXPECT_EQ(m_Audio->CreatedFiles(), twoRounds);
}

TEST_F(CadiSoundTest, ShortLoopCrossFadesOverHalfItsLengthInsteadOfSwitchingEveryFrame)
{
    const RefCounterPtr<CadiSound> cue = Cue("<File1>short.ogg</File1><Loop>1</Loop><Fade>1</Fade>");
    cue->Play(false);
    // The fade of the 3 s file is half its length, 1.5 s, so the next round should start at 3 -
    // 1.5 = 1.5 s. After 1.4 s there is one player, and after 1.5 s there are two.
    Run(*cue, 1.4f);
    EXPECT_EQ(m_Audio->players.size(), 1u);
    Run(*cue, 0.1f);
    ASSERT_EQ(m_Audio->players.size(), 2u);
    Run(*cue, 0.8f);
    // 2.3 s into the first round: 0.7 s of its 1.5 s cross-fade are left.
    EXPECT_NEAR(Player("short.ogg", 0).volume, 0.7f / 1.5f, 0.01f);
    EXPECT_NEAR(Player("short.ogg", 1).volume, 1.0f - 0.7f / 1.5f, 0.01f);
    Run(*cue, 0.8f);
    // The second round reaches its cross-fade start as the first one ends.
    EXPECT_EQ(m_Audio->players.size(), 3u);
    Run(*cue, 30.0f);
    // One new round every 1.5 s of the 33.1 s so far, never more.
    EXPECT_EQ(m_Audio->players.size(), 23u);
    // A looping cue never finishes by itself.
    EXPECT_FALSE(cue->IsFinished());
}

TEST_F(CadiSoundTest, LongLoopCrossFadesOverItsLastFiveSeconds)
{
    const RefCounterPtr<CadiSound> cue = Cue("<File1>long.ogg</File1><Loop>1</Loop><Fade>1</Fade>");
    cue->Play(false);
    // For the 30 s file the cross-fade is expected to begin at 30 - 5 = 25 s.
    Run(*cue, 24.9f);
    EXPECT_EQ(m_Audio->players.size(), 1u);
    Run(*cue, 2.6f);
    ASSERT_EQ(m_Audio->players.size(), 2u);
    // At 27.5 s, 2.5 s into the 5 s fade, both players are near half volume.
    EXPECT_NEAR(Player("long.ogg", 0).volume, 0.5f, 0.03f);
    EXPECT_NEAR(Player("long.ogg", 1).volume, 0.5f, 0.03f);
}

TEST_F(CadiSoundTest, LastFileOfACrossFadedSequencePlaysToItsEnd)
{
    // Two 10 s files: a.ogg's cross-fade begins at 10 - 5 = 5 s, so b.ogg is created just after 5
    // s.
    const RefCounterPtr<CadiSound> cue = Cue("<File1>a.ogg</File1><File2>b.ogg</File2><Fade>1</Fade>");
    cue->Play(false);
    Run(*cue, 5.1f);
    ASSERT_EQ(m_Audio->CreatedFiles(), (std::vector<std::string>{"a.ogg", "b.ogg"}));
    // At 14.8 s the last file has not faded out: it is still at full volume, about 9.75 s in, and
    // the cue is still going.
    EXPECT_TRUE(Run(*cue, 9.7f));
    EXPECT_TRUE(Player("b.ogg").playing);
    EXPECT_FLOAT_EQ(Player("b.ogg").volume, 1.0f);
    EXPECT_NEAR(Player("b.ogg").position, 9.75f, 0.06f);
    // Within the next half second b.ogg reaches its 10 s end, the cue finishes and reports its
    // stop once.
    EXPECT_FALSE(Run(*cue, 0.5f));
    EXPECT_TRUE(cue->IsFinished());
    EXPECT_EQ(m_Stops.count, 1);
}

TEST_F(CadiSoundTest, WithoutFadeTheNextFileStartsWhenTheLastEnded)
{
    // Without Fade there is no overlap: after 9.9 s one player exists, and by 10.1 s a.ogg has
    // ended and b.ogg has started.
    const RefCounterPtr<CadiSound> cue = Cue("<File1>a.ogg</File1><File2>b.ogg</File2>");
    cue->Play(false);
    Run(*cue, 9.9f);
    EXPECT_EQ(m_Audio->players.size(), 1u);
    Run(*cue, 0.2f);
    EXPECT_EQ(m_Audio->CreatedFiles(), (std::vector<std::string>{"a.ogg", "b.ogg"}));
    EXPECT_TRUE(Player("a.ogg").IsFinished());
}

TEST_F(CadiSoundTest, UnknownLengthSwitchesOnlyAtTheEnd)
{
    // With no known length, no cross-fade start can be computed, so after 60 s only the first
    // player exists.
    const RefCounterPtr<CadiSound> cue = Cue("<File1>unknown.ogg</File1><File2>a.ogg</File2><Fade>1</Fade>");
    cue->Play(false);
    EXPECT_TRUE(Run(*cue, 60.0f));
    EXPECT_EQ(m_Audio->players.size(), 1u);
    // Marks the player ended by hand. On the next frame a.ogg starts at full volume, without a
    // fade-in.
    Player("unknown.ogg").ended = true;
    Run(*cue, 0.1f);
    EXPECT_EQ(m_Audio->CreatedFiles(), (std::vector<std::string>{"unknown.ogg", "a.ogg"}));
    EXPECT_FLOAT_EQ(Player("a.ogg").volume, 1.0f);
}

TEST_F(CadiSoundTest, FailureInTheMiddleOfASequenceLetsTheOldFilePlayOutAndEndsTheCue)
{
    // At 5.1 s, creating the player for missing.ogg fails. The test then expects a.ogg to keep
    // full volume and play out, c.ogg never to be tried, and the cue to end with a.ogg at about 10
    // s.
    const RefCounterPtr<CadiSound> cue =
        Cue("<File1>a.ogg</File1><File2>missing.ogg</File2><File3>c.ogg</File3><Fade>1</Fade>");
    cue->Play(false);
    Run(*cue, 5.1f);
    EXPECT_NE(SoundLog().find("Sound file absent or invalid: 'missing.ogg'."), std::string::npos);
    EXPECT_TRUE(Player("a.ogg").playing);
    EXPECT_FLOAT_EQ(Player("a.ogg").volume, 1.0f);
    EXPECT_TRUE(cue->IsPlaying());
    EXPECT_FALSE(Run(*cue, 5.2f));
    EXPECT_EQ(m_Audio->CreatedFiles(), std::vector<std::string>{"a.ogg"});
    EXPECT_EQ(m_Stops.count, 1);
}

TEST_F(CadiSoundTest, PauseResumesAndStopRestartsFromTheFirstFile)
{
    const RefCounterPtr<CadiSound> cue = Cue("<File1>a.ogg</File1><File2>b.ogg</File2>");
    cue->Play(false);
    // At 11 s a.ogg has ended and b.ogg is playing. Continue resumes that same player without
    // creating a new one.
    Run(*cue, 11.0f);
    cue->Pause();
    EXPECT_FALSE(cue->IsPlaying());
    cue->Continue();
    EXPECT_TRUE(Player("b.ogg").playing);
    EXPECT_EQ(m_Audio->players.size(), 2u);
    // After Stop, a new Play starts again from the first file and creates a third player, for
    // a.ogg.
    cue->Stop(false);
    EXPECT_TRUE(cue->IsFinished());
    cue->Play(false);
    EXPECT_EQ(m_Audio->CreatedFiles(), (std::vector<std::string>{"a.ogg", "b.ogg", "a.ogg"}));
}

TEST_F(CadiSoundTest, LoopingOneFileCueEndsOnlyWhenStopped)
{
    const RefCounterPtr<CadiSound> cue = Cue("<File1>short.ogg</File1><Loop>1</Loop>");
    cue->Play(false);
    // 100 s of a 3 s loop: the cue is still going and has sent no stop.
    EXPECT_TRUE(Run(*cue, 100.0f));
    EXPECT_EQ(m_Stops.count, 0);
    // Stop without a fade notifies at once, and later updates answer false.
    cue->Stop(false);
    EXPECT_EQ(m_Stops.count, 1);
    EXPECT_FALSE(cue->OnUpdate(0.1f));
}

// Frames until a fade-in is complete.
int FramesOfFadeIn(CadiSound & cue, float dt)
{
    // The 10000-frame cap ends the loop even if the fade never completes.
    int frames = 0;
    for (; frames < 10000 && cue.IsFadingIn(); ++frames) {
        cue.OnUpdate(dt);
    }
    return frames;
}

// Frames until a fading cue ends, the last one included.
int FramesOfFadeOut(CadiSound & cue, float dt)
{
    // Starts at 1 so that the final update, the one that answers false, is counted too.
    int frames = 1;
    for (; frames < 10000 && cue.OnUpdate(dt); ++frames) {
    }
    return frames;
}

TEST_F(CadiSoundTest, FadesTakeFiveSecondsUpToATenthOfASecondPerFrame)
{
    const struct {
        float dt;
        int frames;
    } cases[] = {{1.0f / 60.0f, 300}, {0.1f, 50}, {0.25f, 50}};
    for (const auto & c : cases) {
        const RefCounterPtr<CadiSound> cue = Cue("<File1>short.ogg</File1><Loop>1</Loop>");
        // Playing with a fade starts the player at volume 0.
        cue->Play(true);
        EXPECT_FLOAT_EQ(m_Audio->players.back()->volume, 0.0f);
        EXPECT_NEAR(FramesOfFadeIn(*cue, c.dt), c.frames, 1) << c.dt;
        EXPECT_FLOAT_EQ(m_Audio->players.back()->volume, 1.0f);
        cue->Stop(true);
        EXPECT_TRUE(cue->IsFinishing());
        // The fade-out is in progress: one frame is taken here, the volume drops below full, and
        // no stop is sent yet.
        EXPECT_TRUE(cue->OnUpdate(c.dt));
        EXPECT_LT(m_Audio->players.back()->volume, 1.0f);
        EXPECT_EQ(m_Stops.count, 0);
        // Adds 1 for the frame already taken on the line above.
        EXPECT_NEAR(FramesOfFadeOut(*cue, c.dt) + 1, c.frames, 1) << c.dt;
        EXPECT_EQ(m_Stops.count, 1);
        m_Stops.count = 0;
    }
}

TEST_F(CadiSoundTest, MusicFadeEndsWhateverTheOtherVolumeTerms)
{
    // User 0.4 × Term3 0.5 gives the 0.2 full volume expected after the fade-in. The fades still
    // take 50 frames, and the fade-out still ends the cue.
    Sound::Instance().SetVolume(e_SoundType::Music, 0.4f, e_VolumeTerm::User);
    Sound::Instance().SetVolume(e_SoundType::Music, 0.5f, e_VolumeTerm::Term3);
    const RefCounterPtr<CadiSound> cue = Cue("<File1>long.ogg</File1><Type>music</Type><Loop>1</Loop>");
    cue->Play(true);
    EXPECT_NEAR(FramesOfFadeIn(*cue, 0.1f), 50, 1);
    EXPECT_FLOAT_EQ(m_Audio->players.back()->volume, 0.2f);
    cue->Stop(true);
    EXPECT_NEAR(FramesOfFadeOut(*cue, 0.1f), 50, 1);
    EXPECT_EQ(m_Stops.count, 1);
}

TEST_F(CadiSoundTest, CatalogueFindsEventsAtAnyDepthAndTheLaterDuplicateWins)
{
    m_Audio->lengths["g.ogg"] = 1.0f;
    const RefCounterPtr<XmlNode> root = test::ParseXml("<sfx><Buttons><Click><File1>a.ogg</File1></Click><Hover><File1>b.ogg</File1></Hover></Buttons>"
                      "<Deep><Deeper><Click><File1>c.ogg</File1></Click></Deeper></Deep>"
                      "<Groups><G1><Inner><File1>g.ogg</File1></Inner></G1></Groups>"
                      "<Lonely>text</Lonely></sfx>",
                      "sfx.xml");
    const CadiSoundFactory catalogue(*m_Audio, *root);
    std::vector<std::string> names;
    // Event names are expected in name order, with each duplicate listed once.
    for (const auto & entry : catalogue.GetEvents()) {
        names.push_back(entry.first);
    }
    // Deep and Groups hold no events of their own below their first level, so they are
    // events too; G1 holds one and is a group.
    EXPECT_EQ(names, (std::vector<std::string>{"Click", "Deep", "Groups", "Hover", "Inner"}));
    EXPECT_NE(SoundLog().find("Duplicated event name, previous sound ignored: 'Click'."), std::string::npos);
    // Only c.ogg's player is created, so the later Click definition is the one kept.
    const RefCounterPtr<CadiSound> click = catalogue.CreateSound("Click");
    EXPECT_EQ(m_Audio->CreatedFiles(), std::vector<std::string>{"c.ogg"});
    // An element holding only groups is an event too, without files.
    const RefCounterPtr<CadiSound> groups = catalogue.CreateSound("Groups");
    ASSERT_TRUE(groups);
    EXPECT_TRUE(groups->IsFinished());
    // Lookups are case-sensitive, and an element holding only text is not an event.
    EXPECT_FALSE(catalogue.CreateSound("click"));
    EXPECT_FALSE(catalogue.CreateSound("Lonely"));
    EXPECT_NE(SoundLog().find("Missing event: 'click'."), std::string::npos);
}

// The sound log is one that a level's scripts reach through their calls: what they cause there
// names the level and passes their log share, so that missing events asked for again and again
// cannot fill the disk. What no script causes is written as it was.
TEST_F(CadiSoundTest, MissingEventsThatScriptsAskForPassTheirLogShareAndNameTheLevel)
{
    const RefCounterPtr<XmlNode> root = test::ParseXml("<sfx><Click><File1>a.ogg</File1></Click></sfx>", "sfx.xml");
    const CadiSoundFactory catalogue(*m_Audio, *root);
    // Asked for with no Cause in scope, so it is logged with no prefix.
    EXPECT_FALSE(catalogue.CreateSound("plain"));
    {
        // Inside this scope, records are prefixed with the cause's text and charged to its share;
        // leaving the block ends the scope.
        const ScriptLogShare::Cause cause("levels.xml: hall/Flood");
        // 20000 requests are more than the share holds, so the later ones are expected to be
        // dropped.
        for (int i = 0; i < 20000; ++i) {
            EXPECT_FALSE(catalogue.CreateSound("missing" + std::to_string(i)));
        }
    }
    const std::string log = SoundLog();
    EXPECT_NE(log.find("Missing event: 'plain'."), std::string::npos);
    EXPECT_EQ(log.find(": Missing event: 'plain'."), std::string::npos);
    EXPECT_NE(log.find("levels.xml: hall/Flood: Missing event: 'missing0'."), std::string::npos);
    EXPECT_EQ(log.find("'missing19999'"), std::string::npos);
    // The records' texts stay within the share; each record's head adds a few dozen bytes.
    EXPECT_LT(log.size(), 2 * ScriptLogShare::c_BytesPerMinute);
}

TEST_F(CadiSoundTest, PrepareLoadsTheFilesOfMarkedEvents)
{
    // Expected marking: Prepare 1 and 2 mark an event and "yes" does not, so A is skipped. The
    // preloaded files follow the catalogue's order: B's two files, then C's file with its {lng}
    // wildcard replaced for an empty locale.
    const RefCounterPtr<XmlNode> root = test::ParseXml("<sfx><B><File1>b.ogg</File1><File2>c.ogg</File2><Prepare>1</Prepare></B>"
                      "<A><File1>a.ogg</File1><Prepare>yes</Prepare></A>"
                      "<C><File1>{lng}/c.ogg</File1><Prepare>2</Prepare></C></sfx>",
                      "sfx.xml");
    CadiSoundFactory catalogue(*m_Audio, *root);
    catalogue.PrepareSounds();
    EXPECT_EQ(m_Audio->preloaded,
              (std::vector<std::string>{"b.ogg", "c.ogg", LocaleWildcard::Replace("{lng}/c.ogg", std::string())}));
}

} // namespace
} // namespace zyn
