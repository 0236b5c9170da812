#pragma once

#include "engine/runtime/ProgressInfo.h"
#include "engine/screens/ScreenRefCounterPtr.h"

#include <string>

namespace zyn {
class ScreenManager;
class TModalScreen;
} // namespace zyn

namespace TarnelCore {
class GameState;
class TutorialPopup;
} // namespace TarnelCore

namespace Brim {

// The front end's ways into screens and commands that other parts of the game provide, one
// function each, so that the game object does not depend on how they are built.

// The choice of a level of the current box; null while the game has none.
zyn::ScreenRefCounterPtr<zyn::TModalScreen> CreateChooseLevelScreen(TarnelCore::TutorialPopup * tutorialTemplate,
                                                                    zyn::ScreenManager & manager,
                                                                    TarnelCore::GameState * state,
                                                                    zyn::ProgressInfo progress);
// Brings the choice of a level up to date for the current box.
void UpdateChooseLevelScreen(zyn::TModalScreen & screen, zyn::ProgressInfo progress);
// The debug cheats' handling of a cheat word.
void ExecuteGameCheat(TarnelCore::GameState & state, const std::string & word, zyn::ScreenManager & manager);

} // namespace Brim
