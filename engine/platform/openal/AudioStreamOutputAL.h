#pragma once

#include "engine/platform/AudioStreamOutput.h"
#include "engine/platform/openal/AudioDeviceAL.h"
#include "engine/platform/openal/ChannelLayoutAL.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zyn::impl {

// A streaming source with two buffers on the process's shared OpenAL device. Only the source
// and the buffers are its own; the device and context stay open while any user holds them.
class AudioStreamOutputAL : public AudioStreamOutput {
public:
    // Null when no device opens, OpenAL has no format for the channels (see ChannelLayoutAL)
    // or the source or buffers cannot be made. bits is 8 or 16.
    static RefCounterPtr<AudioStreamOutput> Create(int channels, int rate, int bits);

    ~AudioStreamOutputAL() override;
    AudioStreamOutputAL(const AudioStreamOutputAL &) = delete;
    AudioStreamOutputAL & operator=(const AudioStreamOutputAL &) = delete;

    int GetQueuedCount() const override;
    int GetProcessedCount() const override;
    bool QueueBuffer(int index, const void * samples, unsigned bytes) override;
    bool RequeueProcessedBuffer(const void * samples, unsigned bytes) override;
    bool Play() override;
    void Pause() override;
    void Stop() override;
    bool IsSourcePlaying() const override;
    void SetVolume(float volume) override;
    float GetVolume() const override;
    void SetOffset(float seconds) override;

private:
    AudioStreamOutputAL(std::shared_ptr<AudioDeviceAL> device, const ChannelLayoutAL & layout, int rate, int bits,
                        int format);
    bool Fill(unsigned buffer, const void * samples, unsigned bytes);
    int GetSourceInt(int parameter) const;

    std::shared_ptr<AudioDeviceAL> m_pDevice;
    const ChannelLayoutAL & m_Layout;
    int m_Rate;
    int m_Bits;
    int m_Format;
    unsigned m_Source = 0;
    unsigned m_Buffers[c_BufferCount] = {0, 0};
    std::vector<std::uint8_t> m_Arranged;
};

} // namespace zyn::impl
