#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/runtime/ScriptBudget.h"

namespace zyn {

// The script state on whose account the engine does the work of something that its call
// made, in the frames after the call: the budget that counts the state's time and the state.
// An empty account is the engine's own work, charged to no script.
class ScriptWorkAccount {
public:
    ScriptWorkAccount() = default;
    ScriptWorkAccount(ScriptBudget & budget, const void * state) : m_pBudget(&budget), m_pState(state) {}

    // The account of the script whose code runs on the calling thread now (a host function
    // that it called makes something); empty while none runs or the game takes its turns for
    // a script that waits. Reads no clock.
    static ScriptWorkAccount Current();

    // While one lives, what the calling thread makes is the game's own even inside a script's
    // call: state that the game keeps, saves and shows again at a load (the level's music),
    // made anew only when the saved value changes, so that a call cannot pile it up.
    class GameOwned {
    public:
        GameOwned();
        ~GameOwned();
        GameOwned(const GameOwned &) = delete;
        GameOwned & operator=(const GameOwned &) = delete;
    };

    bool IsEmpty() const { return !m_pBudget; }
    ScriptBudget * GetBudget() const { return m_pBudget.Get(); }
    const void * GetState() const { return m_pState; }
    // The state was stopped for the budget's limits: what it made should end rather than cost
    // more frames.
    bool IsStopped() const { return m_pBudget && m_pBudget->IsStoppedForItsShare(m_pState); }

    bool operator==(const ScriptWorkAccount & other) const
    {
        return m_pBudget == other.m_pBudget && m_pState == other.m_pState;
    }
    bool operator!=(const ScriptWorkAccount & other) const { return !(*this == other); }

private:
    RefCounterPtr<ScriptBudget> m_pBudget;
    const void * m_pState = nullptr;
};

} // namespace zyn
