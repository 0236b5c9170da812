#pragma once

#include "engine/platform/openal/VorbisMemoryDecoder.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace zyn::impl {

// The decoded sound ahead of one streamed player: the refill thread decodes chunks into it,
// the player takes them out on its own thread. Only memory and the decoder are touched on
// the refill thread.
class AudioStreamFeed {
public:
    // Chunks decoded ahead of the player, each of c_ChunkSeconds.
    static constexpr std::size_t c_ChunksAhead = 4;
    static constexpr float c_ChunkSeconds = 0.5f;

    // Decodes the first chunk at once, on the calling thread, so that playing can start
    // before the refill thread has run.
    AudioStreamFeed(SoundFileBytes bytes, bool loop);

    // Refill thread: decodes one chunk when fewer than c_ChunksAhead wait; returns whether
    // it decoded.
    bool DecodeAhead();

    // Player's thread: moves the oldest chunk into samples; false when none waits.
    bool TakeChunk(std::vector<std::int16_t> & samples);
    // Every chunk taken and the stream's end reached.
    bool IsDrained() const;
    void SetLoop(bool loop) { m_Loop = loop; }
    void Cancel() { m_Cancelled = true; }
    bool IsCancelled() const { return m_Cancelled; }

private:
    bool NeedsData() const;
    void DecodeChunk();

    VorbisMemoryDecoder m_Decoder;
    const std::size_t m_ChunkFrames;
    std::atomic<bool> m_Loop;
    std::atomic<bool> m_Cancelled{false};
    mutable std::mutex m_Mutex;
    std::deque<std::vector<std::int16_t>> m_Chunks;
    bool m_Ended = false;
};

} // namespace zyn::impl
