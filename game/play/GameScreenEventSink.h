#pragma once

namespace TarnelCore {

class HOCollector;

// Told when the game screen binds a new hidden-object task.
class GameScreenEventSink {
public:
    virtual ~GameScreenEventSink() = default;
    virtual void OnHOTaskStarted(HOCollector & /*collector*/) {}
};

} // namespace TarnelCore
