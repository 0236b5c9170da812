#pragma once

#include "engine/platform/AudioPlayer.h"
#include "engine/runtime/RefCounter.h"

#include <functional>
#include <string>
#include <vector>

namespace zyn {

// The audio back end: makes players of sound files. The files come whole from an
// AudioFileSource, which the layer that knows the resources provides.
class AudioFactory : public RefCounter {
public:
    // A new player for the file, paused; null when the file cannot be had or played.
    virtual RefCounterPtr<AudioPlayer> CreatePlayer(const std::string & fileName) = 0;
    // Loads and keeps the file's sound so that later players start without delay.
    virtual void PreloadSound(const std::string & fileName) = 0;
};

// Fills bytes with the whole file of a sound name and answers true, or answers false when
// there is no such file. Called on the thread that asks the factory for a player.
using AudioFileSource = std::function<bool(const std::string & fileName, std::vector<unsigned char> & bytes)>;

} // namespace zyn
