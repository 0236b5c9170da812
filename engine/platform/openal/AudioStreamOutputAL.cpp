/*
 * Streams PCM that its caller supplies through a source with two buffers. The caller fills both
 * buffers by index with QueueBuffer and calls Play. After that it refills whichever buffer OpenAL
 * has finished with, using RequeueProcessedBuffer. Samples go through ChannelLayoutAL, which
 * reorders or mixes them into m_Arranged unless the layout passes them through. The output holds
 * the shared AudioDeviceAL, so the device and context outlive its source. Volume maps 0 to 1 onto
 * the source's minimum and maximum gain.
 */
#include "engine/platform/openal/AudioStreamOutputAL.h"

#include <AL/al.h>

#include <algorithm>

namespace zyn::impl {

RefCounterPtr<AudioStreamOutput> AudioStreamOutputAL::Create(int channels, int rate, int bits)
{
    const ChannelLayoutAL * layout = ChannelLayoutAL::Find(channels);
    // Only channel counts in the layout table, 8 or 16 bits, and a positive rate are accepted.
    if (!layout || (bits != 8 && bits != 16) || rate <= 0) {
        return nullptr;
    }
    std::shared_ptr<AudioDeviceAL> device = AudioDeviceAL::Acquire();
    if (!device) {
        return nullptr;
    }
    // Format names are resolved at run time; a name the implementation does not know gives 0 or
    // -1.
    const ALenum format = alGetEnumValue(layout->GetFormatName(bits));
    if (format == 0 || format == -1) {
        return nullptr;
    }
    // The object exists before any OpenAL name is made, so each early return below frees what was
    // made through the destructor.
    RefCounterPtr<AudioStreamOutputAL> output(new AudioStreamOutputAL(device, *layout, rate, bits, format));
    alGetError();
    alGenBuffers(c_BufferCount, output->m_Buffers);
    if (alGetError() != AL_NO_ERROR) {
        // Zeroed so the destructor skips names from the failed call.
        std::fill(std::begin(output->m_Buffers), std::end(output->m_Buffers), 0u);
        return nullptr;
    }
    alGenSources(1, &output->m_Source);
    if (alGetError() != AL_NO_ERROR) {
        // With the source at 0, the destructor skips it but still deletes the buffers.
        output->m_Source = 0;
        return nullptr;
    }
    alSourcei(output->m_Source, AL_SOURCE_RELATIVE, AL_TRUE);
    return output;
}

AudioStreamOutputAL::AudioStreamOutputAL(std::shared_ptr<AudioDeviceAL> device, const ChannelLayoutAL & layout,
                                         int rate, int bits, int format)
    : m_pDevice(std::move(device)), m_Layout(layout), m_Rate(rate), m_Bits(bits), m_Format(format)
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
        // Skips names that are zero or that OpenAL does not know as buffers.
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

// Example: 2 queued and 1 processed leaves 1 buffer still waiting to play.
int AudioStreamOutputAL::GetQueuedCount() const
{
    // OpenAL counts the played buffers among the queued ones until they are taken back.
    return GetSourceInt(AL_BUFFERS_QUEUED) - GetSourceInt(AL_BUFFERS_PROCESSED);
}

int AudioStreamOutputAL::GetProcessedCount() const
{
    return GetSourceInt(AL_BUFFERS_PROCESSED);
}

bool AudioStreamOutputAL::Fill(unsigned buffer, const void * samples, unsigned bytes)
{
    const void * data = samples;
    if (!m_Layout.IsPassThrough()) {
        m_Layout.Arrange(samples, bytes, m_Bits, m_Arranged);
        data = m_Arranged.data();
        bytes = static_cast<unsigned>(m_Arranged.size());
    }
    // Clears old errors so the result reflects only this upload and queue.
    alGetError();
    alBufferData(buffer, m_Format, data, static_cast<ALsizei>(bytes), m_Rate);
    ALuint name = buffer;
    alSourceQueueBuffers(m_Source, 1, &name);
    return alGetError() == AL_NO_ERROR;
}

bool AudioStreamOutputAL::QueueBuffer(int index, const void * samples, unsigned bytes)
{
    // The index must name one of the c_BufferCount buffers made in Create.
    if (index < 0 || index >= c_BufferCount) {
        return false;
    }
    return Fill(m_Buffers[index], samples, bytes);
}

bool AudioStreamOutputAL::RequeueProcessedBuffer(const void * samples, unsigned bytes)
{
    // With no processed buffer, nothing is unqueued and the samples are not used.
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
    // A stopped source counts all its queued buffers as processed, so this empties the queue for a
    // fresh QueueBuffer.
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
    // Example: with a minimum of 0.2, a maximum of 1 and a volume of 0.5, the gain is 0.2 + 0.8 ×
    // 0.5 = 0.6.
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
    // An empty gain range would divide by zero.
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
