#pragma once

#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/RefCounter.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/flow/GameStateEventSink.h"
#include "game/script/ScriptHookCall.h"
#include "game/locations/LocationEventSink.h"
#include "game/locations/screen/LocationScreenEventSink.h"
#include "game/ui/GameUIEventSink.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace TarnelCore {

class GameScript;
class GameScriptHost;

// The event hooks of one Lua state: global functions of fixed names ("OnObjectClicked",
// "OnPassageWantEnter", ...) that the game calls when their event happens, on whatever
// location is current, its screen, the game state and the in-game interface. A level
// script's state has one with the empty name, every callback snippet's state one with the
// snippet's name. A hook that fails or cannot be called leaves its event as it was; a hook
// that used up the scripts' budget is removed from its state, and its snippet from the game.
// A hook refused because the budget was already spent is called again after the next frame
// with the same arguments; one whose answer the event needs at once leaves it as it was. A
// hook without an answer whose event the game screen's frame signals is called once that
// frame is shown, so that a wait in it never runs frames inside the steps of another.
class GameScriptCallbacks : public LocationEventSink,
                            public LocationScreenEventSink,
                            public GameStateEventSink,
                            public GameUIEventSink,
                            public virtual zyn::RefCounter {
public:
    // The machine's state must hold the host's globals. Listens until destroyed.
    GameScriptCallbacks(GameScriptHost & host, zyn::LuaMachine & machine, const std::string & name);
    ~GameScriptCallbacks() override;
    GameScriptCallbacks(const GameScriptCallbacks &) = delete;
    GameScriptCallbacks & operator=(const GameScriptCallbacks &) = delete;

    const std::string & GetName() const { return m_Name; }
    zyn::LuaMachine & GetMachine() const { return *m_pMachine; }

    // Hook calls held back for the end of a frame, at most this many; those past it are
    // dropped and counted in the log.
    static constexpr std::size_t c_DeferredLimit = 256;
    // Makes the hook calls held back before now, oldest first.
    void RunDeferredCalls();

    void OnBeginLocationLoop(Location & location) override;
    void OnObjectClickDown(Location & location, const LocObjectList & hitObjects) override;
    void OnLocationClicked(Location & location, bool nothingHit) override;
    void OnLocationMissedSearchObject(Location & location) override;
    // The hook answers per object, topmost first, until one handles the click.
    void OnObjectClicked(Location & location, ObjectClickInfo * info) override;
    void OnObjectSwiped(Location & location, ObjectSwipeInfo * info) override;
    // "OnObjectFound": the found object has vanished.
    void OnObjectVanished(Location & location, LocObject & object) override;
    // An answer that is not true refuses the entry.
    void OnPassageWantEnter(Location & location, PassageEnterRequest * request) override;
    // The answer may name another background to drag.
    void OnDragStarting(Location & location, zyn::RefCounterPtr<LocObject> * dragged) override;
    void OnDragEnded(Location & location, LocObject & dragged) override;
    // The answer "word,remark ids" gives the result of the drop and a remark to show.
    void OnObjectCombine(Location & location, ObjectCombineInfo * info) override;
    void OnObjectCombineResult(Location & location, ObjectCombineInfo * info) override;
    void OnAnimationOver(Location & location, LocAnimationCase & animationCase) override;
    void OnMotionOver(Location & location, LocObject & object) override;
    void OnDisclosureOpened(Location & location, LocDisclosure & disclosure) override;
    void OnDisclosureClosed(Location & location, LocDisclosure & disclosure) override;

    void OnLocationCursorChanged(LocationScreen & screen, const LocationCursorInfo & info) override;
    // The answer names the environment, or as "location/" + name another location's.
    void OnLocationWantEnvironment(LocationScreen & screen, std::string & name) override;

    void OnLocationEntered(GameState & state, Location & location) override;
    void OnLocationLeaving(GameState & state, Location * previous) override;
    // The named function of this state, when the call names this object.
    void OnSnippetFunctionCalled(GameState & state, const SnippetFunctionCall & call) override;
    void OnStateFlagChanged(GameState & state, const std::string & name) override;
    void OnGameTimeChanged(GameState & state, double seconds) override;

    void OnUIElementClicked(const std::string & name) override;

private:
    // Runs the calls of a handler with this object held, and when the last call used up the
    // budget of the scripts, takes a snippet out of the game state, so that it neither runs
    // again nor is saved.
    template <class Calls>
    void Guarded(const Calls & calls);
    void RemoveSpentSnippet();
    // Keeps a refused call for after the next frame.
    void Defer(std::function<void()> call);
    // Calls a hook whose answer the event needs now: false, and the event goes its usual
    // way, when the call failed or was refused (which is logged: it cannot wait a frame).
    bool CallForAnswer(ScriptHookCall & call, const char * name) const;
    template <class... Args>
    void Hook(const char * name, const Args &... arguments);
    // One call of the hook without an answer; a refusal, or a frame in calculation, keeps it
    // for after the frame.
    template <class... Args>
    ScriptHookCall::e_Result CallOrDefer(const char * name, const Args &... arguments);
    // Calls the hook once per object, the object's name first and then what pushRest
    // pushes, until one answers true; the answer goes into handled.
    template <class PushRest>
    void CallUntilHandled(const char * name, int restCount, const LocObjectList & objects, bool & handled,
                          const PushRest & pushRest);
    // One answer of "OnObjectCombine": the result word's code (4 without an answer) and the
    // remark ids after it.
    int CombineCall(const std::string & dragged, const std::string & target, std::string & remark);
    void ShowCombineRemark(const std::string & remark) const;
    void FollowScreen(LocationScreen * screen);

    zyn::RefCounterPtr<zyn::LuaMachine> m_pMachine;
    GameScriptHost & m_Host;
    GameScript & m_Script;
    std::vector<std::function<void()>> m_Deferred;
    std::size_t m_DroppedCalls = 0;
    zyn::RefCounterPtr<GameState> m_pGameState;
    zyn::ScreenRefCounterPtr<LocationScreen> m_pLocationScreen;
    std::string m_Name;
};

} // namespace TarnelCore
