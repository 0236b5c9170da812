#pragma once

#include "engine/platform/openal/AudioDeviceAL.h"
#include "engine/platform/openal/VorbisMemoryDecoder.h"

#include <cstdint>
#include <memory>

namespace zyn::impl {

// One sound file in memory. Short sounds are decoded whole into one OpenAL buffer that all
// their players share; long ones, and ones of unknown length, are streamed by each player.
class AudioClipAL {
public:
    // Sounds up to this long are decoded at once.
    static constexpr float c_MaxStaticSeconds = 10.0f;

    // The clip of an Ogg Vorbis file; null when the bytes do not decode or the device
    // refuses the buffer.
    static std::shared_ptr<AudioClipAL> Create(std::shared_ptr<AudioDeviceAL> device, SoundFileBytes bytes);

    ~AudioClipAL();
    AudioClipAL(const AudioClipAL &) = delete;
    AudioClipAL & operator=(const AudioClipAL &) = delete;

    bool IsStreamed() const { return m_Buffer == 0; }
    // The shared buffer of a short sound (an OpenAL buffer name).
    unsigned GetBuffer() const { return m_Buffer; }
    const SoundFileBytes & GetBytes() const { return m_Bytes; }
    int GetChannels() const { return m_Channels; }
    int GetRate() const { return m_Rate; }
    // -1 when not known.
    std::int64_t GetFrameCount() const { return m_FrameCount; }
    // The OpenAL sample format of 16-bit samples with the clip's channels.
    int GetFormat() const;

private:
    AudioClipAL(std::shared_ptr<AudioDeviceAL> device, SoundFileBytes bytes, const VorbisMemoryDecoder & decoder);
    bool DecodeToBuffer(VorbisMemoryDecoder & decoder);

    std::shared_ptr<AudioDeviceAL> m_pDevice;
    SoundFileBytes m_Bytes;
    int m_Channels;
    int m_Rate;
    std::int64_t m_FrameCount;
    unsigned m_Buffer = 0;
};

} // namespace zyn::impl
