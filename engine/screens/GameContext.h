#pragma once

#include "engine/resources/Locale.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"
#include "engine/screens/CursorManager.h"
#include "engine/screens/TutorialMode.h"

#include <memory>
#include <string>

namespace zyn {

class BitmapFontManager;
class Exception;
class GameContext;
class GameSound;
class GraphicCache;
class Renderer;
class SettingsNode;
class Window;
class WindowModeController;
class WorldProjection;

namespace impl {
class PersistGameSettings;
}

// What went wrong with the stored data at start, for the game to tell the player.
enum class e_GameInitializationReport : int {
    Nothing = 0,
    GameDataCorrupted = 1,
    PlayerDataCorrupted = 2,
};

class GameContextEventSink {
public:
    virtual ~GameContextEventSink() = default;
    // A long operation asks for a frame of the given length between its steps.
    virtual void OnRerender(GameContext &, float) {}
    // A long operation asks for the window's messages to be handled.
    virtual void OnProcessMessages(GameContext &) {}
    virtual void OnReload(GameContext &, bool /*keepGraphicCache*/) {}
};

// The running game's services, handed to every screen and object: window (through its mode
// controller), renderer, world projection, graphic cache, fonts, sound, cursor and tutorial
// state, and the flags the frame loops obey. It keeps the window title in step with the
// language and moves the window, sound and effect settings between itself and the player
// profiles when players change.
class GameContext : public LocaleEventSink, public PlayerManagerEventSink, public virtual RefCounter {
public:
    // The game's context, built from the framework settings "framework/GameContext": opens
    // the window, creates renderer and sound, and applies the active player's settings.
    GameContext();
    // A context on an existing renderer whose window is an engine window (tools and tests):
    // the world projection is the window-sized world, and the renderer is given it. Reads no
    // settings. The window mode controller is the given one, or none; sound is there when the
    // data has a sound catalogue. Throws when the renderer draws into another kind of window.
    explicit GameContext(Renderer & renderer, WindowModeController * controller = nullptr);
    ~GameContext() override;
    GameContext(const GameContext &) = delete;
    GameContext & operator=(const GameContext &) = delete;

    Window & GetWindow() const { return *m_pWindow; }
    // Throws when the context has none (a tool's context).
    WindowModeController & GetWindowModeController() const;
    bool HasWindowModeController() const { return static_cast<bool>(m_pWindowModeController); }
    Renderer & GetRenderer() const { return *m_pRenderer; }
    WorldProjection & GetWorldProjection() const { return *m_pWorldProjection; }
    // Makes the projection the context's and returns the previous one; the renderer is told
    // separately by the caller.
    RefCounterPtr<WorldProjection> SetWorldProjection(WorldProjection & projection);
    GraphicCache & GetGraphicFactory() const { return *m_pGraphicCache; }
    BitmapFontManager & GetFontManager() const { return *m_pFontManager; }
    // Throws when the context has no sound (a tool without a sound catalogue).
    GameSound & GetSound() const;
    bool HasSound() const { return static_cast<bool>(m_pSound); }
    CursorManager & GetCursorManager() { return m_CursorManager; }
    TutorialMode & GetTutorialMode() { return m_TutorialMode; }
    const TutorialMode & GetTutorialMode() const { return m_TutorialMode; }

    e_GameInitializationReport GetInitializationReport() const { return m_InitializationReport; }
    void SetInitializationReport(e_GameInitializationReport report) { m_InitializationReport = report; }

    bool IsGameLoopRunning() const { return m_LoopRunning; }
    void QuitGameLoop() { m_LoopRunning = false; }
    void RestartGameLoop() { m_LoopRunning = true; }
    bool GetLimitFrameRate() const { return m_LimitFrameRate; }
    void SetLimitFrameRate(bool limit) { m_LimitFrameRate = limit; }
    bool GetPreventQuitFlag() const { return m_PreventQuit; }
    void SetPreventQuitFlag(bool prevent) { m_PreventQuit = prevent; }

    // Pausing stops every clock of the renderer for one level; repeating a value does nothing.
    void PauseGame(bool paused);
    bool IsGamePaused() const { return m_Paused; }

    // The start-up switch "lowperformance".
    static bool IsLowPerformanceStatic();
    // The player's choice to play without effects, kept in the player's settings.
    void SetLowPerformanceUser(bool low) { m_LowPerformanceUser = low; }
    bool IsLowPerformanceUser() const { return m_LowPerformanceUser; }
    bool IsLowPerformance() const { return IsLowPerformanceStatic() || m_LowPerformanceUser; }

    const EventSourceT<GameContextEventSink> & GetEvents() const { return m_Events; }
    void FireRerender(float seconds);
    void FireProcessMessages();
    void FireReloadEvent(bool keepGraphicCache);

    // Rebuilds what the settings can change: design modes, vertical sync, world projection,
    // frame-rate limit and sound switch; empties the graphic cache unless asked to keep it.
    // Window, renderer, sound engine and fonts stay.
    void Reload(bool keepGraphicCache);

    // The player's window, cursor, sound, left-handed and effects choices, into the context
    // and out of it. A store whose save fails throws, after an error box has said the failure
    // with the file and why, once in the run for each failure.
    void ApplyGameSettings(impl::PersistGameSettings & settings);
    void StoreGameSettings(impl::PersistGameSettings & settings, bool newPlayer);

    void OnLanguageChange(Locale & locale, bool temporary) override;
    void OnActivePlayerChanged(PlayerManager & manager, RefCounterPtr<Player> previous) override;
    void OnPlayerCreated(PlayerManager & manager, RefCounterPtr<Player> player) override;

private:
    void Create(const SettingsNode & node);
    void CreateNewWindow(const SettingsNode & node, impl::PersistGameSettings & settings);
    void CreateRenderer(const SettingsNode & node);
    void UpdateWindowTitle();
    void CreateSound(const SettingsNode & node);
    void ApplyWorldProjection(const SettingsNode & node);
    void Subscribe();
    void TellUnsavedSettings(const Exception & failure);

    EventSourceT<GameContextEventSink> m_Events;
    e_GameInitializationReport m_InitializationReport = e_GameInitializationReport::Nothing;
    RefCounterPtr<WorldProjection> m_pWorldProjection;
    RefCounterPtr<WindowModeController> m_pWindowModeController;
    RefCounterPtr<Window> m_pWindow;
    RefCounterPtr<Renderer> m_pRenderer;
    std::unique_ptr<GraphicCache> m_pGraphicCache;
    std::unique_ptr<GameSound> m_pSound;
    std::unique_ptr<BitmapFontManager> m_pFontManager;
    CursorManager m_CursorManager;
    TutorialMode m_TutorialMode;
    bool m_LoopRunning = true;
    bool m_LimitFrameRate = false;
    bool m_Paused = false;
    bool m_PreventQuit = false;
    bool m_LowPerformanceUser = false;
    // The failure to store the settings that the player was last told of.
    std::string m_UnsavedSettingsTold;
};

// Stores the running context's settings into the active player's "framework" document and
// saves it; never throws.
void SaveGameSettings(GameContext & context);

} // namespace zyn
