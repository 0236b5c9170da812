#pragma once

#include <string>

namespace zyn {
class CadiSound;
class GameContext;
} // namespace zyn

namespace TarnelCore {

// Starts the sound cue of the event on the context's sound engine; null when the context has
// no sound or the catalogue no cue for it. The engine's running list owns the cue.
zyn::CadiSound * PlayCue(const zyn::GameContext & context, const std::string & event);

} // namespace TarnelCore
