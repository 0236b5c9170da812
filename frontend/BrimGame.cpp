/*
 * Runs the game's front end as a state machine. Run builds the menu, the game state, the game
 * screen with its runner and level flow, and the two choose screens under one loading progress. It
 * then feeds each e_FrontEndState to Dispatch until the game loop stops, and finally saves and
 * releases. Each handler shows one screen modally and maps its modal result to the next state,
 * with fromPlay deciding whether a detour leads back into the level or to the main menu. Play
 * loops through the level flow and turns each loop code into a state. The game state is loaded
 * again wherever the player may have changed.
 */
#include "frontend/BrimGame.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/run/GameEngineCore.h"
#include "engine/runtime/ApplicationStatistics.h"
#include "engine/runtime/CrashMonitor.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/StringUtils.h"
#include "engine/screens/CustomTransitionRegistry.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/MessageDefinition.h"
#include "engine/screens/WaitProgressIndicator.h"
#include "engine/services/AdsCenter.h"
#include "engine/services/AdsPauseSentry.h"
#include "engine/services/InfoMailCenter.h"
#include "engine/services/Reachability.h"
#include "engine/sound/CadiSoundEngine.h"
#include "engine/sound/CadiSoundExec.h"
#include "engine/sound/GameSound.h"
#include "engine/standard_screens/BlackScreenProgressIndicator.h"
#include "engine/standard_screens/CrashHandlingScreen.h"
#include "engine/standard_screens/EnterCheat.h"
#include "engine/standard_screens/InstructionsScreen.h"
#include "engine/standard_screens/LoadingScreenProgressIndicator.h"
#include "engine/standard_screens/NewPlayerScreen.h"
#include "engine/standard_screens/SelectPlayerScreen.h"
#include "engine/standard_screens/SettingsScreen.h"
#include "engine/standard_screens/SlideShowScreen.h"
#include "engine/standard_screens/StandardScreens.h"
#include "frontend/BrimChooseBoxScreen.h"
#include "frontend/BrimChooseLevelScreen.h"
#include "frontend/BrimCreditsScreen.h"
#include "frontend/BrimMenuScreen.h"
#include "frontend/PopupTransitionFactory.h"
#include "game/flow/GameState.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/play/BrimGameHelper.h"
#include "game/play/GameRunner.h"
#include "game/play/GameScreen.h"
#include "game/play/PlayGameMusic.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/ui/GameCheatDebug.h"
#include "game/ui/GameUIScreen.h"
#include "game/ui/Remark.h"
#include "game/ui/TrophyRoomScreen.h"

namespace Brim {
namespace {

// The style of the instructions: "Menu" in place of "Back" on the first page, "Back" grey on
// the first page and "Forward" on the last.
constexpr unsigned c_InstructionsStyle = 13;

// This is where a detour ends: back in the level when the detour was opened during play, otherwise
// in the main menu.
e_FrontEndState Back(bool fromPlay)
{
    return fromPlay ? e_FrontEndState::Play : e_FrontEndState::MainMenu;
}

// Only a modal screen has a result to read; any other screen gives a default-constructed one.
zyn::ModalResult ResultOf(const zyn::Screen & screen)
{
    const auto * modal = dynamic_cast<const zyn::TModalScreen *>(&screen);
    return modal ? modal->GetModalResult() : zyn::ModalResult();
}

void LogNavigation(const std::string & where)
{
    zyn::ApplicationStatistics::LogEvent("Menu navigate", {where});
}

} // namespace

BrimGame::BrimGame(zyn::ScreenManager & manager) : zyn::Game(manager)
{
    // The factory stays registered for the game's lifetime; the destructor removes it by its name.
    zyn::CustomTransitionRegistry::Instance().Register(new PopupTransitionFactory());
}

BrimGame::~BrimGame()
{
    zyn::CustomTransitionRegistry::Instance().Unregister(PopupTransitionFactory::c_Name);
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Info, "BrimGame destroyed");
    // Each member may still hold on to the ones declared before it.
    m_pLevelFlow.Reset();
    m_pRunner.Reset();
    m_pGameScreen = nullptr;
    m_pGameState.Reset();
    m_pChooseLevel = nullptr;
    m_pChooseBox = nullptr;
    m_pMenu = nullptr;
}

zyn::GameContext & BrimGame::GetContext() const
{
    return GetScreenManager().GetContext();
}

zyn::e_FunctionExitResult BrimGame::Run()
{
    m_Result = zyn::e_FunctionExitResult::Success;
    zyn::ScreenManager & manager = GetScreenManager();
    // A crash in the previous run is reported before anything of the game is loaded.
    if (zyn::CrashMonitor::Instance().WasPreviousRunCrashed()) {
        zyn::ShowCrashHandlingScreen(manager);
    }
    {
        // The loading progress lives only for this block, and the creation steps split it between
        // them: 0 to 0.1 for the menu, 0.1 to 0.5 for the game state, 0.5 to 0.9 for the game
        // screen and 0.9 to 1 for the choose screens.
        const zyn::ProgressInfo progress = zyn::LoadingScreenProgress(manager, true, "Game");
        CreateMenuAndGameState(progress);
        if (!m_pRunner) {
            CreateGameScreenAndRunner(progress);
        }
        // CreateChooseScreens dereferences the game screen for its tutorial popup, so the game
        // screen must have been created by this point.
        CreateChooseScreens(progress);
        PlayMainMusic();
        ShowIntro();
    }
    zyn::AdsCenter::Instance().StartAds();
    // Every session starts in the main menu, and each handler returns the state that follows.
    e_FrontEndState state = e_FrontEndState::MainMenu;
    while (GetContext().IsGameLoopRunning()) {
        state = Dispatch(state);
    }
    // Saving runs however the loop ended, before the ads stop and the objects are released.
    SaveAtTheEnd();
    zyn::AdsCenter::Instance().StopAds();
    ReleaseRunObjects();
    return m_Result;
}

e_FrontEndState BrimGame::Dispatch(e_FrontEndState state)
{
    // MainMenu, and any value without a case of its own, falls through to the menu.
    switch (state) {
    case e_FrontEndState::ChooseBox: return RunChooseBox();
    case e_FrontEndState::Play: return RunPlay();
    case e_FrontEndState::Settings: return ShowSettings(false);
    case e_FrontEndState::Credits: return ShowCredits();
    case e_FrontEndState::Instructions:
        // Instructions opened from the menu always return to the menu, whatever the screen
        // answered.
        ShowInstructions(false);
        return e_FrontEndState::MainMenu;
    case e_FrontEndState::Quit:
        // This asks the context to stop the game loop, which is the condition Run's while loop
        // tests.
        GetContext().QuitGameLoop();
        return e_FrontEndState::Quit;
    case e_FrontEndState::MainMenu: break;
    }
    return RunMainMenu();
}

void BrimGame::CreateMenuAndGameState(const zyn::ProgressInfo & progress)
{
    m_pMenu = new BrimMenuScreen(GetScreenManager(), progress.GetSubProgress(0.0f, 0.1f, "MenuScreen"));
    m_pGameState = new TarnelCore::GameState(progress.GetSubProgress(0.1f, 0.5f, "GameState"));
    // The game listens to its own game state so that coin changes can play a sound.
    m_pGameState->AddSink(*this);
    // The text about a player list that could not be opened is shown here; any text about unopened
    // saved games follows in LoadOrRestartGameState.
    const std::string & unopened = zyn::PlayerManager::Instance().GetUnopenedText();
    if (!unopened.empty()) {
        GetScreenManager().ShowErrorMessage(unopened);
    }
    LoadOrRestartGameState();
    // This marks the end of the game state's share of the loading progress, 0.1 to 0.5.
    progress.SetProgress(0.5f);
}

void BrimGame::CreateGameScreenAndRunner(const zyn::ProgressInfo & progress)
{
    zyn::ScreenManager & manager = GetScreenManager();
    m_pGameScreen =
        new TarnelCore::GameScreen(manager, *m_pGameState, progress.GetSubProgress(0.5f, 0.9f, "GameScreen"));
    m_pRunner = new TarnelCore::GameRunner(*m_pGameScreen, manager);
    m_pLevelFlow = new TarnelCore::BrimGameHelper(*m_pGameScreen, *m_pRunner);
}

void BrimGame::CreateChooseScreens(const zyn::ProgressInfo & progress)
{
    // Both choose screens show their tutorials through the game screen's popup.
    TarnelCore::TutorialPopup * tutorial = &m_pGameScreen->GetTutorialPopup();
    zyn::ScreenManager & manager = GetScreenManager();
    m_pChooseBox = new BrimChooseBoxScreen(tutorial, manager, m_pGameState.Get(),
                                          progress.GetSubProgress(0.9f, 0.96f, std::string()));
    m_pChooseLevel = new BrimChooseLevelScreen(tutorial, manager, m_pGameState.Get(),
                                              progress.GetSubProgress(0.96f, 1.0f, std::string()));
}

void BrimGame::ShowIntro()
{
    const zyn::ScreenRefCounterPtr<zyn::SlideShowScreen> intro(
        new zyn::SlideShowScreen(GetContext(), zyn::XmlPath("framework/Screens/Intro")));
    GetScreenManager().ShowMainScreen(*intro, true, 0);
}

void BrimGame::SaveAtTheEnd()
{
    if (!m_pGameState) {
        return;
    }
    try {
        m_pGameState->SaveGameState();
    } catch (const zyn::Exception & failure) {
        // What was played since the last save is lost: the player is told, and the run
        // counts as failed.
        failure.ReportError();
        m_Result = zyn::e_FunctionExitResult::Failed;
    }
}

void BrimGame::ReleaseRunObjects()
{
    if (m_pGameState) {
        m_pGameState->RemoveSink(*this);
    }
    m_pMenu = nullptr;
    m_pGameScreen = nullptr;
    m_pRunner.Reset();
    m_pGameState.Reset();
}

void BrimGame::LoadOrRestartGameState()
{
    try {
        // A non-empty text reports saved games that could not be opened; it is shown, and loading
        // goes on.
        const std::string unopened = m_pGameState->LoadGameState();
        if (!unopened.empty()) {
            GetScreenManager().ShowErrorMessage(unopened);
        }
    } catch (const zyn::Exception &) {
        GetScreenManager().ShowErrorMessage(zyn::GetFrameworkText("Errors/GameStateLoad"));
        zyn::WriteFrameworkRecord(zyn::e_LogRecord::Info, "Game is restarted because of game state loading failed.");
        // When loading throws, the error is shown and logged, and the game starts afresh for the
        // player.
        m_pGameState->RestartGame(true);
    }
}

void BrimGame::PlayMainMusic()
{
    const std::string music = zyn::FrameworkSettings()->GetString("TMusic/MainMusic", std::string());
    // With a game screen, the music goes through it. Otherwise the music is started directly on
    // the sound engine under the game music tag, or not at all when there is no sound.
    if (m_pGameScreen) {
        TarnelCore::PlayGameMusic(music, *m_pGameScreen);
        return;
    }
    const zyn::GameContext & context = GetContext();
    if (!context.HasSound()) {
        return;
    }
    zyn::CadiSoundExec batch(context.GetSound().CadiEngine());
    batch.BatchStartSound(music, TarnelCore::c_GameMusicTag, true);
    batch.Run();
}

e_FrontEndState BrimGame::RunMainMenu()
{
    GetScreenManager().ShowMainScreen(*m_pMenu, true, 0);
    const zyn::ModalResult result = m_pMenu->GetModalResult();
    // A cancelled menu quits the game, and so does a game loop that stopped while the menu was
    // shown.
    if (!GetContext().IsGameLoopRunning() || result == zyn::e_ModalResult::Cancel) {
        return e_FrontEndState::Quit;
    }
    // An answer without a name just shows the menu again.
    if (result != zyn::e_ModalResult::Named) {
        return e_FrontEndState::MainMenu;
    }
    const std::string & name = result.GetName();
    if (name == "Exit") {
        return e_FrontEndState::Quit;
    }
    if (name == "Play") {
        return e_FrontEndState::ChooseBox;
    }
    if (name == "Settings") {
        return e_FrontEndState::Settings;
    }
    if (name == "Credits") {
        return e_FrontEndState::Credits;
    }
    if (name == "Instructions") {
        return e_FrontEndState::Instructions;
    }
    if (name == "TellAFriend") {
        return TellAFriend();
    }
    if (name == BrimMenuScreen::c_CheatResult) {
        return RunCheatEntry();
    }
    if (name == "Achievements") {
        return ShowAchievements();
    }
    if (name == "RateGame") {
        return ShowRateGame(false);
    }
    if (name == "NewsLetter" || name == "Feedback") {
        return OpenInfoMail(name, false);
    }
    // A changed player needs their own saved game. Every other unknown name returns to the menu.
    if (name == "ChangePlayer") {
        LoadOrRestartGameState();
    }
    return e_FrontEndState::MainMenu;
}

e_FrontEndState BrimGame::RunPlay()
{
    LogNavigation("Play");
    // Ads stay paused for as long as the sentry lives: the whole play session, detours included.
    const zyn::AdsPauseSentry ads;
    e_FrontEndState state = e_FrontEndState::Play;
    try {
        // The game screen and runner are built on demand if they are missing, behind a black
        // loading screen.
        if (!m_pRunner) {
            CreateGameScreenAndRunner(zyn::LoadingBlackScreen(GetScreenManager(), std::string()));
        }
        bool resume = false;
        while (state == e_FrontEndState::Play && GetContext().IsGameLoopRunning()) {
            const TarnelCore::LocationScreen * screen = m_pRunner->GetLocationScreen();
            // The location screen is rebuilt when there is none, for instance after
            // FreeLocationScreen, or when the game state's current location is no longer the one
            // it shows.
            if (!screen || &screen->GetLocation() != &m_pGameState->GetCurrentLocation()) {
                m_pRunner->UpdateLocationScreen(zyn::LoadingBlackScreen(GetScreenManager(), std::string()));
            }
            // resume is true only for the round right after settings or instructions were opened
            // from the level, so that the level continues. It is cleared before PlayCode can set
            // it again.
            const int code = PlayLevel(resume);
            resume = false;
            state = PlayCode(code, resume);
        }
    } catch (const zyn::Exception & exception) {
        GetScreenManager().ShowErrorMessage(exception.what());
        // The game state keeps the player's progress as it is, and the level starts afresh
        // when it is played again, as after leaving it for the menu. A level played outside
        // the saved game goes back to the saved game.
        if (m_pGameState->HasLevelScriptOverride()) {
            m_pGameState->SetLevelScriptOverride(nullptr);
        }
        state = e_FrontEndState::MainMenu;
    }
    // The front end's music comes back after play, whether play ended normally or through an
    // error.
    PlayMainMusic();
    return state;
}

e_FrontEndState BrimGame::PlayCode(int code, bool & resume)
{
    // A remark that the level left showing would stay over the front end's screens.
    if (code == TarnelCore::LoopMainMenu || code == TarnelCore::LoopChooseBox || code == TarnelCore::LoopChooseLevel) {
        CloseRemark();
    }
    // Settings and instructions return Play through Back(true) unless they ask for the main menu;
    // resume then lets the level continue.
    switch (code) {
    case TarnelCore::LoopSettings:
        resume = true;
        return ShowSettings(true);
    case TarnelCore::LoopInstructions:
        resume = true;
        return ShowInstructions(true);
    case TarnelCore::LoopMainMenu: return e_FrontEndState::MainMenu;
    case TarnelCore::LoopCloseProgram: return e_FrontEndState::Quit;
    case TarnelCore::LoopChooseBox: return RunChooseBox();
    // The int from RunChooseLevel holds a front-end state. Play goes on with the level just
    // stored, and ChooseBox reaches the box screen through Dispatch.
    case TarnelCore::LoopChooseLevel: return static_cast<e_FrontEndState>(RunChooseLevel());
    // Any other code keeps the play loop going, without resuming.
    default: return e_FrontEndState::Play;
    }
}

int BrimGame::PlayLevel(bool resume)
{
    return m_pLevelFlow->PlayLevel(resume);
}

void BrimGame::CloseRemark()
{
    TarnelCore::Remark * remark = m_pGameScreen ? m_pGameScreen->GetGameUI().GetRemark() : nullptr;
    if (remark) {
        remark->Close();
    }
}

e_FrontEndState BrimGame::RunChooseBox()
{
    // Without an active player, chosen or created, the box screen is not shown.
    if (!EnsurePlayer()) {
        return e_FrontEndState::MainMenu;
    }
    // The tutorial question is asked at most once per game state, before the first box choice.
    CheckTutorial();
    const zyn::AdsPauseSentry ads;
    // The box screen is shown again after a level screen answered with Back, after a rating that
    // does not ask for the main menu, after an unlock attempt, and after Continue. Any other
    // answer, or a stopped game loop, leads to the main menu.
    for (;;) {
        GetScreenManager().ShowMainScreen(*m_pChooseBox, true, 0);
        const zyn::ModalResult result = m_pChooseBox->GetModalResult();
        if (result == "BoxSelect") {
            // Play and MainMenu leave this loop; ChooseBox, which the level screen gives for Back,
            // shows the boxes again.
            const int next = RunChooseLevel();
            if (next != static_cast<int>(e_FrontEndState::ChooseBox)) {
                return static_cast<e_FrontEndState>(next);
            }
        } else if (result == "RateGame") {
            if (ShowRateGame(true) == e_FrontEndState::MainMenu) {
                return e_FrontEndState::MainMenu;
            }
        } else if (result == "Upgrade") {
            UnlockBoxForCoins();
        } else if (result != "Continue") {
            return e_FrontEndState::MainMenu;
        }
        if (!GetContext().IsGameLoopRunning()) {
            return e_FrontEndState::MainMenu;
        }
    }
}

void BrimGame::UnlockBoxForCoins()
{
    TarnelCore::BoxManager & boxes = m_pGameState->GetBoxManager();
    const int index = boxes.FindBoxIndex(m_pGameState->GetCurrentBox());
    // The index -1 would stand for every box, and an unlocked box has nothing left to pay for.
    if (index < 0 || boxes.IsBoxUnlocked(index)) {
        return;
    }
    const std::int32_t cost = boxes.GetBoxUnlockCost(index);
    if (m_pGameState->GetCoinBalance() < cost) {
        GetScreenManager().ShowMessage(
            zyn::MessageDefinition(zyn::XmlPath("project/Popups/ToolsShop/TMessage/NotEnoughCoins"), {}, nullptr), 0);
        return;
    }
    // A free box changes no coins. For example, a cost of 30 with 50 coins leaves 20, while with
    // 20 coins only the message is shown.
    if (cost != 0) {
        m_pGameState->ChangeCoins(-cost);
    }
    boxes.SetBoxUnlocked(index, true);
}

int BrimGame::RunChooseLevel()
{
    const zyn::AdsPauseSentry ads;
    // The level screen is brought up to date for the current box before it is shown, since the box
    // may have changed since the screen was last shown.
    m_pChooseLevel->Update(zyn::LoadingBlackScreen(GetScreenManager(), "Update Choose level screen"));
    GetScreenManager().ShowMainScreen(*m_pChooseLevel, true, 0);
    const zyn::ModalResult result = m_pChooseLevel->GetModalResult();
    if (result == "Play") {
        return static_cast<int>(e_FrontEndState::Play);
    }
    if (result == TarnelCore::GameRunner::c_MainMenuNotification) {
        return static_cast<int>(e_FrontEndState::MainMenu);
    }
    // Any answer other than Play or the main-menu notification returns to the box choice.
    return static_cast<int>(e_FrontEndState::ChooseBox);
}

bool BrimGame::EnsurePlayer()
{
    zyn::PlayerManager & players = zyn::PlayerManager::Instance();
    // A list that cannot be opened may name players: no new one is asked for over them.
    if (!players.GetActivePlayer().IsDefault() || !players.GetUnopenedText().empty()) {
        return true;
    }
    std::vector<zyn::RefCounterPtr<zyn::Player>> list;
    players.GetAllPlayers(false, list);
    // With no players at all a new one is created; otherwise one is selected. A cancelled popup
    // keeps the game in the main menu.
    if (!ShowPlayerPopup(list.empty())) {
        return false;
    }
    // The saved game of the chosen or created player is loaded.
    LoadOrRestartGameState();
    return true;
}

bool BrimGame::ShowPlayerPopup(bool newPlayer)
{
    zyn::ScreenManager & manager = GetScreenManager();
    zyn::StandardScreens & screens = manager.GetStandardScreens();
    zyn::ScreenRefCounterPtr<zyn::Screen> popup;
    if (newPlayer) {
        zyn::ScreenRefCounterPtr<zyn::NewPlayerScreen> named;
        if (!screens.GetScreen(zyn::e_StandardScreenType::NewPlayer, named)) {
            return false;
        }
        // The new-player popup may be cancelled, and it offers the framework's default player name
        // to edit.
        named->SetAllowCancel(true);
        named->SetInitialPlayerName(zyn::GetFrameworkText("DefaultPlayerName"));
        popup = named.Get();
    } else if (!screens.GetScreen(zyn::e_StandardScreenType::SelectPlayer, popup)) {
        return false;
    }
    manager.ShowPopupModal(*popup, true, 0);
    // Only Ok counts as a player chosen or created.
    return ResultOf(*popup) == zyn::e_ModalResult::Ok;
}

void BrimGame::CheckTutorial()
{
    // A player whose saved games cannot be opened is no new player.
    if (m_pGameState->GetStateFlag(c_TutorialChecked) || m_pGameState->IsSavedGameUnread()) {
        return;
    }
    // The flag is set before the question is asked. The question therefore comes only once, even
    // when its message cannot be loaded.
    m_pGameState->SetStateFlag(c_TutorialChecked, true);
    const zyn::AdsPauseSentry ads;
    zyn::MessageDefinition question;
    if (!question.Load(zyn::XmlPath("framework/Screens/MainMenu/TMessage/CheckTutorial"), nullptr)) {
        return;
    }
    const zyn::e_ModalResult answer = GetScreenManager().ShowMessage(question, 0);
    // Yes turns the tutorial on; any other answer turns it off.
    TarnelCore::GameExtraSettingsObserver::Instance().SetTutorialEnabled(answer == zyn::e_ModalResult::Yes);
    try {
        // The state is saved at once so that the flag outlasts the session. A failure is shown,
        // and the game goes on.
        m_pGameState->SaveGameState();
    } catch (const zyn::Exception & failure) {
        GetScreenManager().ShowErrorMessage(failure.what());
    }
}

void BrimGame::OnCoinBalanceChanged(TarnelCore::GameState &, TarnelCore::CoinChange & change)
{
    const zyn::GameContext & context = GetContext();
    if (!context.HasSound()) {
        return;
    }
    // Only a positive delta plays the gain sound; a zero or negative one plays the spending sound.
    context.GetSound().CadiEngine().StartSound(change.delta > 0 ? "get_coins" : "spend_coins", false);
}

void BrimGame::OnMailSent(zyn::Mail & mail, bool sent)
{
    // The sink is single-use: it is removed on every outcome, and TellAFriend adds it again for
    // each mail.
    mail.RemoveSink(*this);
    if (!sent) {
        return;
    }
    // A mail sent without a connection is reported, yet it still counts for the trophy below.
    if (!zyn::Reachability::Instance().IsReachable()) {
        GetScreenManager().ShowErrorMessage(zyn::GetFrameworkText("Errors/MailWhenNoConnection"));
    }
    // Only the tell-a-friend mail, recognised by its subject, earns the trophy.
    if (mail.GetSubject() == MakeTellAFriendSubject() && m_pGameState) {
        m_pGameState->GetTrophyList().CollectTrophy("TellAFriend");
        zyn::ApplicationStatistics::LogEvent("Tell-a-friend sent");
    }
}

std::string BrimGame::FillGameName(std::string text) const
{
    // Every "{GameName}" in the text is replaced by the project's name.
    zyn::ReplaceAll(text, "{GameName}", zyn::GameEngineCore::GetProjectString(zyn::e_ProjectString::Project));
    return text;
}

std::string BrimGame::MakeTellAFriendSubject() const
{
    return FillGameName(zyn::GetFrameworkText("TellAFriend/MailSubject"));
}

e_FrontEndState BrimGame::TellAFriend()
{
    zyn::Mail & mail = zyn::Mail::Instance();
    // The sink is added before sending, so that OnMailSent hears the outcome.
    mail.AddSink(*this);
    std::string text = zyn::GetFrameworkText("TellAFriend/MailText");
    zyn::ReplaceAll(text, "{url}", zyn::FrameworkSettings()->GetString("URLs/TellAFriendURL", std::string()));
    text = FillGameName(text);
    // Whatever an earlier mail left is cleared first. The text's "{url}" was filled from the
    // settings and "{GameName}" with the project name.
    mail.ClearAll();
    mail.SetSubject(MakeTellAFriendSubject());
    mail.SetMessageText(text, false);
    try {
        mail.SendMail(GetContext().GetWindow());
    } catch (const zyn::Exception &) {
        // The mail's outcome will not come: the sink goes now.
        mail.RemoveSink(*this);
        GetScreenManager().ShowErrorMessage(zyn::GetFrameworkText("Errors/Mail"));
    }
    return e_FrontEndState::MainMenu;
}

e_FrontEndState BrimGame::RunCheatEntry()
{
    return RunCheatWord(zyn::EnterCheat(GetScreenManager()));
}

e_FrontEndState BrimGame::RunCheatWord(const std::string & word)
{
    // The reset word removes every player and restarts the game; any other word goes to the game's
    // debug commands.
    if (word == c_ResetPlayersWord) {
        ResetAllPlayers();
    } else {
        ExecuteDebugCheat(word);
    }
    return e_FrontEndState::MainMenu;
}

void BrimGame::ExecuteDebugCheat(const std::string & word)
{
    TarnelCore::GameCheatDebug::ExecuteCommand(*m_pGameState, word, GetScreenManager());
}

void BrimGame::ResetAllPlayers()
{
    zyn::PlayerManager::Instance().RemoveAllPlayers();
    m_pGameState->RestartGame(true);
}

e_FrontEndState BrimGame::ShowAchievements()
{
    const zyn::AdsPauseSentry ads;
    zyn::ScreenRefCounterPtr<TarnelCore::TrophyRoomScreen> room;
    {
        // The wait indicator covers only the construction of the trophy room, and it is gone
        // before the room is shown.
        zyn::WaitProgressIndicator wait(GetContext());
        room = new TarnelCore::TrophyRoomScreen(GetContext(), zyn::LoadingBlackScreen(GetScreenManager(), std::string()),
                                                m_pGameState->GetTrophyList());
    }
    GetScreenManager().ShowMainScreen(*room, true, 0);
    return e_FrontEndState::MainMenu;
}

e_FrontEndState BrimGame::OpenInfoMail(const std::string & name, bool fromPlay)
{
    const zyn::AdsPauseSentry ads;
    zyn::InfoMailCenter::Instance().SendInfoMail(GetContext().GetWindow(), name);
    return Back(fromPlay);
}

e_FrontEndState BrimGame::ShowSettings(bool fromPlay)
{
    zyn::ScreenRefCounterPtr<zyn::SettingsScreen> settings;
    {
        zyn::WaitProgressIndicator wait(GetContext());
        GetScreenManager().GetStandardScreens().GetScreen(zyn::e_StandardScreenType::Settings, settings);
    }
    if (!settings) {
        return Back(fromPlay);
    }
    const zyn::AdsPauseSentry ads;
    TarnelCore::GameExtraSettingsObserver & observer = TarnelCore::GameExtraSettingsObserver::Instance();
    // Detaching first drops any screen the observer still watched. It then follows only this
    // screen while it is shown, and none afterwards.
    observer.Detach();
    observer.Attach(*settings);
    GetScreenManager().ShowPopupModal(*settings, true, 0);
    observer.Detach();
    LogNavigation("Settings");
    const zyn::ModalResult result = settings->GetModalResult();
    // Each answer leads on to its page or screen and then back to the level or the menu, as
    // fromPlay says. The main-menu notification always goes to the menu.
    if (result == "Feedback") {
        return OpenInfoMail("Feedback", fromPlay);
    }
    if (result == "Review") {
        return ShowRateGame(fromPlay);
    }
    if (result == "Credits") {
        // The credits are shown in place, and their own result is ignored.
        ShowCredits();
        return Back(fromPlay);
    }
    const struct {
        const char * result;
        const char * page;
    } pages[] = {{"Support", "support"}, {"Privacy", "privacy"}, {"TermsOfUse", "terms"}};
    for (const auto & page : pages) {
        if (result == page.result) {
            // The location screen is let go before the page opens. RunPlay builds one again when
            // it finds none.
            FreeLocationScreen();
            return OpenSupportPage(page.page, fromPlay);
        }
    }
    if (result == "ResetButton") {
        // The answer is not acted on: what a confirmed reset clears is not settled.
        zyn::MessageDefinition question;
        if (question.Load(zyn::XmlPath("framework/Screens/MainMenu/TMessage/ConfirmReset"), nullptr)) {
            GetScreenManager().ShowMessage(question, 0);
        }
        return Back(fromPlay);
    }
    if (result == TarnelCore::GameRunner::c_MainMenuNotification) {
        return e_FrontEndState::MainMenu;
    }
    return Back(fromPlay);
}

void BrimGame::FreeLocationScreen()
{
    if (!m_pRunner) {
        return;
    }
    if (TarnelCore::LocationScreen * screen = m_pRunner->GetLocationScreen()) {
        screen->DetachLocation();
        m_pRunner->ReleaseLocationScreen();
    }
    // The game screen's pointer is cleared even when the runner had no location screen.
    m_pGameScreen->SetLocationScreen(nullptr);
}

e_FrontEndState BrimGame::OpenSupportPage(const std::string & page, bool fromPlay)
{
    const zyn::AdsPauseSentry ads;
    zyn::InfoMailCenter::Instance().ShowSpecialURL(GetContext().GetWindow(), page);
    LogNavigation(page);
    return Back(fromPlay);
}

e_FrontEndState BrimGame::ShowCredits()
{
    const zyn::AdsPauseSentry ads;
    zyn::ScreenRefCounterPtr<BrimCreditsScreen> credits;
    {
        zyn::WaitProgressIndicator wait(GetContext());
        credits = new BrimCreditsScreen(GetContext(), zyn::XmlPath("framework/Screens/Credits"),
                                        zyn::LoadingBlackScreen(GetScreenManager(), std::string()));
    }
    GetScreenManager().ShowMainScreen(*credits, true, 0);
    LogNavigation("Credits");
    return e_FrontEndState::MainMenu;
}

e_FrontEndState BrimGame::ShowInstructions(bool fromPlay)
{
    const zyn::AdsPauseSentry ads;
    zyn::ScreenRefCounterPtr<zyn::InstructionsScreen> instructions;
    {
        zyn::WaitProgressIndicator wait(GetContext());
        instructions = new zyn::InstructionsScreen(GetContext(), zyn::XmlPath("framework/Screens/Instructions"));
    }
    instructions->SetInstructionsScreenStyle(c_InstructionsStyle);
    instructions->SetSlideSpeed(0);
    GetScreenManager().ShowMainScreen(*instructions, true, 0);
    const zyn::ModalResult result = instructions->GetModalResult();
    LogNavigation("Instructions");
    if (result == TarnelCore::GameRunner::c_MainMenuNotification) {
        return e_FrontEndState::MainMenu;
    }
    return Back(fromPlay);
}

e_FrontEndState BrimGame::ShowRateGame(bool fromPlay)
{
    const zyn::AdsPauseSentry ads;
    const zyn::ScreenRefCounterPtr<zyn::TModalScreen> rate(new zyn::TModalScreen(
        GetContext(), zyn::ProgressInfo::NoProgress(),
        zyn::TScreenSettings(zyn::XmlPath("framework/Screens/RateGame"), zyn::e_TScreenType::Screen, nullptr)));
    GetScreenManager().ShowMainScreen(*rate, true, 0);
    const zyn::ModalResult result = rate->GetModalResult();
    if (result == "Rate") {
        zyn::InfoMailCenter::Instance().RateNow();
        // The Poet trophy is collected only when a runner exists.
        if (m_pRunner) {
            m_pGameState->GetTrophyList().CollectTrophy("Poet");
        }
        zyn::ApplicationStatistics::LogEvent("Review started");
        return Back(fromPlay);
    }
    if (result == TarnelCore::GameRunner::c_MainMenuNotification) {
        return e_FrontEndState::MainMenu;
    }
    // Every answer other than Rate and the main-menu notification, closing the screen included, is
    // logged as Review later.
    zyn::ApplicationStatistics::LogEvent("Review later");
    return Back(fromPlay);
}

} // namespace Brim
