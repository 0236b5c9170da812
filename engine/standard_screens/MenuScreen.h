#pragma once

#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/XmlPath.h"
#include "engine/screens/TModalScreen.h"
#include "engine/services/Facebook.h"

namespace zyn {

class ScreenManager;
class TText;

// The engine's main menu: a welcome line that follows the active player, a version line
// formatted from the game's version, and the buttons "ChangePlayer" (also "Welcome2"),
// "Exit" (after a question), "MoreGames", "NewsLetter", "RateGame", "FBConnect" and
// "FBDisconnect"; all optional. Every other button, and "NewsLetter" and "RateGame", end the
// loop with the button's name; a change of the active player ends it with "ChangePlayer".
// Escape does nothing. A game's own menu derives from it.
class MenuScreen : public TModalScreen, public PlayerManagerEventSink, public FacebookEventSink {
public:
    MenuScreen(ScreenManager & manager, ProgressInfo progress, const XmlPath & settingsPath);
    ~MenuScreen() override;

    // Asks the exit question and, on yes, ends the loop with cancel.
    void DoExitClick();

    void CalcScene() override;
    void Recreate(ProgressInfo progress) override;

    void OnActivePlayerChanged(PlayerManager & manager, RefCounterPtr<Player> previous) override;
    void OnFacebookConnect(Facebook & facebook) override;
    void OnFacebookDisconnect(Facebook & facebook) override;

    // The no-sound warning is shown once per run; tests start a new run with true.
    static void SetShowSoundMessage(bool show) { s_ShowSoundMessage = show; }

protected:
    void OnButtonClick(TButton & button) override;
    void OnKeyDown(KeyboardInput & input, e_Key key) override;
    void OnActivate() override;
    // A derived menu holds the warning back while it shows something else first.
    virtual bool IsTimeToShowNoSoundWarning() const { return true; }

    ScreenManager & GetScreenManager() const { return m_Manager; }

private:
    ModalResult OnSelectPlayer();
    void ShowMoreGames();
    void UpdateTexts();
    void UpdateNewsLetter();
    void UpdateFacebook();
    void UpdateRateGame();
    bool CanExit() const;
    void ShowNoSoundWarning();

    static bool s_ShowSoundMessage;

    ScreenManager & m_Manager;
    XmlPath m_SettingsPath;
    RefCounterPtr<TText> m_pWelcome1;
    RefCounterPtr<TText> m_pWelcome2;
    RefCounterPtr<TText> m_pVersion;
    RefCounterPtr<TButton> m_pChangePlayer;
    RefCounterPtr<TButton> m_pNewsLetter;
    RefCounterPtr<TButton> m_pFBConnect;
    RefCounterPtr<TButton> m_pFBDisconnect;
    RefCounterPtr<TButton> m_pRateGame;
    RefCounterPtr<TText> m_pVersionTemplate;
};

} // namespace zyn
