#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zyn::impl {

using SoundFileBytes = std::shared_ptr<const std::vector<unsigned char>>;

// Decodes an Ogg Vorbis file held in memory to interleaved 16-bit samples. It reads only
// its own bytes, so one decoder may work on another thread than the one that made it.
class VorbisMemoryDecoder {
public:
    explicit VorbisMemoryDecoder(SoundFileBytes bytes);
    ~VorbisMemoryDecoder();
    VorbisMemoryDecoder(const VorbisMemoryDecoder &) = delete;
    VorbisMemoryDecoder & operator=(const VorbisMemoryDecoder &) = delete;

    // False when the bytes are no Vorbis stream of one or two channels.
    bool IsOpen() const { return m_Open; }
    int GetChannels() const { return m_Channels; }
    int GetRate() const { return m_Rate; }
    // Sample frames of the whole stream; -1 when not known.
    std::int64_t GetFrameCount() const { return m_FrameCount; }

    // Appends up to frameCount frames to samples and returns the number of frames
    // appended; 0 at the end of the stream or on a decoding error.
    std::size_t Read(std::size_t frameCount, std::vector<std::int16_t> & samples);
    bool Rewind();

private:
    struct State;

    SoundFileBytes m_Bytes;
    std::unique_ptr<State> m_pState;
    bool m_Open = false;
    int m_Channels = 0;
    int m_Rate = 0;
    std::int64_t m_FrameCount = -1;
};

} // namespace zyn::impl
