/*
 * Gives the front end's links their forms in this build: no choose-level screen, no update of it,
 * and cheat words only logged as warnings.
 */
#include "frontend/FrontEndLinks.h"

#include "engine/runtime/FrameworkLog.h"
#include "engine/screens/TModalScreen.h"

namespace Brim {

zyn::ScreenRefCounterPtr<zyn::TModalScreen> CreateChooseLevelScreen(TarnelCore::TutorialPopup *, zyn::ScreenManager &,
                                                                    TarnelCore::GameState *, zyn::ProgressInfo)
{
    // A default-constructed pointer is the null that stands for the game having no level choice.
    return zyn::ScreenRefCounterPtr<zyn::TModalScreen>();
}

void UpdateChooseLevelScreen(zyn::TModalScreen &, zyn::ProgressInfo)
{
}

void ExecuteGameCheat(TarnelCore::GameState &, const std::string & word, zyn::ScreenManager &)
{
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning, "Debug cheats are not part of this build: " + word);
}

} // namespace Brim
