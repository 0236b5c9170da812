/*
 * Unit tests of GameScreen's loop ending and its list of waited operations, run on a screen built
 * over a fixture game's manager and state. ManualOp is an operation that finishes once a test sets
 * its done flag, and it can run a hook from its destructor, which lets a test re-enter the screen
 * while the screen releases operations. RecordingGameScreen notes every EndLoop code before
 * passing it on, so the tests can see the requests that lost to a higher code as well as the one
 * that won. The later tests drive a full FixtureGame loop through onFrame and end it with EndLoop
 * to read what the screen held in that frame.
 */
#include "game/play/GameScreen.h"

#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/sound/CadiSound.h"
#include "engine/sound/GameSound.h"
#include "game/flow/GameState.h"
#include "game/flow/GameWaitedOp.h"
#include "game/flow/HOTaskWaitedOp.h"
#include "game/flow/LevelScript.h"
#include "game/locations/Location.h"
#include "game/locations/LocationNightDrawer.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/play/GameRunner.h"
#include "game/play/PlayGameMusic.h"
#include "game/search/HOCollector.h"
#include "game/tools/GameTool.h"
#include "game/ui/GameUIScreen.h"

#include "support/FixtureGame.h"
#include "support/ScriptLevels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;
using zyn::RefCounterPtr;
using zyn::test::FixtureGame;

// A waited operation that a test finishes by hand; it may act when it is released.
class ManualOp : public GameWaitedOp {
public:
    // Only the pointer is stored, so the name must outlive the operation; every caller here passes
    // a string literal.
    explicit ManualOp(const char * name = "", std::function<void()> onRelease = nullptr)
        : m_Name(name), m_OnRelease(std::move(onRelease))
    {
    }
    // The hook runs when the last reference goes, which is the moment the screen releases the
    // operation.
    ~ManualOp() override
    {
        if (m_OnRelease) {
            m_OnRelease();
        }
    }

    const char * GetName() const override { return m_Name; }
    bool IsDone() const override { return done; }

    bool done = false;

private:
    const char * m_Name;
    std::function<void()> m_OnRelease;
};

// A tool that only stays applied.
class IdleTool : public GameTool {
public:
    explicit IdleTool(GameToolManager & manager) : GameTool(manager, "idle") {}
    // Doing nothing keeps the tool in the active list, so only the screen's loop ending can remove
    // it.
    void Update(float, float &) override {}
};

// A game screen that notes every request to end its loop.
class RecordingGameScreen : public GameScreen {
public:
    using GameScreen::GameScreen;
    // The code is noted before forwarding, so codes lists every request, including ones a higher
    // code overrides.
    void EndLoop(int code, const std::string & argument) override
    {
        codes.push_back(code);
        GameScreen::EndLoop(code, argument);
    }

    std::vector<int> codes;
};

class GameScreenTest : public ::testing::Test {
protected:
    GameScreenTest() : game(FixtureGame::Options())
    {
        screen = new RecordingGameScreen(*game.manager, game.State(), zyn::ProgressInfo::NoProgress());
    }
    // The location screen is detached in the destructor body, before any member is destroyed.
    ~GameScreenTest() override { screen->SetLocationScreen(nullptr); }

    // The returned reference keeps the operation alive after the screen drops it, so the test can
    // still set done or check it.
    RefCounterPtr<ManualOp> Add(const char * name = "")
    {
        RefCounterPtr<ManualOp> op(new ManualOp(name));
        screen->AddWaitedOp(op.Get());
        return op;
    }

    FixtureGame game;
    zyn::ScreenRefCounterPtr<RecordingGameScreen> screen;
};

TEST_F(GameScreenTest, TheHighestCodeOfALoopWinsAndAnEqualOneReplacesTheArgument)
{
    struct Case {
        std::vector<std::pair<int, std::string>> requests;
        int result;
        std::string argument;
    };
    // The first two cases give the same winner in either order; in the fourth, LoopRerunLevel
    // loses to LoopJump, so "kept" stays as the argument.
    const Case cases[] = {
        {{{LoopRestart, ""}, {LoopMainMenu, ""}}, LoopRestart, ""},
        {{{LoopMainMenu, ""}, {LoopRestart, ""}}, LoopRestart, ""},
        {{{LoopChooseLevel, "first"}, {LoopChooseLevel, "second"}}, LoopChooseLevel, "second"},
        {{{LoopJump, "kept"}, {LoopRerunLevel, "dropped"}}, LoopJump, "kept"},
    };
    for (const Case & c : cases) {
        // Each case starts a new loop, so no result or argument from the previous case remains.
        screen->InitScreenLoop(false);
        for (const auto & request : c.requests) {
            screen->EndLoop(request.first, request.second);
        }
        EXPECT_EQ(screen->GetLoopResult(), c.result);
        EXPECT_EQ(screen->GetLoopArgument(), c.argument);
        EXPECT_FALSE(screen->IsScreenLoopRunning());
    }
}

TEST_F(GameScreenTest, ToolsRunOnOnlyIntoTheSettingsTheInstructionsAndTheSuspensionSave)
{
    GameToolManager & tools = game.State().GetToolManager();
    for (const int code : {LoopSettings, LoopInstructions, LoopSuspended, LoopRerunLevel, LoopMainMenu, LoopRestart}) {
        // One idle tool is made active before each code; it survives only LoopSettings,
        // LoopInstructions and LoopSuspended, and every other code empties the list.
        tools.GetActiveTools().assign(1, RefCounterPtr<GameTool>(new IdleTool(tools)));
        screen->InitScreenLoop(false);
        screen->EndLoop(code, std::string());
        const bool kept = code == LoopSettings || code == LoopInstructions || code == LoopSuspended;
        EXPECT_EQ(tools.GetActiveTools().size(), kept ? 1u : 0u) << code;
    }
}

TEST_F(GameScreenTest, OperationsDoneInOneFrameEndTheLoopWithZeroForEachThenOne)
{
    const RefCounterPtr<ManualOp> first = Add("remark");
    const RefCounterPtr<ManualOp> second = Add();
    const RefCounterPtr<ManualOp> third = Add("fade");
    EXPECT_TRUE(screen->HasWaitedOp(""));
    EXPECT_TRUE(screen->HasWaitedOp("remark"));
    // Name matching is case-sensitive.
    EXPECT_FALSE(screen->HasWaitedOp("Remark"));

    screen->CheckWaitedOps();
    EXPECT_TRUE(screen->codes.empty());

    first->done = true;
    third->done = true;
    // Each finished operation ends the loop with LoopNone and leaves the list; the unfinished ""
    // operation stays.
    screen->CheckWaitedOps();
    EXPECT_THAT(screen->codes, ElementsAre(LoopNone, LoopNone));
    EXPECT_FALSE(screen->HasWaitedOp("fade"));
    EXPECT_TRUE(screen->HasWaitedOp(""));

    second->done = true;
    // When the last operation finishes, a LoopNone is recorded for it and then a LoopContinue
    // because the list is empty, making four codes in all with the two from before.
    screen->InitScreenLoop(false);
    screen->CheckWaitedOps();
    EXPECT_THAT(screen->codes, ElementsAre(LoopNone, LoopNone, LoopNone, LoopContinue));
    EXPECT_EQ(screen->GetLoopResult(), LoopContinue);
    EXPECT_FALSE(screen->HasWaitedOp(""));
}

TEST_F(GameScreenTest, CancellingRemovesEveryOperationOfTheNameOnly)
{
    Add("fade");
    Add("remark");
    Add("fade");
    // Both "fade" operations go, and only "remark" is left.
    screen->CancelWaitedOps("fade");
    EXPECT_EQ(screen->GetWaitedOpCount(), 1u);
    EXPECT_TRUE(screen->HasWaitedOp("remark"));
}

// Releasing an operation may run code that adds or cancels operations: the lists are walked
// to their end before anything is released.
TEST_F(GameScreenTest, AReleasedOperationMayAddAndCancelOperations)
{
    {
        // The local reference is dropped at the block's end, so the screen holds the last one;
        // releasing the finished operation then cancels "tutorial" and adds "remark", leaving only
        // "remark".
        RefCounterPtr<ManualOp> done(new ManualOp("", [this] {
            screen->CancelWaitedOps("tutorial");
            screen->AddWaitedOp(new ManualOp("remark"));
        }));
        done->done = true;
        screen->AddWaitedOp(done.Get());
    }
    Add("tutorial");
    screen->CheckWaitedOps();
    EXPECT_EQ(screen->GetWaitedOpCount(), 1u);
    EXPECT_TRUE(screen->HasWaitedOp("remark"));

    // Cancelling "hook" releases it, and its hook cancels "remark", so the list ends empty.
    screen->AddWaitedOp(new ManualOp("hook", [this] { screen->CancelWaitedOps("remark"); }));
    screen->CancelWaitedOps("hook");
    EXPECT_FALSE(screen->HasWaitedOp(""));
}

TEST_F(GameScreenTest, AnOperationAddedWhileTheListIsClearedIsDropped)
{
    // OnBeginLocationLoop clears the list; the operation added by the release hook during that
    // clear is dropped too, and the loop result and argument stay unset.
    screen->AddWaitedOp(new ManualOp("", [this] { screen->AddWaitedOp(new ManualOp("late")); }));
    Location & room = game.game.Find("room1");
    screen->OnBeginLocationLoop(room);
    EXPECT_FALSE(screen->HasWaitedOp(""));
    EXPECT_EQ(screen->GetLoopResult(), LoopNone);
    EXPECT_EQ(screen->GetLoopArgument(), "");
}

TEST_F(GameScreenTest, F8RestartsTheLoopOnlyInDebugMode)
{
    // The global mode flags are saved here and restored after the loop, so later tests keep the
    // modes they started with.
    const bool debug = zyn::RuntimeEnvironment::IsDebugMode();
    const bool low = zyn::RuntimeEnvironment::IsLowPerformance();
    for (const bool debugMode : {false, true}) {
        zyn::RuntimeEnvironment::Init(debugMode, low);
        screen->InitScreenLoop(false);
        screen->OnKeyDown(game.GetWindow().GetKeyboardInput(), zyn::e_Key::F8);
        screen->OnKeyDown(game.GetWindow().GetKeyboardInput(), zyn::e_Key::F7);
        // F8 asks for LoopRerunLevel only in debug mode; F7 records nothing in either mode.
        EXPECT_EQ(screen->codes, debugMode ? std::vector<int>{LoopRerunLevel} : std::vector<int>{}) << debugMode;
    }
    zyn::RuntimeEnvironment::Init(debug, low);
}

TEST_F(GameScreenTest, TheMusicOfTheGameStatePlaysTaggedAsGameMusic)
{
    game.State().SetMusic("ingame");
    // Setting the same music twice still leaves a single running cue, tagged "gamemusic".
    game.State().SetMusic("ingame");
    std::vector<std::string> cues;
    for (const RefCounterPtr<zyn::CadiSound> & cue : game.context->GetSound().CadiEngine().GetRunningSounds()) {
        cues.push_back(cue->GetEvent() + " " + cue->GetTag());
    }
    EXPECT_THAT(cues, ElementsAre("ingame gamemusic"));
}

// A task started in a night location switches its darkness on; one started by day leaves it off.
TEST(GameScreenNightTest, ATaskStartedInANightLocationDarkensIt)
{
    FixtureGame::Options options;
    options.rooms[0].settings = "<NightMode>1</NightMode>";
    // Each room gets a fresh game; only room1 has NightMode set.
    for (const char * room : {"room1", "room2"}) {
        FixtureGame game(options);
        game.State().SetCurrentLocation(room);
        game.runner->UpdateLocationScreen(zyn::ProgressInfo::NoProgress());
        bool night = false;
        game.onFrame = [&](FixtureGame & played) {
            // The level's default script starts its task as the loop begins.
            night = played.gameScreen->GetLocationScreen()->GetNightDrawer().IsNightOn();
            // Ending the loop in the first frame makes LoopChooseLevel the value RunLocationLoop
            // returns.
            played.gameScreen->EndLoop(LoopChooseLevel, std::string());
        };
        EXPECT_EQ(game.runner->RunLocationLoop(), LoopChooseLevel) << room;
        EXPECT_EQ(night, std::string(room) == "room1") << room;
    }
}

// A loop that ends while a scripted task runs drops the task's operation, the collector's
// last owner but the screen: unbinding the interface afterwards must not reach a freed
// collector (ASan reports the use after free this once was).
TEST(GameScreenTaskTest, ATaskWhoseOperationWasDroppedIsUnboundSafely)
{
    FixtureGame::Options options;
    zyn::test::SetScriptLevels(options, {{"room1", "WordListLevel", "WaitTime(1)", "", "a,b"}});
    FixtureGame game(options);
    zyn::test::PlayScriptLevel(game, "room1", "WordListLevel");
    game.runner->UpdateLocationScreen(zyn::ProgressInfo::NoProgress());
    game.gameScreen->SetLocationScreen(game.runner->GetLocationScreen());
    {
        RefCounterPtr<HOCollector> collector;
        HOCollector::Create(*game.State().GetCurrentLevelScript()->GetTask(), game.State(),
                            game.State().GetCurrentLocation(), collector);
        RefCounterPtr<HOTaskWaitedOp> op;
        game.gameScreen->StartHOTask(*collector, op);
        game.gameScreen->AddWaitedOp(op.Get());
    }
    // The screen's list was the operation's last owner, so clearing it releases the operation and
    // leaves the screen with the collector.
    game.gameScreen->ClearWaitedOps();
    EXPECT_EQ(game.gameScreen->GetWaitedOpCount(), 0u);
    game.gameScreen->SetLocationScreen(nullptr);
    EXPECT_EQ(game.gameScreen->GetGameUI().GetHOCollector(), nullptr);
}

// A level left for the settings runs its script again when it comes back, and the script
// starts its task again: the task carries on with the collector that it had, the one the
// panel shows, unless the level started afresh in between.
TEST(GameScreenTaskTest, ATaskCarriesOnAfterTheSettingsAndStartsAnewAfterARestart)
{
    const std::unique_ptr<FixtureGame> game = zyn::test::StartScriptGame(
        FixtureGame::Options(), {{"room1", "WordListLevel", "RunHOTask() WaitOp()", "", "a,b"}}, "room1", "WordListLevel");
    std::vector<RefCounterPtr<HOCollector>> shown;
    game->onFrame = [&shown](FixtureGame & played) {
        shown.emplace_back(played.gameScreen->GetGameUI().GetHOCollector());
        played.gameScreen->EndLoop(LoopSettings, std::string());
    };
    EXPECT_EQ(game->runner->RunLocationLoop(), LoopSettings);
    EXPECT_EQ(game->runner->RunLocationLoop(), LoopSettings);
    // Resetting the location's game state before the third loop makes the script's task start with
    // a new collector, so shown[2] differs while shown[1] matches shown[0].
    game->State().GetCurrentLocation().GetGameState().ResetGameState(false);
    EXPECT_EQ(game->runner->RunLocationLoop(), LoopSettings);
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_NE(shown[0].Get(), nullptr);
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_NE(shown[2], shown[0]);
    // The location screen is detached before the game goes, as in the fixture's destructor.
    game->gameScreen->SetLocationScreen(nullptr);
}

} // namespace
} // namespace TarnelCore
