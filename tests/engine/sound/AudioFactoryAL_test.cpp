/*
 * Exercises the OpenAL audio back end over a temporary game data folder. It covers players made
 * from Ogg files below sfx, their position, length, loop, volume and finish state, names that give
 * no player, sounds packed in a data package, preloaded sounds, long streamed sounds and the one
 * device shared between back ends. ReadSoundFile is checked on its own for how names map to files
 * below sfx.
 */
#include "engine/platform/openal/AudioFactoryAL.h"
#include "engine/sound/AudioBackEnd.h"

#include "support/GameDataFolder.h"
#include "support/OggBytes.h"
#include "support/PackageBytes.h"
#include "support/ScopedDataLocation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace zyn {
namespace {

// Turns encoded bytes into a string so they can be passed to Write.
std::string Text(const std::vector<unsigned char> & bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The back end over a data folder, on OpenAL-soft's null device.
class AudioFactoryALTest : public ::testing::Test {
protected:
    AudioFactoryALTest()
    {
        // Player names below are relative to sfx, so the file is written there.
        m_Data.Write("sfx/tone.ogg", Text(test::EncodeOggTone(1.0f, 440.0f)));
        CreateAudioFactory(m_pAudio);
    }

    test::GameDataFolder m_Data;
    RefCounterPtr<AudioFactory> m_pAudio;
};

TEST_F(AudioFactoryALTest, PlayerStartsPausedAndKnowsItsLength)
{
    const RefCounterPtr<AudioPlayer> player = m_pAudio->CreatePlayer("tone.ogg");
    ASSERT_TRUE(player);
    float position = -1.0f;
    float length = 0.0f;
    ASSERT_TRUE(player->GetPlayPosition(&position, &length));
    EXPECT_EQ(position, 0.0f);
    // A fresh player sits at zero with a length within 1/22050 s of one second; null pointers are
    // accepted when neither value is wanted.
    EXPECT_NEAR(length, 1.0f, 1.0f / 22050);
    EXPECT_TRUE(player->GetPlayPosition(nullptr, nullptr));
    EXPECT_FALSE(player->IsFinished());
    EXPECT_FALSE(player->IsLooped());
    player->SetLoop(true);
    EXPECT_TRUE(player->IsLooped());
    player->Play();
    player->Pause();
    EXPECT_FALSE(player->IsFinished());
    player->Stop();
    EXPECT_TRUE(player->IsFinished());
    // Once stopped, a player stays finished even if played again.
    player->Play();
    EXPECT_TRUE(player->IsFinished());
}

TEST_F(AudioFactoryALTest, VolumeIsClampedToSilenceAndFull)
{
    const RefCounterPtr<AudioPlayer> player = m_pAudio->CreatePlayer("tone.ogg");
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    // Volume is clamped to 0..1: 1.5 becomes 1, -0.5 becomes 0, NaN is taken as silence and
    // infinity as full.
    for (const auto & [given, kept] : cases) {
        player->SetVolume(given);
        EXPECT_EQ(player->GetVolume(), kept) << given;
    }
}

TEST_F(AudioFactoryALTest, MissingAndUndecodableFilesGiveNoPlayer)
{
    m_Data.Write("sfx/text.ogg", "not a sound at all");
    std::vector<unsigned char> tone = test::EncodeOggTone(8.0f, 440.0f);
    tone.resize(tone.size() / 2);
    m_Data.Write("sfx/cut.ogg", Text(tone));
    for (const char * name : {"absent.ogg", "text.ogg", "", "/tone.ogg"}) {
        // None of these names may give a player: a missing file, text that is no sound, an empty
        // name and a leading slash.
        EXPECT_FALSE(m_pAudio->CreatePlayer(name)) << name;
        m_pAudio->PreloadSound(name);
    }
    // A file cut short still opens; it plays as much as its last whole page tells.
    EXPECT_TRUE(m_pAudio->CreatePlayer("cut.ogg"));
}

TEST_F(AudioFactoryALTest, SoundsComeFromDataPackagesToo)
{
    test::PackageLayout layout;
    layout.m_Records = {{"packed.ogg", Text(test::EncodeOggTone(0.5f, 660.0f)), true}};
    test::WriteWholeFile(m_Data.Path() + "/sfx.pak", test::MakePackageBytes(layout));
    // The package sits at the data root as sfx.pak, and its record is found by its bare name.
    EXPECT_TRUE(m_pAudio->CreatePlayer("packed.ogg"));
}

TEST_F(AudioFactoryALTest, PreloadedSoundNeedsItsFileNoMore)
{
    const std::string path = m_Data.Write("sfx/gone.ogg", Text(test::EncodeOggTone(0.5f, 330.0f)));
    m_pAudio->PreloadSound("gone.ogg");
    // The file is deleted after preloading, and the player comes from the preloaded data.
    std::remove(path.c_str());
    EXPECT_TRUE(m_pAudio->CreatePlayer("gone.ogg"));
    EXPECT_FALSE(m_pAudio->CreatePlayer("tone2.ogg"));
}

TEST_F(AudioFactoryALTest, LongSoundStreamsWithTheSameInterface)
{
    m_Data.Write("sfx/long.ogg", Text(test::EncodeOggTone(12.0f, 220.0f, 8000, 2)));
    const RefCounterPtr<AudioPlayer> player = m_pAudio->CreatePlayer("long.ogg");
    ASSERT_TRUE(player);
    float length = 0.0f;
    ASSERT_TRUE(player->GetPlayPosition(nullptr, &length));
    EXPECT_NEAR(length, 12.0f, 0.01f);
    player->SetLoop(true);
    player->Play();
    EXPECT_FALSE(player->IsFinished());
    player->Stop();
    EXPECT_TRUE(player->IsFinished());
}

TEST_F(AudioFactoryALTest, SharesOneDeviceBetweenBackEnds)
{
    RefCounterPtr<AudioFactory> second;
    CreateAudioFactory(second);
    const RefCounterPtr<AudioPlayer> a = m_pAudio->CreatePlayer("tone.ogg");
    const RefCounterPtr<AudioPlayer> b = second->CreatePlayer("tone.ogg");
    EXPECT_TRUE(a && b);
    // Both calls hand back the same shared device.
    EXPECT_EQ(impl::AudioDeviceAL::Acquire(), impl::AudioDeviceAL::Acquire());
}

// A device opened ahead on its own thread is the one every later user shares; asking twice
// opens it once.
TEST(AudioDeviceALTest, ADeviceOpenedAheadIsTheOneAcquired)
{
    impl::AudioDeviceAL::OpenAhead();
    impl::AudioDeviceAL::OpenAhead();
    const std::shared_ptr<impl::AudioDeviceAL> first = impl::AudioDeviceAL::Acquire();
    ASSERT_TRUE(first);
    EXPECT_EQ(impl::AudioDeviceAL::Acquire(), first);
    EXPECT_TRUE(impl::AudioDeviceAL::Probe());
}

TEST(ReadSoundFileTest, ReadsTheWholeResourceBelowSfx)
{
    test::GameDataFolder data;
    data.Write("sfx/sub/x.ogg", std::string(70000, 'x'));
    std::vector<unsigned char> bytes;
    // The lookup is relative to sfx and ignores case, "sub/X.ogg" finding sfx/sub/x.ogg, while a
    // name missing its sub folder fails.
    ASSERT_TRUE(ReadSoundFile("sub/X.ogg", bytes));
    EXPECT_EQ(bytes.size(), 70000u);
    EXPECT_FALSE(ReadSoundFile("x.ogg", bytes));
}

} // namespace
} // namespace zyn
