#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"
#include "engine/screens/CursorManager.h"
#include "engine/screens/TutorialMode.h"

#include <memory>

namespace zyn {

class BitmapFontManager;
class GameContext;
class GraphicCache;
class Renderer;
class Window;
class WorldProjection;

class GameContextEventSink {
public:
    virtual ~GameContextEventSink() = default;
    virtual void OnRerender(GameContext &, float) {}
    virtual void OnProcessMessages(GameContext &) {}
    virtual void OnReload(GameContext &, bool) {}
};

// The running game's services, handed to every screen and object: window, renderer, world
// projection, graphic cache, fonts, cursor and tutorial state, and the flags the frame loops
// obey.
class GameContext : public virtual RefCounter {
public:
    // A context on an existing renderer whose window is an engine window (tools and tests):
    // the world projection is the window-sized world, and the renderer is given it. Throws
    // when the renderer draws into another kind of window.
    explicit GameContext(Renderer & renderer);
    ~GameContext() override;
    GameContext(const GameContext &) = delete;
    GameContext & operator=(const GameContext &) = delete;

    Window & GetWindow() const { return *m_pWindow; }
    Renderer & GetRenderer() const { return *m_pRenderer; }
    WorldProjection & GetWorldProjection() const { return *m_pWorldProjection; }
    // Makes the projection the context's and returns the previous one; the renderer is told
    // separately by the caller.
    RefCounterPtr<WorldProjection> SetWorldProjection(WorldProjection & projection);
    GraphicCache & GetGraphicFactory() const { return *m_pGraphicCache; }
    BitmapFontManager & GetFontManager() const { return *m_pFontManager; }
    CursorManager & GetCursorManager() { return m_CursorManager; }
    TutorialMode & GetTutorialMode() { return m_TutorialMode; }
    const TutorialMode & GetTutorialMode() const { return m_TutorialMode; }

    bool IsGameLoopRunning() const { return m_LoopRunning; }
    void QuitGameLoop() { m_LoopRunning = false; }
    void RestartGameLoop() { m_LoopRunning = true; }
    bool GetLimitFrameRate() const { return m_LimitFrameRate; }
    void SetLimitFrameRate(bool limit) { m_LimitFrameRate = limit; }
    bool GetPreventQuitFlag() const { return m_PreventQuit; }
    void SetPreventQuitFlag(bool prevent) { m_PreventQuit = prevent; }

    // The start-up switch "lowperformance".
    static bool IsLowPerformanceStatic();
    void SetLowPerformanceUser(bool low) { m_LowPerformanceUser = low; }
    bool IsLowPerformanceUser() const { return m_LowPerformanceUser; }
    bool IsLowPerformance() const { return IsLowPerformanceStatic() || m_LowPerformanceUser; }

    const EventSourceT<GameContextEventSink> & GetEvents() const { return m_Events; }

private:
    EventSourceT<GameContextEventSink> m_Events;
    RefCounterPtr<WorldProjection> m_pWorldProjection;
    RefCounterPtr<Window> m_pWindow;
    RefCounterPtr<Renderer> m_pRenderer;
    std::unique_ptr<GraphicCache> m_pGraphicCache;
    std::unique_ptr<BitmapFontManager> m_pFontManager;
    CursorManager m_CursorManager;
    TutorialMode m_TutorialMode;
    bool m_LoopRunning = true;
    bool m_LimitFrameRate = false;
    bool m_PreventQuit = false;
    bool m_LowPerformanceUser = false;
};

} // namespace zyn
