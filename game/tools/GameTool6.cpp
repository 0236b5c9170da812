/*
 * Configures the shared time shift with a clock rate of 0, so the level clock gets no time; its
 * end starts a separate end sound.
 */
#include "game/tools/GameTool6.h"

namespace TarnelCore {
namespace {

const GameToolTimeShiftStyle c_TimeFreeze = {"tool_6", "TimeProgressBarFreeze", "timefreeze", "timefreeze_end", false,
                                             0.0f};

} // namespace

GameTool6::GameTool6(GameToolManager & manager) : GameToolTimeShift(manager, c_TimeFreeze) {}

} // namespace TarnelCore
