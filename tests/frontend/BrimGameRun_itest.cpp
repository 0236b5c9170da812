// Runs the whole front end in process on the engine, in a real window of the test run's X
// server: the engine's RunGame with the game's factory, a fresh user-data folder, and the
// player's clicks and keys injected into the window's input as each screen comes up.
#include "engine/controls/TButton.h"
#include "engine/controls/TEdit.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/run/GameEngine.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/TModalScreen.h"
#include "engine/shell/KeyboardInput.h"
#include "engine/shell/Window.h"
#include "engine/sound/CadiSoundExec.h"
#include "engine/sound/GameSound.h"
#include "engine/standard_screens/InstructionsScreen.h"
#include "engine/standard_screens/LoadingScreen.h"
#include "engine/standard_screens/MessageScreen.h"
#include "engine/standard_screens/NewPlayerScreen.h"
#include "engine/standard_screens/SettingsScreen.h"
#include "engine/standard_screens/TextInputPopup.h"
#include "engine/tobjects/TObjectList.h"
#include "frontend/BrimChooseBoxScreen.h"
#include "frontend/BrimChooseLevelScreen.h"
#include "frontend/BrimCreditsScreen.h"
#include "frontend/BrimGame.h"
#include "frontend/BrimMenuScreen.h"
#include "game/flow/GameState.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/play/GameRunner.h"
#include "game/play/GameScreen.h"
#include "game/ui/GameUIScreen.h"
#include "game/ui/Remark.h"
#include "game/ui/TrophyRoomScreen.h"

#include "support/FrontEndData.h"
#include "support/HangGuard.h"
#include "support/InGamePopupData.h"
#include "support/RecordingPrograms.h"
#include "support/ScopedDataLocation.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/TrophyScreenData.h"
#include "support/X11WindowTest.h"

#include <SDL2/SDL.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Brim {
namespace {

using ::testing::ElementsAre;

// The kind of a screen that comes up, as the tests name it.
std::string KindOf(zyn::Screen & screen)
{
    if (dynamic_cast<zyn::LoadingScreen *>(&screen)) {
        return "loading";
    }
    if (dynamic_cast<zyn::InstructionsScreen *>(&screen)) {
        return "instructions";
    }
    if (dynamic_cast<zyn::SlideShowScreen *>(&screen)) {
        return "intro";
    }
    if (dynamic_cast<BrimMenuScreen *>(&screen)) {
        return "menu";
    }
    if (dynamic_cast<zyn::NewPlayerScreen *>(&screen)) {
        return "newplayer";
    }
    if (dynamic_cast<zyn::MessageScreen *>(&screen)) {
        return "message";
    }
    if (dynamic_cast<BrimChooseBoxScreen *>(&screen)) {
        return "choosebox";
    }
    if (dynamic_cast<BrimChooseLevelScreen *>(&screen)) {
        return "chooselevel";
    }
    if (dynamic_cast<BrimCreditsScreen *>(&screen)) {
        return "credits";
    }
    if (dynamic_cast<zyn::TextInputPopup *>(&screen)) {
        return "cheat";
    }
    if (dynamic_cast<zyn::SettingsScreen *>(&screen)) {
        return "settings";
    }
    if (dynamic_cast<TarnelCore::GameScreen *>(&screen)) {
        return "game";
    }
    if (dynamic_cast<TarnelCore::TrophyRoomScreen *>(&screen)) {
        return "trophies";
    }
    if (dynamic_cast<zyn::TModalScreen *>(&screen)) {
        return "modal";
    }
    return std::string();
}

class DrivenGame;

// What the test does on a screen of a kind once it has come up; screens without a step are
// left alone. A screen's step runs in its third frame after it came up.
using Step = std::function<void(zyn::Screen &, DrivenGame &)>;

// A code of the level flow's double that closes the window while the level plays and then
// asks to play on.
constexpr int c_CloseTheWindow = -1;
// A run takes seconds on a quiet machine and up to about fifteen on one loaded far past its
// processors: the guard only ends a hang.
constexpr double c_RunGuardSeconds = 300;

// The game with its level flow and debug cheats replaced by records: each play of a level
// answers the next code of the list, then 10.
class DrivenGame : public BrimGame, public zyn::ScreenEventSink, public TarnelCore::RemarkEventSink {
public:
    DrivenGame(zyn::ScreenManager & manager, std::map<std::string, std::deque<Step>> & steps,
               std::deque<int> & codes, std::vector<std::string> & report, std::vector<std::string> & locations)
        : BrimGame(manager), m_Steps(steps), m_Codes(codes), m_Report(report), m_Locations(locations)
    {
        manager.GetScreenEvents().AddSink(*this);
        const bool released[zyn::MouseInput::c_ButtonCount] = {};
        manager.GetContext().GetWindow().GetMouseInput().FireMouseEnter(zyn::PointT<int>(0, 0), released);
    }
    ~DrivenGame() override
    {
        GetScreenManager().GetScreenEvents().RemoveSink(*this);
        for (const zyn::ScreenRefCounterPtr<zyn::Screen> & screen : m_Heard) {
            screen->GetEvents().RemoveSink(*this);
        }
    }

    // The loading screen runs no loop of its own; every other screen counts as come up when
    // its loop starts, also when it is the main screen already.
    void OnScreenShow(zyn::Screen & screen) override
    {
        if (dynamic_cast<zyn::LoadingScreen *>(&screen)) {
            m_Report.push_back("loading");
        }
    }
    void OnInitScreenLoop(zyn::Screen & screen, bool /*continued*/) override
    {
        const std::string kind = KindOf(screen);
        if (kind.empty()) {
            return;
        }
        const auto * message = dynamic_cast<zyn::MessageScreen *>(&screen);
        m_Report.push_back(message ? kind + " " + message->GetMessage().message : kind);
        // Its frames are heard until it hides: they run its step and watch the time.
        if (std::none_of(m_Heard.begin(), m_Heard.end(), [&screen](const auto & heard) { return heard.Get() == &screen; })) {
            screen.GetEvents().AddSink(*this);
            m_Heard.emplace_back(&screen);
        }
        std::deque<Step> & steps = m_Steps[kind];
        if (steps.empty()) {
            return;
        }
        m_Pending.push_back({&screen, steps.front(), 0});
        steps.pop_front();
    }
    void OnScreenHide(zyn::Screen & screen) override
    {
        for (auto it = m_Heard.begin(); it != m_Heard.end(); ++it) {
            if (it->Get() == &screen) {
                screen.GetEvents().RemoveSink(*this);
                m_Heard.erase(it);
                return;
            }
        }
    }
    // Every frame of a screen that shows: its step runs in its third active frame.
    void OnScreenCalcScene(zyn::Screen & shown, float) override
    {
        if (std::chrono::steady_clock::now() > m_Deadline && GetScreenManager().GetContext().IsGameLoopRunning()) {
            ADD_FAILURE() << "the game ran for more than " << zyn::test::HangGuardSeconds(c_RunGuardSeconds) << " seconds";
            GetScreenManager().GetContext().QuitGameLoop();
        }
        for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it) {
            if (it->screen.Get() != &shown || !shown.IsActive() || ++it->frames < 3) {
                continue;
            }
            const Pending pending = *it;
            m_Pending.erase(it);
            pending.step(*pending.screen, *this);
            return;
        }
    }

    void Click(zyn::Screen & screen, const std::string & name) const
    {
        zyn::RefCounterPtr<zyn::TButton> button;
        dynamic_cast<zyn::TScreen &>(screen).GetObjects().GetTypedObject(name, button);
        zyn::RectT<float> rect;
        button->GetParentObjectRect(rect);
        const zyn::PointT<float> centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        zyn::MouseInput & mouse = GetScreenManager().GetContext().GetWindow().GetMouseInput();
        mouse.FireMouseMove(screen.GetCoordConv().WorldToWindow(centre));
        mouse.FireMouseButtonDown(zyn::e_MouseButton::Left);
        mouse.FireMouseButtonUp(zyn::e_MouseButton::Left);
    }
    // Keys held down together, then let go.
    void Press(const std::vector<zyn::e_Key> & keys) const
    {
        zyn::KeyboardInput & keyboard = GetScreenManager().GetContext().GetWindow().GetKeyboardInput();
        for (const zyn::e_Key key : keys) {
            keyboard.FireKeyDown(key, false);
        }
        for (const zyn::e_Key key : keys) {
            keyboard.FireKeyUp(key);
        }
    }
    // Every saved game of the players' folder, so that any found after the run was written
    // at its end.
    static void RemoveSavedGames()
    {
        const std::string folder = zyn::PlayerManager::Instance().GetDataDirectory();
        if (!std::filesystem::exists(folder)) {
            return;
        }
        for (const auto & entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.path().filename().string().rfind("save", 0) == 0) {
                std::filesystem::remove(entry.path());
            }
        }
    }
    void CloseWindow() const
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        event.window.windowID =
            SDL_GetWindowID(static_cast<SDL_Window *>(GetScreenManager().GetContext().GetWindow().GetHandle()));
        SDL_PushEvent(&event);
    }

protected:
    int PlayLevel(bool resume) override
    {
        const int code = m_Codes.empty() ? TarnelCore::LoopMainMenu : m_Codes.front();
        if (!m_Codes.empty()) {
            m_Codes.pop_front();
        }
        m_Report.push_back("level " + std::string(resume ? "resumed" : "started") + " " + std::to_string(code));
        if (code == c_CloseTheWindow) {
            RemoveSavedGames();
            CloseWindow();
            GetScreenManager().GetContext().FireProcessMessages();
            return 14;
        }
        if ((code == TarnelCore::LoopMainMenu || code == TarnelCore::LoopChooseBox || code == TarnelCore::LoopChooseLevel) &&
            m_RemarkWhenLeaving) {
            // A locked remark and the location's ambient sound that the level leaves running.
            TarnelCore::Remark & remark = *GetGameScreen()->GetGameUI().GetRemark();
            remark.AddSink(*this);
            remark.Present("Wait", std::string(), std::string(), std::string(), false, true, 5);
            zyn::CadiSoundExec batch(GetScreenManager().GetContext().GetSound().CadiEngine());
            batch.BatchStartSound(zyn::test::c_LoopingCues[0], "locenv", false);
            batch.Run();
        }
        // Whether the level plays on the location screen of its last play.
        TarnelCore::LocationScreen * screen = GetRunner()->GetLocationScreen();
        m_Locations.push_back(!screen ? "none" : screen == m_LastLocation.Get() ? "same" : "new");
        m_LastLocation = screen;
        return code;
    }
    void ExecuteDebugCheat(const std::string & word) override { m_Report.push_back("debug cheat " + word); }
    void OnRemarkClosed(TarnelCore::Remark & remark) override
    {
        remark.RemoveSink(*this);
        m_Report.push_back("remark closed");
    }

public:
    bool m_RemarkWhenLeaving = false;

private:
    std::map<std::string, std::deque<Step>> & m_Steps;
    std::deque<int> & m_Codes;
    std::vector<std::string> & m_Report;
    std::vector<std::string> & m_Locations;
    zyn::ScreenRefCounterPtr<TarnelCore::LocationScreen> m_LastLocation;
    struct Pending {
        zyn::ScreenRefCounterPtr<zyn::Screen> screen;
        Step step;
        int frames;
    };
    std::vector<Pending> m_Pending;
    std::vector<zyn::ScreenRefCounterPtr<zyn::Screen>> m_Heard;
    const std::chrono::steady_clock::time_point m_Deadline = zyn::test::HangGuardDeadline(c_RunGuardSeconds);
};

class DrivenFactory : public zyn::GameFactory {
public:
    zyn::Game * CreateGame(zyn::ScreenManager & manager) override
    {
        DrivenGame * game = new DrivenGame(manager, steps, codes, report, locations);
        game->m_RemarkWhenLeaving = remarkWhenLeaving;
        return game;
    }

    std::map<std::string, std::deque<Step>> steps;
    std::deque<int> codes;
    std::vector<std::string> report;
    std::vector<std::string> locations;
    bool remarkWhenLeaving = false;
};

Step ClickOn(const std::string & name)
{
    return [name](zyn::Screen & screen, DrivenGame & game) { game.Click(screen, name); };
}

Step Answer(const zyn::ModalResult & result)
{
    return [result](zyn::Screen & screen, DrivenGame &) { dynamic_cast<zyn::TModalScreen &>(screen).QuitScreenLoop(result); };
}

Step CloseTheWindow()
{
    return [](zyn::Screen &, DrivenGame & game) {
        game.RemoveSavedGames();
        game.CloseWindow();
    };
}

class BrimGameRunTest : public zyn::test::X11WindowTest {
protected:
    void SetUp() override
    {
        X11WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        m_pHome = std::make_unique<zyn::test::ScopedEnvironment>("XDG_DATA_HOME", m_Location.GetPath().c_str());
        zyn::test::WriteFrontEndData(m_Data, "Brim Run Test");
    }

    std::string LogText() const
    {
        return zyn::test::ReadFileBytes(m_Location.GetPath() + "/BrimTests/Brimlock/ProgramLog/Current/zyn1-debug.log");
    }
    // The saved games written, by file name.
    std::vector<std::string> SavedGames() const
    {
        std::vector<std::string> names;
        for (const auto & entry : std::filesystem::recursive_directory_iterator(m_Location.GetPath())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("save", 0) == 0) {
                names.push_back(name);
            }
        }
        return names;
    }

    zyn::test::ScopedDataLocation m_Location{false};
    zyn::test::LocationDataFolder m_Data;
    std::unique_ptr<zyn::test::ScopedEnvironment> m_pHome;
};

// The first start: loading screen, intro and menu in order; "Play" asks for a new player named
// "Player" and, once, whether to show the tutorial; the choose-box and choose-level screens
// (with their tutorials, the picture mode's, which unlocked while the levels' stood, after
// it) lead into a level.
// The level's codes go to the settings and back (resumed once), to the instructions and back
// (resumed), play on twice, to the choose-box screen, to the choice of a
// level and to the menu. A second "Play" goes to the choose-box screen without a question;
// closing the window there saves the game and ends the run.
TEST_F(BrimGameRunTest, FirstStartLeadsThroughANewPlayerAndTheTutorialQuestionIntoALevelAndBack)
{
    DrivenFactory factory;
    std::string presetName;
    factory.steps["menu"] = {ClickOn("Play"), ClickOn("Play")};
    factory.steps["newplayer"] = {[&presetName](zyn::Screen & screen, DrivenGame & game) {
        zyn::RefCounterPtr<zyn::TEdit> edit;
        dynamic_cast<zyn::TScreen &>(screen).GetObjects().GetTypedObject("Edit", edit);
        presetName = edit->GetText();
        game.Click(screen, "OK");
    }};
    factory.steps["message"] = {Answer(zyn::e_ModalResult::Yes), Answer(zyn::e_ModalResult::Ok),
                                Answer(zyn::e_ModalResult::Ok), Answer(zyn::e_ModalResult::Ok),
                                Answer(zyn::e_ModalResult::Ok)};
    factory.steps["choosebox"] = {Answer(std::string("BoxSelect")), Answer(std::string("BoxSelect")), CloseTheWindow()};
    factory.steps["chooselevel"] = {Answer(std::string("Play")), Answer(std::string("Play")), Answer(std::string("Play"))};
    factory.steps["instructions"] = {ClickOn("Menu")};
    factory.steps["settings"] = {Answer(zyn::e_ModalResult::Cancel)};
    factory.codes = {TarnelCore::LoopSettings, TarnelCore::LoopInstructions, TarnelCore::LoopRestart, 6,
                     TarnelCore::LoopChooseBox, TarnelCore::LoopChooseLevel, TarnelCore::LoopMainMenu};

    EXPECT_EQ(zyn::GameEngine::RunGame(factory, 1, 0, 30), zyn::e_FunctionExitResult::Success);

    EXPECT_EQ(presetName, "Player");
    EXPECT_THAT(factory.report,
                ElementsAre("loading", "intro", "menu", "newplayer", "message Show the tutorial?", "choosebox",
                            "message All boxes", "chooselevel", "message Select a level",
                            "message Picture mode unlocked", "level started 5",
                            "settings", "level resumed 9", "instructions", "level resumed 14", "level started 6",
                            "level started 16", "choosebox", "chooselevel", "message Choose a mode",
                            "level started 17", "chooselevel", "level started 10", "menu", "choosebox"))
        << ::testing::PrintToString(factory.report);
    EXPECT_EQ(zyn::PlayerManager::Instance().GetActivePlayer().GetName(), "Player");
    EXPECT_THAT(SavedGames(), ::testing::Contains(::testing::StartsWith("save1")));
    const std::string log = LogText();
    EXPECT_NE(log.find("BrimGame destroyed"), std::string::npos) << log;
    EXPECT_NE(log.find("Build: 1.0.30"), std::string::npos);
}


// Control+N+M in the menu opens the cheat console (not while "Play" is grey, when clicks are
// ignored too), whose word goes to the debug cheats, as
// "mdifzrtr" in any other letter case does, while "mdifzrtr" itself removes every player's
// folder. Closing the window in the menu saves the game.
TEST_F(BrimGameRunTest, TheCheatKeysOpenTheConsoleAndTheResetWordRemovesThePlayers)
{
    DrivenFactory factory;
    bool playersRemoved = false;
    zyn::ModalResult whileGrayed;
    const std::vector<zyn::e_Key> cheatKeys = {zyn::e_Key::Control, zyn::e_Key::N, zyn::e_Key::M};
    factory.steps["menu"] = {[&](zyn::Screen & screen, DrivenGame & game) {
                                 // While "Play" is grey, neither the keys nor a click end the menu.
                                 zyn::RefCounterPtr<zyn::TButton> play;
                                 dynamic_cast<zyn::TScreen &>(screen).GetObjects().GetTypedObject("Play", play);
                                 play->SetGrayed(true);
                                 game.Press(cheatKeys);
                                 game.Click(screen, "Credits");
                                 whileGrayed = dynamic_cast<zyn::TModalScreen &>(screen).GetModalResult();
                                 play->SetGrayed(false);
                                 game.Press(cheatKeys);
                             },
                             [&](zyn::Screen &, DrivenGame & game) {
                                 game.RunCheatWord("MDIFZRTR");
                                 const std::string folder = zyn::PlayerManager::Instance().GetDataDirectory();
                                 std::filesystem::create_directories(folder);
                                 zyn::test::WriteFileBytes(folder + "/marker", "x");
                                 game.RunCheatWord(BrimGame::c_ResetPlayersWord);
                                 playersRemoved = !std::filesystem::exists(folder + "/marker");
                                 game.RemoveSavedGames();
                                 game.CloseWindow();
                             }};
    factory.steps["cheat"] = {[](zyn::Screen & screen, DrivenGame & game) {
        dynamic_cast<zyn::TextInputPopup &>(screen).SetInput("coins");
        game.Click(screen, "OK");
    }};

    EXPECT_EQ(zyn::GameEngine::RunGame(factory, 1, 0, 30), zyn::e_FunctionExitResult::Success);

    EXPECT_EQ(whileGrayed.GetCode(), zyn::e_ModalResult::Cancel) << whileGrayed.GetName();
    // The menu's loop starts again under the closing console, then the menu shows anew.
    EXPECT_THAT(factory.report, ElementsAre("loading", "intro", "menu", "cheat", "debug cheat coins", "menu", "menu",
                                            "debug cheat MDIFZRTR"))
        << ::testing::PrintToString(factory.report);
    EXPECT_TRUE(playersRemoved);
    EXPECT_THAT(SavedGames(), ::testing::Contains(::testing::StartsWith("save1")));
    EXPECT_NE(LogText().find("BrimGame destroyed"), std::string::npos);
}

// "Rate" collects "Poet" once and logs the review as started; leaving the rate screen any
// other way logs it for later.
TEST_F(BrimGameRunTest, RatingCollectsThePoetOnce)
{
    DrivenFactory factory;
    std::vector<bool> poet;
    const Step notePoet = [&poet](zyn::Screen &, DrivenGame & game) {
        poet.push_back(game.GetGameState()->GetTrophyList().IsCollected("Poet"));
    };
    factory.steps["menu"] = {ClickOn("RateGame"), ClickOn("RateGame"), ClickOn("RateGame"),
                             [&](zyn::Screen & screen, DrivenGame & game) {
                                 notePoet(screen, game);
                                 game.CloseWindow();
                             }};
    factory.steps["modal"] = {ClickOn("Rate"), ClickOn("Rate"), ClickOn("Later")};

    EXPECT_EQ(zyn::GameEngine::RunGame(factory, 1, 0, 30), zyn::e_FunctionExitResult::Success);

    EXPECT_THAT(factory.report, ElementsAre("loading", "intro", "menu", "modal", "menu", "modal", "menu", "modal", "menu"));
    EXPECT_THAT(poet, ElementsAre(true));
    const std::string log = LogText();
    const std::size_t started = log.find("LogEvent: 'Review started'");
    ASSERT_NE(started, std::string::npos) << log;
    EXPECT_NE(log.find("LogEvent: 'Review started'", started + 1), std::string::npos);
    EXPECT_NE(log.find("LogEvent: 'Review later'"), std::string::npos);
    EXPECT_EQ(log.find("OnTrophyCollected"), log.rfind("OnTrophyCollected"));
}

// Tell-a-friend hands the mail to the mail program with the address and the game's name
// filled in, and collects "TellAFriend" once it is sent; without a mail program "Errors/Mail"
// shows. A coin gain plays "get_coins", a change of 0 "spend_coins".
TEST_F(BrimGameRunTest, TellAFriendMailsAndCoinChangesSound)
{
    std::vector<std::string> cues;
    std::vector<bool> collected;
    std::vector<std::string> arguments;
    {
        zyn::test::RecordingPrograms programs;
        programs.Add("xdg-email");
        DrivenFactory factory;
        factory.steps["menu"] = {ClickOn("TellAFriend"), [&](zyn::Screen &, DrivenGame & game) {
                                     collected.push_back(game.GetGameState()->GetTrophyList().IsCollected("TellAFriend"));
                                     zyn::test::CueRecorder recorder(game.GetScreenManager().GetContext().GetSound().CadiEngine());
                                     // Only the cues that start from here on.
                                     recorder.Poll();
                                     recorder.heard.clear();
                                     game.GetGameState()->ChangeCoins(5);
                                     recorder.Poll();
                                     TarnelCore::CoinChange nothing;
                                     game.OnCoinBalanceChanged(*game.GetGameState(), nothing);
                                     recorder.Poll();
                                     cues = recorder.heard;
                                     game.CloseWindow();
                                 }};
        EXPECT_EQ(zyn::GameEngine::RunGame(factory, 1, 0, 30), zyn::e_FunctionExitResult::Success);
        arguments = programs.Arguments("xdg-email");
    }
    EXPECT_THAT(arguments, ElementsAre("--subject", "Play Brimlock", "--body", "Try Brimlock at http://brimlock.example/"));
    EXPECT_THAT(collected, ElementsAre(true));
    EXPECT_THAT(cues, ElementsAre("get_coins", "spend_coins"));

    zyn::test::RecordingPrograms none(false);
    DrivenFactory factory;
    factory.steps["menu"] = {ClickOn("TellAFriend"), CloseTheWindow()};
    factory.steps["message"] = {Answer(zyn::e_ModalResult::Ok)};
    EXPECT_EQ(zyn::GameEngine::RunGame(factory, 1, 0, 30), zyn::e_FunctionExitResult::Success);
    EXPECT_THAT(factory.report, ::testing::Contains("message Mail is not available"));
}

// A saved game that no generation of loads is reported, logged and restarted; the game goes on.
// Unlocking a box for coins charges a locked box once and leaves an unlocked one alone.
TEST_F(BrimGameRunTest, ADamagedSaveRestartsTheGameAndUnlockingChargesOnce)
{
    const std::string player = m_Location.GetPath() + "/BrimTests/Brimlock/UserData/00000000-0000-0000-0000-000000000000";
    std::filesystem::create_directories(player);
    for (const char * save : {"save1", "save2", "save3"}) {
        zyn::test::WriteFileBytes(player + "/" + save + ".dat", "<GameState><Broken");
    }
    DrivenFactory factory;
    std::vector<std::int32_t> balances;
    factory.steps["message"] = {Answer(zyn::e_ModalResult::Ok)};
    factory.steps["menu"] = {[&](zyn::Screen &, DrivenGame & game) {
        TarnelCore::GameState & state = *game.GetGameState();
        TarnelCore::BoxManager & boxes = state.GetBoxManager();
        state.ChangeCoins(20000);
        state.SetCurrentBox("box1");
        boxes.SetBoxUnlocked(1, false);
        game.UnlockBoxForCoins();
        balances.push_back(state.GetCoinBalance());
        game.UnlockBoxForCoins();
        balances.push_back(state.GetCoinBalance());
        state.SetCurrentBox("nowhere");
        game.UnlockBoxForCoins();
        balances.push_back(state.GetCoinBalance());
        balances.push_back(boxes.IsBoxUnlocked(1) ? 1 : 0);
        game.CloseWindow();
    }};
    EXPECT_EQ(zyn::GameEngine::RunGame(factory, 1, 0, 30), zyn::e_FunctionExitResult::Success);
    EXPECT_THAT(factory.report,
                ElementsAre("loading", "message The saved game could not be loaded", "intro", "menu"));
    EXPECT_NE(LogText().find("Game is restarted because of game state loading failed."), std::string::npos);
    EXPECT_THAT(balances, ElementsAre(7500, 7500, 7500, 1));
}

// "Support" in the settings opened from a level frees the level's location screen before the
// page opens; back in the level it is built again. OK from there goes back to the same screen.
// Code 10 during a remark closes the remark before the menu shows, which stops the location's
// ambient sound.
TEST_F(BrimGameRunTest, SupportFromALevelRebuildsTheLocationScreenAndTheMenuClosesTheRemark)
{
    DrivenFactory factory;
    std::vector<std::string> playing;
    factory.steps["menu"] = {ClickOn("Play"), [&playing](zyn::Screen & screen, DrivenGame & game) {
                                 for (const auto & cue : game.GetScreenManager().GetContext().GetSound().CadiEngine().GetRunningSounds()) {
                                     playing.push_back(cue->GetEvent() + " " + cue->GetTag());
                                 }
                                 CloseTheWindow()(screen, game);
                             }};
    factory.steps["newplayer"] = {ClickOn("OK")};
    factory.steps["message"] = {Answer(zyn::e_ModalResult::No), Answer(zyn::e_ModalResult::Ok)};
    factory.steps["choosebox"] = {Answer(std::string("BoxSelect"))};
    factory.steps["chooselevel"] = {Answer(std::string("Play"))};
    factory.steps["settings"] = {Answer(std::string("Support")), Answer(zyn::e_ModalResult::Ok)};
    factory.codes = {TarnelCore::LoopSettings, TarnelCore::LoopSettings, TarnelCore::LoopMainMenu};
    factory.remarkWhenLeaving = true;

    EXPECT_EQ(zyn::GameEngine::RunGame(factory, 1, 0, 30), zyn::e_FunctionExitResult::Success);

    // Leaving for the menu closes the remark the level left showing first.
    EXPECT_THAT(factory.report, ::testing::IsSupersetOf({"level started 5", "level resumed 5", "level resumed 10"}));
    const auto closed = std::find(factory.report.begin(), factory.report.end(), "remark closed");
    ASSERT_NE(closed, factory.report.end()) << ::testing::PrintToString(factory.report);
    EXPECT_EQ(closed[-1], "level resumed 10");
    EXPECT_EQ(closed[1], "menu");
    EXPECT_THAT(factory.locations, ElementsAre("new", "new", "same"));
    // The menu has stopped the location's ambient sound, not the main music.
    EXPECT_THAT(playing, ElementsAre("music gamemusic"));
}

// Leaving the level for the boxes or the levels closes the remark it left showing as well,
// before the screen shows.
TEST_F(BrimGameRunTest, LeavingForTheBoxesOrTheLevelsClosesTheRemark)
{
    DrivenFactory factory;
    factory.steps["menu"] = {ClickOn("Play"), CloseTheWindow()};
    factory.steps["newplayer"] = {ClickOn("OK")};
    factory.steps["message"] = {Answer(zyn::e_ModalResult::No), Answer(zyn::e_ModalResult::Ok)};
    factory.steps["choosebox"] = {Answer(std::string("BoxSelect")), Answer(std::string("BoxSelect"))};
    factory.steps["chooselevel"] = {Answer(std::string("Play")), Answer(std::string("Play")), Answer(std::string("Play"))};
    factory.codes = {TarnelCore::LoopChooseBox, TarnelCore::LoopChooseLevel, TarnelCore::LoopMainMenu};
    factory.remarkWhenLeaving = true;

    EXPECT_EQ(zyn::GameEngine::RunGame(factory, 1, 0, 30), zyn::e_FunctionExitResult::Success);

    for (const auto & [code, next] : {std::pair<const char *, const char *>("level started 16", "choosebox"),
                                      {"level started 17", "chooselevel"}, {"level started 10", "menu"}}) {
        const auto left = std::find(factory.report.begin(), factory.report.end(), code);
        ASSERT_NE(left, factory.report.end()) << code << ": " << ::testing::PrintToString(factory.report);
        ASSERT_LT(left + 2, factory.report.end()) << code;
        EXPECT_EQ(left[1], "remark closed") << code;
        EXPECT_EQ(left[2], next) << code;
    }
}

// "Achievements" opens the trophy room on the game state's trophies, where the one collected
// shows as collected; its "Close" goes back to the menu. The settings' "ResetButton" asks
// whether to reset, and a yes changes nothing.
TEST_F(BrimGameRunTest, AchievementsOpensTheTrophyRoomAndTheResetQuestionIsOnlyAsked)
{
    DrivenFactory factory;
    std::vector<bool> collected;
    const auto noteCollected = [&collected](zyn::Screen &, DrivenGame & game) {
        collected.push_back(game.GetGameState()->GetTrophyList().IsCollected(zyn::test::TrophyId(1)));
    };
    factory.steps["menu"] = {[](zyn::Screen & screen, DrivenGame & game) {
                                 game.GetGameState()->GetTrophyList().CollectTrophy(zyn::test::TrophyId(1));
                                 game.Click(screen, "Achievements");
                             },
                             ClickOn("Settings"),
                             [&](zyn::Screen & screen, DrivenGame & game) {
                                 noteCollected(screen, game);
                                 CloseTheWindow()(screen, game);
                             }};
    factory.steps["trophies"] = {[&collected](zyn::Screen & screen, DrivenGame & game) {
        for (const auto & place : dynamic_cast<TarnelCore::TrophyRoomScreen &>(screen).GetPlaces()) {
            collected.push_back(static_cast<bool>(place.collected));
        }
        game.Click(screen, "Close");
    }};
    factory.steps["settings"] = {Answer(std::string("ResetButton"))};
    factory.steps["message"] = {Answer(zyn::e_ModalResult::Yes)};

    EXPECT_EQ(zyn::GameEngine::RunGame(factory, 1, 0, 30), zyn::e_FunctionExitResult::Success);

    // The menu's loop starts again under the closing question, then the menu shows anew.
    EXPECT_THAT(factory.report, ElementsAre("loading", "intro", "menu", "trophies", "menu", "settings",
                                            "message Reset the game?", "menu", "menu"))
        << ::testing::PrintToString(factory.report);
    // The room's four places, then the trophy still collected after the yes.
    EXPECT_THAT(collected, ElementsAre(false, true, false, false, true));
}

// A choose-level screen left any other way than "Play" goes back to the choose-box screen.
// Closing the window while a level plays ends the run there, with the game saved.
TEST_F(BrimGameRunTest, LeavingTheLevelsShowsTheBoxesAgainAndClosingInALevelSaves)
{
    DrivenFactory factory;
    factory.steps["menu"] = {ClickOn("Play")};
    factory.steps["newplayer"] = {ClickOn("OK")};
    // Without the tutorial.
    factory.steps["message"] = {Answer(zyn::e_ModalResult::No)};
    factory.steps["choosebox"] = {Answer(std::string("BoxSelect")), Answer(std::string("BoxSelect"))};
    factory.steps["chooselevel"] = {ClickOn("Close"), Answer(std::string("Play"))};
    factory.codes = {c_CloseTheWindow};

    EXPECT_EQ(zyn::GameEngine::RunGame(factory, 1, 0, 30), zyn::e_FunctionExitResult::Success);

    EXPECT_THAT(factory.report,
                ElementsAre("loading", "intro", "menu", "newplayer", "message Show the tutorial?", "choosebox",
                            "chooselevel", "choosebox", "chooselevel", "level started -1"))
        << ::testing::PrintToString(factory.report);
    EXPECT_THAT(SavedGames(), ::testing::Contains(::testing::StartsWith("save1")));
    EXPECT_NE(LogText().find("BrimGame destroyed"), std::string::npos);
}

} // namespace
} // namespace Brim
