#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/RefCounter.h"

#include <memory>
#include <string>

namespace zyn {

enum class e_SoundType : int {
    Effects = 0,
    // Ambient sound; stored in the player's settings as "Background".
    Environment = 1,
    Music = 2,
};
constexpr int c_SoundTypeCount = 3;

// The factors of a type's volume. Term 0 is the player's own volume.
enum class e_VolumeTerm : int {
    User = 0,
    Term1 = 1,
    Term2 = 2,
    Term3 = 3,
};
constexpr int c_VolumeTermCount = 4;

class Sound;
class SoundVolumeSnapshot;
namespace impl {
class AudioDeviceAL;
}

class SoundEventSink {
public:
    virtual ~SoundEventSink() = default;
    virtual void OnSoundEnabledStateChanged(Sound &) {}
    virtual void OnSoundVolumeChanged(Sound &, e_SoundType) {}
};

// The process's sound state: whether a sound device is there, whether sound is enabled and
// the volume of each sound type as a product of four terms. Without a device every volume
// starts at 0 and no event is ever fired.
class Sound : public FrameworkSingleton, public EventSourceT<SoundEventSink> {
public:
    static constexpr float c_DefaultVolume = 0.7f;

    static Sound & Instance();
    // Starts opening the sound device on a thread of its own, so that the caller's next
    // steps (the window, the renderer) need not wait for the sound driver; the state made
    // by the first Instance takes the device.
    static void OpenDeviceAhead();

    bool IsSoundHardwareAvailable() const { return m_HardwareAvailable; }
    bool IsSoundEnabled() const { return m_HardwareAvailable && m_Enabled; }
    void EnableSound(bool enable);

    void SetVolume(e_SoundType type, float value, e_VolumeTerm term);
    float GetVolume(e_SoundType type) const;
    float GetVolumeTerm(e_SoundType type, e_VolumeTerm term) const;

    RefCounterPtr<SoundVolumeSnapshot> CreateVolumeSnapshot();

private:
    friend class zyn::FrameworkSingletonFactory;
    friend class SoundVolumeSnapshot;
    Sound();

    // Stores one term and tells the sinks when it changed.
    void StoreVolumeTerm(int type, int term, float value);

    // The device found at the start stays open for the players made after, which would
    // otherwise open it a second time.
    std::shared_ptr<impl::AudioDeviceAL> m_pDevice;
    bool m_HardwareAvailable;
    bool m_Enabled = true;
    float m_Volumes[c_SoundTypeCount][c_VolumeTermCount];
};

// "music" gives Music, "environment" Environment, every other text Effects; case matters.
e_SoundType StringToSoundType(const std::string & text);

} // namespace zyn
