// Plays real Ogg files through OpenAL-soft's wave driver and checks the sound that came out.
// OpenAL reads its configuration once per process, so each playing run is a child process
// (this program again, with one SoundWaveChild test) that writes "out.wav" and, beside it,
// the output positions at which it acted; the parent measures the file with sox.
#include "engine/resources/ResourceLoader.h"
#include "engine/sound/CadiSoundEngine.h"
#include "engine/sound/GameSound.h"

#include "support/FakeWindow.h"
#include "support/OutsideTools.h"
#include "support/ScopedDataLocation.h"
#include "support/SoundFrames.h"
#include "support/TempFolder.h"
#include "support/WaveOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace zyn {
namespace {

const char * const c_ChildFolder = "VELMO_WAVE_CHILD";

using test::FileSize;

// The child: the engine over the parent's data folder, every sound type at full volume,
// and the growing wave file as its clock.
class WaveChild {
public:
    explicit WaveChild(const std::string & folder) : m_Folder(folder), m_Marks(folder + "/marks.txt")
    {
        ResourceLoader::Instance().SetDataDirectory(folder);
        for (e_SoundType type : {e_SoundType::Effects, e_SoundType::Environment, e_SoundType::Music}) {
            Sound::Instance().SetVolume(type, 1.0f, e_VolumeTerm::User);
        }
        m_pEngine = new CadiSoundEngine(*m_Window);
    }

    double Now() const { return static_cast<double>(FileSize(m_Folder + "/out.wav")) / test::c_WaveBytesPerSecond; }
    void Mark(const std::string & name) { m_Marks << name << ' ' << FileSize(m_Folder + "/out.wav") << std::endl; }

    // Runs 60 frames a second of output time for the given seconds. A child that fell
    // behind the output (a busy machine) catches up with several frames at once, so that
    // fades keep their pace.
    void RunFrames(double seconds)
    {
        constexpr double c_Frame = 1.0 / 60.0;
        const double end = Now() + seconds;
        for (double frame = Now(); frame < end; frame += c_Frame) {
            WaitFor(frame + c_Frame);
            test::FireSuperCalcScene(static_cast<float>(c_Frame));
        }
    }

    void WaitFor(double time) const
    {
        while (Now() < time) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    CadiSoundEngine & Engine() { return *m_pEngine; }
    test::FakeWindow & Window() { return *m_Window; }

private:
    test::ScopedDataLocation m_Location{false};
    std::string m_Folder;
    std::ofstream m_Marks;
    RefCounterPtr<test::FakeWindow> m_Window = new test::FakeWindow(VideoMode(), false);
    RefCounterPtr<CadiSoundEngine> m_pEngine;
};

class SoundOutputTest : public ::testing::Test {
protected:
    SoundOutputTest() { test::RunCommand("mkdir -p " + m_Folder / "GameData/sfx " + m_Folder / "GameData/xml"); }

    void Tone(const std::string & name, double seconds, int frequency)
    {
        std::ostringstream command;
        command << "sox -n -r 44100 -c 1 " << m_Folder / ("GameData/sfx/" + name) << " synth " << seconds
                << " sine " << frequency << " vol 0.5";
        ASSERT_EQ(test::RunCommand(command.str()), 0);
    }

    void Catalogue(const std::string & events)
    {
        std::ofstream(m_Folder / "GameData/xml/sfx.xml") << "<sfx>" << events << "</sfx>";
    }

    // Runs SoundWaveChild.<test> on the wave driver and reads what it played.
    test::WaveOutput RunChild(const std::string & testName)
    {
        test::RunSelfWithWaveOutput(m_Folder.Path(), c_ChildFolder, "SoundWaveChild." + testName);
        return test::WaveOutput(m_Folder.Path());
    }

    test::TempFolder m_Folder;
};

class SoundWaveChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv(c_ChildFolder)) {
            GTEST_SKIP() << "run by SoundOutputTest in a process of its own";
        }
    }
};

TEST_F(SoundWaveChild, PauseResumeStop)
{
    WaveChild child(std::getenv(c_ChildFolder));
    child.RunFrames(0.2);
    child.Mark("play");
    const RefCounterPtr<CadiSound> cue = child.Engine().StartSound("Tone", false);
    ASSERT_TRUE(cue);
    child.RunFrames(0.5);
    cue->Pause();
    child.Mark("pause");
    child.RunFrames(1.0);
    cue->Continue();
    child.Mark("resume");
    child.RunFrames(1.0);
    cue->Stop(false);
    child.Mark("stop");
    child.RunFrames(0.8);
}

TEST_F(SoundOutputTest, PausedGapAndStopShowInTheOutput)
{
    Tone("tone.ogg", 2.0, 440);
    Catalogue("<Tone><File1>tone.ogg</File1></Tone>");
    const test::WaveOutput out = RunChild("PauseResumeStop");
    const double play = out.Mark("play");
    const double pause = out.Mark("pause");
    const double resume = out.Mark("resume");
    const double stop = out.Mark("stop");
    // The child plays half a second of frames; a loaded machine only makes that longer.
    EXPECT_GE(pause - play, 0.45);
    EXPECT_LT(out.Rms(0.0, play - 0.05), 0.001);
    EXPECT_GT(out.Rms(play + 0.1, pause - play - 0.2), 0.1);
    // sox estimates the frequency of one channel.
    EXPECT_NEAR(out.Stat("Rough   frequency", play + 0.1, pause - play - 0.2, "remix 1"), 440.0, 15.0);
    EXPECT_LT(out.Rms(pause + 0.1, resume - pause - 0.2), 0.001);
    EXPECT_GT(out.Rms(resume + 0.1, stop - resume - 0.2), 0.1);
    EXPECT_NEAR(out.Stat("Rough   frequency", resume + 0.1, stop - resume - 0.2, "remix 1"), 440.0, 15.0);
    // Stopped with half a second of the tone left: silence to the end.
    EXPECT_LT(out.Rms(stop + 0.1, 0.6), 0.001);
}

TEST_F(SoundWaveChild, MusicStack)
{
    WaveChild child(std::getenv(c_ChildFolder));
    GameSound music(child.Engine());
    child.Mark("pushA");
    music.PushPlayMusic("MusicA");
    child.RunFrames(6.0);
    child.Mark("pushB");
    music.PushPlayMusic("MusicB");
    child.RunFrames(6.0);
    child.Mark("pop");
    music.PopMusic();
    child.RunFrames(6.0);
    child.Mark("inactive");
    child.Window().SetActiveOverride(false);
    child.RunFrames(1.0);
    child.Mark("active");
    child.Window().SetActiveOverride(true);
    child.RunFrames(1.0);
    child.Mark("end");
}

TEST_F(SoundOutputTest, PushedMusicCrossFadesOverFiveSecondsAndPopFadesBack)
{
    // Longer than what the back end decodes at once: both stream.
    Tone("a.ogg", 20.0, 440);
    Tone("b.ogg", 20.0, 660);
    Catalogue("<MusicA><File1>a.ogg</File1><Loop>1</Loop><Type>music</Type></MusicA>"
              "<MusicB><File1>b.ogg</File1><Loop>1</Loop><Type>music</Type></MusicB>");
    const test::WaveOutput out = RunChild("MusicStack");
    // Steep band filters around each tone; each lets about 2 % of the other through.
    const std::string bandA = "sinc -t 20 400-480";
    const std::string bandB = "sinc -t 20 620-700";
    const double pushB = out.Mark("pushB");
    const double pop = out.Mark("pop");
    const double fullA = out.Rms(pushB - 1.0, 0.9, bandA);
    const double fullB = out.Rms(pop - 1.0, 0.9, bandB);
    ASSERT_GT(fullA, 0.05);
    ASSERT_GT(fullB, 0.05);
    // Second by second A falls and B rises, and after five seconds only B is left; the
    // pop does the reverse, with A coming back from silence.
    for (const auto & [start, falling, rising] :
         {std::make_tuple(pushB, bandA, bandB), std::make_tuple(pop, bandB, bandA)}) {
        double lastFalling = 2.0;
        double lastRising = 0.0;
        for (int second = 0; second < 5; ++second) {
            const double fall = out.Rms(start + second + 0.3, 0.4, falling);
            const double rise = out.Rms(start + second + 0.3, 0.4, rising);
            EXPECT_LT(fall, lastFalling) << start << " +" << second;
            EXPECT_GT(rise, lastRising) << start << " +" << second;
            lastFalling = fall;
            lastRising = rise;
        }
        EXPECT_LT(out.Rms(start + 5.3, 0.6, falling), 0.05 * fullA);
        EXPECT_NEAR(out.Rms(start + 5.3, 0.6, rising), falling == bandA ? fullB : fullA, 0.1 * fullA);
    }
    EXPECT_NEAR(out.Rms(pushB + 2.3, 0.4, bandA), 0.5 * fullA, 0.15 * fullA);
    // The inactive window silences the music, which then goes on.
    const double inactive = out.Mark("inactive");
    const double active = out.Mark("active");
    EXPECT_LT(out.Rms(inactive + 0.1, active - inactive - 0.2), 0.001);
    EXPECT_NEAR(out.Rms(active + 0.2, 0.6, bandA), fullA, 0.1 * fullA);
}

} // namespace
} // namespace zyn
