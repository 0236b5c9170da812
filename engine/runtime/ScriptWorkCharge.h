#pragma once

#include "engine/runtime/ScriptWorkAccount.h"

namespace zyn {

// Measures the engine's work on things that scripts' calls made, while one pass of the
// engine's loop steps or draws them, and charges it to the accounts that made them
// (ScriptBudget::ChargeEngineWork). The pass names the account of each thing before its work
// (Switch); the budget's processor clock is read only where the account changes, so things of
// one account in a row cost two reads a pass, and the engine's own things none. What the pass
// does between two charged things counts for the first.
class ScriptWorkCharge {
public:
    ScriptWorkCharge() = default;
    explicit ScriptWorkCharge(const ScriptWorkAccount & account) { Switch(account); }
    // Charges the work since the last switch.
    ~ScriptWorkCharge() { Switch(ScriptWorkAccount()); }
    ScriptWorkCharge(const ScriptWorkCharge &) = delete;
    ScriptWorkCharge & operator=(const ScriptWorkCharge &) = delete;

    // The work from now on is the account's; false, and the work is nobody's, when the
    // account's state was stopped by its frame bound: the caller ends the thing instead.
    bool Switch(const ScriptWorkAccount & account);

private:
    ScriptWorkAccount m_Account;
    double m_Since = 0.0;
};

} // namespace zyn
