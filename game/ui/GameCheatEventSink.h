#pragma once

namespace TarnelCore {

class GameCheat;

// Hears a cheat that has ended by itself.
class GameCheatEventSink {
public:
    virtual ~GameCheatEventSink() = default;

    virtual void OnCheatStopped(GameCheat & /*cheat*/) {}
};

} // namespace TarnelCore
