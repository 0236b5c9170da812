// Decodes arbitrary bytes as an Ogg Vorbis sound file held in memory, as the audio back end
// does: opening may fail, reading must end and never deliver more than the stream states.
#include "engine/platform/openal/VorbisMemoryDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// libvorbisfile 1.3.7 loses its list of stream serial numbers when the headers of a file
// fail part-way (8 bytes per failed open); that is the library's, not the decoder's.
extern "C" const char * __lsan_default_suppressions()
{
    return "leak:libvorbisfile.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    auto bytes = std::make_shared<const std::vector<unsigned char>>(data, data + size);
    zyn::impl::VorbisMemoryDecoder decoder(bytes);
    if (!decoder.IsOpen()) {
        return 0;
    }
    if (decoder.GetChannels() < 1 || decoder.GetChannels() > 2 || decoder.GetRate() < 1) {
        std::abort();
    }
    std::vector<std::int16_t> samples;
    // Bounded, so that a stream that claims hours of sound costs no more than a minute.
    constexpr std::size_t c_MaxFrames = 60 * 48000;
    std::size_t frames = 0;
    for (std::size_t got = 1; got > 0 && frames < c_MaxFrames; frames += got) {
        samples.clear();
        got = decoder.Read(4096, samples);
        if (samples.size() != got * static_cast<std::size_t>(decoder.GetChannels())) {
            std::abort();
        }
    }
    if (decoder.Rewind()) {
        samples.clear();
        decoder.Read(1024, samples);
    }
    return 0;
}
