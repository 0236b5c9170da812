/*
 * Decodes Ogg Vorbis from shared bytes in memory through vorbisfile's custom callbacks. A
 * MemoryCursor is the read position that the callbacks advance. The constructor opens the stream
 * and reads its channels, rate and length. Read pulls signed 16-bit little-endian interleaved
 * frames through ov_read. Rewind seeks back to PCM frame 0. If opening fails, m_pState is reset;
 * if the layout is not supported, the state is kept but m_Open stays false, so Read and Rewind do
 * nothing.
 */
#include "engine/platform/openal/VorbisMemoryDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zyn::impl {

namespace {

// The decoder's place in its bytes.
struct MemoryCursor {
    // Points into the vector that m_Bytes keeps alive.
    const std::vector<unsigned char> * bytes = nullptr;
    std::size_t position = 0;
};

size_t ReadBytes(void * buffer, size_t size, size_t count, void * source)
{
    auto & state = *static_cast<MemoryCursor *>(source);
    const std::size_t left = state.bytes->size() - state.position;
    // Gives only whole items, as fread does. Example: size 4, 10 bytes left, count 5 → 2 items and
    // 8 bytes.
    const std::size_t items = size == 0 ? 0 : std::min(count, left / size);
    if (items == 0) {
        return 0;
    }
    std::memcpy(buffer, state.bytes->data() + state.position, items * size);
    state.position += items * size;
    return items;
}

int SeekBytes(void * source, ogg_int64_t offset, int origin)
{
    auto & state = *static_cast<MemoryCursor *>(source);
    ogg_int64_t base = 0;
    if (origin == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(state.position);
    } else if (origin == SEEK_END) {
        base = static_cast<ogg_int64_t>(state.bytes->size());
    }
    const ogg_int64_t target = base + offset;
    // A target before the start or past the end is refused; the exact end is allowed.
    if (target < 0 || target > static_cast<ogg_int64_t>(state.bytes->size())) {
        return -1;
    }
    state.position = static_cast<std::size_t>(target);
    return 0;
}

long TellBytes(void * source)
{
    return static_cast<long>(static_cast<MemoryCursor *>(source)->position);
}

// The most holes skipped within one Read before it stops.
constexpr int c_MaxHoles = 64;

} // namespace

struct VorbisMemoryDecoder::State {
    OggVorbis_File file{};
    MemoryCursor cursor;
};

VorbisMemoryDecoder::VorbisMemoryDecoder(SoundFileBytes bytes) : m_Bytes(std::move(bytes)), m_pState(new State)
{
    m_pState->cursor.bytes = m_Bytes.get();
    // No close callback: the bytes belong to m_Bytes, so there is nothing to close.
    const ov_callbacks callbacks = {ReadBytes, SeekBytes, nullptr, TellBytes};
    if (ov_open_callbacks(&m_pState->cursor, &m_pState->file, nullptr, 0, callbacks) != 0) {
        // Reset so that the destructor does not call ov_clear on a file that never opened.
        m_pState.reset();
        return;
    }
    const vorbis_info * info = ov_info(&m_pState->file, -1);
    // Only one or two channels are accepted. The state is kept so that the destructor clears it.
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1) {
        return;
    }
    m_Channels = info->channels;
    m_Rate = static_cast<int>(info->rate);
    const ogg_int64_t total = ov_pcm_total(&m_pState->file, -1);
    // vorbisfile reports an unknown length as a negative value, which becomes -1 here.
    m_FrameCount = total < 0 ? -1 : total;
    m_Open = true;
}

VorbisMemoryDecoder::~VorbisMemoryDecoder()
{
    if (m_pState) {
        ov_clear(&m_pState->file);
    }
}

std::size_t VorbisMemoryDecoder::Read(std::size_t frameCount, std::vector<std::int16_t> & samples)
{
    if (!m_Open) {
        return 0;
    }
    const std::size_t start = samples.size();
    // The buffer grows to the full request first and is trimmed to what was decoded below.
    samples.resize(start + frameCount * m_Channels);
    std::size_t frames = 0;
    int holes = 0;
    while (frames < frameCount) {
        int section = 0;
        char * target = reinterpret_cast<char *>(samples.data() + start + frames * m_Channels);
        // The byte count is remaining frames × channels × 2, capped at 65536. Example: 1000 stereo
        // frames → 4000 bytes.
        const int wanted = static_cast<int>(std::min<std::size_t>((frameCount - frames) * m_Channels * 2, 1 << 16));
        // The arguments ask for little-endian, 2-byte, signed samples; the result is a byte count.
        const long got = ov_read(&m_pState->file, target, wanted, 0, 2, 1, &section);
        // A gap in the data is skipped; a stream of nothing but gaps ends.
        if (got == OV_HOLE && ++holes < c_MaxHoles) {
            continue;
        }
        const vorbis_info * info = ov_info(&m_pState->file, section);
        // A chained stream whose later part changes the layout ends here.
        if (got <= 0 || !info || info->channels != m_Channels) {
            break;
        }
        // Bytes back to frames: 4000 / (2 × 2) = 1000.
        frames += static_cast<std::size_t>(got) / (2 * m_Channels);
    }
    samples.resize(start + frames * m_Channels);
    return frames;
}

bool VorbisMemoryDecoder::Rewind()
{
    return m_Open && ov_pcm_seek(&m_pState->file, 0) == 0;
}

} // namespace zyn::impl
