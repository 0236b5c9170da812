/*
 * Tests for the in-game interface screen, built on a FixtureGame that plays a level frame by frame
 * and calls the test's onFrame lambda once per frame, with a step counter choosing what each frame
 * does. A first group calls the screen's static rules directly: the pause shade colour, the coin
 * countdown draw and the expert time warning. The others build the screen or use the fixture's own
 * one to check its progress steps, the loop codes of pause and exit commands, cheats, the coin,
 * trophies, passages, the special search indicator, tutorials and the pause shade. Sinks are added
 * to the state, relays or screen events before play and removed afterwards, while the objects they
 * point to are still alive.
 */
#include "game/ui/GameUIScreen.h"

#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlNode.h"
#include "engine/screens/ModalResult.h"
#include "engine/screens/TModalScreen.h"
#include "engine/screens/ScreenManager.h"
#include "engine/shell/KeyboardInput.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/Window.h"
#include "engine/sound/CadiSound.h"
#include "engine/sound/GameSound.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/shell/TouchInput.h"
#include "engine/tobjects/TFlyingText.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "engine/graphics/fonts/Text.h"
#include "game/flow/GameScreenLoopController.h"
#include "game/flow/GameState.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/locations/FindLocObjectForScript.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectGameState.h"
#include "game/locations/LocationEventRecords.h"
#include "game/locations/LocationShadeDrawer.h"
#include "game/play/GameRunner.h"
#include "game/search/GameStar.h"
#include "game/search/HOCollector.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/services/PositionBinding.h"
#include "game/services/UIBinding.h"
#include "game/trophies/TrophyList.h"
#include "game/ui/GameCheat.h"
#include "game/ui/LevelSolvedPopup.h"
#include "game/ui/Remark.h"
#include "game/ui/TutorialPopup.h"
#include "game/ui/UIPanel.h"

#include "support/FakeStar.h"
#include "support/FixtureGame.h"
#include "support/InGamePopupData.h"
#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/TestLocObjects.h"
#include "support/LogCapture.h"
#include "support/ScreenSetup.h"
#include "support/ScriptedPopups.h"
#include "support/TipFrames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;
using zyn::RefCounterPtr;
using zyn::test::FixtureGame;

TEST(GameUIScreenRulesTest, TheShadeAlphaIsTheOpacityOfTheTransparencyTruncated)
{
    // Each pair is a transparency and its expected alpha, the truncated opacity times 255: 0.1
    // gives 0.9 * 255 = 229.5, so 229; 0.5 gives 127; 0.0 gives 255; 1.0 and anything above give
    // 0.
    const std::pair<float, std::uint32_t> cases[] = {{1.0f, 0}, {2.0f, 0}, {0.0f, 255}, {0.1f, 229}, {0.5f, 127}};
    for (const auto & c : cases) {
        // The alpha sits in the top byte and the colour bytes stay zero, so the shade is black.
        EXPECT_EQ(GameUIScreen::PauseShadeColor(c.first), c.second << 24) << c.first;
    }
}

// For a list of n objects the countdown lies between 1 and three quarters of n: for 4 that is 1 to
// 3, and for 2 it is 2 * 3 / 4 = 1, so the draw is always 1.
TEST(GameUIScreenRulesTest, TheCoinCountdownLiesInTheFirstThreeQuartersOfTheList)
{
    std::set<int> drawnForFour;
    // Two hundred seeds are enough for every allowed value for a list of four to come up at least
    // once.
    for (unsigned seed = 0; seed < 200; ++seed) {
        zyn::Random::Seed(seed);
        // Reseeding before each draw makes every seed give the same sequence on every run.
        EXPECT_EQ(GameUIScreen::DrawCoinCountdown(2), 1);
        const int four = GameUIScreen::DrawCoinCountdown(4);
        EXPECT_TRUE(four >= 1 && four <= 3) << four;
        drawnForFour.insert(four);
        // Too short a list has no coin instead of a division by zero.
        EXPECT_EQ(GameUIScreen::DrawCoinCountdown(1), 0);
        EXPECT_EQ(GameUIScreen::DrawCoinCountdown(0), 0);
    }
    // Every value from 1 to 3 must be drawn, so the range is not narrower than required.
    EXPECT_EQ(drawnForFour, (std::set<int>{1, 2, 3}));
}

// The window is open at both ends, so exactly 9 and exactly 10 seconds do not trigger the warning,
// and neither do negative times.
TEST(GameUIScreenRulesTest, TheExpertWarningStartsOnlyStrictlyBetweenNineAndTenSecondsLeft)
{
    const std::pair<float, bool> cases[] = {{10.0f, false}, {9.0f, false}, {9.5f, true}, {9.99f, true},
                                            {10.5f, false}, {8.0f, false}, {-1.0f, false}};
    for (const auto & c : cases) {
        EXPECT_EQ(GameUIScreen::IsExpertWarningDue(c.first), c.second) << c.first;
    }
}

// Notes every code that ends the loop with the number of log records seen before it.
class RecordingLoop : public GameScreenLoopController {
public:
    // The capture is held by reference and read only when EndLoop runs.
    explicit RecordingLoop(const zyn::test::LogCapture & log) : m_Log(log) {}
    // Each end is stored with the number of log records at that moment, so a test can check which
    // record came just before the loop ended.
    void EndLoop(int code, const std::string & /*argument*/) override
    {
        ends.emplace_back(code, m_Log.Records().size());
        // Keeping the largest code means GetLoopResult reports the highest code of all ends, and a
        // test may also set result directly.
        result = std::max(result, code);
    }
    int GetLoopResult() const override { return result; }
    std::string GetLoopArgument() const override { return std::string(); }

    std::vector<std::pair<int, std::size_t>> ends;
    int result = 0;

private:
    const zyn::test::LogCapture & m_Log;
};

// Collects progress reports grouped by step: each SetProgressText opens a step, and the
// SetProgress calls that follow go into it.
class ProgressRecorder : public zyn::ProgressIndicator {
public:
    void SetProgress(float progress) override
    {
        // A value reported before any step text has no step to join and is dropped.
        if (!steps.empty()) {
            steps.back().second.push_back(progress);
        }
    }
    void SetProgressText(const std::string & text) override { steps.emplace_back(text, std::vector<float>()); }

    std::vector<std::pair<std::string, std::vector<float>>> steps;
};

// Records the name of each interface element reported as clicked, and whether the pause menu was
// already active at that report.
class NamesSink : public GameUIEventSink {
public:
    explicit NamesSink(const zyn::TModalScreen & menu) : m_Menu(menu) {}
    void OnUIElementClicked(const std::string & name) override
    {
        names.push_back(name);
        menuShownAtReport = m_Menu.IsActive();
    }
    std::vector<std::string> names;
    // Starts true, so a test that expects false also fails when no click was reported at all.
    bool menuShownAtReport = true;

private:
    const zyn::TModalScreen & m_Menu;
};

// The random seed under which the coin is drawn for the first object that vanishes in the
// fixture's level, as the coin test asserts with a countdown of 1.
constexpr unsigned c_CoinSeed = 3;

// Options shared by the fixture tests: the coin image, its flying text and particle effect, a
// "Menu" button, 70 points per coin, and three trophies, of which "modal" is modal with its
// interface, "silent" is modal without interface, and "plain" has no settings.
FixtureGame::Options InterfaceOptions()
{
    FixtureGame::Options options;
    options.interfaceObjects =
        "<TImage><Coin><Source>gfx/arrow</Source></Coin></TImage>"
        "<TFlyingText><CoinFound><Source>gfx/fonts/Fixed</Source><Text>+70</Text><FlySpeed>0, -50</FlySpeed>"
        "<FadeSpeed>1</FadeSpeed></CoinFound></TFlyingText>"
        "<TButton><Menu><Source>gfx/arrow</Source><Position>left 10, top 10</Position></Menu></TButton>"
        "<TParticleEmitter><CoinFound><Source>gfx/effects/spark.pyro</Source></CoinFound></TParticleEmitter>";
    // The 70 points here are the amount by which the coin tests expect the balance to grow.
    options.gameParameters = "<ScoreFormula><CoinPoints>70</CoinPoints></ScoreFormula>";
    options.projectSettings = "<Trophies><modal><IsModal>1</IsModal></modal>"
                              "<silent><IsModal>1</IsModal><WithUI>0</WithUI></silent><plain/></Trophies>";
    return options;
}

// game is declared before ui, so it is built first and ui can bind to the interface screen that
// game owns.
class GameUIScreenTest : public ::testing::Test {
protected:
    GameUIScreenTest() : game(InterfaceOptions()), ui(game.gameScreen->GetGameUI()) {}

    // The deep search also looks inside nested object lists; the result is dereferenced without a
    // check, so the options must define "Coin".
    zyn::TImage & Coin() const
    {
        RefCounterPtr<zyn::TImage> coin;
        ui.GetObjects().FindTypedObjectDeep("Coin", coin);
        return *coin;
    }
    // Clicks and touches take window coordinates, so the centre of the coin's placement rectangle
    // is converted from world to window space.
    zyn::PointT<int> CoinWindowPoint() const
    {
        const zyn::RectT<float> rect = Coin().GetGraphic()->GetPlacementRect(true);
        return ui.GetCoordConv().WorldToWindow(
            zyn::PointT<float>((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    }
    // Reads whether the "CoinFound" particle effect is emitting now; it is off before a coin is
    // collected and on just after.
    bool IsCoinFoundEmitting() const
    {
        RefCounterPtr<zyn::TParticleEmitter> emitter;
        ui.GetObjects().FindTypedObjectDeep("CoinFound", emitter);
        return emitter->GetEmitter().IsEmitting();
    }

    FixtureGame game;
    GameUIScreen & ui;
};

// Builds a second interface screen with a progress recorder to check the order and range of its
// construction steps.
TEST_F(GameUIScreenTest, BuildingAnnouncesItsStepsWithinTheirRanges)
{
    RecordingLoop loop(zyn::test::LogCapture{});
    const RefCounterPtr<ProgressRecorder> recorder(new ProgressRecorder);
    const zyn::ScreenRefCounterPtr<GameUIScreen> built(
        new GameUIScreen(game.State(), *game.manager, loop, zyn::ProgressInfo(recorder.Get(), "ui")));
    // One range per step in build order; together they cover 0 to 0.99 without overlap.
    const std::pair<float, float> ranges[] = {{0.0f, 0.65f},   {0.65f, 0.8f},  {0.8f, 0.9f},
                                              {0.9f, 0.93f},   {0.93f, 0.94f}, {0.94f, 0.96f},
                                              {0.96f, 0.97f},  {0.97f, 0.98f}, {0.98f, 0.99f}};
    // The count must match before indexing ranges by step number.
    ASSERT_EQ(recorder->steps.size(), std::size(ranges));
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < recorder->steps.size(); ++i) {
        texts.push_back(recorder->steps[i].first);
        // Every value reported within a step must stay inside that step's range.
        for (const float value : recorder->steps[i].second) {
            EXPECT_GE(value, ranges[i].first) << texts.back();
            EXPECT_LE(value, ranges[i].second) << texts.back();
        }
    }
    // Only the first five steps name themselves; the last four set an empty text.
    EXPECT_THAT(texts, ElementsAre("TScreen", "Remark", "WordListHOPanel", "PictureListHOPanel", "PenaltyPopup", "", "",
                                   "", ""));
    // The default transparency of 0.1.
    EXPECT_EQ(built->GetPauseShadeColor(), 229u << 24);
    // Between tasks there is no panel to bind to.
    RefCounterPtr<PositionBinding> binding;
    // With no task running, locating the task panel and both bindings fail.
    EXPECT_FALSE(built->LocateObject("task_panel", binding));
    EXPECT_FALSE(built->CreateTaskPanelBinding());
    EXPECT_FALSE(built->CreateUIBinding(nullptr));
}

TEST_F(GameUIScreenTest, PauseCommandsEndTheLoopWithTheirCodesAfterTheNavigationEvent)
{
    // parameter is the expected text of the "Game navigate" log event; nullptr means the loop may
    // end but no such event is logged.
    struct Case {
        const char * command;
        bool exitAnswer;
        int code;
        const char * parameter;
    };
    // Command names are case sensitive ("restart" does nothing), "Exit" only opens the exit
    // question, and "CloseProgram" is taken only as an exit answer, which ends the loop without a
    // navigation event.
    const Case cases[] = {
        {"Settings", false, LoopSettings, "Settings"},
        {"Instructions", false, LoopInstructions, "Instructions"},
        {"MainMenu", false, LoopMainMenu, "Main menu"},
        {"Restart", false, LoopRestart, "Restart level"},
        {"SkipLevel", false, LoopSkipLevel, "Skip level"},
        {"ChooseLevel", false, LoopChooseLevel, "Choose level"},
        {"ChooseBox", false, LoopChooseBox, "Choose level box"},
        {"MainMenu", true, LoopMainMenu, "Main menu"},
        {"CloseProgram", true, LoopCloseProgram, nullptr},
        {"restart", false, LoopNone, nullptr},
        {"Exit", false, LoopNone, nullptr},
        {"", true, LoopNone, nullptr},
    };
    for (const Case & c : cases) {
        zyn::test::LogCapture log;
        RecordingLoop loop(log);
        // A fresh screen and loop for each case keep the recorded ends and log records of one
        // command from mixing with the next.
        const zyn::ScreenRefCounterPtr<GameUIScreen> screen(
            new GameUIScreen(game.State(), *game.manager, loop, zyn::ProgressInfo::NoProgress()));
        // "Exit" asks the question, which the player cancels.
        game.onFrame = [&screen](FixtureGame &) {
            // Cancelling the exit question on the next frame lets "Exit" return without choosing
            // anything.
            if (screen->GetExitQuestion()->IsActive()) {
                screen->GetExitQuestion()->QuitScreenLoop(zyn::ModalResult(zyn::e_ModalResult::Cancel));
            }
        };
        // Only records made after this index belong to the current command.
        const std::size_t before = log.Records().size();
        if (c.exitAnswer) {
            screen->OnExitAnswer(c.command);
        } else {
            screen->OnPauseMenuCommand(c.command);
        }
        std::vector<std::string> events;
        for (std::size_t i = before; i < log.Records().size(); ++i) {
            // rfind with position 0 is a prefix test: only lines starting with "LogEvent:" count
            // as events.
            if (log.Records()[i].second.rfind("LogEvent:", 0) == 0) {
                events.push_back(log.Records()[i].second);
            }
        }
        // The LoopNone rows take this branch: no end and no event.
        if (!c.code) {
            EXPECT_TRUE(loop.ends.empty()) << c.command;
            EXPECT_TRUE(events.empty()) << c.command;
            continue;
        }
        ASSERT_EQ(loop.ends.size(), 1u) << c.command;
        EXPECT_EQ(loop.ends[0].first, c.code) << c.command;
        if (!c.parameter) {
            EXPECT_TRUE(events.empty()) << c.command;
            continue;
        }
        EXPECT_THAT(events, ElementsAre(std::string("LogEvent: 'Game navigate' with parameters: ") + c.parameter));
        // ends[0].second is the record count when the loop ended, so the record at that index
        // minus one is the last one before the end and must be the navigation event.
        EXPECT_EQ(log.Records()[loop.ends[0].second - 1].second, events[0]) << c.command;
    }
}

// A cheat that does nothing; "idle" is not active once started.
class NamedCheat : public GameCheat {
public:
    // Stands in for a real cheat; its name is all the screen sees of it.
    explicit NamedCheat(std::string name) : m_Name(std::move(name)) {}
    std::string GetName() const override { return m_Name; }
    bool IsActive() const override { return m_Active; }
    // Only a name other than "idle" becomes active, so "idle" is added but never listed as a
    // running cheat.
    void Start() override { m_Active = m_Name != "idle"; }
    void Stop() override { m_Active = false; }

private:
    std::string m_Name;
    bool m_Active = false;
};

TEST_F(GameUIScreenTest, RemoveAllCheatsKeepsThemOnlyForTheCodeTwelveAndCodesUpToNine)
{
    // Each pair is a loop result and whether the active cheats survive RemoveAllCheats: 12 and
    // everything up to 9 keep them, 10 and 14 remove them.
    const std::pair<int, bool> cases[] = {{12, true}, {9, true}, {0, true}, {10, false}, {14, false}};
    for (const auto & c : cases) {
        zyn::test::LogCapture log;
        RecordingLoop loop(log);
        const zyn::ScreenRefCounterPtr<GameUIScreen> screen(
            new GameUIScreen(game.State(), *game.manager, loop, zyn::ProgressInfo::NoProgress()));
        for (const char * name : {"debug", "coins", "idle"}) {
            screen->AddCheat(*RefCounterPtr<GameCheat>(new NamedCheat(name)));
        }
        // Removing a name that was never added changes nothing.
        screen->RemoveCheat("absent");
        EXPECT_THAT(screen->GetCheatNames(), ElementsAre("debug", "coins")) << "an idle cheat is not listed";
        EXPECT_EQ(screen->FindCheat("coins")->GetName(), "coins");
        // Setting the loop result directly stands in for an ended loop, since RemoveAllCheats
        // decides by the loop's result.
        loop.result = c.first;
        screen->RemoveAllCheats();
        // Two is the number of active cheats, "debug" and "coins".
        EXPECT_EQ(screen->GetCheatNames().size(), c.second ? 2u : 0u) << c.first;
    }
}

// The level is played by clicks: the pointer presses the coin when it shows, the "Menu"
// button opens the pause menu, and the trophies are collected while the level runs.
TEST_F(GameUIScreenTest, TheCoinTheTrophiesAndTheMenuDuringALevel)
{
    // Counts coin balance changes, notes whether the coin was showing when each object vanished,
    // and counts running "click_arrow" sounds at each miss.
    class Recorder : public GameStateEventSink, public LocationEventSink {
    public:
        explicit Recorder(FixtureGame & played) : game(played) {}
        void OnCoinBalanceChanged(GameState &, CoinChange &) override { ++coinEvents; }
        // coin must be set before any object vanishes, since it is dereferenced here.
        void OnObjectVanished(Location &, LocObject &) override { coinShownAtVanish.push_back(coin->IsEnabled()); }
        void OnLocationMissedSearchObject(Location &) override
        {
            int arrows = 0;
            // The sounds are read at the moment of the miss, so a cue started by that miss is
            // already counted.
            for (const RefCounterPtr<zyn::CadiSound> & cue : game.context->GetSound().CadiEngine().GetRunningSounds()) {
                arrows += cue->GetEvent() == "click_arrow" ? 1 : 0;
            }
            arrowsAtMiss.push_back(arrows);
        }
        FixtureGame & game;
        zyn::TImage * coin = nullptr;
        int coinEvents = 0;
        std::vector<bool> coinShownAtVanish;
        std::vector<int> arrowsAtMiss;
    };
    Recorder recorder(game);
    // Taken from the fixture's interface before play, so the recorder sees the same image the
    // clicks aim at.
    recorder.coin = &Coin();
    game.State().AddSink(recorder);
    game.State().GetLocationRelay().AddSink(recorder);
    NamesSink names(*ui.GetPauseMenu());
    ui.AddSink(names);
    game.State().SetCurrentLocation("room1");
    const std::int32_t balance = game.State().GetCoinBalance();
    int countdown = 0;
    int step = 0;
    bool coinFoundShown = false;
    bool coinFoundEmitting = true;
    bool menuSeen = false;
    bool panelLocated = false;
    bool scoreShown = false;
    std::vector<std::string> pending;
    std::int32_t trophies = -1;
    // Drives the level frame by frame: start, first object, coin press, a plain miss, second
    // object, trophies and checks, then the menu.
    game.onFrame = [&](FixtureGame & played) {
        ++step;
        // The pause menu is answered with "Restart" as soon as it shows, which ends the level.
        if (ui.GetPauseMenu()->IsActive()) {
            menuSeen = true;
            ui.GetPauseMenu()->QuitScreenLoop(zyn::ModalResult("Restart"));
            return;
        }
        if (step == 1) {
            // A seed that draws the coin for the first vanish.
            zyn::Random::Seed(c_CoinSeed);
            // Seeding right before the task starts fixes the coin countdown that the task draws.
            played.StartLevelTask();
        } else if (step == 3) {
            // Read two frames after the start, once the countdown has been drawn.
            countdown = ui.GetCoinCountdown();
        } else if (step == 10 || step == 30) {
            // step / 20 maps frame 10 to object 0 and frame 30 to object 1.
            played.ClickAt(FixtureGame::ObjectPoint(step / 20));
        } else if (step == 20 && Coin().IsEnabled()) {
            // Sampled before the press, to show the effect does not run before a coin is
            // collected.
            coinFoundEmitting = IsCoinFoundEmitting();
            played.ClickAt(CoinWindowPoint());
        } else if (step == 21) {
            // A miss far from the coin and every object.
            played.ClickAt(zyn::PointT<int>(400, 150));
        } else if (step == 45) {
            RefCounterPtr<zyn::TFlyingText> found;
            ui.GetObjects().FindTypedObjectDeep("CoinFound", found);
            coinFoundShown = found->IsEnabled() && IsCoinFoundEmitting();
            // "unknown" is not among the configured trophies; it is sent to show it adds no
            // pending award.
            for (const char * id : {"modal", "silent", "unknown"}) {
                ui.OnTrophyCollected(played.State().GetTrophyList(), id);
            }
            // Copied now, since the pending list can change once awards are shown.
            pending.assign(ui.GetPendingAwards().begin(), ui.GetPendingAwards().end());
            trophies = ui.GetLocationScreen()->GetLocation().GetGameState().GetCurrentLevelGameState().trophies;
            RefCounterPtr<PositionBinding> binding;
            // With a task running, the task panel can now be located and bound.
            panelLocated = ui.LocateObject("task_panel", binding) && ui.CreateTaskPanelBinding();
            const zyn::TText & score = ui.GetUIPanel().GetScore();
            scoreShown = score.IsEnabled() && !score.GetText().GetText().empty();
        } else if (step >= 50 && !menuSeen) {
            // The button takes the pointer in one frame and the click in the next.
            played.ClickButton(zyn::test::ButtonOf(ui, "Menu"));
        }
    };
    zyn::test::LogCapture log;
    // The log capture is made before play so that it catches the navigation record of the restart.
    EXPECT_EQ(game.helper->PlayLevel(false), 14);
    game.State().RemoveSink(recorder);
    game.State().GetLocationRelay().RemoveSink(recorder);
    ui.RemoveSink(names);

    // A seed that drew another countdown would make the vanish checks below meaningless.
    ASSERT_EQ(countdown, 1);
    // The coin shows at the countdown's vanish; pressed at once, it is gone at the next.
    EXPECT_THAT(recorder.coinShownAtVanish, ElementsAre(countdown == 1, countdown == 2));
    // Exactly one coin of 70 points was collected, by one balance event.
    EXPECT_EQ(game.State().GetCoinBalance(), balance + 70);
    EXPECT_EQ(recorder.coinEvents, 1);
    EXPECT_FALSE(coinFoundEmitting);
    EXPECT_TRUE(coinFoundShown);
    // The press on the coin missed every object yet played no arrow; the plain miss did.
    EXPECT_THAT(recorder.arrowsAtMiss, ElementsAre(0, 1));
    // Only the modal trophy with an interface waits as an award.
    EXPECT_THAT(pending, ElementsAre("modal"));
    // The three calls above raise the level's trophy count to 3.
    EXPECT_EQ(trophies, 3);
    EXPECT_TRUE(panelLocated);
    EXPECT_TRUE(scoreShown);
    EXPECT_THAT(names.names, ElementsAre("Menu"));
    // The click was reported while the pause menu had not yet opened.
    EXPECT_FALSE(names.menuShownAtReport);
    EXPECT_THAT(log.Records(), ::testing::Contains(::testing::Pair(
                                   zyn::e_LogRecord::Info, "LogEvent: 'Game navigate' with parameters: Restart level")));
}

// A touch that begins on the coin collects it; one that only moves over it does not.
TEST_F(GameUIScreenTest, ABeginningTouchCollectsTheCoin)
{
    // Each GameUIScreenTest builds a fresh fixture game, so the balance starts from the same state
    // in every test.
    game.State().SetCurrentLocation("room1");
    const std::int32_t balance = game.State().GetCoinBalance();
    int step = 0;
    std::vector<bool> shown;
    game.onFrame = [&](FixtureGame & played) {
        ++step;
        if (step == 1) {
            zyn::Random::Seed(c_CoinSeed);
            // With this seed the coin shows after the first object's vanish at frame 10.
            played.StartLevelTask();
        } else if (step == 10) {
            played.ClickAt(FixtureGame::ObjectPoint(0));
        } else if (step == 20 || step == 21) {
            // Frame 20 sends a moving touch and frame 21 a beginning one at the same point; only
            // the second should collect.
            const zyn::e_TouchPhase phase = step == 20 ? zyn::e_TouchPhase::Moved : zyn::e_TouchPhase::Began;
            played.GetWindow().GetTouchInput().FireTouchesBegan({zyn::TouchInfo(CoinWindowPoint(), phase)});
            // The coin is still shown after the moving touch and hidden after the beginning touch.
            shown.push_back(Coin().IsEnabled());
        } else if (step == 22) {
            // The collect effect runs one frame after the collecting touch.
            shown.push_back(IsCoinFoundEmitting());
            played.gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };
    EXPECT_EQ(game.helper->PlayLevel(false), 17);
    EXPECT_THAT(shown, ElementsAre(true, false, true));
    EXPECT_EQ(game.State().GetCoinBalance(), balance + 70);
}

// Counts the remark closes that the interface's remark signals.
class RemarkCloses : public RemarkEventSink {
public:
    // Counts every closed remark signalled to it.
    void OnRemarkClosed(Remark &) override { ++closes; }
    int closes = 0;
};

// A click on a passage that can be entered takes a locked remark off at once and plays the
// passage's entry sound; a click on one that is shut leaves the remark and plays its closed
// sound.
TEST(GameUIScreenRoomTest, AnEnterablePassageClosesTheShownRemarkAndTakesThePlayerThroughWithItsSound)
{
    FixtureGame::Options options = InterfaceOptions();
    // Makes a passage 40 pixels wide with an "open" and a "closed" image at the same place, so
    // each door has a look for both states.
    const auto door = [](const std::string & name, int id, int left) {
        const std::string place = zyn::test::PositionText(left, left + 40, 300, 400);
        return zyn::test::LayerXml("LocationPassage", name)
            .Key("ExtractId", std::to_string(id))
            .Key("Position", place)
            .Add(zyn::test::LayerXml("Image", "open").Key("Source", "gfx/white").Key("Position", place))
            .Add(zyn::test::LayerXml("Image", "closed").Key("Source", "gfx/white").Key("Position", place));
    };
    // The two doors are 100 pixels apart, at 400 and 500, so their areas do not overlap.
    options.rooms[0].objects = {door("open_door", 20, 400), door("shut_door", 21, 500)};
    const auto sounds = [](const std::string & door) {
        return "<EnterCadiSound>enter_" + door + "</EnterCadiSound><ClosedCadiSound>closed_" + door +
               "</ClosedCadiSound>";
    };
    // Both passages lead to room2, but only object 20 starts open; each gets its own entry and
    // closed cue so the heard cues show which door played.
    options.rooms[0].settings = "<Object20><GotoLocation>room2</GotoLocation><InitiallyOpen>true</InitiallyOpen>" +
                                sounds("open_door") + "</Object20><Object21><GotoLocation>room2</GotoLocation>" +
                                sounds("shut_door") + "</Object21>";
    options.moreData = [](zyn::test::LocationDataFolder & data) {
        // Every cue the test expects is listed in the sound catalogue.
        zyn::test::WriteSoundCatalogue(data, {"ingame", "click_arrow", "enter_open_door", "closed_open_door",
                                              "enter_shut_door", "closed_shut_door"});
    };
    FixtureGame played(options);
    ASSERT_TRUE(played.context->HasSound());
    zyn::test::CueRecorder cues(played.context->GetSound().CadiEngine());
    GameUIScreen & screen = played.gameScreen->GetGameUI();
    played.State().SetCurrentLocation("room1");
    played.runner->UpdateLocationScreen(zyn::ProgressInfo::NoProgress());
    Location & room = played.runner->GetLocationScreen()->GetLocation();
    RemarkCloses closes;
    screen.GetRemark()->AddSink(closes);
    // The remark is presented locked, so only the passage click tested below can take it down.
    screen.GetRemark()->Present("Wait", std::string(), std::string(), std::string(), false, true, 0);
    // The shut door comes first so that the remark is still there when the open door's click
    // closes it.
    for (const char * name : {"shut_door", "open_door"}) {
        RefCounterPtr<LocObject> passage;
        FindLocObjectForScript(passage, room, name);
        ASSERT_TRUE(passage) << name;
        PassageClickInfo info;
        info.passage = passage.Get();
        screen.OnPassageClicked(room, &info);
        EXPECT_EQ(screen.GetRemark()->IsLocked(), name == std::string("shut_door")) << name;
        // Only the open door takes the player through, on the play loop's next pass.
        EXPECT_EQ(played.State().GetCurrentLocationName(), name == std::string("shut_door") ? "room1" : "room2");
        // Polling after each click keeps the cues in click order.
        cues.Poll();
    }
    EXPECT_THAT(cues.heard, ElementsAre("closed_shut_door", "enter_open_door"));
    // Only the open door closed the remark, once.
    EXPECT_EQ(closes.closes, 1);
    // Changing the location did not end the play loop.
    EXPECT_EQ(played.gameScreen->GetLoopResult(), LoopContinue);
    screen.GetRemark()->RemoveSink(closes);
    // Releasing the location screen after the test keeps it from outliving the fixture's room.
    played.runner->ReleaseLocationScreen();
}

// The indicator runs while the special search has begun and its object is still hidden.
TEST(GameUIScreenRoomTest, TheSpecialSearchIndicatorRunsWhileTheSpecialObjectIsToBeFound)
{
    FixtureGame::Options options = InterfaceOptions();
    options.interfaceObjects += "<TParticleEmitter><SpecialSearchActive><Source>gfx/effects/spark.pyro</Source>"
                                "</SpecialSearchActive></TParticleEmitter>";
    // A fourth object, so that one stays off the list of three for the special search.
    options.rooms[0].objects = {zyn::test::LayerXml("SearchObject", "d")
                                    .Key("ExtractId", "4")
                                    .Key("Position", zyn::test::PositionText(600, 700, 400, 500))};
    FixtureGame played(options);
    // Object "d" gets its own text id, like the listed objects.
    dynamic_cast<zyn::test::TestLocObject &>(zyn::test::LevelObject(played.game.Find("room1"), "d")).SetTextId("d");
    GameUIScreen & screen = played.gameScreen->GetGameUI();
    RefCounterPtr<zyn::TParticleEmitter> indicator;
    ASSERT_TRUE(screen.GetObjects().FindTypedObjectDeep("SpecialSearchActive", indicator));
    played.State().SetCurrentLocation("room1");
    std::vector<bool> running;
    LocObject * special = nullptr;
    int step = 0;
    played.onFrame = [&](FixtureGame & game) {
        ++step;
        GameState::Stars & stars = game.State().GetStars();
        if (step == 1) {
            game.StartLevelTask();
        } else if (step == 3) {
            // Two fake stars at no progress mean the special search has not begun yet.
            stars.assign({new zyn::test::FakeStar(game.State()), new zyn::test::FakeStar(game.State())});
            // The special object is picked from the objects left off the list, here "d".
            screen.GetHOCollector()->PickSpecialObject();
            special = screen.GetHOCollector()->GetSpecialObject();
        } else if (step == 5 || step == 7 || step == 9) {
            // Sampled at frames 5, 7 and 9: before any star has progress, after the second star
            // reaches half progress, and after the special object is found.
            running.push_back(indicator->GetEmitter().IsEmitting());
            if (step == 5) {
                dynamic_cast<zyn::test::FakeStar &>(*stars[1]).progress = 0.5f;
            } else if (step == 7 && special) {
                // Marking the object found should stop the indicator by frame 9.
                special->GetGameState().SetFound(true, false, std::string());
            }
        } else if (step == 10) {
            game.gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };
    EXPECT_EQ(played.helper->PlayLevel(false), 17);
    // Without a special object the found step at frame 7 was skipped and the samples prove
    // nothing.
    ASSERT_NE(special, nullptr);
    EXPECT_THAT(running, ElementsAre(false, true, false));
}

// The first activation with a panel shows the four tutorials in a row; their flags keep any
// later activation from showing them again.
TEST(GameUIScreenTutorialsTest, TheFourTutorialsShowOnceEach)
{
    FixtureGame::Options options;
    options.tutorials = true;
    FixtureGame game(options);
    GameUIScreen & ui = game.gameScreen->GetGameUI();
    game.State().SetCurrentLocation("room1");
    // Closes every tutorial as soon as its loop starts.
    class TutorialCloser : public zyn::ScreenEventSink {
    public:
        // Reacts when a tutorial popup's loop starts.
        void OnInitScreenLoop(zyn::Screen & screen, bool) override
        {
            if (dynamic_cast<TutorialPopup *>(&screen)) {
                ++shown;
                // Presenting a frame first makes the tutorial count as seen before it is closed.
                zyn::test::PresentFrameOf(screen);
                screen.QuitScreenLoop();
            }
        }
        int shown = 0;
    };
    TutorialCloser closer;
    game.manager->GetScreenEvents().AddSink(closer);
    int step = 0;
    game.onFrame = [&](FixtureGame & played) {
        ++step;
        if (step == 1) {
            played.StartLevelTask();
        } else if (step == 3 || step == 4) {
            // The second activation at frame 4 must show nothing new.
            ui.OnActivate();
        } else if (step == 5) {
            played.gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };
    EXPECT_EQ(game.helper->PlayLevel(false), 17);
    game.manager->GetScreenEvents().RemoveSink(closer);
    // Four tutorials shown in all, each once.
    EXPECT_EQ(closer.shown, 4);
    // The flags go with the saved game.
    game.State().SaveGameState();
    RefCounterPtr<zyn::XmlNode> saved;
    zyn::ActivePlayerDataStorage().Load("save1", saved);
    std::vector<std::string> flags;
    // The saved flags are one comma-separated string.
    zyn::SplitString(saved->GetString("StateFlags", std::string()), flags, ',');
    for (const char * flag : {"tutorial_firstlevel_shown", "tutorial_stars_shown", "tutorial_experttime_shown",
                              "tutorial_frenzy_shown"}) {
        EXPECT_THAT(flags, ::testing::Contains(flag));
    }
}

// Each of the four tutorials of the interface, taken by the game's end in the very frame that
// first draws it, was seen by no player: its flag is neither set nor saved, and when the game
// runs again it comes again, and a presented frame that shows it sets its flag.
TEST(GameUIScreenTutorialsTest, ATipClosedWithTheGameInItsFirstFrameComesAtTheNextStart)
{
    // Notes each tutorial's text and ends its loop after its first frame.
    class FirstFrame : public zyn::ScreenEventSink {
    public:
        // Records each tutorial's text and ends it after its first frame, in the way the frame
        // mode chooses.
        void OnInitScreenLoop(zyn::Screen & screen, bool) override
        {
            if (auto * popup = dynamic_cast<TutorialPopup *>(&screen)) {
                texts.push_back(zyn::test::EndTipInItsFirstFrame(*popup, frame));
            }
        }
        zyn::test::e_TipFrame frame = zyn::test::e_TipFrame::Presented;
        std::vector<std::string> texts;
    };
    // The tutorials in the order they show.
    const char * const ids[] = {"tutorial_firstlevel", "tutorial_stars", "tutorial_experttime", "tutorial_frenzy"};
    for (std::size_t row = 0; row < std::size(ids); ++row) {
        SCOPED_TRACE(ids[row]);
        FixtureGame::Options options;
        options.tutorials = true;
        FixtureGame game(options);
        GameUIScreen & ui = game.gameScreen->GetGameUI();
        game.State().SetCurrentLocation("room1");
        // The flags of the tutorials before this row are set, so the row's tutorial is the first
        // one shown.
        for (std::size_t before = 0; before < row; ++before) {
            game.State().SetStateFlag(std::string(ids[before]) + "_shown", true);
        }
        const std::string flag = std::string(ids[row]) + "_shown";
        // The fixture has no tutorial texts, so the popup shows the key between question marks.
        const std::string text = "?Tutorial/" + std::string(ids[row]) + "?";
        FirstFrame first;
        game.manager->GetScreenEvents().AddSink(first);
        int step = 0;
        game.onFrame = [&](FixtureGame & played) {
            ++step;
            if (step == 1) {
                played.StartLevelTask();
            } else if (step == 3) {
                ui.OnActivate();
            } else if (step == 5) {
                played.gameScreen->EndLoop(LoopChooseLevel, std::string());
            }
        };
        // In the first run the game is closed in the tutorial's first frame.
        first.frame = zyn::test::e_TipFrame::ClosesTheGame;
        game.helper->PlayLevel(false);
        ASSERT_FALSE(first.texts.empty());
        EXPECT_EQ(first.texts.front(), text);
        // A tutorial closed that way counts as unseen, so its flag stays off and is not saved.
        EXPECT_FALSE(game.State().GetStateFlag(flag));
        game.State().SaveGameState();
        RefCounterPtr<zyn::XmlNode> saved;
        zyn::ActivePlayerDataStorage().Load("save1", saved);
        EXPECT_EQ(saved->GetString("StateFlags", std::string()).find(flag), std::string::npos);

        // The second run uses the same game with its loop restarted and the step counter reset, so
        // the same schedule plays again.
        game.context->RestartGameLoop();
        // This time the frame is presented, which should set the flag.
        first.frame = zyn::test::e_TipFrame::Presented;
        first.texts.clear();
        step = 0;
        game.helper->PlayLevel(false);
        game.manager->GetScreenEvents().RemoveSink(first);
        ASSERT_FALSE(first.texts.empty());
        EXPECT_EQ(first.texts.front(), text);
        // The same tutorial came again, and the presented frame set its flag.
        EXPECT_TRUE(game.State().GetStateFlag(flag));
    }
}

// Notes the frame at which each tutorial's loop starts and whether the level's list was still
// being searched then, and closes the tutorial at once.
class TutorialRecorder : public zyn::ScreenEventSink {
public:
    // Adds itself to the screen events when built and removes itself when destroyed, so it must
    // not outlive the game.
    TutorialRecorder(FixtureGame & game, const int & step) : m_Game(game), m_Step(step)
    {
        game.manager->GetScreenEvents().AddSink(*this);
    }
    ~TutorialRecorder() override { m_Game.manager->GetScreenEvents().RemoveSink(*this); }
    // Only tutorial popups are recorded; other screens pass through.
    void OnInitScreenLoop(zyn::Screen & screen, bool) override
    {
        auto * popup = dynamic_cast<TutorialPopup *>(&screen);
        if (!popup) {
            return;
        }
        RefCounterPtr<zyn::TText> message;
        // The popup's "Message" text object holds the shown text.
        popup->GetObjects().GetTypedObject("Message", message);
        const HOCollector * collector = m_Game.gameScreen->GetGameUI().GetHOCollector();
        // step is read through the reference, giving the frame at which the loop started;
        // searching needs a collector that has not finished.
        shown.push_back({message->GetText().GetText(), m_Step, collector && !collector->IsFinished()});
        zyn::test::PresentFrameOf(screen);
        screen.QuitScreenLoop();
    }
    struct Shown {
        std::string text;
        int step;
        bool searching;
    };
    std::vector<Shown> shown;

private:
    FixtureGame & m_Game;
    // Held by reference so each record gets the test's current frame number.
    const int & m_Step;
};

// The tutorials of the interface are offered when it becomes active; a press still held then
// (the one that closed the tutorial before, say) makes them wait, and they show, in their
// order, at the first frame after its release, while the search runs.
TEST(GameUIScreenTutorialsTest, TutorialsThatWaitedForAHeldPressShowOnceItIsReleased)
{
    FixtureGame::Options options;
    options.tutorials = true;
    FixtureGame game(options);
    game.State().SetCurrentLocation("room1");
    int step = 0;
    TutorialRecorder recorder(game, step);
    // Held from before the level's start, on the location, away from every object.
    zyn::MouseInput & mouse = game.GetWindow().GetMouseInput();
    // The press starts before PlayLevel, so it is already held when the interface becomes active.
    mouse.FireMouseMove(zyn::PointT<int>(400, 150));
    mouse.FireMouseButtonDown(zyn::e_MouseButton::Left);
    game.onFrame = [&](FixtureGame & played) {
        ++step;
        if (step == 10) {
            // Releasing at frame 10 should let every waiting tutorial show in that frame.
            mouse.FireMouseButtonUp(zyn::e_MouseButton::Left);
        } else if (step == 20) {
            played.gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };
    EXPECT_EQ(game.helper->PlayLevel(false), 17);
    std::vector<std::string> texts;
    for (const TutorialRecorder::Shown & shown : recorder.shown) {
        texts.push_back(shown.text);
        // All four tutorials must show at the release frame, not before or later.
        EXPECT_EQ(shown.step, 10) << shown.text << ": not at the frame of the release";
        EXPECT_TRUE(shown.searching) << shown.text;
    }
    // The fixture's game has no texts for them: each shows its key.
    EXPECT_THAT(texts, ElementsAre("?Tutorial/tutorial_firstlevel?", "?Tutorial/tutorial_stars?",
                                   "?Tutorial/tutorial_experttime?", "?Tutorial/tutorial_frenzy?"));
}

// A level whose list is found while its tutorials could not show (here they were off) shows
// none of them over the solved level, however often the interface comes back: they stay due
// for the next search.
TEST(GameUIScreenTutorialsTest, NoTutorialShowsOverASolvedList)
{
    // Default options leave tutorials off, so none can show while the list is searched.
    FixtureGame::Options options;
    FixtureGame game(options);
    GameUIScreen & ui = game.gameScreen->GetGameUI();
    game.State().SetCurrentLocation("room1");
    int step = 0;
    TutorialRecorder recorder(game, step);
    bool solvedSeen = false;
    game.onFrame = [&](FixtureGame & played) {
        ++step;
        LevelSolvedPopup * solved = played.LevelSolved();
        if (solved->IsActive()) {
            // The interface comes back under the popup once more, and every frame runs on.
            GameExtraSettingsObserver::Instance().SetTutorialEnabled(true);
            ui.OnActivate();
            // The first popup frame returns without closing, so at least one more frame runs with
            // the popup active.
            if (!solvedSeen) {
                solvedSeen = true;
                return;
            }
            // The second popup frame closes the popup with "ChooseLevel".
            solved->QuitScreenLoop(zyn::ModalResult("ChooseLevel"));
            return;
        }
        if (step == 1) {
            played.StartLevelTask();
        } else if (step >= 10 && step <= 30 && step % 10 == 0) {
            // step / 10 - 1 maps frames 10, 20 and 30 to objects 0, 1 and 2.
            played.ClickAt(FixtureGame::ObjectPoint(step / 10 - 1));
        } else if (step > 30 && ui.GetHOCollector() && ui.GetHOCollector()->IsFinished()) {
            // The list is found: the tutorials could show from now on, but the level is over.
            GameExtraSettingsObserver::Instance().SetTutorialEnabled(true);
        } else if (step == 600) {
            played.gameScreen->EndLoop(LoopChooseLevel, std::string());
        }
    };
    game.helper->PlayLevel(false);
    // The setting belongs to a shared instance, so it is switched off again for the tests that
    // follow.
    GameExtraSettingsObserver::Instance().SetTutorialEnabled(false);
    EXPECT_TRUE(solvedSeen) << "the level was not solved";
    // Every recorded tutorial is a failure; the message tells whether it came during or after the
    // search.
    for (const TutorialRecorder::Shown & shown : recorder.shown) {
        ADD_FAILURE() << shown.text << " shown at frame " << shown.step << (shown.searching ? "" : " over a solved list");
    }
    // No tutorial was seen, so its flag is not set.
    EXPECT_FALSE(game.State().GetStateFlag("tutorial_firstlevel_shown"));
}

// The pause darkens the location below the interface at once, in its own shade slot on the
// location's top pass, for as long as the pause popup shows; Escape ends the pause, and the
// shade then fades out over the pause's fade time.
TEST_F(GameUIScreenTest, ThePauseShadesTheLocationBelowTheInterface)
{
    // Builds the location screen directly so the shade can be read without playing a level.
    game.State().SetCurrentLocation("room1");
    game.runner->UpdateLocationScreen(zyn::ProgressInfo::NoProgress());
    LocationScreen * screen = game.runner->GetLocationScreen();
    ASSERT_NE(screen, nullptr);
    // The game screen must know the location screen for the pause to shade it.
    game.gameScreen->SetLocationScreen(screen);
    // Slot 1 is the shade that the pause drives.
    const LocationShadeDrawer & shade = screen->GetShade(1);
    std::vector<int> alphas;
    game.onFrame = [&](FixtureGame & played) {
        // Collects the shade's alpha once per frame while the pause popup runs.
        alphas.push_back(shade.GetColor().a);
        // Escape is sent on the third frame, so at least three samples are taken at full shade.
        if (alphas.size() == 3) {
            zyn::KeyboardInput & keyboard = played.GetWindow().GetKeyboardInput();
            keyboard.FireKeyDown(zyn::e_Key::Escape, false);
            keyboard.FireKeyUp(zyn::e_Key::Escape);
        }
    };
    // Returns when the pause popup's loop ends, after Escape.
    ui.ShowPause();
    EXPECT_EQ(shade.GetLayer(), &screen->GetLocation().GetRootLayer());
    // The shade draws on the root layer's pass number 5.
    EXPECT_EQ(shade.GetRenderLayer(), 5);
    ASSERT_GE(alphas.size(), 3u);
    // 229 is the alpha for the default transparency of 0.1, reached at once and held on every
    // sampled frame.
    EXPECT_THAT(alphas, ::testing::Each(229));
    // The game screen is detached before the location screen is released.
    game.gameScreen->SetLocationScreen(nullptr);
    game.runner->ReleaseLocationScreen();
}

} // namespace
} // namespace TarnelCore
