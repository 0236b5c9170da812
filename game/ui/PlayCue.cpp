/*
 * Starts a named sound event on the context's sound engine, or returns null when the context has
 * no sound.
 */
#include "game/ui/PlayCue.h"

#include "engine/screens/GameContext.h"
#include "engine/sound/GameSound.h"

namespace TarnelCore {

zyn::CadiSound * PlayCue(const zyn::GameContext & context, const std::string & event)
{
    if (!context.HasSound()) {
        return nullptr;
    }
    return context.GetSound().CadiEngine().StartSound(event, false);
}

} // namespace TarnelCore
