#pragma once

#include <string>

namespace zyn {
class ScreenManager;
}

namespace TarnelCore {
class GameState;
}

namespace Brim {

// Hands a word of the cheat console to the debug cheats, which another part of the game
// provides, so that the game object does not depend on how they are built.
void ExecuteGameCheat(TarnelCore::GameState & state, const std::string & word, zyn::ScreenManager & manager);

} // namespace Brim
