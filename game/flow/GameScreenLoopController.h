#pragma once

#include <string>

namespace TarnelCore {

// Why a loop of the game screen ended. Within one loop the highest code wins, so the order
// of the values matters: a navigation the player asked for outranks a finished wait.
enum e_LoopCode : int {
    // Nothing asked: the script's waits look again.
    LoopNone = 0,
    // The level goes on: another pass of the play loop (a passage walked, the waits done).
    LoopContinue = 1,
    // The runner skips to the level named by the loop's argument.
    LoopSkipToLevel = 2,
    // The runner reloads the levels and rebuilds the location screen.
    LoopReloadLevels = 3,
    // The debug key: the level starts its script again.
    LoopRerunLevel = 4,
    LoopSettings = 5,
    LoopInstructions = 9,
    LoopMainMenu = 10,
    // The debug cheat plays another location; the runner neither saves nor drops the cheats.
    LoopJump = 12,
    // The window was suspended with unsaved play: the runner saves, then the level goes on.
    LoopSuspended = 13,
    LoopRestart = 14,
    LoopCloseProgram = 15,
    LoopChooseBox = 16,
    LoopChooseLevel = 17,
    LoopSkipLevel = 18,
};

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
