#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"
#include "game/ui/GameCheatEventSink.h"

#include <string>

namespace TarnelCore {

// A testers' tool that runs inside a level once the cheat console started it ("grind",
// "flag", "debug"). The in-game interface keeps the running ones and finds them by name.
class GameCheat : public virtual zyn::RefCounter, public zyn::EventSourceT<GameCheatEventSink> {
public:
    virtual std::string GetName() const = 0;
    // A cheat that is not active right after Start is dropped.
    virtual bool IsActive() const = 0;
    virtual void Start() = 0;
    // Stops the cheat without a signal: its owner is removing it.
    virtual void Stop() = 0;
};

} // namespace TarnelCore
