#pragma once

#include "engine/platform/AudioFactory.h"

#include <map>
#include <string>
#include <vector>

namespace zyn::test {

// A player whose clock the test moves: it plays its length in test seconds and tells the
// position only when it was given a length.
class ScriptedPlayer : public AudioPlayer {
public:
    // A negative length means the length is not known.
    ScriptedPlayer(const std::string & file, float length) : file(file), length(length) {}

    void Play() override { playing = !stopped; }
    void Stop() override
    {
        stopped = true;
        playing = false;
    }
    void Pause() override { playing = false; }
    bool GetPlayPosition(float * outPosition, float * outLength) override;
    bool IsFinished() override { return stopped || ended; }
    void SetVolume(float value) override { volume = value; }
    float GetVolume() const override { return volume; }
    void SetLoop(bool value) override { loop = value; }
    bool IsLooped() const override { return loop; }

    // Moves a playing player on by seconds; the end of a length that is not known is never
    // reached here (the test ends it with `ended`).
    void Advance(float seconds);

    std::string file;
    float length;
    float position = 0.0f;
    float volume = 1.0f;
    bool loop = false;
    bool playing = false;
    bool stopped = false;
    bool ended = false;
};

// A back end that knows the lengths of its files and keeps every player it made.
class ScriptedAudioFactory : public AudioFactory {
public:
    RefCounterPtr<AudioPlayer> CreatePlayer(const std::string & fileName) override;
    void PreloadSound(const std::string & fileName) override { preloaded.push_back(fileName); }

    void Advance(float seconds);
    // The players of a file, oldest first.
    std::vector<ScriptedPlayer *> PlayersOf(const std::string & file) const;
    // The files of the players made so far, in order.
    std::vector<std::string> CreatedFiles() const;

    // Files that exist, with their lengths (negative: not known).
    std::map<std::string, float> lengths;
    std::vector<RefCounterPtr<ScriptedPlayer>> players;
    std::vector<std::string> preloaded;
};

} // namespace zyn::test
