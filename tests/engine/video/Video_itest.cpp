// The movie player over a recording renderer, on a hand-driven clock, with movies made by
// ffmpeg.
#include "engine/graphics/recording/RecordingTexture.h"
#include "engine/video/Video.h"

#include "support/FakeWindow.h"
#include "support/GameDataFolder.h"
#include "support/ManualGraphicsTime.h"
#include "support/MovieFiles.h"
#include "support/RecordingFixture.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zyn {
namespace {

using test::MovieSpec;

// Fills only these four fields; the rest keep MovieSpec's defaults.
MovieSpec Spec(double seconds, bool sound, const std::string & size = "64x48", bool picture = true)
{
    MovieSpec spec;
    spec.seconds = seconds;
    spec.sound = sound;
    spec.size = size;
    spec.picture = picture;
    return spec;
}

class VideoTest : public ::testing::Test {
protected:
    // m_Setup is declared before m_pVideo, so its renderer exists when the Video is built over it.
    VideoTest() : m_Setup(PointT<int>(640, 480)), m_pVideo(new Video(*m_Setup.renderer, false)) {}

    void Load(const std::string & name, const MovieSpec & spec)
    {
        // The movie is written into the game data folder, then loaded through its resource path.
        m_Data.Write("video/" + name, test::MovieBytes(spec));
        m_pVideo->LoadMovieResource(ResourceLocator("video/" + name));
    }
    // Advances the clock and runs one frame.
    void Frame(double seconds)
    {
        m_Time.Advance(seconds);
        m_pVideo->CalcScene();
        m_pVideo->Render();
    }
    // Counts texture updates through the recording texture. This is valid only after a successful
    // load, because before that GetSprite is null.
    int Uploads() const { return static_cast<impl::RecordingTexture &>(m_pVideo->GetSprite()->GetTexture()).GetUpdateCount(); }

    test::GameDataFolder m_Data;
    test::ManualGraphicsTime m_Time;
    test::RecordingSetup m_Setup;
    RefCounterPtr<Video> m_pVideo;
};

TEST_F(VideoTest, MoviesThatCannotBePlayedLeaveTheVideoEmpty)
{
    m_Data.Write("video/garbage.ogv", std::string(9000, 'g'));
    m_Data.Write("video/sound.ogg", test::MovieBytes(Spec(0.5, true, "64x48", false)));
    m_Data.Write("video/huge.ogv", test::MovieBytes(Spec(0.2, false, "2064x16")));
    const std::pair<const char *, const char *> cases[] = {
        {"video/none.ogv", "Error loading video: source file is not found."},
        {"video/garbage.ogv", "Error loading video: failed to decode source file."},
        {"video/sound.ogg", "Error loading video: failed to obtain frame size."},
        {"video/huge.ogv", "Error loading video: failed to decode source file."},
    };
    for (const auto & c : cases) {
        // Each load must throw its own message. After that, there is no sprite, Play does not
        // start, and the frame index stays -1.
        EXPECT_EQ(test::ThrownMessage([&] { m_pVideo->LoadMovieResource(ResourceLocator(c.first)); }), c.second)
            << c.first;
        EXPECT_EQ(m_pVideo->GetSprite(), nullptr);
        m_pVideo->Play(false);
        EXPECT_FALSE(m_pVideo->IsPlaying());
        Frame(0.1);
        EXPECT_EQ(m_pVideo->GetFrameIndex(), -1);
    }
}

TEST_F(VideoTest, ShowsThePictureDueByTheClockAndUploadsOnlyTheNewest)
{
    Load("plain.ogv", Spec(3.0, true));
    int pictures = -1;
    float conversion = -1.0f;
    m_pVideo->GetPerformanceInfo(&pictures, &conversion, nullptr);
    // Before playing, no pictures have been shown and no conversion time has been counted.
    EXPECT_EQ(pictures, 0);
    EXPECT_EQ(conversion, 0.0f);
    m_pVideo->Play(false);
    Frame(0.0);
    EXPECT_EQ(m_pVideo->GetFrameIndex(), 0);
    // 25 pictures a second: the picture whose time span holds the clock.
    Frame(0.5);
    EXPECT_EQ(m_pVideo->GetFrameIndex(), 12);
    Frame(0.5);
    EXPECT_EQ(m_pVideo->GetFrameIndex(), 24);
    const int uploads = Uploads();
    // At 1.99 s the clock is in picture 49. The pictures skipped on the way are decoded, but only
    // 49 is uploaded.
    Frame(0.99);
    EXPECT_EQ(m_pVideo->GetFrameIndex(), 49);
    EXPECT_EQ(Uploads(), uploads + 1) << "late pictures are decoded, not shown";
    Frame(0.001);
    EXPECT_EQ(Uploads(), uploads + 1) << "the same picture is not uploaded again";
    m_pVideo->GetPerformanceInfo(&pictures, nullptr, nullptr);
    // Four pictures were shown: 0, 12, 24 and 49.
    EXPECT_EQ(pictures, 4);
}

TEST_F(VideoTest, ScreenAndWindowPausesAreKeptApart)
{
    RefCounterPtr<test::FakeWindow> window(new test::FakeWindow(VideoMode(640, 480, 32), false));
    RefCounterPtr<impl::RecordingRenderer> renderer(new impl::RecordingRenderer(*window));
    // A separate window and renderer let the test switch the window's activity.
    RefCounterPtr<Video> video(new Video(*renderer, true));
    m_Data.Write("video/plain.ogv", test::MovieBytes(Spec(3.0, true)));
    video->LoadMovieResource(ResourceLocator("video/plain.ogv"));
    video->Play(false);
    const auto frame = [&](double seconds) {
        m_Time.Advance(seconds);
        video->CalcScene();
        video->Render();
    };
    frame(0.4);
    EXPECT_FLOAT_EQ(video->GetClock(), 0.4f);
    // The clock is held by both the timer stop and the inactive window, and it moves again only
    // when both are released.
    video->StopTimer();
    window->SetActiveOverride(false);
    frame(1.0);
    video->ResumeTimer();
    frame(1.0);
    EXPECT_FLOAT_EQ(video->GetClock(), 0.4f) << "the window still holds the clock";
    video->StopTimer();
    // Stopping twice needs two resumes.
    video->StopTimer();
    window->SetActiveOverride(true);
    frame(1.0);
    EXPECT_FLOAT_EQ(video->GetClock(), 0.4f) << "the screen still holds the clock";
    video->ResumeTimer();
    video->ResumeTimer();
    frame(0.2);
    EXPECT_NEAR(video->GetClock(), 0.6f, 1e-5f);
    // At 0.6 s the picture is 14.
    EXPECT_EQ(video->GetFrameIndex(), 14);
}

TEST_F(VideoTest, PauseStopAndLoopingRestartAtTheFirstPicture)
{
    Load("short.ogv", Spec(1.0, true));
    m_pVideo->Play(true);
    Frame(0.3);
    m_pVideo->TogglePause();
    EXPECT_FALSE(m_pVideo->IsPlaying());
    Frame(5.0);
    // The five paused seconds do not count, so the index is still 7, from 0.3 s.
    EXPECT_EQ(m_pVideo->GetFrameIndex(), 7);
    m_pVideo->TogglePause();
    EXPECT_TRUE(m_pVideo->IsPlaying());
    Frame(0.1);
    // The clock goes on from 0.4 s, not 5.4 s.
    EXPECT_NEAR(m_pVideo->GetClock(), 0.4f, 1e-5f);
    // The one-second movie, resumed at 0.4 s, wraps within 12 steps of 0.1 s, and the loop ends
    // when the clock is back at 0.
    for (int i = 0; i < 12 && m_pVideo->GetClock() > 0.0f; ++i) {
        Frame(0.1);
    }
    EXPECT_TRUE(m_pVideo->IsPlaying()) << "a looping movie goes on";
    EXPECT_EQ(m_pVideo->GetClock(), 0.0f);
    Frame(0.0);
    EXPECT_EQ(m_pVideo->GetFrameIndex(), 0);
    m_pVideo->Stop();
    EXPECT_FALSE(m_pVideo->IsPlaying());
    m_pVideo->Play(false);
    // Two seconds of play for a one-second movie that does not loop.
    for (int i = 0; i < 20; ++i) {
        Frame(0.1);
    }
    EXPECT_FALSE(m_pVideo->IsPlaying()) << "one that does not loop stops at the end";
}

TEST_F(VideoTest, MovieWithoutSoundEndsWithItsLastPicture)
{
    Load("silent.ogv", Spec(1.0, false));
    EXPECT_EQ(m_pVideo->GetAudioRenderer(), nullptr);
    EXPECT_EQ(m_pVideo->GetAudioVolume(), 0.0f);
    m_pVideo->Play(false);
    Frame(0.98);
    // 0.98 s falls in picture 24. Playing continues until the clock passes one second.
    EXPECT_EQ(m_pVideo->GetFrameIndex(), 24);
    EXPECT_TRUE(m_pVideo->IsPlaying());
    Frame(0.05);
    EXPECT_FALSE(m_pVideo->IsPlaying());
}

TEST_F(VideoTest, SizeAndSeek)
{
    Load("plain.ogv", Spec(3.0, true));
    m_pVideo->SetMovieSize(PointT<int>(640, -1));
    EXPECT_EQ(m_pVideo->GetSprite()->GetScaling(e_ValueTerm::Term0), PointT<float>(1.0f, 1.0f));
    m_pVideo->SetMovieSize(PointT<int>(128, 24));
    // The scaling is the requested size over the movie's 64x48: 128/64 = 2 and 24/48 = 0.5.
    EXPECT_EQ(m_pVideo->GetSprite()->GetScaling(e_ValueTerm::Term0), PointT<float>(2.0f, 0.5f));
    m_pVideo->Play(false);
    Frame(0.1);
    m_pVideo->ForwardToFrame(60);
    EXPECT_EQ(m_pVideo->GetFrameIndex(), 60);
    Frame(0.2);
    // Another 0.2 s advances five pictures, from 60 to 65.
    EXPECT_EQ(m_pVideo->GetFrameIndex(), 65);
    m_pVideo->ForwardToFrame(10);
    Frame(0.0);
    // A backward seek shows its target without any advance of the clock.
    EXPECT_EQ(m_pVideo->GetFrameIndex(), 10);
}

} // namespace
} // namespace zyn
