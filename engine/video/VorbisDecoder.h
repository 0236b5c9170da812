#pragma once

#include "engine/video/AudioParameters.h"
#include "engine/video/BasicDecoder.h"

#include <vorbis/codec.h>

#include <cstdint>
#include <vector>

namespace zyn::impl {

// The sound stream of a movie: decodes Vorbis packets into a buffer of one second of
// interleaved 16-bit samples.
class VorbisDecoder : public BasicDecoder {
public:
    // Streams outside these bounds are not opened.
    static constexpr int c_MaxChannels = 8;
    static constexpr int c_MaxRate = 192000;

    explicit VorbisDecoder(int serialNumber);
    ~VorbisDecoder() override;

    // Seconds of sound taken out of the decoder so far (buffered or not).
    float GetCurrentTime() const override;
    void ResetPosition() override;

    const AudioParameters & GetAudioParameters() const { return m_Parameters; }
    // Fills the buffer from the packets in the stream state; true once it is full, false
    // when more pages are needed.
    bool FillBuffer();
    bool IsBufferFull() const;
    int GetBufferedCount() const { return m_BufferedCount; }
    const std::int16_t * GetBuffer() const { return m_Buffer.data(); }
    void EmptyBuffer() { m_BufferedCount = 0; }

protected:
    void ResetHeaders() override;
    bool DecodeDataPacket(ogg_packet & packet) override;
    bool DecodeHeaderPacket(ogg_packet & packet) override;

private:
    void ClearSynthesis();
    // Moves up to the free room of decoded frames into the buffer; false when none waited.
    bool TakeDecodedFrames();

    vorbis_info m_Info;
    vorbis_comment m_Comment;
    vorbis_dsp_state m_Dsp;
    vorbis_block m_Block;
    bool m_SynthesisReady = false;
    AudioParameters m_Parameters;
    std::vector<std::int16_t> m_Buffer;
    int m_BufferedCount = 0;
};

} // namespace zyn::impl
