/*
 * Plays one clip on one OpenAL source. A short clip binds the clip's shared buffer to the source.
 * A streamed clip gets c_StreamBuffers buffers of its own, filled from an AudioStreamFeed that the
 * shared AudioRefillThread decodes ahead. Refill runs on the player's thread from StartStream,
 * Play, IsFinished and GetPlayPosition: it takes played buffers back into m_FreeBuffers, queues
 * the chunks that are ready, and wakes the refill thread. m_QueuedFrames holds the frame count of
 * each queued buffer in queue order, so m_PlayedFrames plus the source's sample offset gives the
 * position. Stop and the destructor cancel the feed so that the refill thread drops it.
 */
#include "engine/platform/openal/AudioPlayerAL.h"

#include <AL/al.h>

#include <algorithm>

namespace zyn::impl {

RefCounterPtr<AudioPlayer> AudioPlayerAL::Create(std::shared_ptr<AudioClipAL> clip)
{
    // Clears any earlier error so that the check below sees only what alGenSources reported.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        return nullptr;
    }
    RefCounterPtr<AudioPlayerAL> player(new AudioPlayerAL(std::move(clip), source));
    // A short clip only binds the buffer; looping for it is the source's AL_LOOPING, set in
    // SetLoop.
    if (!player->m_pClip->IsStreamed()) {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(player->m_pClip->GetBuffer()));
        return player;
    }
    // When streaming cannot start, the player is released here and its destructor deletes the
    // source.
    if (!player->StartStream()) {
        return nullptr;
    }
    return player;
}

AudioPlayerAL::AudioPlayerAL(std::shared_ptr<AudioClipAL> clip, unsigned source)
    : m_pClip(std::move(clip)), m_Source(source)
{
    // A relative source at the default position of zero plays at the listener, with no 3D
    // placement.
    alSourcei(m_Source, AL_SOURCE_RELATIVE, AL_TRUE);
}

AudioPlayerAL::~AudioPlayerAL()
{
    // Only streamed players have a feed. Cancelling it lets the refill thread's CollectFeeds drop
    // it, and the wake makes that happen without waiting for other work.
    if (m_pFeed) {
        m_pFeed->Cancel();
        m_pRefill->Wake();
    }
    alSourceStop(m_Source);
    // Detaches the queued buffers from the source before they are deleted below.
    alSourcei(m_Source, AL_BUFFER, 0);
    alDeleteSources(1, &m_Source);
    if (!m_AllBuffers.empty()) {
        alDeleteBuffers(static_cast<ALsizei>(m_AllBuffers.size()), m_AllBuffers.data());
    }
}

bool AudioPlayerAL::StartStream()
{
    // On failure the list is left empty, so the destructor has no buffer names to delete.
    m_AllBuffers.assign(c_StreamBuffers, 0);
    alGenBuffers(c_StreamBuffers, m_AllBuffers.data());
    if (alGetError() != AL_NO_ERROR) {
        m_AllBuffers.clear();
        return false;
    }
    // All buffers start free; Refill moves them between the free list and the source's queue.
    m_FreeBuffers = m_AllBuffers;
    // The feed decodes its first chunk in its constructor, so the Refill below can queue sound
    // before the refill thread has run.
    m_pFeed = std::make_shared<AudioStreamFeed>(m_pClip->GetBytes(), m_Loop);
    m_pRefill = AudioRefillThread::Acquire();
    m_pRefill->AddFeed(m_pFeed);
    Refill();
    return true;
}

void AudioPlayerAL::Refill()
{
    if (!m_pFeed) {
        return;
    }
    ALint processed = 0;
    alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
    // Each processed buffer goes back to the free list, and its frames move from the queue count
    // to m_PlayedFrames, which keeps m_QueuedFrames paired with the source's queue.
    for (; processed > 0 && !m_QueuedFrames.empty(); --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_Source, 1, &buffer);
        m_PlayedFrames += m_QueuedFrames.front();
        m_QueuedFrames.pop_front();
        m_FreeBuffers.push_back(buffer);
    }
    bool took = false;
    // Fills buffers while both a free buffer and a ready chunk exist, so at most c_StreamBuffers
    // are queued.
    while (!m_FreeBuffers.empty() && m_pFeed->TakeChunk(m_Chunk)) {
        const ALuint buffer = m_FreeBuffers.back();
        m_FreeBuffers.pop_back();
        alBufferData(buffer, m_pClip->GetFormat(), m_Chunk.data(),
                     static_cast<ALsizei>(m_Chunk.size() * sizeof(std::int16_t)), m_pClip->GetRate());
        alSourceQueueBuffers(m_Source, 1, &buffer);
        // Frames per chunk: at 44100 Hz stereo, a chunk of 22051 frames is 44102 samples and 88204
        // bytes, and 44102 / 2 gives 22051 frames.
        m_QueuedFrames.push_back(static_cast<std::int64_t>(m_Chunk.size()) / m_pClip->GetChannels());
        took = true;
    }
    // Taking chunks may leave the feed below its read-ahead, so the refill thread is woken only
    // then.
    if (took) {
        m_pRefill->Wake();
    }
}

int AudioPlayerAL::GetSourceState() const
{
    ALint state = AL_INITIAL;
    alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    return state;
}

void AudioPlayerAL::Play()
{
    // A stopped player stays stopped, because its feed has already been cancelled.
    if (m_State == e_State::Stopped) {
        return;
    }
    m_State = e_State::Playing;
    // Refills first so that a streamed source has buffers queued when it starts.
    Refill();
    alSourcePlay(m_Source);
}

void AudioPlayerAL::Pause()
{
    if (m_State != e_State::Playing) {
        return;
    }
    m_State = e_State::Paused;
    alSourcePause(m_Source);
}

void AudioPlayerAL::Stop()
{
    // From here on IsFinished returns true at once.
    m_State = e_State::Stopped;
    alSourceStop(m_Source);
    if (m_pFeed) {
        m_pFeed->Cancel();
        m_pRefill->Wake();
    }
}

bool AudioPlayerAL::IsFinished()
{
    if (m_State == e_State::Stopped) {
        return true;
    }
    Refill();
    // A source that is still initial, playing or paused has not finished.
    if (GetSourceState() != AL_STOPPED) {
        return false;
    }
    // A short clip is done once its source stops. A streamed one is done only when nothing is left
    // queued after the refill and the feed has decoded and handed out its last chunk.
    if (!m_pFeed || (m_QueuedFrames.empty() && m_pFeed->IsDrained())) {
        return true;
    }
    // The frame loop stalled longer than the queue lasted: go on where the sound broke off.
    if (m_State == e_State::Playing) {
        // Restarts only a player that is meant to be playing.
        alSourcePlay(m_Source);
    }
    return false;
}

bool AudioPlayerAL::GetPlayPosition(float * position, float * length)
{
    const std::int64_t frames = m_pClip->GetFrameCount();
    // A negative frame count means the length is unknown, so no position is given.
    if (frames < 0) {
        return false;
    }
    Refill();
    const float rate = static_cast<float>(m_pClip->GetRate());
    if (length) {
        *length = static_cast<float>(frames) / rate;
    }
    if (position) {
        ALint offset = 0;
        alGetSourcei(m_Source, AL_SAMPLE_OFFSET, &offset);
        // Frames from fully played buffers plus the offset inside the current one.
        std::int64_t played = m_PlayedFrames + offset;
        if (frames > 0) {
            // Example: with 1000 frames and 2300 played, a looping player reports frame 300 and a
            // non-looping one reports frame 1000. A zero length skips the modulo.
            played = m_Loop ? played % frames : std::min(played, frames);
        }
        *position = static_cast<float>(played) / rate;
    }
    return true;
}

void AudioPlayerAL::SetVolume(float volume)
{
    // Written so that a NaN gives silence too.
    m_Volume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    alSourcef(m_Source, AL_GAIN, m_Volume);
}

void AudioPlayerAL::SetLoop(bool loop)
{
    // A streamed source is never set to AL_LOOPING. Instead the feed rewinds its decoder, so the
    // queue keeps getting new chunks.
    m_Loop = loop;
    if (m_pFeed) {
        m_pFeed->SetLoop(loop);
        return;
    }
    alSourcei(m_Source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

} // namespace zyn::impl
