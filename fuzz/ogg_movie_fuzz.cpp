// Opens arbitrary bytes as an Ogg movie and decodes it as the movie player does: pictures
// converted to every output layout, sound in one-second buffers, a seek back and a rewind.
// Every step must end, whatever the pages, headers and packets claim.
#include "engine/graphics/pictures/Image.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/video/OggMovie.h"
#include "engine/video/TheoraDecoder.h"
#include "engine/video/VorbisDecoder.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Bounded, so that a stream that claims hours costs no more than some seconds.
constexpr int c_MaxPictures = 300;
constexpr int c_MaxSeconds = 30;

void Play(zyn::impl::OggMovie & movie)
{
    zyn::impl::TheoraDecoder * theora = movie.GetTheora();
    if (theora) {
        zyn::Image images[] = {zyn::Image(1, 1, zyn::e_PixelType::RGBX8), zyn::Image(1, 1, zyn::e_PixelType::Luminance)};
        for (int picture = 0; picture < c_MaxPictures && movie.DecodeVideoFrame(); ++picture) {
            theora->RequestLowerPostProcessing();
            theora->GetCurrentFrame(images[picture % 2]);
        }
    }
    if (zyn::impl::VorbisDecoder * vorbis = movie.GetVorbis()) {
        const zyn::AudioParameters & parameters = vorbis->GetAudioParameters();
        if (parameters.channels < 1 || parameters.channels > 8 || parameters.rate < 1 || parameters.rate > 192000) {
            std::abort();
        }
        unsigned count = 0;
        for (int second = 0; second < c_MaxSeconds && movie.FillAudio(); ++second) {
            movie.TakeAudio(nullptr, count);
            if (count > static_cast<unsigned>(parameters.bufferSize)) {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::RefCounterPtr<zyn::MemoryInputStream> stream(
        new zyn::MemoryInputStream(data, static_cast<unsigned>(size), "fuzz.ogv"));
    zyn::impl::OggMovie movie;
    movie.Attach(*stream);
    if (!movie.Open()) {
        return 0;
    }
    Play(movie);
    if (movie.GetTheora()) {
        movie.SeekToFrame(1);
    }
    if (movie.Rewind()) {
        Play(movie);
    }
    return 0;
}
