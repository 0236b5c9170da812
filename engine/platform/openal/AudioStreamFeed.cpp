/*
 * Holds the decoded sound between the refill thread and one player. Chunks are m_ChunkFrames
 * frames long, and up to c_ChunksAhead are decoded ahead. m_Chunks and m_Ended are shared under
 * m_Mutex. Decoding runs outside the lock, so TakeChunk on the player's thread is not held up by
 * the decoder.
 */
#include "engine/platform/openal/AudioStreamFeed.h"

namespace zyn::impl {

AudioStreamFeed::AudioStreamFeed(SoundFileBytes bytes, bool loop)
    : m_Decoder(std::move(bytes)),
      m_ChunkFrames(static_cast<std::size_t>(static_cast<float>(m_Decoder.GetRate()) * c_ChunkSeconds) + 1),
      m_Loop(loop)
{
    // m_ChunkFrames is rate × 0.5 + 1: 22051 frames at 44100 Hz. A decoder that failed to open has
    // rate 0 and still gets 1 frame per chunk.
    DecodeChunk();
}

bool AudioStreamFeed::NeedsData() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return !m_Ended && m_Chunks.size() < c_ChunksAhead;
}

bool AudioStreamFeed::DecodeAhead()
{
    // A cancelled feed decodes nothing more, so Run can go to sleep.
    if (m_Cancelled || !NeedsData()) {
        return false;
    }
    DecodeChunk();
    return true;
}

void AudioStreamFeed::DecodeChunk()
{
    std::vector<std::int16_t> chunk;
    chunk.reserve(m_ChunkFrames * m_Decoder.GetChannels());
    std::size_t frames = m_Decoder.Read(m_ChunkFrames, chunk);
    bool ended = false;
    // A short read means the end of the stream or an error. A looping feed rewinds and fills the
    // rest of the chunk.
    while (frames < m_ChunkFrames && !ended) {
        // A looping stream goes on from its start; one that gives nothing after a rewind
        // ends all the same, so that an empty file cannot spin.
        const bool restarted = m_Loop && m_Decoder.Rewind();
        const std::size_t more = restarted ? m_Decoder.Read(m_ChunkFrames - frames, chunk) : 0;
        frames += more;
        ended = more == 0;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    // An empty read is not queued, so TakeChunk never hands out a chunk with no samples.
    if (!chunk.empty()) {
        m_Chunks.push_back(std::move(chunk));
    }
    // Set on every chunk, so IsDrained also waits for the chunks already queued to be taken.
    m_Ended = ended;
}

bool AudioStreamFeed::TakeChunk(std::vector<std::int16_t> & samples)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Chunks.empty()) {
        return false;
    }
    samples = std::move(m_Chunks.front());
    m_Chunks.pop_front();
    return true;
}

bool AudioStreamFeed::IsDrained() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Ended && m_Chunks.empty();
}

} // namespace zyn::impl
