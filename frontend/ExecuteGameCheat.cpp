/*
 * Logs each cheat word as a warning and leaves the game state and screens untouched.
 */
#include "frontend/ExecuteGameCheat.h"

#include "engine/runtime/FrameworkLog.h"

namespace Brim {

void ExecuteGameCheat(TarnelCore::GameState &, const std::string & word, zyn::ScreenManager &)
{
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning, "Debug cheats are not part of this build: " + word);
}

} // namespace Brim
