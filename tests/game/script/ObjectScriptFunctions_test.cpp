#include "engine/runtime/Exception.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/ScriptBudget.h"
#include "engine/screens/GameContext.h"
#include "engine/sound/CadiSoundEngine.h"
#include "engine/sound/GameSound.h"
#include "game/flow/GameState.h"
#include "game/flow/LocationManager.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/LocBackgroundGameState.h"
#include "game/locations/LocDisclosure.h"
#include "game/locations/LocMotion.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectGameState.h"
#include "game/locations/LocationParticles.h"
#include "game/locations/LocParticleSample.h"
#include "game/locations/LocParticleEffect.h"
#include "game/locations/Location.h"
#include "game/locations/LocationGameState.h"
#include "game/play/GameRunner.h"
#include "game/play/GameScreen.h"
#include "game/script/GameScript.h"
#include "game/ui/Remark.h"
#include "engine/runtime/ScriptArguments.h"

#include "support/FakeWindow.h"
#include "support/FixtureGame.h"
#include "support/FuzzCorpus.h"
#include "support/OutsideTools.h"
#include "support/ParticleEffectFiles.h"
#include "support/ScriptCallRecorder.h"
#include "support/TempFolder.h"
#include "support/LocationData.h"
#include "support/ScriptLevels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <string>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;
using zyn::test::FixtureGame;

constexpr float c_FrameTime = 1.0f / 60.0f;
const char c_Level[] = "WordListLevel";
// Frames of a run that never stops, far past any script's wait in these tests.
constexpr std::size_t c_GuardFrames = 2000;

// The fixture game playing a level of "room1" whose script is given; the loop ends with 17
// once the script has ended.
class ObjectScriptTest : public ::testing::Test {
protected:
    void Start(const std::string & script, const std::function<void(FixtureGame::Options &)> & adapt = nullptr)
    {
        FixtureGame::Options options;
        options.frameTime = c_FrameTime;
        options.backgrounds = 1;
        if (adapt) {
            adapt(options);
        }
        zyn::test::SetScriptLevels(options, {{"room1", c_Level, script, ""}});
        game.reset();
        game = std::make_unique<FixtureGame>(options);
        zyn::test::PlayScriptLevel(*game, "room1", c_Level);
        game->runner->UpdateLocationScreen(zyn::ProgressInfo::NoProgress());
    }
    // Runs the loop to the script's end; answers the frames it took.
    int PlayToEnd(const std::function<void()> & eachFrame = nullptr)
    {
        int frames = 0;
        game->onFrame = [&](FixtureGame & g) {
            if (eachFrame) {
                eachFrame();
            }
            if (LevelState().scriptCheckpoint == -1) {
                g.gameScreen->EndLoop(LoopChooseLevel, std::string());
                return;
            }
            ++frames;
        };
        EXPECT_EQ(game->runner->RunLocationLoop(), LoopChooseLevel);
        return frames;
    }
    // Runs the location loop to the script's end. From the second frame after the script set
    // the state flag "shown", when the frames of its own calls have ended, the frame bound is
    // so small that what its work costs passes it within a few frames, and eachFrame runs; a
    // guard ends the loop after c_GuardFrames such frames. The loop's failure may only be the
    // frame bound's.
    void PlayWithSmallFrameBound(const std::function<void()> & eachFrame)
    {
        zyn::ScriptBudget & budget = game->runner->GetScript().GetBudget();
        std::size_t frames = 0;
        int shownFrames = 0;
        game->onFrame = [&](FixtureGame & g) {
            if (LevelState().scriptCheckpoint == -1 || frames > c_GuardFrames) {
                g.gameScreen->EndLoop(LoopChooseLevel, std::string());
                return;
            }
            if (!g.State().GetStateFlag("shown") || ++shownFrames < 2) {
                return;
            }
            budget.SetFrameLimit(1e-7, 1e-5);
            ++frames;
            eachFrame();
        };
        try {
            game->runner->RunLocationLoop();
        } catch (const zyn::Exception & e) {
            EXPECT_THAT(e.GetErrorMessage(), ::testing::HasSubstr("the script took more than 1e-07 seconds of the frames"));
        }
    }
    Location & Room() const { return *game->State().GetLocationManager().FindLocation("room1"); }
    LevelGameState & LevelState() const { return Room().GetGameState().GetLevelGameState(c_Level); }
    LocObject & Object(const std::string & name) const { return zyn::test::LevelObject(Room(), name); }
    float Seconds(int frames) const { return static_cast<float>(frames) * c_FrameTime; }

    std::unique_ptr<FixtureGame> game;
};

TEST_F(ObjectScriptTest, AFadedRemoveCancelsAFadedDisplayAndIsWaitedForUntilTheObjectIsGone)
{
    Start("RemoveObject('a') DisplayObject('a', true) RemoveObject('a', true) WaitOneOp('a_op_remove')");
    bool displayListed = true;
    const int frames = PlayToEnd([&] { displayListed = displayListed && game->runner->HasWaitedOp("a_op_display"); });

    EXPECT_FALSE(displayListed);
    EXPECT_FALSE(Object("a").GetGameState().IsExisting());
    EXPECT_FLOAT_EQ(Object("a").GetImage().GetAlpha(zyn::e_ValueTerm::Term0), 1.0f);
    // The cancelled display left the object opaque, so the removal took a whole fade.
    EXPECT_NEAR(Seconds(frames), 0.5f, 0.1f);
}

TEST_F(ObjectScriptTest, AFadedDisplayShowsTheObjectOpaqueAtItsEnd)
{
    Start("RemoveObject('b') DisplayObject('b', true) WaitOneOp('b_op_display')");
    PlayToEnd();
    EXPECT_TRUE(Object("b").GetGameState().IsExisting());
    EXPECT_FLOAT_EQ(Object("b").GetImage().GetAlpha(zyn::e_ValueTerm::Term0), 1.0f);
}

TEST_F(ObjectScriptTest, FadeObjectKeepsItsAlphaWithinZeroAndOne)
{
    struct Case {
        const char * alpha;
        float expected;
    };
    for (const Case & c : {Case{"2.5", 1.0f}, Case{"-1", 0.0f}, Case{"0.25", 0.25f}}) {
        SCOPED_TRACE(c.alpha);
        Start(std::string("FadeObject('a', 0.5) WaitOneOp('fade_a') FadeObject('a', ") + c.alpha +
              ", 0.5) WaitOneOp('fade_a')");
        PlayToEnd();
        EXPECT_NEAR(Object("a").GetImage().GetAlpha(zyn::e_ValueTerm::Term0), c.expected, 1e-4f);
    }
}

TEST_F(ObjectScriptTest, ASecondMoveReplacesTheFirstAndIsTheOneWaitedFor)
{
    Start("MoveObject('a', 120, 0, 1) WaitTime(0.5) MoveObject('a', 0, 200, 1) WaitOneOp('move_a')");
    float largestX = 0.0f;
    const int frames = PlayToEnd([&] {
        largestX = std::max(largestX, Object("a").GetImage().Placement().GetTranslation().x);
    });

    const zyn::PointT<float> end = Object("a").GetImage().Placement().GetTranslation();
    EXPECT_NEAR(end.x, 0.0f, 0.5f);
    EXPECT_NEAR(end.y, 200.0f, 0.5f);
    // The cancelled move put the object at its target, as an effect dropped early does; the
    // second went on from there and only it was waited for.
    EXPECT_NEAR(largestX, 120.0f, 0.5f);
    EXPECT_NEAR(Seconds(frames), 1.5f, 0.1f);
}

TEST_F(ObjectScriptTest, MoveAndFadeOfOneObjectRunSideBySide)
{
    Start("MoveObject('c', 30, 0, 0.5) FadeObject('c', 0, 0.5) WaitOp()");
    PlayToEnd();
    EXPECT_NEAR(Object("c").GetImage().Placement().GetTranslation().x, 30.0f, 0.5f);
    EXPECT_NEAR(Object("c").GetImage().GetAlpha(zyn::e_ValueTerm::Term0), 0.0f, 1e-4f);
}

TEST_F(ObjectScriptTest, IsExistingAndIsCollectedAnswerForObjectsOfAnyLocation)
{
    Start("RemoveObject('a') RemoveObject('b', false, 'room2') "
          "SetStateFlag('a existing', IsExisting('a')) SetStateFlag('a collected', IsCollected('a')) "
          "SetStateFlag('b collected', IsCollected('b')) SetStateFlag('b2 collected', IsCollected('b', 'room2')) "
          "SetStateFlag('none collected', IsCollected('nothing')) SetStateFlag('c existing', IsExisting('c', ''))");
    PlayToEnd();
    const GameState & state = game->State();
    EXPECT_FALSE(state.GetStateFlag("a existing"));
    EXPECT_TRUE(state.GetStateFlag("a collected"));
    EXPECT_FALSE(state.GetStateFlag("b collected"));
    EXPECT_TRUE(state.GetStateFlag("b2 collected"));
    EXPECT_FALSE(state.GetStateFlag("none collected"));
    EXPECT_TRUE(state.GetStateFlag("c existing"));
}

TEST_F(ObjectScriptTest, CollectObjectFindsTheObjectUnlessASearchRuns)
{
    Start("CollectObject('a')");
    Room().GetGameState().SetSearchInProgress(true);
    PlayToEnd();
    EXPECT_FALSE(Object("a").GetGameState().IsFound());

    Start("CollectObject('a', 'Restart')");
    PlayToEnd();
    EXPECT_TRUE(Object("a").GetGameState().IsFound());
}

TEST_F(ObjectScriptTest, ShowObjectAdviceKeepsWhatItIsToldToAndGenClearsTheCursor)
{
    Start("ShowObjectAdvice('a', 'glints', 'hand', 'tip') ShowObjectAdvice('a', 'keep', 'gen', 'keep') "
          "ShowObjectAdvice('b', 'Sparks') ShowObjectAdvice('b', 'fireworks')");
    PlayToEnd();
    const LocObjectGameState & a = Object("a").GetGameState();
    EXPECT_THAT(a.GetShownAdvices(), ElementsAre(0));
    EXPECT_EQ(a.GetCursor(), "");
    EXPECT_EQ(a.GetTooltipId(), "tip");
    // A word outside the list only clears.
    EXPECT_TRUE(Object("b").GetGameState().GetShownAdvices().empty());
}

// The layers' steps and drawing of the advices and the move that a level script started
// are that script's work: once they have held its frames past the frame bound, while the
// script only waits, they all end at once, the move's waited operation with them. (The stop
// itself falls on the state's next call: a hook's that the game makes, or the wait's end.)
TEST_F(ObjectScriptTest, WhatAScriptStartedCostsItsFramesAndEndsOnceItIsStopped)
{
    const std::vector<std::string> names = {"a", "b", "c"};
    Start("for _, name in ipairs({'a', 'b', 'c'}) do ShowObjectAdvice(name, 'sparks') end "
          "MoveObject('a', 500, 500, 100) SetStateFlag('shown') WaitTime(10)",
          [](FixtureGame::Options & options) {
        options.locationEffects = "<TParticleEmitter><Sparks><Source>fx/sparks.pyro</Source></Sparks></TParticleEmitter>";
        options.moreData = [](zyn::test::LocationDataFolder & data) {
            data.Write("fx/sparks.pyro", zyn::test::PyroFile(zyn::test::EffectEmitter("sparks", {"rate 20", "duration 0"})));
        };
    });
    // Advices playing at each frame from the one after the script began to wait, and
    // whether the move was listed.
    std::vector<int> playing;
    std::vector<bool> listed;
    PlayWithSmallFrameBound([&] {
        int count = 0;
        for (const std::string & name : names) {
            const LocStoppableEffect * advice = Object(name).GetAdviceEffect(LocAdviceSparks);
            count += advice && !advice->IsOver() ? 1 : 0;
        }
        playing.push_back(count);
        listed.push_back(game->runner->HasWaitedOp("move_a"));
    });

    ASSERT_FALSE(playing.empty());
    EXPECT_EQ(playing.front(), 3);
    // Ended together, and none plays again while the wait goes on.
    const auto ended = std::find(playing.begin(), playing.end(), 0);
    ASSERT_NE(ended, playing.end());
    EXPECT_TRUE(std::all_of(playing.begin(), ended, [](int count) { return count == 3; }));
    EXPECT_TRUE(std::all_of(ended, playing.end(), [](int count) { return count == 0; }));
    EXPECT_GT(playing.end() - ended, 100) << "the advices end long before the script's wait does";
    const std::size_t end = static_cast<std::size_t>(ended - playing.begin());
    EXPECT_TRUE(listed.front());
    EXPECT_FALSE(listed[end + 1]);
    EXPECT_FALSE(listed.back());
}

// A cue that a level script started is its work too: updating it holds the script's frames,
// and it ends once the frame bound has stopped the script. The music that the script chose
// is the game's saved state and plays on.
TEST_F(ObjectScriptTest, ACueThatAScriptStartedEndsOnceItIsStoppedAndItsMusicPlaysOn)
{
    Start("CadiMusic('click_arrow') CadiEvent('ingame') SetStateFlag('shown') WaitTime(10)",
          [](FixtureGame::Options & options) {
        options.moreData = [](zyn::test::LocationDataFolder & data) {
            data.Write("xml/sfx.xml", "<sfx><ingame><File1>tone.ogg</File1><Loop>1</Loop></ingame>"
                                      "<click_arrow><File1>tone.ogg</File1><Loop>1</Loop></click_arrow></sfx>");
        };
    });
    if (!game->context->HasSound()) {
        GTEST_SKIP() << "no sound engine";
    }
    const zyn::CadiSoundEngine & engine = game->context->GetSound().CadiEngine();
    const auto playing = [&engine](const char * event) {
        std::vector<zyn::RefCounterPtr<zyn::CadiSound>> cues;
        engine.GetRunningSounds(zyn::CadiSoundPredicateForEvent(event), false, cues);
        return cues.size();
    };
    std::vector<std::size_t> cue;
    std::vector<std::size_t> music;
    PlayWithSmallFrameBound([&] {
        cue.push_back(playing("ingame"));
        music.push_back(playing("click_arrow"));
    });

    ASSERT_FALSE(cue.empty());
    EXPECT_EQ(cue.front(), 1u);
    const auto ended = std::find(cue.begin(), cue.end(), 0u);
    ASSERT_NE(ended, cue.end()) << "the cue plays on after the script was stopped";
    EXPECT_TRUE(std::all_of(ended, cue.end(), [](std::size_t count) { return count == 0; }));
    EXPECT_GT(cue.end() - ended, 100) << "the cue ends long before the script's wait does";
    EXPECT_TRUE(std::all_of(music.begin(), music.end(), [](std::size_t count) { return count == 1; }));
}

// The cursor that a level script gave an object is asked for at each frame while the pointer
// rests on the object, and a name that names no cursor is looked for again each time: that
// is the script's work too, and the asking ends once the frame bound has stopped the script.
TEST_F(ObjectScriptTest, TheCursorThatAScriptNamedIsLookedUpOnItsAccountUntilItIsStopped)
{
    Start("ShowObjectAdvice('a', 'keep', 'NoSuchCursor') SetStateFlag('shown') WaitTime(10)");
    auto * window = dynamic_cast<zyn::test::FakeWindow *>(&game->GetWindow());
    ASSERT_NE(window, nullptr);
    bool pointed = false;
    std::vector<int> asked;
    PlayWithSmallFrameBound([&] {
        if (!pointed) {
            game->GetWindow().GetMouseInput().FireMouseMove(FixtureGame::ObjectPoint(0));
            pointed = true;
        }
        asked.push_back(window->cursorRequests["NoSuchCursor"]);
    });

    ASSERT_GT(asked.size(), 3u);
    // How many frames pass before the tiny bound stops the script depends on the machine's
    // speed (under the sanitizers, one): the asking while it waits is seen at least once.
    EXPECT_GT(asked.back(), 0) << "the cursor is asked for while the script waits";
    const auto last = std::find(asked.begin(), asked.end(), asked.back());
    EXPECT_GT(asked.end() - last, 100) << "the asking ends long before the script's wait does";
}

// So is the remark that a level script showed: it closes once the script is stopped.
TEST_F(ObjectScriptTest, ARemarkThatAScriptShowedClosesOnceItIsStopped)
{
    Start("Remark('hello') SetStateFlag('shown') WaitTime(10)");
    TarnelCore::Remark * remark = game->runner->GetRemark();
    ASSERT_NE(remark, nullptr);
    std::vector<bool> showing;
    PlayWithSmallFrameBound([&] { showing.push_back(remark->GetUI().IsShowing()); });

    ASSERT_FALSE(showing.empty());
    EXPECT_TRUE(showing.front());
    const auto closed = std::find(showing.begin(), showing.end(), false);
    EXPECT_TRUE(std::none_of(closed, showing.end(), [](bool shown) { return shown; }));
    EXPECT_GT(showing.end() - closed, 100) << "the remark closes long before the script's wait does";
}

// A particle sample that a level script starts again replaces its running effect, so that a
// script starting it at every call leaves one effect. The effect is the script's work: it ends
// once the frame bound has stopped the script, while the location's own smoke runs on.
TEST_F(ObjectScriptTest, AParticleEffectThatAScriptStartedIsOneAndEndsOnceItIsStopped)
{
    Start("for i = 1, 500 do StartParticleEffect('Ember') end SetStateFlag('shown') WaitTime(10)",
          [](FixtureGame::Options & options) {
        options.rooms[0].settings =
            "<Particles><ParticleSample><Name>Smoke</Name><File>smoke.pyro</File><Infinite>true</Infinite>"
            "</ParticleSample><ParticleSample><Name>Ember</Name><File>smoke.pyro</File>"
            "<StartCondition>OnExternalEvent</StartCondition></ParticleSample></Particles>";
        options.moreData = [](zyn::test::LocationDataFolder & data) {
            data.Write("gfx/project/effects/locations/smoke.pyro",
                       zyn::test::PyroFile(zyn::test::EffectEmitter("smoke", {"rate 20", "duration 0", "life 1 1"})));
        };
    });
    const auto running = [this](const std::string & name) {
        int count = 0;
        for (const auto & effect : Room().GetParticles().GetEffects()) {
            count += effect->GetSample().GetName() == name && !effect->IsStopping() ? 1 : 0;
        }
        return count;
    };
    std::vector<int> embers;
    std::vector<int> smokes;
    PlayWithSmallFrameBound([&] {
        embers.push_back(running("Ember"));
        smokes.push_back(running("Smoke"));
    });

    ASSERT_FALSE(embers.empty());
    EXPECT_EQ(embers.front(), 1);
    const auto ended = std::find(embers.begin(), embers.end(), 0);
    ASSERT_NE(ended, embers.end()) << "the effect runs on after the script was stopped";
    EXPECT_TRUE(std::all_of(ended, embers.end(), [](int count) { return count == 0; }));
    EXPECT_GT(embers.end() - ended, 100) << "the effect ends long before the script's wait does";
    EXPECT_TRUE(std::all_of(smokes.begin(), smokes.end(), [](int count) { return count == 1; }));
}

// A remark that the script closed itself stays closed: the stop of the script, which its
// advice brings about, does not close it again.
TEST_F(ObjectScriptTest, ARemarkClosedBeforeItsScriptIsStoppedClosesOnce)
{
    Start("Remark('hello') CloseRemark() ShowObjectAdvice('a', 'sparks') SetStateFlag('shown') WaitTime(10)",
          [](FixtureGame::Options & options) {
        options.locationEffects = "<TParticleEmitter><Sparks><Source>fx/sparks.pyro</Source></Sparks></TParticleEmitter>";
        options.moreData = [](zyn::test::LocationDataFolder & data) {
            data.Write("fx/sparks.pyro", zyn::test::PyroFile(zyn::test::EffectEmitter("sparks", {"rate 20", "duration 0"})));
        };
    });
    struct Closes : RemarkEventSink {
        void OnRemarkClosed(TarnelCore::Remark &) override { ++count; }
        int count = 0;
    } closes;
    TarnelCore::Remark * remark = game->runner->GetRemark();
    ASSERT_NE(remark, nullptr);
    remark->AddSink(closes);
    std::vector<bool> advised;
    std::vector<int> closed;
    PlayWithSmallFrameBound([&] {
        const LocStoppableEffect * advice = Object("a").GetAdviceEffect(LocAdviceSparks);
        advised.push_back(advice && !advice->IsOver());
        closed.push_back(closes.count);
    });
    remark->RemoveSink(closes);

    ASSERT_FALSE(advised.empty());
    EXPECT_TRUE(advised.front());
    EXPECT_FALSE(advised.back()) << "the script was stopped";
    EXPECT_EQ(closed.back(), closed.front()) << "the stop closed the closed remark again";
}

// The game's checks of a waited operation that a script's call listed are that script's
// work too: a script that waits for a state that never comes is stopped by them, its
// operation is dropped, and the wait ends long before the guard.
TEST_F(ObjectScriptTest, AWaitedOperationOfAStoppedScriptIsDropped)
{
    Start("SetStateFlag('shown') WaitState('never')");
    std::vector<bool> listed;
    PlayWithSmallFrameBound([&] { listed.push_back(game->runner->HasWaitedOp("never")); });

    ASSERT_FALSE(listed.empty());
    EXPECT_TRUE(listed.front());
    EXPECT_LT(listed.size(), c_GuardFrames) << "the wait ends once its operation is dropped";
}

TEST_F(ObjectScriptTest, TheRenderLayerWordAndTheInterpolationReachTheImage)
{
    Start("SetObjectRenderZOrder('a', 'LocationTop') SetObjectRenderZOrder('b', 'whatever') "
          "SetObjectLinearInterpolation('c', false)");
    PlayToEnd();
    EXPECT_EQ(Object("a").GetImage().GetRenderLayer(), 5);
    EXPECT_EQ(Object("b").GetImage().GetRenderLayer(), 2);
    EXPECT_EQ(Object("c").GetImage().GetInterpolation(), zyn::e_Interpolation::Nearest);
}

TEST_F(ObjectScriptTest, CreatedDisclosuresTakeTheirKindListsAndAttributes)
{
    Start("CreateDisclosure('d1', 'strange', 'a,b', 'c', '', 'center_master=a,broken,x=1=2') "
          "CreateDisclosure('d2', 'cover', 'b') OpenDisclosure('d2') OpenDisclosure('missing')");
    PlayToEnd();
    const LocationGameState & room = Room().GetGameState();
    ASSERT_NE(room.FindDisclosure("d1"), nullptr);
    const LocDisclosure & d1 = *room.FindDisclosure("d1");
    EXPECT_EQ(d1.GetKind(), LocDisclosure::Closeup);
    EXPECT_THAT(d1.GetObjects(), ElementsAre("a", "b"));
    EXPECT_EQ(d1.GetOpener(), "c");
    EXPECT_EQ(d1.GetParameter("center_master"), "a");
    EXPECT_EQ(d1.GetParameter("x"), "");
    EXPECT_FALSE(d1.IsOpen());
    ASSERT_NE(room.FindDisclosure("d2"), nullptr);
    EXPECT_EQ(room.FindDisclosure("d2")->GetKind(), LocDisclosure::Cover);
    EXPECT_TRUE(room.FindDisclosure("d2")->IsOpen());
}

TEST_F(ObjectScriptTest, TheExitBlockIsSetAndLifted)
{
    Start("SetLocationExitBlock('r1,r2', 'room2') SetStateFlag('set') WaitState('lift') RemoveLocationExitBlock()");
    PlayToEnd([&] {
        if (game->State().GetStateFlag("set") && !game->State().GetStateFlag("lift")) {
            const LocationGameState & room = Room().GetGameState();
            EXPECT_TRUE(room.IsExitBlocked());
            EXPECT_EQ(room.GetExitBlockArgument(), "r1,r2");
            EXPECT_EQ(room.GetAllowedExit(), "room2");
            game->State().SetStateFlag("lift", true);
        }
    });
    EXPECT_FALSE(Room().GetGameState().IsExitBlocked());
    EXPECT_EQ(Room().GetGameState().GetAllowedExit(), "");
}

TEST_F(ObjectScriptTest, MissingRequiredNumbersEndTheScriptWithLuasArgumentError)
{
    Start("MoveObject('a', 1)");
    try {
        game->runner->RunLocationLoop();
        ADD_FAILURE() << "the script did not fail";
    } catch (const zyn::Exception & e) {
        EXPECT_THAT(e.GetErrorMessage(), ::testing::HasSubstr("bad argument #3 to 'MoveObject' (number expected"));
    }
}

TEST_F(ObjectScriptTest, AnimationFunctionsDriveTheMotionOfAnObjectWithoutCasesAndDragCanBeEnabled)
{
    Start("EnableDrag('x0') StartAnimation('x0', 1e300) SetAnimationParameters('x0', true, 2) "
          "PauseAnimation('x0') StartAnimation('x0/none', 7) ContinueAnimation('nothing', 3)");
    LocMotion & motion = Object("x0").MakeMotion();
    PlayToEnd();
    EXPECT_TRUE(dynamic_cast<LocBackgroundGameState &>(Object("x0")).IsDragEnabled());
    EXPECT_TRUE(motion.IsPaused());
    // "x0/none" names no animation case and no object: the stop frame stays at the clamped end.
    EXPECT_EQ(motion.GetStopFrame(), static_cast<float>(INT_MAX));
    EXPECT_TRUE(motion.GetTimeline().GetReversedDirection());
}

std::string ReadFile(const std::string & path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Real Lua 5.1 runs the script against a pure-Lua stub of every function; the game runs it with
// the real ones. Both record each call with its argument types: the lists are the same.
TEST_F(ObjectScriptTest, AStraightScriptMakesTheSameCallsInTheGameAsAgainstAStubTableInLua)
{
    const std::vector<std::string> names = zyn::test::ScriptFunctionNames();
    ASSERT_EQ(names.size(), 73u);
    const std::string script =
        "SetStateFlag('f') SetStateValue('v', 'x') IsExisting('a') IsCollected('b', 'room2') "
        "MoveObject('a', 10, 20, 0.1) FadeObject('a', 0.5) RemoveObject('c', true) WaitOneOp('c_op_remove') "
        "DisplayObject('c') ShowObjectAdvice('a', 'glints', nil, 'tip') SetObjectRenderZOrder('b', 'UITop') "
        "CreateDisclosure('d', 'cover', 'a,b') OpenDisclosure('d') SetLocationExitBlock('r') "
        "RemoveLocationExitBlock() StartParticleEffect('sparks', '') WaitTime(0.1) GetStateFlag('f') "
        "GetLocationName() BlockPlayerInput(false)\n";
    const zyn::test::TempFolder folder;
    std::ofstream(folder / "stub.lua")
        << zyn::test::ScriptFunctionStubs(names) + zyn::test::ScriptCallRecorderPrelude(names) + script;
    ASSERT_EQ(zyn::test::RunCommand("lua5.1 " + zyn::test::QuoteForShell(folder / "stub.lua") + " >" +
                                    zyn::test::QuoteForShell(folder / "lua.txt")),
              0);
    const std::vector<std::string> outside = zyn::test::RecordedCalls(ReadFile(folder / "lua.txt"));

    Start(zyn::test::ScriptCallRecorderPrelude(names) + script);
    ::testing::internal::CaptureStdout();
    PlayToEnd();
    const std::vector<std::string> inside = zyn::test::RecordedCalls(::testing::internal::GetCapturedStdout());

    ASSERT_EQ(outside.size(), 20u);
    EXPECT_EQ(outside[0], "SetStateFlag(string)");
    EXPECT_EQ(outside[1], "SetStateValue(string,string)");
    EXPECT_EQ(inside, outside);
}

// The object functions' fuzz seed, with unknown objects, odd numbers and broken lists, runs to
// its end in the fixture game.
TEST_F(ObjectScriptTest, TheFuzzSeedOfTheObjectFunctionsRunsToItsEnd)
{
    Start(zyn::test::ReadCorpusFile("level_script/seed-objects.lua"));
    PlayToEnd();
    EXPECT_EQ(LevelState().scriptCheckpoint, -1);
}

// Frame numbers of any size or kind convert without undefined behaviour.
TEST(ScriptFrameNumberTest, FramesBeyondTheIntRangeGoToItsEndsAndNaNToTheFallback)
{
    struct Case {
        const char * value;
        int expected;
    };
    const Case cases[] = {{"12.7", 12}, {"-3", -3}, {"1e300", INT_MAX}, {"-1e300", INT_MIN},
                          {"1/0", INT_MAX}, {"-1/0", INT_MIN}, {"0/0", -1}, {"nil", -1}};
    for (const Case & c : cases) {
        SCOPED_TRACE(c.value);
        lua_State * state = luaL_newstate();
        ASSERT_EQ(luaL_dostring(state, (std::string("return 'ref', ") + c.value).c_str()), 0);
        using namespace zyn::ScriptParameters;
        const zyn::ScriptSignature signature({Text(8), OptionalAnyNumber()});
        ASSERT_EQ(signature.Check(state, "f"), 3);
        EXPECT_EQ(signature.Read(state, "f").FrameNumber(2, -1, true), c.expected);
        lua_close(state);
    }
}

} // namespace
} // namespace TarnelCore
