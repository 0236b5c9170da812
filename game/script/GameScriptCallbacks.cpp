/*
 * Connects one Lua state, a level script's or a named callback snippet's, to the game's events.
 * The constructor subscribes it to the location relay, the game state, the UI events and the
 * current location screen, and each event handler calls a script function, usually of the same
 * name. Every call runs through Guarded, which keeps the object alive, marks a hook as under way
 * in GameScript, and removes a named snippet that used up the budget. Notification hooks that the
 * budget refuses, or that arrive while a frame is being calculated, are queued by Defer and
 * registered with GameScript, whose NewTurn runs them through RunDeferredCalls. Handlers that need
 * an answer read one result through CallForAnswer and keep the event's default when there is none.
 * The destructor unsubscribes and withdraws queued calls from GameScript, so no later turn calls
 * into a released object.
 */
#include "game/script/GameScriptCallbacks.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/ScriptLogShare.h"
#include "game/flow/GameState.h"
#include "game/flow/LocationManager.h"
#include "game/locations/FindLocObjectForScript.h"
#include "game/locations/LocAnimationCase.h"
#include "game/locations/LocBackground.h"
#include "game/locations/LocDisclosure.h"
#include "game/locations/LocObject.h"
#include "game/locations/Location.h"
#include "game/locations/LocationEventRecords.h"
#include "game/locations/LocationSettings.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/script/GameScript.h"
#include "game/script/GameScriptHost.h"
#include "game/script/ScriptGlobals.h"
#include "game/script/ScriptHookCall.h"
#include "game/ui/Remark.h"
#include "game/ui/RemarkWaitedOp.h"

#include <algorithm>
#include <utility>

namespace TarnelCore {
namespace {

constexpr char c_LocationPrefix[] = "location/";
// Length without the terminating null, so it covers only the prefix characters that
// OnLocationWantEnvironment compares and strips.
constexpr std::size_t c_LocationPrefixSize = sizeof(c_LocationPrefix) - 1;

// Maps the word before the comma of an OnObjectCombine answer to a result. Several words share
// CombineWrong, and any word not in the table is CombineWrong too, so a misspelt answer counts as
// a wrong combination.
int CombineResultOf(const std::string & word)
{
    static const std::pair<const char *, e_CombineResult> c_Words[] = {
        {"accepted", CombineAccepted},     {"wrong", CombineWrong},          {"wrongplace", CombineWrong},
        {"wrongitem", CombineWrong},       {"failed", CombineFailed},        {"failedsilent", CombineFailedSilently},
        {"failedkeep", CombineFailedAndKept},
    };
    for (const auto & entry : c_Words) {
        if (word == entry.first) {
            return entry.second;
        }
    }
    return CombineWrong;
}

} // namespace

// The screen subscription is made only when the host has a screen; FollowScreen later moves it as
// locations are entered and left.
GameScriptCallbacks::GameScriptCallbacks(GameScriptHost & host, zyn::LuaMachine & machine, const std::string & name)
    : m_pMachine(&machine), m_Host(host), m_Script(GetGameScript(machine)), m_pGameState(&host.GetGameState()),
      m_pLocationScreen(host.GetLocationScreen()), m_Name(name)
{
    m_pGameState->GetLocationRelay().AddSink(*this);
    if (m_pLocationScreen) {
        m_pLocationScreen->GetScreenEvents().AddSink(*this);
    }
    m_pGameState->AddSink(*this);
    host.GetGameUIEvents().AddSink(*this);
}

// Leaves every source the constructor or FollowScreen joined, then withdraws this object from
// GameScript's due and deferred lists, which hold raw pointers that NewTurn would otherwise call.
GameScriptCallbacks::~GameScriptCallbacks()
{
    m_Host.GetGameUIEvents().RemoveSink(*this);
    m_pGameState->GetLocationRelay().RemoveSink(*this);
    FollowScreen(nullptr);
    m_pGameState->RemoveSink(*this);
    m_Script.CancelDeferredCalls(*this);
}

template <class Calls>
void GameScriptCallbacks::Guarded(const Calls & calls)
{
    // A hook may remove its own snippet, which lets the list release this object.
    const zyn::RefCounterPtr<GameScriptCallbacks> hold(this);
    const GameScript::HookScope hook(m_Script);
    const zyn::ScriptLogShare::Cause cause(GameScript::LevelName(*m_pMachine));
    // The snapshot lets WasNamedSince tell whether this call, not an earlier one, made this
    // machine a spender of the budget; only then is the snippet removed.
    const unsigned spendersNamed = ScriptHookCall::GetSpendersNamed();
    calls();
    if (ScriptHookCall::WasNamedSince(spendersNamed, *m_pMachine)) {
        RemoveSpentSnippet();
    }
}

void GameScriptCallbacks::RemoveSpentSnippet()
{
    // The level script's own callbacks have an empty name and are never removed; a snippet already
    // removed, for example by the hook itself, is neither logged nor removed twice.
    if (m_Name.empty() || !m_pGameState->HasCallbackSnippet(m_Name)) {
        return;
    }
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Error, "Callback snippet '" + m_Name + "' of " + m_pMachine->GetName() +
                                                           " removed: it used up the scripts' budget.");
    m_pGameState->RemoveCallbackSnippet(m_Name);
}

void GameScriptCallbacks::Defer(std::function<void()> call)
{
    // Past c_DeferredLimit queued calls a new one is only counted, and RunDeferredCalls reports
    // the count once and resets it.
    if (m_Deferred.size() >= c_DeferredLimit) {
        ++m_DroppedCalls;
        return;
    }
    // Registers with GameScript only for the first queued call. RunDeferredCalls empties
    // m_Deferred before it runs, so a call refused again registers anew for the next turn.
    if (m_Deferred.empty()) {
        m_Script.DeferCalls(*this);
    }
    m_Deferred.push_back(std::move(call));
}

void GameScriptCallbacks::RunDeferredCalls()
{
    const zyn::RefCounterPtr<GameScriptCallbacks> hold(this);
    const zyn::ScriptLogShare::Cause cause(GameScript::LevelName(*m_pMachine));
    if (m_DroppedCalls > 0) {
        zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning,
                                  std::to_string(m_DroppedCalls) + " hook calls of " + m_pMachine->GetName() +
                                      " dropped: more than " + std::to_string(c_DeferredLimit) +
                                      " waited for the end of a frame.");
        m_DroppedCalls = 0;
    }
    // A call refused again goes to the back of a new list.
    std::vector<std::function<void()>> due;
    due.swap(m_Deferred);
    for (const std::function<void()> & call : due) {
        // A snippet that one of them removed hears no more.
        if (!m_Name.empty() && !m_pGameState->HasCallbackSnippet(m_Name)) {
            // The calls still left in the swapped list are dropped with it.
            return;
        }
        call();
    }
}

bool GameScriptCallbacks::CallForAnswer(ScriptHookCall & call, const char * name) const
{
    // One result is asked for. A refusal is logged but not deferred: the caller keeps the event's
    // default course.
    if (call.Call(1)) {
        return true;
    }
    if (call.GetResult() != ScriptHookCall::e_Result::Refused) {
        return false;
    }
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning, std::string("Script function '") + name + "' of " +
                                                             m_pMachine->GetName() +
                                                             " not called: the scripts' budget is spent for this "
                                                             "frame, and the event takes its usual course.");
    return false;
}

template <class... Args>
ScriptHookCall::e_Result GameScriptCallbacks::CallOrDefer(const char * name, const Args &... arguments)
{
    // The steps of the frame that signalled the event are under way and would be run again
    // by the frames of a wait: the hook is called once the frame is shown, when nothing of
    // the frame is left on the way.
    if (m_Host.IsCalculatingFrame()) {
        // The lambda holds copies of the arguments; when it runs it goes through Hook, and so
        // through Guarded, again.
        Defer([this, name, arguments...] { Hook(name, arguments...); });
        return ScriptHookCall::e_Result::Refused;
    }
    const ScriptHookCall::e_Result result = CallScriptHook(*m_pMachine, name, arguments...);
    if (result == ScriptHookCall::e_Result::Refused) {
        Defer([this, name, arguments...] { Hook(name, arguments...); });
    }
    return result;
}

template <class... Args>
void GameScriptCallbacks::Hook(const char * name, const Args &... arguments)
{
    Guarded([&] { CallOrDefer(name, arguments...); });
}

template <class PushRest>
void GameScriptCallbacks::CallUntilHandled(const char * name, int restCount, const LocObjectList & objects,
                                           bool & handled, const PushRest & pushRest)
{
    // Another sink may already have handled the event; then the script is not asked.
    if (handled) {
        return;
    }
    Guarded([&] {
        // Objects are tried in order until a call answers true: with objects A, B and C, if A
        // fails and B answers true, C is never asked. A refusal stops the loop and leaves handled
        // unchanged.
        for (std::size_t index = 0; index < objects.size() && !handled; ++index) {
            ScriptHookCall call(*m_pMachine, name, 1 + restCount);
            if (!call.IsReady()) {
                return;
            }
            call.Push(objects[index]->GetName());
            pushRest(call, index);
            if (CallForAnswer(call, name)) {
                handled = call.ResultFlag();
            } else if (call.GetResult() == ScriptHookCall::e_Result::Refused) {
                return;
            }
        }
    });
}

void GameScriptCallbacks::OnBeginLocationLoop(Location & location)
{
    Hook("OnBeginLocationLoop", location.GetName());
}

void GameScriptCallbacks::OnObjectClickDown(Location &, const LocObjectList & hitObjects)
{
    Guarded([&] {
        // A refused call is deferred and the loop goes on; a failed one stops the remaining
        // objects.
        for (std::size_t index = 0; index < hitObjects.size(); ++index) {
            const std::string object = hitObjects[index]->GetName();
            if (CallOrDefer("OnObjectClickDown", object, static_cast<int>(index)) == ScriptHookCall::e_Result::Failed) {
                return;
            }
        }
    });
}

void GameScriptCallbacks::OnLocationClicked(Location &, bool nothingHit)
{
    Hook("OnLocationClicked", nothingHit);
}

void GameScriptCallbacks::OnLocationMissedSearchObject(Location &)
{
    Hook("OnLocationMissedSearchObject");
}

void GameScriptCallbacks::OnObjectClicked(Location &, ObjectClickInfo * info)
{
    // The object's index in the hit list follows its name.
    CallUntilHandled("OnObjectClicked", 1, *info->objects, info->handled,
                     [](const ScriptHookCall & call, std::size_t index) { call.Push(static_cast<int>(index)); });
}

void GameScriptCallbacks::OnObjectSwiped(Location &, ObjectSwipeInfo * info)
{
    // After the name come the swipe direction's x and y, then turnSign.
    CallUntilHandled("OnObjectSwiped", 3, *info->objects, info->handled, [info](const ScriptHookCall & call, std::size_t) {
        call.Push(info->direction.x);
        call.Push(info->direction.y);
        call.Push(info->turnSign);
    });
}

void GameScriptCallbacks::OnObjectVanished(Location &, LocObject & object)
{
    // The script hears a vanished object as found.
    Hook("OnObjectFound", object.GetName());
}

void GameScriptCallbacks::OnPassageWantEnter(Location &, PassageEnterRequest * request)
{
    Guarded([&] {
        ScriptHookCall call(*m_pMachine, "OnPassageWantEnter", 1);
        if (!call.IsReady()) {
            return;
        }
        call.Push(request->passage->GetName());
        if (CallForAnswer(call, "OnPassageWantEnter")) {
            // The script can only forbid an entry: one the engine already refused stays refused,
            // and without an answer allowed is unchanged.
            request->allowed = request->allowed && call.ResultFlag();
        }
    });
}

void GameScriptCallbacks::OnDragStarting(Location & location, zyn::RefCounterPtr<LocObject> * dragged)
{
    Guarded([&] {
        ScriptHookCall call(*m_pMachine, "OnDragStarting", 1);
        if (!call.IsReady()) {
            return;
        }
        call.Push((*dragged)->GetName());
        if (!CallForAnswer(call, "OnDragStarting")) {
            return;
        }
        zyn::RefCounterPtr<LocObject> other;
        // The dragged object is replaced only by one the answer names that exists in the location,
        // is a LocBackground and differs from the dragged one; any other answer keeps the
        // original.
        if (FindLocObjectForScript(other, location, call.ResultText()) && dynamic_cast<LocBackground *>(other.Get()) &&
            other != *dragged) {
            *dragged = other;
        }
    });
}

void GameScriptCallbacks::OnDragEnded(Location &, LocObject & dragged)
{
    Hook("OnDragEnded", dragged.GetName());
}

int GameScriptCallbacks::CombineCall(const std::string & dragged, const std::string & target, std::string & remark)
{
    remark.clear();
    ScriptHookCall call(*m_pMachine, "OnObjectCombine", 2);
    if (!call.IsReady()) {
        return CombineWrong;
    }
    call.Push(dragged);
    call.Push(target);
    if (!CallForAnswer(call, "OnObjectCombine")) {
        return CombineWrong;
    }
    const std::string answer = call.ResultText();
    // The answer splits at its first comma: "failed,Not here" gives CombineFailed and the remark
    // "Not here". Without a comma substr(0, npos) takes the whole answer and the remark stays
    // empty.
    const std::size_t comma = answer.find(',');
    if (comma != std::string::npos) {
        remark = answer.substr(comma + 1);
    }
    return CombineResultOf(answer.substr(0, comma));
}

void GameScriptCallbacks::OnObjectCombine(Location &, ObjectCombineInfo * info)
{
    std::string remark;
    Guarded([&] {
        // With nothing under the dragged object the script is asked once, with an empty target.
        if (info->hitObjects.empty()) {
            info->result = static_cast<e_CombineResult>(CombineCall(info->draggedName, std::string(), remark));
        }
        for (const zyn::RefCounterPtr<LocObject> & object : info->hitObjects) {
            std::string answer;
            const int result = CombineCall(info->draggedName, object->GetName(), answer);
            // The smaller of the two results as integers is kept, so across objects the result
            // lowest in e_CombineResult's numbering wins. Once the kept result is CombineAccepted
            // the search stops with that answer's remark; otherwise the last non-empty remark is
            // shown.
            info->result = static_cast<e_CombineResult>(std::min<int>(info->result, result));
            if (info->result == CombineAccepted) {
                remark = answer;
                break;
            }
            if (!answer.empty()) {
                remark = answer;
            }
        }
    });
    // The remark is shown after Guarded returns, outside the hook scope.
    ShowCombineRemark(remark);
}

void GameScriptCallbacks::ShowCombineRemark(const std::string & remark) const
{
    Remark * channel = m_Host.GetRemark();
    if (remark.empty() || !channel) {
        return;
    }
    // Nothing waits for the remark: its operation goes at once.
    zyn::RefCounterPtr<RemarkWaitedOp> op;
    ShowRemark(*channel, remark, op, false, false, 0);
}

void GameScriptCallbacks::OnObjectCombineResult(Location &, ObjectCombineInfo * info)
{
    Hook("OnObjectCombineResult", info->draggedName, info->result == CombineAccepted);
}

void GameScriptCallbacks::OnAnimationOver(Location &, LocAnimationCase & animationCase)
{
    // The hook gets "object/case", for example "door/open"; OnMotionOver below reports through the
    // same script function with the object's name alone.
    Hook("OnAnimationOver", animationCase.GetObject().GetName() + "/" + animationCase.GetCaseName());
}

void GameScriptCallbacks::OnMotionOver(Location &, LocObject & object)
{
    Hook("OnAnimationOver", object.GetName());
}

void GameScriptCallbacks::OnDisclosureOpened(Location &, LocDisclosure & disclosure)
{
    Hook("OnDisclosureOpened", disclosure.GetName(), disclosure.GetOpener());
}

void GameScriptCallbacks::OnDisclosureClosed(Location &, LocDisclosure & disclosure)
{
    Hook("OnDisclosureClosed", disclosure.GetName(), disclosure.GetOpener());
}

void GameScriptCallbacks::OnLocationCursorChanged(LocationScreen &, const LocationCursorInfo & info)
{
    Hook("OnLocationCursorChanged", info.cursor, info.objectName);
}

void GameScriptCallbacks::OnLocationWantEnvironment(LocationScreen &, std::string & name)
{
    std::string answer;
    Guarded([&] {
        ScriptHookCall call(*m_pMachine, "OnLocationWantEnvironment", 0);
        if (CallForAnswer(call, "OnLocationWantEnvironment")) {
            answer = call.ResultText();
        }
    });
    // An answer without the prefix is taken as the environment name, and an empty answer keeps the
    // engine's. With the prefix, as in "location/mill", the environment of location "mill" is
    // used, unless it is the current location or does not exist; then name stays unchanged.
    if (answer.compare(0, c_LocationPrefixSize, c_LocationPrefix) != 0) {
        if (!answer.empty()) {
            name = answer;
        }
        return;
    }
    const std::string location = answer.substr(c_LocationPrefixSize);
    if (location == m_pGameState->GetCurrentLocationName()) {
        return;
    }
    if (const zyn::RefCounterPtr<Location> other = m_pGameState->GetLocationManager().FindLocation(location)) {
        name = other->GetSettings().GetCadiEnvironment();
    }
}

// The old screen is left before the new one is joined, so the object never listens to two screens
// at once.
void GameScriptCallbacks::FollowScreen(LocationScreen * screen)
{
    if (m_pLocationScreen) {
        m_pLocationScreen->GetScreenEvents().RemoveSink(*this);
    }
    m_pLocationScreen = screen;
    if (screen) {
        screen->GetScreenEvents().AddSink(*this);
    }
}

void GameScriptCallbacks::OnLocationEntered(GameState &, Location & location)
{
    // A location whose screen is not a LocationScreen leaves the object listening to no screen.
    FollowScreen(dynamic_cast<LocationScreen *>(location.GetScreen()));
}

void GameScriptCallbacks::OnLocationLeaving(GameState &, Location *)
{
    FollowScreen(nullptr);
}

void GameScriptCallbacks::OnSnippetFunctionCalled(GameState &, const SnippetFunctionCall & call)
{
    // Every snippet's callbacks hear each call; only the one whose name matches runs it.
    if (call.snippetName != m_Name) {
        return;
    }
    Guarded([&] {
        ScriptHookCall hook(*m_pMachine, call.functionName.c_str(), static_cast<int>(call.arguments.size()));
        if (!hook.IsReady()) {
            return;
        }
        for (const std::string & argument : call.arguments) {
            hook.Push(argument);
        }
        // No result is read. A refusal queues the whole event again, with a copy of the call, for
        // the next turn.
        hook.Call(0);
        if (hook.GetResult() == ScriptHookCall::e_Result::Refused) {
            Defer([this, call] { OnSnippetFunctionCalled(*m_pGameState, call); });
        }
    });
}

void GameScriptCallbacks::OnStateFlagChanged(GameState &, const std::string & name)
{
    Hook("OnStateFlagChanged", name);
}

void GameScriptCallbacks::OnGameTimeChanged(GameState &, double seconds)
{
    Hook("OnGameTimeChanged", seconds);
}

void GameScriptCallbacks::OnUIElementClicked(const std::string & name)
{
    Hook("OnUIElementClicked", name);
}

} // namespace TarnelCore
