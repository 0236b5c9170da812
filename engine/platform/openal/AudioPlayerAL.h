#pragma once

#include "engine/platform/AudioPlayer.h"
#include "engine/platform/openal/AudioClipAL.h"
#include "engine/platform/openal/AudioRefillThread.h"
#include "engine/platform/openal/AudioStreamFeed.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace zyn::impl {

// A player on one OpenAL source. A short clip plays from its shared buffer; a long one is
// streamed through a few buffers of the player's own, which the player refills from its
// feed whenever it is asked about its state (the cue engine asks every frame).
class AudioPlayerAL : public AudioPlayer {
public:
    // Null when the device has no source left.
    static RefCounterPtr<AudioPlayer> Create(std::shared_ptr<AudioClipAL> clip);

    ~AudioPlayerAL() override;

    void Play() override;
    void Stop() override;
    void Pause() override;
    bool GetPlayPosition(float * position, float * length) override;
    bool IsFinished() override;
    void SetVolume(float volume) override;
    float GetVolume() const override { return m_Volume; }
    void SetLoop(bool loop) override;
    bool IsLooped() const override { return m_Loop; }

private:
    enum class e_State { Paused, Playing, Stopped };
    static constexpr int c_StreamBuffers = 4;

    AudioPlayerAL(std::shared_ptr<AudioClipAL> clip, unsigned source);
    bool StartStream();
    // Unqueues played buffers and queues the chunks the feed has ready.
    void Refill();
    int GetSourceState() const;

    std::shared_ptr<AudioClipAL> m_pClip;
    unsigned m_Source;
    e_State m_State = e_State::Paused;
    float m_Volume = 1.0f;
    bool m_Loop = false;

    // Streaming only.
    std::shared_ptr<AudioStreamFeed> m_pFeed;
    std::shared_ptr<AudioRefillThread> m_pRefill;
    std::vector<unsigned> m_FreeBuffers;
    std::vector<unsigned> m_AllBuffers;
    std::deque<std::int64_t> m_QueuedFrames;
    std::int64_t m_PlayedFrames = 0;
    std::vector<std::int16_t> m_Chunk;
};

} // namespace zyn::impl
