/*
 * Builds a sound clip from an Ogg Vorbis file held in memory. Create opens a decoder on the bytes
 * and reads its channels, rate and length. A clip of at most c_MaxStaticSeconds is decoded whole
 * into one OpenAL buffer; a longer clip, or one of unknown length, keeps m_Buffer at 0 and counts
 * as streamed. The clip holds the device, so the device stays alive until the destructor has
 * deleted the buffer.
 */
#include "engine/platform/openal/AudioClipAL.h"

#include <AL/al.h>

namespace zyn::impl {

AudioClipAL::AudioClipAL(std::shared_ptr<AudioDeviceAL> device, SoundFileBytes bytes,
                         const VorbisMemoryDecoder & decoder)
    : m_pDevice(std::move(device)), m_Bytes(std::move(bytes)), m_Channels(decoder.GetChannels()),
      m_Rate(decoder.GetRate()), m_FrameCount(decoder.GetFrameCount())
{
}

AudioClipAL::~AudioClipAL()
{
    if (m_Buffer != 0) {
        // m_Buffer is a plain unsigned so that the header needs no OpenAL include; the copy gives
        // alDeleteBuffers its ALuint.
        const ALuint buffer = m_Buffer;
        alDeleteBuffers(1, &buffer);
    }
}

std::shared_ptr<AudioClipAL> AudioClipAL::Create(std::shared_ptr<AudioDeviceAL> device, SoundFileBytes bytes)
{
    VorbisMemoryDecoder decoder(bytes);
    if (!decoder.IsOpen()) {
        return nullptr;
    }
    std::shared_ptr<AudioClipAL> clip(new AudioClipAL(std::move(device), std::move(bytes), decoder));
    // Example: at 44100 Hz the limit is 441000 frames; a frame count of -1 fails the first test,
    // so that clip streams.
    const std::int64_t staticLimit = static_cast<std::int64_t>(c_MaxStaticSeconds * static_cast<float>(clip->m_Rate));
    const bool isShort = clip->m_FrameCount >= 0 && clip->m_FrameCount <= staticLimit;
    if (isShort && !clip->DecodeToBuffer(decoder)) {
        return nullptr;
    }
    return clip;
}

bool AudioClipAL::DecodeToBuffer(VorbisMemoryDecoder & decoder)
{
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(m_FrameCount) * m_Channels);
    decoder.Read(static_cast<std::size_t>(m_FrameCount), samples);
    // A file whose stated length is longer than its data plays what it has; an empty one
    // still gets a (silent) sample so that a buffer exists.
    if (samples.empty()) {
        samples.assign(m_Channels, 0);
    }
    // Example: a stereo file that states 1000 frames but yields 1200 samples ends with 600 frames.
    m_FrameCount = static_cast<std::int64_t>(samples.size() / m_Channels);
    // Clears any earlier error, so the checks below see only the errors of these calls.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        return false;
    }
    alBufferData(buffer, GetFormat(), samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), m_Rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return false;
    }
    m_Buffer = buffer;
    return true;
}

int AudioClipAL::GetFormat() const
{
    return m_Channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

} // namespace zyn::impl
