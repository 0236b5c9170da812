#pragma once

#include <cstdint>

namespace zyn {

// The layout of a decoded sound stream as its decoder gives it.
struct AudioParameters {
    std::uint8_t channels = 0;
    int rate = 0;
    std::uint8_t bitsPerSample = 16;
    // Samples over all channels that the decoder buffers: one second of sound.
    int bufferSize = 0;
};

} // namespace zyn
