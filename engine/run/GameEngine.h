#pragma once

#include "engine/run/Game.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/shell/KeyboardInput.h"
#include "engine/shell/Window.h"

namespace zyn {

// Runs one game from its factory under the fault guard: initialises the framework from the
// settings, starts the crash monitor, builds the game context and the screen manager, runs
// the game until the player quits and tears everything down again, on every way out. Around
// the run stand the window's standard reactions: close, full-screen toggle (Alt+Enter),
// pause while inactive and the About box.
class GameEngine : public WindowEventSink, public KeyboardInputEventSink {
public:
    static e_FunctionExitResult RunGame(GameFactory & factory, int major, int minor, int build);
    static void GetGameVersion(int & major, int & minor, int & build);
    // Opens "survey.txt"'s address, else the setting "URLs/GameExitVisitURL", when it is a web
    // address; only after a game has actually run.
    static void BrowseUrlOnExit(e_FunctionExitResult result);
    // Installs the analytics logger when the setting "Deskmetrics/Enabled" asks for it.
    static void SetApplicationStatisticsLogger();

    GameEngine() = default;
    ~GameEngine() override;
    GameEngine(const GameEngine &) = delete;
    GameEngine & operator=(const GameEngine &) = delete;

    e_FunctionExitResult RunGameLoop(GameFactory & factory);
    // Shows the player what was wrong with the stored data at start, when the text exists.
    void ReportInitializationError(ScreenManager & screenManager);
    void ToggleFullScreenMode();
    // Whether a game was created during RunGameLoop (not for a second instance).
    bool HasRunGame() const { return m_GameRan; }

    void OnWindowWantToClose(Window & window, bool) override;
    void OnWindowWantToMaximize(Window & window) override;
    void OnWindowActivityChanged(Window & window) override;
    void OnWindowSuspendedChanged(Window & window) override;
    void OnWindowCommandAbout(Window & window) override;
    void OnKeyDown(KeyboardInput & input, e_Key key) override;

    // Releases the screen manager and the context.
    void Release();

private:
    void Subscribe();
    void Unsubscribe();
    void UpdatePause(Window & window);

    RefCounterPtr<GameContext> m_pContext;
    RefCounterPtr<ScreenManager> m_pScreenManager;
    Game * m_pGame = nullptr;
    bool m_Subscribed = false;
    bool m_GameRan = false;
};

} // namespace zyn
