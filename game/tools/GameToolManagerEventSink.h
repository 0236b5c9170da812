#pragma once

#include <string>

namespace TarnelCore {

class GameToolManager;

// Listener of the tool manager, told of every tool the player applies.
class GameToolManagerEventSink {
public:
    virtual ~GameToolManagerEventSink() = default;

    virtual void OnToolApplied(GameToolManager & /*manager*/, const std::string & /*tool*/) {}
};

} // namespace TarnelCore
