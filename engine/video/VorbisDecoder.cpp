/*
 * Decodes one Vorbis sound stream into a buffer that holds one second of interleaved 16-bit
 * samples. The first three packets are headers and fill m_Info and m_Comment. After the third, the
 * synthesis state is created and the buffer is sized to channels times rate. FillBuffer then
 * alternates between two steps until the buffer is full or no packet waits: it drains decoded
 * frames into the buffer, and it pulls the next packet from the stream state. The caller reads the
 * samples and then calls EmptyBuffer. m_Position counts frames taken out, which GetCurrentTime
 * turns into seconds.
 */
#include "engine/video/VorbisDecoder.h"

#include <algorithm>
#include <cmath>

namespace zyn::impl {

VorbisDecoder::VorbisDecoder(int serialNumber) : BasicDecoder(serialNumber)
{
    vorbis_info_init(&m_Info);
    vorbis_comment_init(&m_Comment);
}

VorbisDecoder::~VorbisDecoder()
{
    ClearSynthesis();
    vorbis_comment_clear(&m_Comment);
    vorbis_info_clear(&m_Info);
}

void VorbisDecoder::ClearSynthesis()
{
    // The flag keeps the block and DSP state from being cleared before vorbis_synthesis_init has
    // run, and keeps them from being cleared twice when the destructor follows ResetHeaders.
    if (m_SynthesisReady) {
        vorbis_block_clear(&m_Block);
        vorbis_dsp_clear(&m_Dsp);
        m_SynthesisReady = false;
    }
}

void VorbisDecoder::ResetHeaders()
{
    ClearSynthesis();
    m_HeaderCount = 0;
    m_Parameters = AudioParameters();
    m_BufferedCount = 0;
    m_Position = 0;
    // Clearing and then re-initialising leaves empty info and comment structures, so a new
    // sequence of three headers can be read from the start.
    vorbis_comment_clear(&m_Comment);
    vorbis_info_clear(&m_Info);
    vorbis_info_init(&m_Info);
    vorbis_comment_init(&m_Comment);
}

void VorbisDecoder::ResetPosition()
{
    m_BufferedCount = 0;
    m_Position = 0;
    ResetStream();
    if (m_SynthesisReady) {
        // Restarting drops the decoded audio still held in the DSP state, so no sound from before
        // the reset is handed out after it.
        vorbis_synthesis_restart(&m_Dsp);
    }
}

float VorbisDecoder::GetCurrentTime() const
{
    return m_Parameters.rate > 0 ? static_cast<float>(m_Position) / static_cast<float>(m_Parameters.rate) : 0.0f;
}

bool VorbisDecoder::DecodeHeaderPacket(ogg_packet & packet)
{
    if (vorbis_synthesis_headerin(&m_Info, &m_Comment, &packet) != 0) {
        return false;
    }
    // Vorbis has three header packets; the first two only accumulate into m_Info and m_Comment.
    if (++m_HeaderCount < 3) {
        return true;
    }
    // Streams outside the channel and rate bounds are refused. The header count returns to zero,
    // so FillBuffer keeps failing while m_SynthesisReady stays false.
    if (m_Info.channels < 1 || m_Info.channels > c_MaxChannels || m_Info.rate < 1 || m_Info.rate > c_MaxRate ||
        vorbis_synthesis_init(&m_Dsp, &m_Info) != 0) {
        m_HeaderCount = 0;
        return false;
    }
    vorbis_block_init(&m_Dsp, &m_Block);
    m_SynthesisReady = true;
    // One second of samples: 2 channels at 44100 Hz gives 88200 entries.
    const std::size_t capacity = static_cast<std::size_t>(m_Info.channels) * static_cast<std::size_t>(m_Info.rate);
    m_Parameters.channels = static_cast<std::uint8_t>(m_Info.channels);
    m_Parameters.rate = static_cast<int>(m_Info.rate);
    m_Parameters.bitsPerSample = 16;
    m_Parameters.bufferSize = static_cast<int>(capacity);
    m_Buffer.assign(capacity, 0);
    m_BufferedCount = 0;
    return true;
}

bool VorbisDecoder::DecodeDataPacket(ogg_packet & packet)
{
    // A packet that does not synthesize is skipped, and the call still reports success.
    if (vorbis_synthesis(&m_Block, &packet) == 0) {
        vorbis_synthesis_blockin(&m_Dsp, &m_Block);
    }
    return true;
}

bool VorbisDecoder::IsBufferFull() const
{
    return m_BufferedCount >= static_cast<int>(m_Buffer.size());
}

bool VorbisDecoder::TakeDecodedFrames()
{
    float ** pcm = nullptr;
    const int ready = vorbis_synthesis_pcmout(&m_Dsp, &pcm);
    if (ready <= 0) {
        return false;
    }
    const int channels = m_Parameters.channels;
    // Frames are limited by the free room divided by the channel count: with 88200 entries, 88000
    // buffered and 2 channels, at most 100 frames fit.
    const int frames = std::min(ready, (static_cast<int>(m_Buffer.size()) - m_BufferedCount) / channels);
    std::int16_t * out = m_Buffer.data() + m_BufferedCount;
    for (int frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            // Scales to 16-bit with rounding and clamps out-of-range peaks: 1.0 becomes 32767, and
            // -1.2 clamps to -32768.
            const float sample = std::floor(pcm[channel][frame] * 32767.0f + 0.5f);
            *out++ = static_cast<std::int16_t>(std::clamp(sample, -32768.0f, 32767.0f));
        }
    }
    m_BufferedCount += frames * channels;
    // Only the copied frames are marked as read; the rest wait in the DSP state for the next call.
    vorbis_synthesis_read(&m_Dsp, frames);
    if (m_Dsp.granulepos >= 0) {
        // granulepos counts frames up to the end of the decoded data, so the frames still waiting
        // are subtracted: granulepos 1000, ready 300, taken 100 gives position 800.
        m_Position = m_Dsp.granulepos - (ready - frames);
    } else {
        m_Position += frames;
    }
    return true;
}

bool VorbisDecoder::FillBuffer()
{
    if (!m_SynthesisReady) {
        return false;
    }
    while (!IsBufferFull()) {
        if (TakeDecodedFrames()) {
            continue;
        }
        ogg_packet packet;
        // A result other than 1 means no whole packet is available, so false tells the caller to
        // supply more pages.
        if (ogg_stream_packetout(&GetStreamState(), &packet) != 1) {
            return false;
        }
        DecodePacket(packet);
        ReleaseConsumedPages();
    }
    return true;
}

} // namespace zyn::impl
