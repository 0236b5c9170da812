/*
 * Configures the shared time shift with a clock rate of 0.5, so each level second takes two real
 * ones; its end stops the sound it started.
 */
#include "game/tools/GameTool4.h"

namespace TarnelCore {
namespace {

const GameToolTimeShiftStyle c_TimeLapse = {"tool_4", "TimeProgressBarSlow", "timelapse", "timelapse", true, 0.5f};

} // namespace

GameTool4::GameTool4(GameToolManager & manager) : GameToolTimeShift(manager, c_TimeLapse) {}

} // namespace TarnelCore
