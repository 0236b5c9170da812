#pragma once

#include "engine/platform/AudioStreamOutput.h"
#include "engine/runtime/RefCounter.h"
#include "engine/sound/Sound.h"
#include "engine/video/AudioParameters.h"

namespace zyn {

// Plays a movie's sound, handed over in chunks that belong to points of the movie clock.
// Chunks that arrive after their time are dropped; two are queued at most. Its volume
// follows the sound-effects volume until the owner gives it one of its own. Without a
// sound device, or while sound is disabled, it is silent and drops every chunk.
class AudioRenderer : public virtual RefCounter, public SoundEventSink {
public:
    explicit AudioRenderer(const AudioParameters & parameters);
    // Plays through output; null makes a silent output.
    AudioRenderer(const AudioParameters & parameters, RefCounterPtr<AudioStreamOutput> output);
    ~AudioRenderer() override;
    AudioRenderer(const AudioRenderer &) = delete;
    AudioRenderer & operator=(const AudioRenderer &) = delete;

    // False when there is no output or the device refuses.
    bool Play();
    void Pause();
    // Empties the queue: the next chunk starts afresh at the clock.
    void Stop();
    bool IsPlaying() const;

    // Offers count interleaved samples that begin at chunkTime of the stream while the clock
    // stands at clockTime. True when the chunk was queued or dropped for good; false when it
    // must be offered again later (the queue is full, or it lies ahead of the clock and
    // nothing plays yet).
    bool BufferData(const void * samples, unsigned count, double chunkTime, double clockTime);

    float GetVolume() const;
    // From now on the sound-effects volume no longer changes this output.
    void SetVolumePersonal(float volume);

    void OnSoundVolumeChanged(Sound & sound, e_SoundType type) override;

private:
    bool IsInitialized() const { return m_pOutput.Get() != nullptr; }
    void StopListening();

    AudioParameters m_Parameters;
    int m_ChunkCount = 0;
    bool m_Playing = false;
    bool m_Listening = false;
    RefCounterPtr<AudioStreamOutput> m_pOutput;
};

} // namespace zyn
