/*
 * Drives AudioRenderer over a fake stream output whose buffers finish only when a test raises its
 * processed count. The tests check which chunks are dropped, queued, refused for later or requeued
 * into finished buffers, where playback starts within a chunk, and how Pause, Stop, volume and
 * disabled sound behave. The last test opens real OpenAL outputs for one to eight channels. With 2
 * channels at 1000 frames a second, each 2000-sample chunk is one second of sound and 4000 bytes.
 */
#include "engine/platform/openal/AudioStreamOutputAL.h"
#include "engine/video/AudioRenderer.h"

#include "support/ScopedDataLocation.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyn {
namespace {

// An output whose source plays nothing by itself: the test says which buffers are done.
class FakeOutput : public AudioStreamOutput {
public:
    // The queue holds buffer indices in play order; its first processed entries count as played,
    // and the rest are still queued.
    int GetQueuedCount() const override { return static_cast<int>(queue.size()) - processed; }
    int GetProcessedCount() const override { return processed; }
    bool QueueBuffer(int index, const void *, unsigned bytes) override
    {
        queue.push_back(index);
        sizes.push_back(bytes);
        return true;
    }
    // Moves the oldest played buffer from the front to the back with new data, and fails when
    // nothing has been played.
    bool RequeueProcessedBuffer(const void *, unsigned bytes) override
    {
        if (processed == 0) {
            return false;
        }
        const int buffer = queue.front();
        queue.erase(queue.begin());
        --processed;
        queue.push_back(buffer);
        sizes.push_back(bytes);
        return true;
    }
    bool Play() override
    {
        playing = true;
        ++starts;
        return true;
    }
    void Pause() override { playing = false; }
    // Drops only the played entries, so tests raise processed to the full count before stopping
    // when the queue must end empty.
    void Stop() override
    {
        playing = false;
        queue.erase(queue.begin(), queue.begin() + processed);
        processed = 0;
    }
    bool IsSourcePlaying() const override { return playing; }
    void SetVolume(float value) override { volume = value; }
    float GetVolume() const override { return volume; }
    // Every start position the renderer asks for is recorded, which tells a chunk started part way
    // in from one queued whole.
    void SetOffset(float seconds) override { offsets.push_back(seconds); }

    std::vector<int> queue;
    std::vector<unsigned> sizes;
    std::vector<float> offsets;
    int processed = 0;
    bool playing = false;
    int starts = 0;
    // Starts at -1, so the check right after construction shows that the renderer set a volume
    // itself.
    float volume = -1.0f;
};

class AudioRendererTest : public ::testing::Test {
protected:
    // m_pOutput is declared before m_Renderer, so it is built first and the renderer receives a
    // live output.
    AudioRendererTest() : m_pOutput(new FakeOutput), m_Renderer(Parameters(), m_pOutput) {}

    static AudioParameters Parameters()
    {
        AudioParameters parameters;
        parameters.channels = 2;
        parameters.rate = 1000;
        parameters.bufferSize = 2000;
        return parameters;
    }

    test::ScopedDataLocation m_Location{false};
    std::vector<short> m_Second = std::vector<short>(2000, 7);
    RefCounterPtr<FakeOutput> m_pOutput;
    AudioRenderer m_Renderer;
};

TEST_F(AudioRendererTest, LateChunksAreDroppedWithoutTakingABufferAndTheRotationGoesOn)
{
    ASSERT_TRUE(m_Renderer.Play());
    EXPECT_FALSE(m_pOutput->playing) << "nothing is queued yet";
    // One second of chunk that ended before the clock.
    EXPECT_TRUE(m_Renderer.BufferData(m_Second.data(), 2000, 0.0, 1.5));
    EXPECT_TRUE(m_pOutput->queue.empty());
    // Ahead of the clock with nothing queued: offered again later.
    EXPECT_FALSE(m_Renderer.BufferData(m_Second.data(), 2000, 2.0, 1.5));
    // Chunk 1.0 to 2.0 holds the clock at 1.5, so it is queued whole (4000 bytes) and started 1.5
    // - 1.0 = 0.5 s in.
    EXPECT_TRUE(m_Renderer.BufferData(m_Second.data(), 2000, 1.0, 1.5));
    EXPECT_TRUE(m_pOutput->playing);
    ASSERT_EQ(m_pOutput->offsets.size(), 1u);
    EXPECT_FLOAT_EQ(m_pOutput->offsets[0], 0.5f);
    EXPECT_EQ(m_pOutput->sizes[0], 4000u);
    // Now something plays, the future chunk is taken; then the queue is full.
    EXPECT_TRUE(m_Renderer.BufferData(m_Second.data(), 2000, 2.0, 1.5));
    // The fake never finishes a buffer on its own, so after two queued chunks no buffer is free.
    EXPECT_FALSE(m_Renderer.BufferData(m_Second.data(), 2000, 3.0, 1.9));
    for (int late = 0; late < 5; ++late) {
        // Chunks over before the clock are accepted and dropped even with the queue full.
        EXPECT_TRUE(m_Renderer.BufferData(m_Second.data(), 2000, 0.0, 2.5));
    }
    // Buffer 0 has played and the source stopped. The next chunk reuses buffer 0 at the back and
    // playing restarts; the chunk starts after the clock, so no offset is set.
    m_pOutput->processed = 1;
    m_pOutput->playing = false;
    EXPECT_TRUE(m_Renderer.BufferData(m_Second.data(), 2000, 3.0, 2.5));
    EXPECT_EQ(m_pOutput->queue, (std::vector<int>{1, 0}));
    EXPECT_TRUE(m_pOutput->playing) << "restarted after the underrun";
    EXPECT_EQ(m_pOutput->offsets.size(), 1u);
}

TEST_F(AudioRendererTest, StopEmptiesTheQueueAndTheNextChunkStartsAtTheClock)
{
    m_Renderer.Play();
    m_Renderer.BufferData(m_Second.data(), 2000, 0.0, 0.25);
    m_Renderer.BufferData(m_Second.data(), 2000, 1.0, 0.25);
    m_Renderer.Pause();
    EXPECT_FALSE(m_Renderer.IsPlaying());
    EXPECT_EQ(m_pOutput->GetQueuedCount(), 2) << "a pause keeps the queue";
    m_pOutput->processed = 2;
    // processed is raised first because the fake's Stop drops only played entries.
    m_Renderer.Stop();
    EXPECT_EQ(m_pOutput->GetQueuedCount(), 0);
    m_Renderer.Play();
    // After Stop the first buffer is 0 again, and the chunk starts 5.75 - 5.0 = 0.75 s in.
    EXPECT_TRUE(m_Renderer.BufferData(m_Second.data(), 2000, 5.0, 5.75));
    EXPECT_EQ(m_pOutput->queue, (std::vector<int>{0}));
    EXPECT_FLOAT_EQ(m_pOutput->offsets.back(), 0.75f);
    EXPECT_TRUE(m_Renderer.IsPlaying());
}

// A busy machine hands the next chunk over after the source played all it had and stopped:
// the played buffers are taken back, a chunk ahead of the clock waits for it, and one under
// way starts where the clock stands, not where the sound ran dry.
TEST_F(AudioRendererTest, AfterRunningDryTheNextChunkStartsAtTheClock)
{
    m_Renderer.Play();
    // The first chunk starts at the clock, so an offset of 0 is recorded.
    ASSERT_TRUE(m_Renderer.BufferData(m_Second.data(), 2000, 0.0, 0.0));
    ASSERT_TRUE(m_Renderer.BufferData(m_Second.data(), 2000, 1.0, 0.0));
    m_pOutput->processed = 2;
    m_pOutput->playing = false;
    // After running dry, a chunk starting after the clock is refused and left for later.
    EXPECT_FALSE(m_Renderer.BufferData(m_Second.data(), 2000, 3.0, 2.5));
    EXPECT_TRUE(m_Renderer.BufferData(m_Second.data(), 2000, 2.0, 2.5));
    // Both played buffers were taken back, so this chunk goes into buffer 0 and starts 2.5 - 2.0 =
    // 0.5 s in.
    EXPECT_EQ(m_pOutput->queue, (std::vector<int>{0}));
    EXPECT_EQ(m_pOutput->GetProcessedCount(), 0);
    EXPECT_EQ(m_pOutput->offsets, (std::vector<float>{0.0f, 0.5f}));
    EXPECT_TRUE(m_pOutput->playing);
    // The rotation goes on from there.
    EXPECT_TRUE(m_Renderer.BufferData(m_Second.data(), 2000, 3.0, 2.6));
    // Buffer 1 takes the next chunk, which starts after the clock and so adds no offset.
    EXPECT_EQ(m_pOutput->queue, (std::vector<int>{0, 1}));
    EXPECT_EQ(m_pOutput->offsets.size(), 2u);
}

TEST_F(AudioRendererTest, FollowsTheEffectsVolumeUntilGivenItsOwn)
{
    Sound & sound = Sound::Instance();
    // Without a volume of its own the renderer copies the Effects volume, and a Music change does
    // not reach it.
    EXPECT_FLOAT_EQ(m_pOutput->volume, sound.GetVolume(e_SoundType::Effects));
    sound.SetVolume(e_SoundType::Music, 0.2f, e_VolumeTerm::User);
    EXPECT_FLOAT_EQ(m_pOutput->volume, sound.GetVolume(e_SoundType::Effects));
    sound.SetVolume(e_SoundType::Effects, 0.4f, e_VolumeTerm::User);
    EXPECT_FLOAT_EQ(m_pOutput->volume, 0.4f);
    // Once given its own volume, later Effects changes leave it at 0.9.
    m_Renderer.SetVolumePersonal(0.9f);
    sound.SetVolume(e_SoundType::Effects, 0.1f, e_VolumeTerm::User);
    EXPECT_FLOAT_EQ(m_Renderer.GetVolume(), 0.9f);
}

TEST_F(AudioRendererTest, DisabledSoundDropsEverythingAndPlaysNothing)
{
    Sound::Instance().EnableSound(false);
    EXPECT_TRUE(m_Renderer.Play());
    EXPECT_TRUE(m_Renderer.BufferData(m_Second.data(), 2000, 0.0, 0.0));
    EXPECT_TRUE(m_pOutput->queue.empty());
    EXPECT_FALSE(m_Renderer.IsPlaying());
    // Sound is one instance for the whole process, so sound is enabled again for later tests.
    Sound::Instance().EnableSound(true);
}

TEST(AudioStreamOutputAL, OpensOnTheSharedDeviceForEveryVorbisChannelCount)
{
    test::ScopedDataLocation location{false};
    for (int channels = 1; channels <= 8; ++channels) {
        RefCounterPtr<AudioStreamOutput> output = impl::AudioStreamOutputAL::Create(channels, 44100, 16);
        ASSERT_TRUE(output.Get() != nullptr) << channels;
        // 441 frames of silence per channel; 16-bit samples make the byte count twice the sample
        // count.
        const std::vector<short> silence(static_cast<std::size_t>(channels) * 441, 0);
        EXPECT_TRUE(output->QueueBuffer(0, silence.data(), static_cast<unsigned>(silence.size() * 2)));
        EXPECT_EQ(output->GetQueuedCount(), 1);
        output->SetVolume(0.25f);
        EXPECT_NEAR(output->GetVolume(), 0.25f, 1e-6f);
    }
    // Channel counts outside 1 to 8 give no output.
    for (int channels : {0, 9}) {
        EXPECT_TRUE(impl::AudioStreamOutputAL::Create(channels, 44100, 16).Get() == nullptr) << channels;
    }
    // Two outputs at once share the one device and context.
    RefCounterPtr<AudioStreamOutput> first = impl::AudioStreamOutputAL::Create(2, 22050, 16);
    RefCounterPtr<AudioStreamOutput> second = impl::AudioStreamOutputAL::Create(1, 8000, 8);
    EXPECT_TRUE(first.Get() != nullptr && second.Get() != nullptr);
}

} // namespace
} // namespace zyn
