/*
 * Copies all twelve volume terms when made; Restore writes them back through the state's own
 * setter, so only changed terms fire events, and only when a device exists.
 */
#include "engine/sound/SoundVolumeSnapshot.h"

namespace zyn {

SoundVolumeSnapshot::SoundVolumeSnapshot(Sound & sound) : m_Sound(sound)
{
    for (int type = 0; type < c_SoundTypeCount; ++type) {
        for (int term = 0; term < c_VolumeTermCount; ++term) {
            m_Volumes[type][term] = sound.m_Volumes[type][term];
        }
    }
}

void SoundVolumeSnapshot::Restore()
{
    for (int type = 0; type < c_SoundTypeCount; ++type) {
        for (int term = 0; term < c_VolumeTermCount; ++term) {
            m_Sound.StoreVolumeTerm(type, term, m_Volumes[type][term]);
        }
    }
}

} // namespace zyn
