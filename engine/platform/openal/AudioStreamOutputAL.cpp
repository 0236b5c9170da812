#include "engine/platform/openal/AudioStreamOutputAL.h"

#include <AL/al.h>

#include <algorithm>
#include <cstring>

namespace zyn::impl {

namespace {

struct ChannelLayout {
    int channels;
    const char * format8;
    const char * format16;
    // For each OpenAL channel, the Ogg Vorbis channel that feeds it.
    int order[8];
};

// More than two channels need OpenAL-soft's multi-channel formats, whose speaker order
// differs from Vorbis's. Three and five channels have no OpenAL format.
const ChannelLayout c_Layouts[] = {
    {1, "AL_FORMAT_MONO8", "AL_FORMAT_MONO16", {0}},
    {2, "AL_FORMAT_STEREO8", "AL_FORMAT_STEREO16", {0, 1}},
    {4, "AL_FORMAT_QUAD8", "AL_FORMAT_QUAD16", {0, 1, 2, 3}},
    {6, "AL_FORMAT_51CHN8", "AL_FORMAT_51CHN16", {0, 2, 1, 5, 3, 4}},
    {7, "AL_FORMAT_61CHN8", "AL_FORMAT_61CHN16", {0, 2, 1, 6, 5, 3, 4}},
    {8, "AL_FORMAT_71CHN8", "AL_FORMAT_71CHN16", {0, 2, 1, 7, 5, 6, 3, 4}},
};

const ChannelLayout * FindLayout(int channels)
{
    for (const ChannelLayout & layout : c_Layouts) {
        if (layout.channels == channels) {
            return &layout;
        }
    }
    return nullptr;
}

bool IsIdentityOrder(const ChannelLayout & layout)
{
    for (int i = 0; i < layout.channels; ++i) {
        if (layout.order[i] != i) {
            return false;
        }
    }
    return true;
}

} // namespace

RefCounterPtr<AudioStreamOutput> AudioStreamOutputAL::Create(int channels, int rate, int bits)
{
    const ChannelLayout * layout = FindLayout(channels);
    if (!layout || (bits != 8 && bits != 16) || rate <= 0) {
        return nullptr;
    }
    std::shared_ptr<AudioDeviceAL> device = AudioDeviceAL::Acquire();
    if (!device) {
        return nullptr;
    }
    const ALenum format = alGetEnumValue(bits == 8 ? layout->format8 : layout->format16);
    if (format == 0 || format == -1) {
        return nullptr;
    }
    RefCounterPtr<AudioStreamOutputAL> output(new AudioStreamOutputAL(device, channels, rate, bits, format));
    alGetError();
    alGenBuffers(c_BufferCount, output->m_Buffers);
    if (alGetError() != AL_NO_ERROR) {
        std::fill(std::begin(output->m_Buffers), std::end(output->m_Buffers), 0u);
        return nullptr;
    }
    alGenSources(1, &output->m_Source);
    if (alGetError() != AL_NO_ERROR) {
        output->m_Source = 0;
        return nullptr;
    }
    alSourcei(output->m_Source, AL_SOURCE_RELATIVE, AL_TRUE);
    return output;
}

AudioStreamOutputAL::AudioStreamOutputAL(std::shared_ptr<AudioDeviceAL> device, int channels, int rate, int bits,
                                         int format)
    : m_pDevice(std::move(device)), m_Channels(channels), m_Rate(rate), m_Bits(bits), m_Format(format)
{
}

AudioStreamOutputAL::~AudioStreamOutputAL()
{
    if (m_Source != 0) {
        alSourceStop(m_Source);
        alSourcei(m_Source, AL_BUFFER, 0);
        alDeleteSources(1, &m_Source);
    }
    for (ALuint buffer : m_Buffers) {
        if (buffer != 0 && alIsBuffer(buffer)) {
            alDeleteBuffers(1, &buffer);
        }
    }
}

int AudioStreamOutputAL::GetSourceInt(int parameter) const
{
    ALint value = 0;
    alGetSourcei(m_Source, parameter, &value);
    return value;
}

int AudioStreamOutputAL::GetQueuedCount() const
{
    return GetSourceInt(AL_BUFFERS_QUEUED);
}

int AudioStreamOutputAL::GetProcessedCount() const
{
    return GetSourceInt(AL_BUFFERS_PROCESSED);
}

bool AudioStreamOutputAL::Fill(unsigned buffer, const void * samples, unsigned bytes)
{
    const ChannelLayout & layout = *FindLayout(m_Channels);
    const void * data = samples;
    if (!IsIdentityOrder(layout)) {
        const unsigned sampleBytes = static_cast<unsigned>(m_Bits / 8);
        const unsigned frameBytes = sampleBytes * static_cast<unsigned>(m_Channels);
        bytes -= bytes % frameBytes;
        m_Arranged.resize(bytes);
        const auto * source = static_cast<const std::uint8_t *>(samples);
        for (unsigned frame = 0; frame < bytes; frame += frameBytes) {
            for (int channel = 0; channel < m_Channels; ++channel) {
                std::memcpy(&m_Arranged[frame + channel * sampleBytes],
                            source + frame + layout.order[channel] * sampleBytes, sampleBytes);
            }
        }
        data = m_Arranged.data();
    }
    alGetError();
    alBufferData(buffer, m_Format, data, static_cast<ALsizei>(bytes), m_Rate);
    ALuint name = buffer;
    alSourceQueueBuffers(m_Source, 1, &name);
    return alGetError() == AL_NO_ERROR;
}

bool AudioStreamOutputAL::QueueBuffer(int index, const void * samples, unsigned bytes)
{
    if (index < 0 || index >= c_BufferCount) {
        return false;
    }
    return Fill(m_Buffers[index], samples, bytes);
}

bool AudioStreamOutputAL::RequeueProcessedBuffer(const void * samples, unsigned bytes)
{
    if (GetProcessedCount() <= 0) {
        return false;
    }
    ALuint buffer = 0;
    alGetError();
    alSourceUnqueueBuffers(m_Source, 1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        return false;
    }
    return Fill(buffer, samples, bytes);
}

bool AudioStreamOutputAL::Play()
{
    alGetError();
    alSourcePlay(m_Source);
    return alGetError() == AL_NO_ERROR;
}

void AudioStreamOutputAL::Pause()
{
    alSourcePause(m_Source);
}

void AudioStreamOutputAL::Stop()
{
    alSourceStop(m_Source);
    for (int processed = GetProcessedCount(); processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_Source, 1, &buffer);
    }
}

bool AudioStreamOutputAL::IsSourcePlaying() const
{
    return GetSourceInt(AL_SOURCE_STATE) == AL_PLAYING;
}

void AudioStreamOutputAL::SetVolume(float volume)
{
    volume = std::clamp(volume, 0.0f, 1.0f);
    ALfloat least = 0.0f;
    ALfloat greatest = 1.0f;
    alGetSourcef(m_Source, AL_MIN_GAIN, &least);
    alGetSourcef(m_Source, AL_MAX_GAIN, &greatest);
    alSourcef(m_Source, AL_GAIN, least + (greatest - least) * volume);
}

float AudioStreamOutputAL::GetVolume() const
{
    ALfloat least = 0.0f;
    ALfloat greatest = 1.0f;
    ALfloat gain = 0.0f;
    alGetSourcef(m_Source, AL_MIN_GAIN, &least);
    alGetSourcef(m_Source, AL_MAX_GAIN, &greatest);
    alGetSourcef(m_Source, AL_GAIN, &gain);
    if (greatest <= least) {
        return 0.0f;
    }
    return (gain - least) / (greatest - least);
}

void AudioStreamOutputAL::SetOffset(float seconds)
{
    alSourcef(m_Source, AL_SEC_OFFSET, std::max(seconds, 0.0f));
}

} // namespace zyn::impl
