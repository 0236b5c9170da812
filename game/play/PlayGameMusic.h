#pragma once

#include <string>

namespace zyn {
class Screen;
}

namespace TarnelCore {

// The tag of the cue that plays as the game's music.
constexpr const char * c_GameMusicTag = "gamemusic";

// Fades the running game music out and the named cue in, tagged as the game music, in one
// batch: a cue that already plays goes on. Nothing without sound.
void PlayGameMusic(const std::string & music, const zyn::Screen & screen);

} // namespace TarnelCore
