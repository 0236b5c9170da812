#include "engine/runtime/ScriptWorkCharge.h"

#include "engine/runtime/ScriptClock.h"

namespace zyn {

bool ScriptWorkCharge::Switch(const ScriptWorkAccount & account)
{
    const bool stopped = account.IsStopped();
    const ScriptWorkAccount & next = stopped ? ScriptWorkAccount() : account;
    if (next == m_Account) {
        return !stopped;
    }
    const double now = ScriptClock::ThreadSeconds();
    if (!m_Account.IsEmpty()) {
        m_Account.GetBudget()->ChargeEngineWork(m_Account.GetState(), now - m_Since);
    }
    m_Account = next;
    m_Since = now;
    return !stopped;
}

} // namespace zyn
