#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/flow/GameWaitedOp.h"

#include <string>

namespace TarnelCore {

class GameState;

// Waited for by the state name: done once the flag of that name is set or the value of that
// name is not empty.
class StateFlagWaitedOp : public GameWaitedOp {
public:
    StateFlagWaitedOp(GameState & state, const std::string & name);
    ~StateFlagWaitedOp() override;

    const char * GetName() const override { return m_Name.c_str(); }
    bool IsDone() const override;

private:
    zyn::RefCounterPtr<GameState> m_pState;
    std::string m_Name;
};

} // namespace TarnelCore
