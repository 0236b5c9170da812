#pragma once

#include "engine/runtime/RefCounter.h"

namespace zyn {

// One playing instance of one sound file. A player starts paused; Stop is final.
class AudioPlayer : public RefCounter {
public:
    // Starts or resumes.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    // Position and total length in seconds; either pointer may be null. False, writing
    // nothing, when the length is not known.
    virtual bool GetPlayPosition(float * position, float * length) = 0;
    // True once a player that does not loop has played out, or after Stop.
    virtual bool IsFinished() = 0;
    // 0 silent to 1 full; other values are clamped.
    virtual void SetVolume(float volume) = 0;
    virtual float GetVolume() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool IsLooped() const = 0;
};

} // namespace zyn
