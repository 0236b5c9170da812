/*
 * Gives the account of the script running on the calling thread, kept empty while any GameOwned
 * guard lives on this thread.
 */
#include "engine/runtime/ScriptWorkAccount.h"

namespace zyn {
namespace {

// Per-thread nesting count of GameOwned guards, so an inner guard ending leaves the outer one in
// force.
thread_local int t_GameOwnedDepth = 0;

} // namespace

ScriptWorkAccount ScriptWorkAccount::Current()
{
    if (t_GameOwnedDepth > 0) {
        return ScriptWorkAccount();
    }
    const void * state = nullptr;
    ScriptBudget * budget = ScriptBudget::RunningOnThread(state);
    return budget ? ScriptWorkAccount(*budget, state) : ScriptWorkAccount();
}

ScriptWorkAccount::GameOwned::GameOwned()
{
    ++t_GameOwnedDepth;
}

ScriptWorkAccount::GameOwned::~GameOwned()
{
    --t_GameOwnedDepth;
}

} // namespace zyn
