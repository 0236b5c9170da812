#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/sound/CadiSoundEngine.h"
#include "engine/sound/Sound.h"

#include <string>
#include <vector>

namespace zyn {

// The game's one piece of music at a time, kept as a stack of music events so that a popup
// with music of its own gives the music below back when it closes. Every change fades the
// old music out and the new one in; the same event staying on top is not restarted.
class GameSound {
public:
    // The tag of every music cue.
    static const char * const c_MusicTag;

    // Reads the main music from "framework/TMusic/MainMusic"; none when it is not set.
    explicit GameSound(CadiSoundEngine & engine);
    // Stops every music on the stack at once.
    ~GameSound();
    GameSound(const GameSound &) = delete;
    GameSound & operator=(const GameSound &) = delete;

    CadiSoundEngine & CadiEngine() const { return *m_pEngine; }
    static Sound & GlobalSound() { return Sound::Instance(); }

    // Plays the event (the main music for an empty name) on top of the stack.
    void PushPlayMusic(const std::string & event);
    // Removes the top music and plays the one below, if any.
    void PopMusic();

    const std::vector<std::string> & GetMusicStack() const { return m_MusicStack; }
    const std::string & GetMainMusic() const { return m_MainMusic; }

private:
    // Fades the playing music out and, unless event is empty, event in.
    void ChangeMusic(const std::string & event);

    RefCounterPtr<CadiSoundEngine> m_pEngine;
    std::vector<std::string> m_MusicStack;
    std::string m_MainMusic;
};

} // namespace zyn
