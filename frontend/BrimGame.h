#pragma once

#include "engine/run/Game.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/shell/Mail.h"
#include "frontend/FrontEndState.h"
#include "game/flow/GameStateEventSink.h"

#include <string>

namespace zyn {
class ProgressInfo;
} // namespace zyn

namespace TarnelCore {
class BrimGameHelper;
class GameRunner;
class GameScreen;
class GameState;
} // namespace TarnelCore

namespace Brim {

class BrimChooseBoxScreen;
class BrimChooseLevelScreen;
class BrimMenuScreen;

// The game that the engine runs: it builds the menu, the saved game, the game screen with its
// runner and level flow, and the choose screens behind the loading screen, plays the intro and
// then moves between the main menu, the choice of box and level, play and the side screens
// until the player quits or the window closes; the game is saved at every end of the run. It
// hears the tell-a-friend mail's outcome and the coin balance, and keeps the popup transition
// "popupfx" registered while it lives.
class BrimGame : public zyn::Game, public zyn::MailEventSink, public TarnelCore::GameStateEventSink {
public:
    static constexpr const char * c_ResetPlayersWord = "mdifzrtr";
    static constexpr const char * c_TutorialChecked = "TutorialChecked";

    explicit BrimGame(zyn::ScreenManager & manager);
    ~BrimGame() override;

    zyn::e_FunctionExitResult Run() override;

    void OnMailSent(zyn::Mail & mail, bool sent) override;
    void OnCoinBalanceChanged(TarnelCore::GameState & state, TarnelCore::CoinChange & change) override;

    // The state loop's handlers and commands; each answers the next state.
    e_FrontEndState RunMainMenu();
    e_FrontEndState RunChooseBox();
    // 1 (back to the choose-box screen) unless the player chose a level or the portal asked for
    // the main menu.
    int RunChooseLevel();
    e_FrontEndState RunPlay();
    e_FrontEndState ShowSettings(bool fromPlay);
    e_FrontEndState OpenSupportPage(const std::string & page, bool fromPlay);
    e_FrontEndState ShowCredits();
    e_FrontEndState ShowInstructions(bool fromPlay);
    e_FrontEndState ShowRateGame(bool fromPlay);
    e_FrontEndState TellAFriend();
    e_FrontEndState RunCheatEntry();
    // A word of the cheat console: "mdifzrtr" resets every player, any other goes to the debug
    // cheats.
    e_FrontEndState RunCheatWord(const std::string & word);
    e_FrontEndState ShowAchievements();
    e_FrontEndState OpenInfoMail(const std::string & name, bool fromPlay);

    // The saved game of the active player; a damaged one is reported and the game restarts.
    void LoadOrRestartGameState();
    void PlayMainMusic();
    // Charges the current box's unlock cost and unlocks it; a box that is not in the list or
    // already unlocked is left as it is.
    void UnlockBoxForCoins();
    // Whether a player of their own is active, after asking for one when needed.
    bool EnsurePlayer();
    void CheckTutorial();
    std::string MakeTellAFriendSubject() const;
    void ResetAllPlayers();

    TarnelCore::GameState * GetGameState() const { return m_pGameState.Get(); }
    BrimMenuScreen * GetMenu() const { return m_pMenu.Get(); }
    BrimChooseBoxScreen * GetChooseBox() const { return m_pChooseBox.Get(); }
    TarnelCore::GameScreen * GetGameScreen() const { return m_pGameScreen.Get(); }
    TarnelCore::GameRunner * GetRunner() const { return m_pRunner.Get(); }

protected:
    // The level flow's play of the current level, answering its code.
    virtual int PlayLevel(bool resume);
    // A word of the cheat console that is not the players' reset.
    virtual void ExecuteDebugCheat(const std::string & word);

private:
    e_FrontEndState Dispatch(e_FrontEndState state);
    e_FrontEndState PlayCode(int code, bool & resume);
    void CreateMenuAndGameState(const zyn::ProgressInfo & progress);
    void CreateGameScreenAndRunner(const zyn::ProgressInfo & progress);
    void CreateChooseScreens(const zyn::ProgressInfo & progress);
    void ShowIntro();
    // The last save of the run; when it fails the player is told and the run fails.
    void SaveAtTheEnd();
    void ReleaseRunObjects();
    // The level's graphics go before a page opens; the play loop builds them again.
    void FreeLocationScreen();
    void CloseRemark();
    bool ShowPlayerPopup(bool newPlayer);
    std::string FillGameName(std::string text) const;
    zyn::GameContext & GetContext() const;

    zyn::ScreenRefCounterPtr<BrimMenuScreen> m_pMenu;
    zyn::ScreenRefCounterPtr<BrimChooseBoxScreen> m_pChooseBox;
    zyn::ScreenRefCounterPtr<BrimChooseLevelScreen> m_pChooseLevel;
    zyn::RefCounterPtr<TarnelCore::GameState> m_pGameState;
    zyn::ScreenRefCounterPtr<TarnelCore::GameScreen> m_pGameScreen;
    zyn::RefCounterPtr<TarnelCore::GameRunner> m_pRunner;
    zyn::e_FunctionExitResult m_Result = zyn::e_FunctionExitResult::Success;
    zyn::RefCounterPtr<TarnelCore::BrimGameHelper> m_pLevelFlow;
};

} // namespace Brim
