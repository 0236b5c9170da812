#pragma once

#include "engine/graphics/renderer/Renderer.h"
#include "engine/runtime/ProgressInfo.h"
#include "engine/runtime/RefCounter.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/shell/Window.h"
#include "game/script/GameScript.h"
#include "game/script/GameScriptHost.h"

#include <string>

namespace zyn {
class ScreenManager;
}

namespace TarnelCore {

class GameScreen;
class GameState;
class Location;
class LocationScreen;
class RemarkOracle;

// The in-game loop of the current level: one location loop of the game screen per pass,
// with the location screen kept in step with the game state's current location; each loop
// runs the location's init script once, then the current level's script, then plays on
// without a script. It is the host through which the level scripts reach the game. It acts on
// the loop result codes that keep the level going (0, 1, 2, 3, 4, 13), saves on the autosave
// interval ("AutoSaveTime{os}" minutes of game time) and when a level is left, and returns
// every other code to the level flow. It also hears the window: a suspension with more than
// ten seconds of unsaved play saves (13), and the portal's notification asks for the main
// menu (10). Every frame that the renderer shows starts a new turn of the scripts' budget.
class GameRunner : public zyn::WindowEventSink,
                   public zyn::RendererEventSink,
                   public GameScriptHost,
                   public virtual zyn::RefCounter {
public:
    static constexpr const char * c_MainMenuNotification = "VIVUZEVORIZUVUZIZ_NOTIFICATION_MAINMENU";
    // Unsaved seconds of game time above which a suspension saves.
    static constexpr double c_SuspensionSaveTime = 10.0;

    GameRunner(GameScreen & gameScreen, zyn::ScreenManager & manager);
    ~GameRunner() override;
    GameRunner(const GameRunner &) = delete;
    GameRunner & operator=(const GameRunner &) = delete;

    // A new location screen when there is none or it shows another location than the
    // current one.
    void UpdateLocationScreen(zyn::ProgressInfo progress);
    zyn::ScreenRefCounterPtr<LocationScreen> CreateLocationScreen(zyn::ProgressInfo progress);
    void ReleaseLocationScreen();

    // Plays until a code that the level flow handles, or 0 once the game loop stops; the
    // exceptions of a pass leave it without saving.
    int Run();
    // A new game, and the loop ends for the main menu.
    void GameOver() override;
    // One location loop of the current location, with its scripts. Script failures leave as
    // zyn::Exception with Lua's message.
    int RunLocationLoop();
    void RunInitScript();
    // The game screen's loops while they end with 0 or 1.
    int RunUnscriptedLoop();
    // The level-skip cheat: a new game, whose levels are passed by their cheat scripts, each
    // naming the next, until the named level (compared without case) is current. When the
    // chain ends or comes back to a level it passed, the game is new again.
    void SkipToLevel(const std::string & level);

    GameScreen & GetGameScreen() const { return *m_pGameScreen; }
    GameScript & GetScript() { return m_Script; }
    GameState & GetGameState() const override { return *m_pGameState; }
    zyn::ScreenManager & GetScreenManager() const override { return *m_pScreenManager; }
    LocationScreen * GetLocationScreen() const override { return m_pLocationScreen.Get(); }
    GameScreenLoopController & GetLoopController() const override;
    zyn::RendererClock & GetGameClock() const override;
    void ListWaitedOp(const zyn::RefCounterPtr<GameWaitedOp> & op) override;
    std::size_t GetWaitedOpCount() const override;
    bool HasWaitedOp(const std::string & name) const override;
    void CancelWaitedOps(const std::string & name) override;
    void RunGameScreenLoop(double timeLimit) override;
    bool IsCalculatingFrame() const override;
    void StartHOTask(HOCollector & collector, zyn::RefCounterPtr<HOTaskWaitedOp> & out) override;
    HOCollector * FindRunningCollector(const HOTask & task) const override;
    GameWaitedOp & StartFadeOut(std::uint32_t colour, bool showLoadingText, float duration) override;
    GameWaitedOp & StartFadeIn(float duration) override;
    const zyn::EventSourceT<GameUIEventSink> & GetGameUIEvents() const override;
    Remark * GetRemark() const override;
    const TutorialPopup * GetTutorialTemplate() const override;
    bool FindUIBinding(const std::string & name, zyn::RefCounterPtr<UIBinding> & out) const override;
    zyn::RefCounterPtr<UIBinding> GetDefaultCollectTarget() const override;
    RemarkOracle & GetRemarkOracle() const { return *m_pRemarkOracle; }
    double GetAutoSaveInterval() const { return m_AutoSaveInterval; }
    bool IsRunning() const { return m_IsRunning; }

    void OnWindowSuspendedChanged(zyn::Window & window) override;
    void OnWindowCustomMessage(zyn::Window & window, const std::string & message) override;
    void OnAfterDisplay(zyn::Renderer & renderer) override;

private:
    // With the state flag "CheckFrameRate" set, a location screen that found its frame rate
    // low turns the effects off for the player and clears the flag.
    void CheckFrameRate(const Location & location) const;
    // The result after the codes that keep the level going are handled.
    int HandleResult(int result);
    double UnsavedGameTime() const;
    // A save that fails is shown to the player, and the game goes on.
    void Save();

    zyn::RefCounterPtr<zyn::ScreenManager> m_pScreenManager;
    zyn::ScreenRefCounterPtr<GameScreen> m_pGameScreen;
    GameScript m_Script;
    zyn::RefCounterPtr<GameState> m_pGameState;
    zyn::RefCounterPtr<RemarkOracle> m_pRemarkOracle;
    zyn::ScreenRefCounterPtr<LocationScreen> m_pLocationScreen;
    double m_AutoSaveInterval;
    bool m_IsRunning = false;
};

} // namespace TarnelCore
