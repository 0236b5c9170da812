/*
 * Tests the Vorbis decoder on in-memory Ogg data built by the test support encoder. It checks the
 * reported format, a full decode, the signal level and Rewind. It also checks that empty or
 * truncated headers fail to open, and that damaged or cut streams open but yield no more than the
 * header's frame count.
 */
#include "engine/platform/openal/VorbisMemoryDecoder.h"

#include "support/OggBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace zyn {
namespace {

using impl::VorbisMemoryDecoder;

// Wraps the bytes in the shared const buffer type that the decoder takes.
impl::SoundFileBytes Bytes(std::vector<unsigned char> bytes)
{
    return std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
}

TEST(VorbisMemoryDecoderTest, DecodesTheWholeToneAndRewinds)
{
    VorbisMemoryDecoder decoder(Bytes(test::EncodeOggTone(0.5f, 441.0f, 22050, 2)));
    ASSERT_TRUE(decoder.IsOpen());
    EXPECT_EQ(decoder.GetChannels(), 2);
    EXPECT_EQ(decoder.GetRate(), 22050);
    // 11025 frames at 22050 Hz is half a second.
    EXPECT_EQ(decoder.GetFrameCount(), 11025);
    std::vector<std::int16_t> samples;
    EXPECT_EQ(decoder.Read(100000, samples), 11025u);
    // Once the data is used up, a further Read returns 0.
    EXPECT_EQ(decoder.Read(10, samples), 0u);
    // A 441 Hz sine of amplitude 0.5: its peak in the middle of the file is near 16384.
    std::int16_t peak = 0;
    // Samples are taken from the middle so that the start and end of the signal are not measured;
    // 0.5 × 32768 = 16384, with room left for lossy encoding.
    for (std::size_t i = 4000; i < 8000; ++i) {
        peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(samples[i])));
    }
    EXPECT_NEAR(peak, 16384, 1200);
    ASSERT_TRUE(decoder.Rewind());
    std::vector<std::int16_t> again;
    EXPECT_EQ(decoder.Read(100, again), 100u);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), samples.begin()));
}

TEST(VorbisMemoryDecoderTest, BrokenBytesFailToOpenOrDecodeNoMoreThanTheyHold)
{
    const std::vector<unsigned char> tone = test::EncodeOggTone(8.0f, 300.0f);
    EXPECT_FALSE(VorbisMemoryDecoder(Bytes({})).IsOpen());
    // The first 40 bytes are too few to open.
    EXPECT_FALSE(VorbisMemoryDecoder(Bytes(std::vector<unsigned char>(tone.begin(), tone.begin() + 40))).IsOpen());
    std::vector<unsigned char> damaged = tone;
    for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i) {
        damaged[i] ^= 0x5A;
    }
    const std::vector<unsigned char> cut(tone.begin(), tone.begin() + tone.size() / 2);
    for (const std::vector<unsigned char> & bytes : {damaged, cut}) {
        VorbisMemoryDecoder decoder(Bytes(bytes));
        ASSERT_TRUE(decoder.IsOpen());
        std::vector<std::int16_t> samples;
        while (decoder.Read(4096, samples) > 0) {
        }
        // Clamped at zero, so a negative frame count allows no samples at all.
        EXPECT_LE(samples.size(), static_cast<std::size_t>(std::max<std::int64_t>(decoder.GetFrameCount(), 0)));
    }
}

} // namespace
} // namespace zyn
