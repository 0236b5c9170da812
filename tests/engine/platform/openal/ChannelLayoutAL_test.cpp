/*
 * Checks which OpenAL channel layout each Vorbis channel count from one to eight gets, and how
 * Arrange rewrites interleaved sample frames into OpenAL speaker order. Arrange adds silent
 * channels where a layout needs them and mixes three channels down to stereo. Find picks the
 * layout for a count. Arrange takes the source, its length in bytes, the bits per sample and an
 * output byte vector it fills.
 */
#include "engine/platform/openal/ChannelLayoutAL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zyn {
namespace {

using impl::ChannelLayoutAL;

// The length passed is the byte count, two per 16-bit sample, and the output bytes are copied back
// into shorts; Find's result is used unchecked, so only counts from one to eight may be passed.
std::vector<short> Arrange16(int channels, const std::vector<short> & samples)
{
    std::vector<std::uint8_t> bytes;
    ChannelLayoutAL::Find(channels)->Arrange(samples.data(), static_cast<unsigned>(samples.size() * 2), 16, bytes);
    std::vector<short> arranged(bytes.size() / 2);
    std::memcpy(arranged.data(), bytes.data(), bytes.size());
    return arranged;
}

TEST(ChannelLayoutAL, EveryVorbisChannelCountHasAFormat)
{
    const struct {
        int channels;
        int outputChannels;
        const char * format16;
        bool passThrough;
    } cases[] = {
        {1, 1, "AL_FORMAT_MONO16", true},   {2, 2, "AL_FORMAT_STEREO16", true},
        {3, 2, "AL_FORMAT_STEREO16", false}, {4, 4, "AL_FORMAT_QUAD16", true},
        {5, 6, "AL_FORMAT_51CHN16", false},  {6, 6, "AL_FORMAT_51CHN16", false},
        {7, 7, "AL_FORMAT_61CHN16", false},  {8, 8, "AL_FORMAT_71CHN16", false},
    };
    // Counts 1, 2 and 4 pass through unchanged, 3 mixes to stereo, 5 gains a sixth output, and 6
    // to 8 keep their count but are not passed through.
    for (const auto & c : cases) {
        const ChannelLayoutAL * layout = ChannelLayoutAL::Find(c.channels);
        ASSERT_NE(layout, nullptr) << c.channels;
        EXPECT_EQ(layout->outputChannels, c.outputChannels) << c.channels;
        EXPECT_STREQ(layout->GetFormatName(16), c.format16) << c.channels;
        EXPECT_EQ(layout->IsPassThrough(), c.passThrough) << c.channels;
    }
    EXPECT_EQ(ChannelLayoutAL::Find(0), nullptr);
    EXPECT_EQ(ChannelLayoutAL::Find(9), nullptr);
}

TEST(ChannelLayoutAL, SurroundChannelsMoveToOpenALsSpeakerOrderWithSilenceWhereVorbisHasNone)
{
    // Vorbis: front left, centre, front right, rear left, rear right (then LFE for 5.1);
    // OpenAL: front left, front right, centre, LFE, rear left, rear right.
    EXPECT_EQ(Arrange16(5, {1, 2, 3, 4, 5, -1, -2, -3, -4, -5}),
              (std::vector<short>{1, 3, 2, 0, 4, 5, -1, -3, -2, 0, -4, -5}));
    // The LFE, last in Vorbis order, moves to the fourth place: frame 1 to 6 becomes 1, 3, 2, 6,
    // 4, 5.
    EXPECT_EQ(Arrange16(6, {1, 2, 3, 4, 5, 6}), (std::vector<short>{1, 3, 2, 6, 4, 5}));
    // Eight-bit silence is the middle value; a partial frame at the end is left out.
    const std::uint8_t samples[] = {10, 20, 30, 40, 50, 60, 70};
    std::vector<std::uint8_t> arranged;
    ChannelLayoutAL::Find(5)->Arrange(samples, sizeof samples, 8, arranged);
    // Seven bytes hold one five-channel frame and two bytes over; the frame gains 128 as its LFE
    // and 60 and 70 are dropped.
    EXPECT_EQ(arranged, (std::vector<std::uint8_t>{10, 30, 20, 128, 40, 50}));
}

TEST(ChannelLayoutAL, ThreeChannelsMixDownWithTheCentreInBothSidesThreeDecibelsDown)
{
    // Frames of left, centre, right.
    const std::vector<short> arranged = Arrange16(3, {10000, 0, 0, 0, 0, 10000, 0, 10000, 0, 32767, 32767, 32767,
                                                      -32768, -32768, -32768, 2000, 0, -2000});
    // Six input frames of three channels give six stereo frames, twelve samples.
    ASSERT_EQ(arranged.size(), 12u);
    // The left-only frame shows the gain a side channel gets; the test only asks that more than
    // half of 10000 remains.
    const short side = arranged[0];
    EXPECT_GT(side, 5000);
    EXPECT_EQ(arranged[1], 0) << "left stays out of the right";
    EXPECT_EQ(arranged[2], 0) << "right stays out of the left";
    EXPECT_EQ(arranged[3], side);
    EXPECT_EQ(arranged[4], arranged[5]);
    // The centre-only frame reaches both sides at sqrt(0.5), about 0.707, of the side gain, which
    // is 3 dB down.
    EXPECT_NEAR(arranged[4] / static_cast<double>(side), std::sqrt(0.5), 0.001);
    // Everything at full scale stays within range, at full scale.
    EXPECT_EQ(arranged[6], 32767);
    EXPECT_EQ(arranged[7], 32767);
    EXPECT_EQ(arranged[8], -32768);
    EXPECT_EQ(arranged[9], -32768);
    // Left 2000 and right -2000 scale by the same gain as the 10000 frames, within one step of
    // rounding.
    EXPECT_NEAR(arranged[10], 2000 * side / 10000.0, 1.0);
    EXPECT_NEAR(arranged[11], -2000 * side / 10000.0, 1.0);
}

} // namespace
} // namespace zyn
