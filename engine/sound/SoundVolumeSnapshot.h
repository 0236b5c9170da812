#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/sound/Sound.h"

namespace zyn {

// The volume terms of the sound state at one moment, to be written back when the player
// cancels a change.
class SoundVolumeSnapshot : public RefCounter {
public:
    explicit SoundVolumeSnapshot(Sound & sound);

    // Writes back every term that differs, each with its own volume event.
    void Restore();

private:
    Sound & m_Sound;
    float m_Volumes[c_SoundTypeCount][c_VolumeTermCount];
};

} // namespace zyn
