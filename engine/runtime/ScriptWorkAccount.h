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
    static ScriptWorkAccount Current()
    {
        const void * state = nullptr;
        ScriptBudget * budget = ScriptBudget::RunningOnThread(state);
        return budget ? ScriptWorkAccount(*budget, state) : ScriptWorkAccount();
    }

    bool IsEmpty() const { return !m_pBudget; }
    ScriptBudget * GetBudget() const { return m_pBudget.Get(); }
    const void * GetState() const { return m_pState; }
    // The state passed its frame bound: what it made should end rather than cost more frames.
    bool IsStopped() const { return m_pBudget && m_pBudget->IsFramesPassed(m_pState); }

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
