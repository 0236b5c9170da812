#pragma once

#include <cstdint>
#include <vector>

namespace zyn::impl {

// How interleaved samples in Vorbis channel order reach an OpenAL buffer format. OpenAL-soft's
// multi-channel formats order their speakers differently; three and five channels have no
// format of their own: three (left, centre, right) are mixed down to stereo, five are played
// as 5.1 with a silent low-frequency channel.
struct ChannelLayoutAL {
    static constexpr int c_MaxChannels = 8;

    // The layout for a stream of that many channels; null when OpenAL cannot play it.
    static const ChannelLayoutAL * Find(int channels);

    // The name of the OpenAL format for 8- or 16-bit samples, for alGetEnumValue.
    const char * GetFormatName(int bits) const { return bits == 8 ? format8 : format16; }
    // True when the samples go to OpenAL as they are.
    bool IsPassThrough() const;
    // Writes the whole frames among bytes of samples (8 or 16 bits each) in the format's
    // layout to output, replacing what it held.
    void Arrange(const void * samples, unsigned bytes, int bits, std::vector<std::uint8_t> & output) const;

    int channels;
    int outputChannels;
    const char * format8;
    const char * format16;
    // For each output channel, the stream channel that feeds it; -1 leaves it silent.
    int order[c_MaxChannels];
    // A stream channel shared between the first two output channels; -1 for none.
    int centre;
};

} // namespace zyn::impl
