// Decodes movies made by ffmpeg and compares pictures and sound with ffmpeg's own decoding.
#include "engine/graphics/pictures/Image.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/video/OggMovie.h"
#include "engine/video/TheoraDecoder.h"
#include "engine/video/VorbisDecoder.h"

#include "support/MovieFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace zyn {
namespace {

using test::MovieSpec;

// Holds the movie bytes, a memory stream over them and the movie. The constructor attaches the
// stream and opens the movie, and opened keeps the result so tests can assert on it.
struct OpenMovie {
    // The stream is given bytes.data() and bytes.size(). This works only because bytes is
    // declared, and so initialised, before stream, so the moved-in buffer is already in place when
    // the stream is made over it.
    explicit OpenMovie(std::vector<unsigned char> data)
        : bytes(std::move(data)), stream(new MemoryInputStream(bytes.data(), static_cast<unsigned>(bytes.size()), "movie"))
    {
        movie.Attach(*stream);
        // Open runs only after Attach, on the stream just attached. A failure is not thrown; it is
        // kept in opened.
        opened = movie.Open();
    }

    std::vector<unsigned char> bytes;
    RefCounterPtr<MemoryInputStream> stream;
    impl::OggMovie movie;
    bool opened = false;
};

// Saturates the fixed-point results to a byte, so overshoot past either end becomes 0 or 255.
std::uint8_t Clamp(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// BT.601 studio range in 15-bit fixed point, computed here from the coefficients.
void ExpectedPixel(int y, int cb, int cr, std::uint8_t * out)
{
    // For Y 16 the luma term is 38142*16 - 610265 = 7. With Cb and Cr at 128 every chroma term
    // cancels exactly (52298*128 = 6694144, 66126*128 = 8464128, 12812*128 = 1639936, 26640*128 =
    // 3409920), so R, G and B are 7 >> 15 = 0, which is black. For Y 235 the term is 8353105, and
    // 8353105 >> 15 = 254.
    const int luma = 38142 * y - 610265;
    // Sums below zero shift to negative results, which Clamp turns into 0. The shift drops the
    // fraction, so results round down.
    out[0] = Clamp((luma + 52298 * cr - 6694144) >> 15);
    out[1] = Clamp((luma + 1639936 - 12812 * cb + 3409920 - 26640 * cr) >> 15);
    out[2] = Clamp((luma + 66126 * cb - 8464128) >> 15);
    // The fourth byte is always 255, the X of RGBX8.
    out[3] = 255;
}

// One picture of ffmpeg's planar output converted to RGBX8.
std::vector<std::uint8_t> ExpectedPicture(const std::uint8_t * planes, int width, int height, int shiftX, int shiftY)
{
    // Chroma sizes round up, so 63x47 at 4:2:0 gives 32x24. ffmpeg's planes are packed without
    // padding: Y, then Cb, then Cr.
    const int chromaWidth = (width + (1 << shiftX) - 1) >> shiftX;
    const int chromaHeight = (height + (1 << shiftY) - 1) >> shiftY;
    const std::uint8_t * cbPlane = planes + width * height;
    const std::uint8_t * crPlane = cbPlane + chromaWidth * chromaHeight;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Each chroma sample serves 2^shiftX columns and 2^shiftY rows, so shifting the pixel
            // coordinates picks its sample.
            const int chroma = (row >> shiftY) * chromaWidth + (column >> shiftX);
            ExpectedPixel(planes[row * width + column], cbPlane[chroma], crPlane[chroma],
                          &out[(static_cast<std::size_t>(row) * width + column) * 4]);
        }
    }
    return out;
}

// A picture size, given both as ffmpeg's size string and as numbers that must agree with it, and a
// pixel format with its chroma shifts.
struct PictureCase {
    const char * size;
    const char * pixelFormat;
    int width;
    int height;
    int shiftX;
    int shiftY;
};

class OggMoviePictures : public ::testing::TestWithParam<PictureCase> {
};

TEST_P(OggMoviePictures, EqualTheConversionOfFfmpegsOwnPicturesOnceFullQuality)
{
    const PictureCase & c = GetParam();
    test::TempFolder folder;
    MovieSpec spec;
    spec.size = c.size;
    spec.pixelFormat = c.pixelFormat;
    ASSERT_TRUE(test::MakeMovie(folder / "m.ogv", spec));
    const std::vector<unsigned char> reference = test::DecodePicturesWithFfmpeg(folder / "m.ogv", c.pixelFormat);
    // The size of one reference picture is luma plus two rounded-up chroma planes. For 63x47 at
    // 4:2:0 that is 2961 + 2*32*24 = 4497 bytes. The check below confirms the reference holds only
    // whole pictures.
    const std::size_t pictureBytes =
        static_cast<std::size_t>(c.width) * c.height +
        2u * static_cast<std::size_t>((c.width + (1 << c.shiftX) - 1) >> c.shiftX) *
            static_cast<std::size_t>((c.height + (1 << c.shiftY) - 1) >> c.shiftY);
    ASSERT_EQ(reference.size() % pictureBytes, 0u);

    OpenMovie open(test::ReadBinaryFile(folder / "m.ogv"));
    ASSERT_TRUE(open.opened);
    impl::TheoraDecoder & theora = *open.movie.GetTheora();
    ASSERT_EQ(theora.GetWidth(), c.width);
    ASSERT_EQ(theora.GetHeight(), c.height);
    // The 1x1 image is expected to take the movie's size from GetCurrentFrame, as the width check
    // below asserts.
    Image image(1, 1, e_PixelType::RGBX8);
    std::size_t pictures = 0;
    while (open.movie.DecodeVideoFrame()) {
        // Frame numbers count from 0 in decode order.
        EXPECT_EQ(theora.GetCurrentFrame(), static_cast<std::int64_t>(pictures));
        // Post-processing is lowered once for every picture, before that picture is taken.
        theora.RequestLowerPostProcessing();
        theora.GetCurrentFrame(image);
        ASSERT_EQ(image.GetWidth(), c.width);
        // Post-processing reaches 0 after seven steps down; from then on the pictures are
        // the coded ones.
        if (pictures >= 7 && (pictures + 1) * pictureBytes <= reference.size()) {
            const std::vector<std::uint8_t> expected =
                ExpectedPicture(reference.data() + pictures * pictureBytes, c.width, c.height, c.shiftX, c.shiftY);
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), image.GetPixels())) << "picture " << pictures;
        }
        ++pictures;
    }
    EXPECT_EQ(theora.GetPostProcessingLevel(), 0);
    // Once decoding ends, the level must be 0 and the picture count must equal ffmpeg's.
    EXPECT_EQ(pictures, reference.size() / pictureBytes);
}

// The odd 63x47 size exercises rounding up of the chroma sizes. 4:2:2 and 4:4:4 cover the other
// two layouts.
INSTANTIATE_TEST_SUITE_P(Layouts, OggMoviePictures,
                         ::testing::Values(PictureCase{"64x48", "yuv420p", 64, 48, 1, 1},
                                           PictureCase{"63x47", "yuv420p", 63, 47, 1, 1},
                                           PictureCase{"64x48", "yuv422p", 64, 48, 1, 0},
                                           PictureCase{"66x50", "yuv444p", 66, 50, 0, 0}));

// Samples are collected interleaved. The loop runs one more take after FillAudio returns false, so
// samples buffered by the last fill are kept. Before each TakeAudio, the vector is grown by the
// buffered count, and TakeAudio writes into that new tail.
std::vector<short> DecodeAllSound(impl::OggMovie & movie)
{
    std::vector<short> samples;
    for (bool more = true; more;) {
        more = movie.FillAudio();
        const std::size_t start = samples.size();
        samples.resize(start + static_cast<std::size_t>(movie.GetVorbis()->GetBufferedCount()));
        unsigned count = 0;
        movie.TakeAudio(samples.data() + start, count);
    }
    return samples;
}

// The largest difference between the two where they overlap, at the frame offset (up to two
// long blocks either way) where they agree best; 65536 when they never do.
int WorstAlignedDifference(const std::vector<short> & ours, const std::vector<short> & theirs, int channels)
{
    // Any real difference between two shorts is at most 65535, so an offset that passes the
    // overlap check always lowers best.
    int best = 65536;
    // Offsets are in frames and are multiplied by channels, so channels stay aligned. The search
    // stops as soon as some offset differs by at most 1, the bound the test allows.
    for (long offset = -4096; offset <= 4096 && best > 1; ++offset) {
        const long shift = offset * channels;
        int worst = 0;
        std::size_t compared = 0;
        // The scan stops once worst exceeds best, because this offset can no longer win. compared
        // is then short, but such an offset would not lower best anyway.
        for (std::size_t i = 0; i < ours.size() && worst <= best; ++i) {
            const long j = static_cast<long>(i) + shift;
            if (j < 0 || j >= static_cast<long>(theirs.size())) {
                continue;
            }
            worst = std::max(worst, std::abs(ours[i] - theirs[static_cast<std::size_t>(j)]));
            ++compared;
        }
        // More than nine tenths of ours must overlap. For one second of mono at 22050 Hz that is
        // more than 19845 samples, so a shift that lines up only a short tail cannot win.
        if (compared > ours.size() * 9 / 10) {
            best = std::min(best, worst);
        }
    }
    return best;
}

struct SoundCase {
    int rate;
    int channels;
    bool flacStream;
};

class OggMovieSound : public ::testing::TestWithParam<SoundCase> {
};

TEST_P(OggMovieSound, IsWithinOneStepOfFfmpegsWithTheSameSampleCount)
{
    const SoundCase & c = GetParam();
    test::TempFolder folder;
    MovieSpec spec;
    spec.soundRate = c.rate;
    spec.soundChannels = c.channels;
    spec.flacStream = c.flacStream;
    ASSERT_TRUE(test::MakeMovie(folder / "m.ogv", spec));
    const std::vector<short> reference = test::DecodeSoundWithFfmpeg(folder / "m.ogv");
    ASSERT_FALSE(reference.empty());

    OpenMovie open(test::ReadBinaryFile(folder / "m.ogv"));
    ASSERT_TRUE(open.opened);
    ASSERT_NE(open.movie.GetTheora(), nullptr);
    ASSERT_NE(open.movie.GetVorbis(), nullptr);
    EXPECT_EQ(open.movie.GetVorbis()->GetAudioParameters().channels, c.channels);
    EXPECT_EQ(open.movie.GetVorbis()->GetAudioParameters().rate, c.rate);
    std::vector<short> samples = DecodeAllSound(open.movie);
    if (c.channels == 6) {
        // ffmpeg gives 5.1 in its own speaker order (that of OpenAL too), not Vorbis's.
        const int order[6] = {0, 2, 1, 5, 3, 4};
        // Only whole six-sample frames are reordered. Output channel c takes Vorbis channel
        // order[c], so the second output sample comes from Vorbis's third.
        for (std::size_t frame = 0; frame + 6 <= samples.size(); frame += 6) {
            short vorbis[6];
            std::copy(samples.begin() + static_cast<long>(frame), samples.begin() + static_cast<long>(frame) + 6, vorbis);
            for (int channel = 0; channel < 6; ++channel) {
                samples[frame + static_cast<std::size_t>(channel)] = vorbis[order[channel]];
            }
        }
    }
    // The tone lasted exactly one second. ffmpeg's decoder trims the ends of the stream
    // by its own rules, so its samples are compared where they line up best.
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(c.rate) * c.channels);
    const int worst = WorstAlignedDifference(samples, reference, c.channels);
    EXPECT_LE(worst, 1);
    // After all sound is taken, the reported time must equal the frame count divided by the rate,
    // which is one second here.
    EXPECT_NEAR(open.movie.GetVorbis()->GetCurrentTime(), static_cast<double>(samples.size()) / c.channels / c.rate,
                1e-4);
}

// The cases cover three rates and mono, stereo and 5.1, plus one case with flacStream set.
INSTANTIATE_TEST_SUITE_P(Streams, OggMovieSound,
                         ::testing::Values(SoundCase{22050, 1, false}, SoundCase{44100, 2, false},
                                           SoundCase{48000, 6, false}, SoundCase{22050, 1, true}));

TEST(OggMovie, SoundOnlyMovieOpensWithoutPictures)
{
    test::TempFolder folder;
    MovieSpec spec;
    spec.picture = false;
    ASSERT_TRUE(test::MakeMovie(folder / "s.ogg", spec));
    OpenMovie open(test::ReadBinaryFile(folder / "s.ogg"));
    EXPECT_TRUE(open.opened);
    EXPECT_EQ(open.movie.GetTheora(), nullptr);
    EXPECT_FALSE(open.movie.DecodeVideoFrame());
    // A movie with sound but no picture still opens and fills audio.
    EXPECT_TRUE(open.movie.FillAudio());
}

TEST(OggMovie, PictureOnlyMovieHasNoSoundAndRewindsToItsFirstPicture)
{
    test::TempFolder folder;
    MovieSpec spec;
    spec.sound = false;
    ASSERT_TRUE(test::MakeMovie(folder / "p.ogv", spec));
    // The movie begins some bytes into the stream: rewinding goes back there.
    std::vector<unsigned char> bytes(100, 'x');
    const std::vector<unsigned char> movieBytes = test::ReadBinaryFile(folder / "p.ogv");
    bytes.insert(bytes.end(), movieBytes.begin(), movieBytes.end());
    RefCounterPtr<MemoryInputStream> stream(
        new MemoryInputStream(bytes.data(), static_cast<unsigned>(bytes.size()), "movie"));
    // The stream is placed at the movie's start before Attach. The test expects Rewind to return
    // to that position, not to byte 0.
    stream->SetPosition(100, RandomAccessOrigin::Begin);
    impl::OggMovie movie;
    movie.Attach(*stream);
    ASSERT_TRUE(movie.Open());
    // With no sound, FillAudio returns false and the buffered duration is 0.
    EXPECT_FALSE(movie.FillAudio());
    EXPECT_EQ(movie.GetAudioBufferDuration(), 0.0);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(movie.DecodeVideoFrame());
    }
    EXPECT_EQ(movie.GetTheora()->GetCurrentFrame(), 9);
    ASSERT_TRUE(movie.Rewind());
    int keyFramePage = 0;
    std::int64_t keyFrame = 0;
    EXPECT_FALSE(movie.GetTheora()->FindKeyFrame(0, keyFramePage, keyFrame));
    ASSERT_TRUE(movie.DecodeVideoFrame());
    EXPECT_EQ(movie.GetTheora()->GetCurrentFrame(), 0);
    // Picture 0's time is 1/25 s, the end of its span at 25 pictures a second.
    EXPECT_FLOAT_EQ(movie.GetTheora()->GetCurrentTime(), 1.0f / 25.0f);
}

TEST(OggMovie, SeeksToPicturesAheadAndBehindWithThePicturesOfPlainDecoding)
{
    test::TempFolder folder;
    MovieSpec spec;
    spec.seconds = 4.0;
    ASSERT_TRUE(test::MakeMovie(folder / "m.ogv", spec));
    const std::vector<unsigned char> bytes = test::ReadBinaryFile(folder / "m.ogv");
    // Every picture at full quality, decoded in order.
    std::vector<std::vector<std::uint8_t>> plain;
    {
        OpenMovie open(bytes);
        Image image(1, 1, e_PixelType::RGBX8);
        while (open.movie.DecodeVideoFrame()) {
            open.movie.GetTheora()->RequestLowerPostProcessing();
            open.movie.GetTheora()->GetCurrentFrame(image);
            plain.emplace_back(image.GetPixels(), image.GetPixels() + image.GetPixelsBufferSize());
        }
    }
    // Four seconds at 25 pictures a second gives 100 pictures.
    ASSERT_EQ(plain.size(), 100u);
    OpenMovie open(bytes);
    impl::TheoraDecoder & theora = *open.movie.GetTheora();
    // Ten decodes, each lowering post-processing, bring the level to 0 before any seek, because
    // seven steps are needed.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(open.movie.DecodeVideoFrame());
        theora.RequestLowerPostProcessing();
    }
    Image image(1, 1, e_PixelType::RGBX8);
    // The targets jump far ahead, back, ahead, back near the start, and finally to the last
    // picture.
    for (std::int64_t target : {90, 20, 71, 8, 99}) {
        open.movie.SeekToFrame(target);
        EXPECT_EQ(theora.GetCurrentFrame(), target);
        theora.GetCurrentFrame(image);
        // Post-processing went down one step a picture: from the 8th picture on both are
        // at full quality.
        EXPECT_TRUE(std::equal(plain[target].begin(), plain[target].end(), image.GetPixels())) << target;
    }
}

TEST(OggMovie, DamagedMoviesEndCleanly)
{
    test::TempFolder folder;
    ASSERT_TRUE(test::MakeMovie(folder / "m.ogv", MovieSpec()));
    const std::vector<unsigned char> whole = test::ReadBinaryFile(folder / "m.ogv");
    std::vector<std::vector<unsigned char>> damaged;
    // The truncated copies are empty, 27 bytes, 200 bytes, a third of the movie, and all but the
    // last byte.
    for (std::size_t length : {std::size_t{0}, std::size_t{27}, std::size_t{200}, whole.size() / 3, whole.size() - 1}) {
        damaged.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    }
    // Each copy has one byte XORed, at positions stepping by a fortieth of the movie's size.
    for (std::size_t at = 0; at < whole.size(); at += whole.size() / 40) {
        damaged.push_back(whole);
        damaged.back()[at] ^= 0x5A;
    }
    for (const std::vector<unsigned char> & bytes : damaged) {
        OpenMovie open(bytes);
        // Copies that fail to open or have no picture stream are skipped. The rest only need to
        // end without hanging.
        if (!open.opened || !open.movie.GetTheora()) {
            continue;
        }
        // Converting into a Luminance image exercises a pixel type other than the RGBX8 used
        // elsewhere here.
        Image image(1, 1, e_PixelType::Luminance);
        int pictures = 0;
        // The cap of 1000 pictures makes a decoder that never ends fail the expectation below
        // instead of hanging the test. Audio is capped the same way at 100 rounds.
        while (open.movie.DecodeVideoFrame() && pictures < 1000) {
            open.movie.GetTheora()->GetCurrentFrame(image);
            ++pictures;
        }
        EXPECT_LT(pictures, 1000);
        unsigned count = 0;
        for (int seconds = 0; open.movie.FillAudio() && seconds < 100; ++seconds) {
            open.movie.TakeAudio(nullptr, count);
        }
    }
}

} // namespace
} // namespace zyn
