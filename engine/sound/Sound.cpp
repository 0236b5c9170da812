/*
 * Holds the process's sound state: the device taken at construction, the enabled flag, and a table
 * of volume terms per type whose product is that type's volume. Setters tell the sinks only on a
 * real change and only when a device exists.
 */
#include "engine/sound/Sound.h"

#include "engine/platform/openal/AudioDeviceAL.h"
#include "engine/sound/SoundLog.h"
#include "engine/sound/SoundVolumeSnapshot.h"

namespace zyn {

Sound & Sound::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<Sound>();
}

void Sound::OpenDeviceAhead()
{
    impl::AudioDeviceAL::OpenAhead();
}

Sound::Sound() : m_pDevice(impl::AudioDeviceAL::Acquire()), m_HardwareAvailable(m_pDevice != nullptr)
{
    for (auto & terms : m_Volumes) {
        for (float & term : terms) {
            term = 1.0f;
        }
        // Every term starts at 1 except the player's own, which starts at 0.7, or at 0 without a
        // device.
        terms[static_cast<int>(e_VolumeTerm::User)] = m_HardwareAvailable ? c_DefaultVolume : 0.0f;
    }
    if (!m_HardwareAvailable) {
        WriteSoundRecord(e_LogRecord::Error, "Sound hardware is not available.");
    }
}

void Sound::EnableSound(bool enable)
{
    // A repeated call changes nothing and fires nothing.
    if (enable == m_Enabled) {
        return;
    }
    m_Enabled = enable;
    if (m_HardwareAvailable) {
        Signal(&SoundEventSink::OnSoundEnabledStateChanged, *this);
    }
}

void Sound::SetVolume(e_SoundType type, float value, e_VolumeTerm term)
{
    StoreVolumeTerm(static_cast<int>(type), static_cast<int>(term), value);
}

void Sound::StoreVolumeTerm(int type, int term, float value)
{
    float & stored = m_Volumes[type][term];
    // An unchanged value sends no event, which keeps a snapshot restore from signalling terms that
    // did not move.
    if (stored == value) {
        return;
    }
    stored = value;
    if (m_HardwareAvailable) {
        Signal(&SoundEventSink::OnSoundVolumeChanged, *this, static_cast<e_SoundType>(type));
    }
}

float Sound::GetVolume(e_SoundType type) const
{
    const float * terms = m_Volumes[static_cast<int>(type)];
    float volume = terms[0];
    // User 0.7 with Term1 0.5 and the other terms at 1 gives 0.35.
    for (int term = 1; term < c_VolumeTermCount; ++term) {
        volume *= terms[term];
    }
    return volume;
}

float Sound::GetVolumeTerm(e_SoundType type, e_VolumeTerm term) const
{
    return m_Volumes[static_cast<int>(type)][static_cast<int>(term)];
}

RefCounterPtr<SoundVolumeSnapshot> Sound::CreateVolumeSnapshot()
{
    return RefCounterPtr<SoundVolumeSnapshot>(new SoundVolumeSnapshot(*this));
}

e_SoundType StringToSoundType(const std::string & text)
{
    if (text == "music") {
        return e_SoundType::Music;
    }
    if (text == "environment") {
        return e_SoundType::Environment;
    }
    return e_SoundType::Effects;
}

} // namespace zyn
