#include "game/play/PlayGameMusic.h"

#include "engine/runtime/ScriptWorkAccount.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/sound/CadiSoundExec.h"
#include "engine/sound/GameSound.h"

namespace TarnelCore {

void PlayGameMusic(const std::string & music, const zyn::Screen & screen)
{
    const zyn::GameContext & context = screen.GetContext();
    if (!context.HasSound()) {
        return;
    }
    // The music is the game's saved state, though a script's call may choose it: it plays on
    // after that script is stopped, and choosing it again changes nothing.
    const zyn::ScriptWorkAccount::GameOwned owned;
    zyn::CadiSoundExec batch(context.GetSound().CadiEngine());
    batch.BatchStopSoundsWithTag(c_GameMusicTag, true);
    batch.BatchStartSound(music, c_GameMusicTag, true);
    batch.Run();
}

} // namespace TarnelCore
