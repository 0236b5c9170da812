/*
 * Charges the processor time since the last switch to the account being left, then starts timing
 * the new one.
 */
#include "engine/runtime/ScriptWorkCharge.h"

namespace zyn {

bool ScriptWorkCharge::Switch(const ScriptWorkAccount & account)
{
    const bool stopped = account.IsStopped();
    // A stopped state's work is charged to nobody, so switching to it ends timing as an empty
    // account would.
    const ScriptWorkAccount next = stopped ? ScriptWorkAccount() : account;
    if (next == m_Account) {
        return !stopped;
    }
    if (!m_Account.IsEmpty()) {
        ScriptBudget & budget = *m_Account.GetBudget();
        budget.ChargeEngineWork(m_Account.GetState(), budget.ThreadSeconds() - m_Since);
    }
    m_Account = next;
    if (!m_Account.IsEmpty()) {
        m_Since = m_Account.GetBudget()->ThreadSeconds();
    }
    return !stopped;
}

} // namespace zyn
