#pragma once

#include "engine/platform/AudioFactory.h"
#include "engine/sound/CadiSoundImpl.h"

#include <string>
#include <vector>

namespace zyn::impl {

// A cue that plays its files one after the other through at most two players. With Fade 1
// each file fades out over its end while the next one fades in.
class MultiCadiSound : public CadiSoundImpl {
public:
    // The longest cross-fade; shorter files cross-fade over half their length.
    static constexpr float c_CrossFadeSeconds = 5.0f;

    // With shuffle the order is drawn here, once, and kept for every round.
    MultiCadiSound(AudioFactory & factory, std::vector<std::string> files, bool shuffle, bool loop, int fade,
                   float eventVolume);

    void Play() override;
    void Pause() override;
    void Stop() override;
    void SetVolume(float volume) override;
    bool IsPlaying() const override { return m_Playing && !IsFinished(); }
    bool IsFinished() const override { return m_Index != -1 && !m_pCurrent && !m_pPrevious; }
    void Update(float frameTime) override;

    const std::vector<std::string> & GetFiles() const { return m_Files; }

private:
    bool IsCrossFading() const { return m_Fade == 1; }
    // Makes the player of the file at the index current; a failure is logged and leaves
    // no current player.
    void StartCurrent();
    bool ShouldSwitch();
    void SwitchToNext();
    void UpdatePrevious();
    void ApplyVolumes();
    // Calls the operation on the current and the previous player, where they exist.
    void ForBothPlayers(void (AudioPlayer::*action)());

    RefCounterPtr<AudioFactory> m_pFactory;
    std::vector<std::string> m_Files;
    bool m_Loop;
    int m_Fade;
    float m_EventVolume;
    float m_MasterVolume = 1.0f;
    float m_CrossFade = 1.0f;
    RefCounterPtr<AudioPlayer> m_pCurrent;
    RefCounterPtr<AudioPlayer> m_pPrevious;
    int m_Index = -1;
    bool m_Playing = false;
};

// Seconds over which a file of that length fades into the next: five, or half the file
// when that is shorter.
float CrossFadeSeconds(float length);

} // namespace zyn::impl
