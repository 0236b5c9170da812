#pragma once

#include <string>

namespace TarnelCore {

// Ends the game screen's loop with a result code that tells the game runner and the script
// waits what to do next. Within one loop the highest code requested wins.
class GameScreenLoopController {
public:
    virtual ~GameScreenLoopController() = default;

    // An equal code replaces the argument; a lower one is ignored.
    virtual void EndLoop(int code, const std::string & argument) = 0;
    virtual int GetLoopResult() const = 0;
    virtual std::string GetLoopArgument() const = 0;
};

} // namespace TarnelCore
