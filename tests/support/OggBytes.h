#pragma once

#include <vector>

namespace zyn::test {

// An Ogg Vorbis file of a sine tone (silence with frequency 0), encoded in memory with
// libvorbisenc.
std::vector<unsigned char> EncodeOggTone(float seconds, float frequency, int rate = 22050, int channels = 1);

} // namespace zyn::test
