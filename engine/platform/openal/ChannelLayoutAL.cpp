/*
 * Maps interleaved samples of 1 to 8 channels onto OpenAL buffer formats. Find picks a row from a
 * static table. Arrange rewrites each frame: every output channel reads the stream channel named
 * in order, or writes silence for -1. In the three-channel row, the centre channel is mixed into
 * the first two outputs. 8-bit samples are scaled to the 16-bit range for mixing and back when
 * written.
 */
#include "engine/platform/openal/ChannelLayoutAL.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zyn::impl {

namespace {

// Each row gives the stream channels, the output channels, the two format names, the source of
// each output channel and the channel shared as centre.
const ChannelLayoutAL c_Layouts[] = {
    {1, 1, "AL_FORMAT_MONO8", "AL_FORMAT_MONO16", {0}, -1},
    {2, 2, "AL_FORMAT_STEREO8", "AL_FORMAT_STEREO16", {0, 1}, -1},
    {3, 2, "AL_FORMAT_STEREO8", "AL_FORMAT_STEREO16", {0, 2}, 1},
    {4, 4, "AL_FORMAT_QUAD8", "AL_FORMAT_QUAD16", {0, 1, 2, 3}, -1},
    {5, 6, "AL_FORMAT_51CHN8", "AL_FORMAT_51CHN16", {0, 2, 1, -1, 3, 4}, -1},
    {6, 6, "AL_FORMAT_51CHN8", "AL_FORMAT_51CHN16", {0, 2, 1, 5, 3, 4}, -1},
    {7, 7, "AL_FORMAT_61CHN8", "AL_FORMAT_61CHN16", {0, 2, 1, 6, 5, 3, 4}, -1},
    {8, 8, "AL_FORMAT_71CHN8", "AL_FORMAT_71CHN16", {0, 2, 1, 7, 5, 6, 3, 4}, -1},
};

// The centre goes into each side 3 dB down, and both parts are scaled so that full-scale
// sides and centre together still fit.
const float c_SideWeight = 1.0f / (1.0f + std::sqrt(0.5f));
// Worked example: the side weight is about 0.586 and the centre weight about 0.414, so full-scale
// side and centre add to 32767 × 1.0 and do not clip.
const float c_CentreWeight = std::sqrt(0.5f) / (1.0f + std::sqrt(0.5f));

// Samples as signed 16-bit values; 8-bit samples are unsigned around 128.
int ReadSample(const std::uint8_t * at, int bits)
{
    if (bits == 8) {
        // Example: an 8-bit 0 becomes -32768 and 255 becomes 32512.
        return (at[0] - 128) * 256;
    }
    std::int16_t value = 0;
    // memcpy reads a 16-bit value in native byte order from any alignment.
    std::memcpy(&value, at, sizeof value);
    return value;
}

void WriteSample(std::uint8_t * at, int bits, int value)
{
    if (bits == 8) {
        // Division truncates toward zero, so -32768 gives 0 and 0 gives 128, 8-bit silence.
        at[0] = static_cast<std::uint8_t>(value / 256 + 128);
        return;
    }
    const auto sample = static_cast<std::int16_t>(value);
    std::memcpy(at, &sample, sizeof sample);
}

} // namespace

const ChannelLayoutAL * ChannelLayoutAL::Find(int channels)
{
    const auto found = std::find_if(std::begin(c_Layouts), std::end(c_Layouts),
                                    [channels](const ChannelLayoutAL & layout) { return layout.channels == channels; });
    // Returns a pointer into the static table, which lives as long as the program.
    return found == std::end(c_Layouts) ? nullptr : found;
}

bool ChannelLayoutAL::IsPassThrough() const
{
    // Only rows with the same channel count, no centre and an identity order pass through.
    if (outputChannels != channels || centre >= 0) {
        return false;
    }
    for (int channel = 0; channel < channels; ++channel) {
        if (order[channel] != channel) {
            return false;
        }
    }
    return true;
}

void ChannelLayoutAL::Arrange(const void * samples, unsigned bytes, int bits, std::vector<std::uint8_t> & output) const
{
    const unsigned sampleBytes = static_cast<unsigned>(bits / 8);
    const unsigned frameBytes = sampleBytes * static_cast<unsigned>(channels);
    const unsigned outputFrameBytes = sampleBytes * static_cast<unsigned>(outputChannels);
    // A trailing partial frame is dropped. Example: 16-bit stereo from three channels, 100 bytes →
    // 16 frames of 6 bytes → 64 output bytes.
    const unsigned frames = bytes / frameBytes;
    output.resize(static_cast<std::size_t>(frames) * outputFrameBytes);
    const auto * source = static_cast<const std::uint8_t *>(samples);
    for (unsigned frame = 0; frame < frames; ++frame) {
        const std::uint8_t * in = source + frame * frameBytes;
        std::uint8_t * out = output.data() + frame * outputFrameBytes;
        for (int channel = 0; channel < outputChannels; ++channel) {
            const int from = order[channel];
            // A silent output channel is written as 0, which becomes 128 for 8-bit samples.
            int value = from < 0 ? 0 : ReadSample(in + from * sampleBytes, bits);
            if (centre >= 0 && channel < 2) {
                const long mixed =
                    std::lround(value * c_SideWeight + ReadSample(in + centre * sampleBytes, bits) * c_CentreWeight);
                // Clamped to the 16-bit range before it is written.
                value = static_cast<int>(std::clamp(mixed, -32768L, 32767L));
            }
            WriteSample(out + channel * sampleBytes, bits, value);
        }
    }
}

} // namespace zyn::impl
