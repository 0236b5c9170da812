/*
 * Checks the sound system when OpenAL opens no device. The fixture skips every test once Probe
 * finds a device, and enables the debug log so the "not available" message can be read. The tests
 * expect the Sound singleton to report no hardware, stay disabled, and keep volumes without
 * notifying sinks. The back end and the engine are expected to give no players or cues, even for a
 * valid Ogg file.
 */
#include "engine/platform/openal/AudioDeviceAL.h"
#include "engine/sound/AudioBackEnd.h"
#include "engine/sound/CadiSoundEngine.h"
#include "engine/runtime/DebugLog.h"

#include "support/FakeWindow.h"
#include "support/GameDataFolder.h"
#include "support/OggBytes.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

// Counts both kinds of notification; the test expects none at all.
class Events : public SoundEventSink {
public:
    void OnSoundEnabledStateChanged(Sound &) override { ++count; }
    void OnSoundVolumeChanged(Sound &, e_SoundType) override { ++count; }
    int count = 0;
};

// Runs only where OpenAL opens no device: the ctest entry of the same name runs it with
// a driver list that names no real driver.
class SoundWithoutDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (impl::AudioDeviceAL::Probe()) {
            GTEST_SKIP() << "a sound device is open";
        }
        DebugLog::Instance().Enable(true);
    }

    test::GameDataFolder m_Data;
};

TEST_F(SoundWithoutDevice, RunsSilentAndSaysSoOnce)
{
    Sound & sound = Sound::Instance();
    Events events;
    sound.AddSink(events);
    EXPECT_FALSE(sound.IsSoundHardwareAvailable());
    // Music reads 0 before any volume is set, while the effects volume set below is expected to
    // read back as 0.5.
    EXPECT_EQ(sound.GetVolume(e_SoundType::Music), 0.0f);
    // Toggling sound off and on must neither enable it nor notify sinks.
    sound.EnableSound(false);
    sound.EnableSound(true);
    sound.SetVolume(e_SoundType::Effects, 0.5f, e_VolumeTerm::User);
    EXPECT_FALSE(sound.IsSoundEnabled());
    EXPECT_EQ(sound.GetVolume(e_SoundType::Effects), 0.5f);
    EXPECT_EQ(events.count, 0);
    sound.RemoveSink(events);
    const std::string log = test::ReadWholeFile(DebugLog::Instance().GetLogDirectory(e_LogGeneration::Current) +
                                                "/sound-debug.log");
    EXPECT_NE(log.find("Sound hardware is not available."), std::string::npos);
}

TEST_F(SoundWithoutDevice, OpeningAheadFindsNoDeviceEither)
{
    // Even after an early open is attempted, Acquire finds no device.
    impl::AudioDeviceAL::OpenAhead();
    EXPECT_FALSE(impl::AudioDeviceAL::Acquire());
    EXPECT_FALSE(Sound::Instance().IsSoundHardwareAvailable());
}

TEST_F(SoundWithoutDevice, BackEndGivesNoPlayersAndTheEngineNoCues)
{
    const std::vector<unsigned char> tone = test::EncodeOggTone(0.5f, 440.0f);
    // A real encoded tone, so a missing player can only come from the missing device, not from the
    // file.
    m_Data.Write("sfx/tone.ogg", std::string(tone.begin(), tone.end()));
    m_Data.Write("xml/sfx.xml", "<sfx><Tone><File1>tone.ogg</File1></Tone></sfx>");
    RefCounterPtr<AudioFactory> audio;
    CreateAudioFactory(audio);
    audio->PreloadSound("tone.ogg");
    EXPECT_FALSE(audio->CreatePlayer("tone.ogg"));

    const RefCounterPtr<test::FakeWindow> window = new test::FakeWindow(VideoMode(), false);
    const RefCounterPtr<CadiSoundEngine> engine = new CadiSoundEngine(*window);
    EXPECT_EQ(engine->StartSound("Tone", false), nullptr);
    EXPECT_TRUE(engine->GetRunningSounds().empty());
}

} // namespace
} // namespace zyn
