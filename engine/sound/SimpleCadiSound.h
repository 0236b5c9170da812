#pragma once

#include "engine/platform/AudioFactory.h"
#include "engine/sound/CadiSoundImpl.h"

#include <string>

namespace zyn::impl {

// A cue of one file on one player.
class SimpleCadiSound : public CadiSoundImpl {
public:
    // Throws "Sound file absent or invalid: 'NAME'." when the back end gives no player.
    SimpleCadiSound(AudioFactory & factory, const std::string & fileName, float eventVolume, bool loop);

    void Play() override;
    void Pause() override;
    void Stop() override;
    void SetVolume(float volume) override;
    bool IsPlaying() const override { return m_Playing && !IsFinished(); }
    bool IsFinished() const override { return m_pPlayer->IsFinished(); }

private:
    RefCounterPtr<AudioPlayer> m_pPlayer;
    float m_EventVolume;
    bool m_Playing = false;
};

// The player of a file, or the exception that a cue reports for a file it cannot play.
RefCounterPtr<AudioPlayer> CreateCuePlayer(AudioFactory & factory, const std::string & fileName);

} // namespace zyn::impl
