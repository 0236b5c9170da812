#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zyn {
class RendererClock;
class ScreenManager;
} // namespace zyn

namespace TarnelCore {

class GameScreenLoopController;
class GameState;
class GameUIEventSink;
class GameWaitedOp;
class HOCollector;
class HOTask;
class HOTaskWaitedOp;
class LocationScreen;
class Remark;
class TutorialPopup;
class UIBinding;

// What a running level script reaches of the game runner and its game screen. The runner
// implements it; the script layer sits below the game screen and the in-game interface, so
// it sees them only through here. Scripts find it through their global "GameRunnerPtr".
class GameScriptHost {
public:
    virtual GameState & GetGameState() const = 0;
    virtual zyn::ScreenManager & GetScreenManager() const = 0;
    // Null while the game screen shows no location.
    virtual LocationScreen * GetLocationScreen() const = 0;
    virtual GameScreenLoopController & GetLoopController() const = 0;
    // The clock of the game screen, which runs with the frame time and the overclocking.
    virtual zyn::RendererClock & GetGameClock() const = 0;

    // The waited operations that scripts may list at once; far more than a level waits for.
    static constexpr std::size_t c_WaitedOpLimit = 1000;

    // The game screen's waited operations; "" names them all. Every operation that a
    // script starts is listed here: throws zyn::LuaError, listing nothing, when the limit is
    // reached.
    void AddWaitedOp(const zyn::RefCounterPtr<GameWaitedOp> & op);
    virtual bool HasWaitedOp(const std::string & name) const = 0;
    virtual void CancelWaitedOps(const std::string & name) = 0;

    // Continues the game screen's loop until the screen ends it or, when the limit is above
    // 0, that many seconds have passed.
    virtual void RunGameScreenLoop(double timeLimit) = 0;
    // True while the game screen calculates a frame. Its steps are under way then (an
    // object's vanish, a motion, the game time): a hook of their events cannot run the loop
    // of a wait there, so it is called once the frame is shown.
    virtual bool IsCalculatingFrame() const = 0;
    // Binds the collector's task to the game screen; out ends with the task.
    virtual void StartHOTask(HOCollector & collector, zyn::RefCounterPtr<HOTaskWaitedOp> & out) = 0;
    // The collector whose search of the task still goes on, for a level script that starts
    // the task again on coming back into its level; null when the task starts anew.
    virtual HOCollector * FindRunningCollector(const HOTask & task) const = 0;
    virtual void GameOver() = 0;

    // Start a fade of the fade shield and return it as the operation "fade". A duration not
    // above 0 takes the shield's default. Fading out starts from transparent towards the
    // colour (ARGB); fading in keeps colour and text.
    virtual GameWaitedOp & StartFadeOut(std::uint32_t colour, bool showLoadingText, float duration) = 0;
    virtual GameWaitedOp & StartFadeIn(float duration) = 0;

    // The in-game interface: the clicks on its controls, its remark channel (null when it
    // has none), the template of its tutorial popups (null when there is none) and the
    // screen position that a name stands for (an interface binding or object, or a location
    // object).
    virtual const zyn::EventSourceT<GameUIEventSink> & GetGameUIEvents() const = 0;
    virtual Remark * GetRemark() const = 0;
    virtual const TutorialPopup * GetTutorialTemplate() const = 0;
    virtual bool FindUIBinding(const std::string & name, zyn::RefCounterPtr<UIBinding> & out) const = 0;
    // Where an object that a script collects flies when the script names no target; may be
    // null.
    virtual zyn::RefCounterPtr<UIBinding> GetDefaultCollectTarget() const = 0;

protected:
    ~GameScriptHost() = default;
    virtual void ListWaitedOp(const zyn::RefCounterPtr<GameWaitedOp> & op) = 0;
    virtual std::size_t GetWaitedOpCount() const = 0;
};

} // namespace TarnelCore
