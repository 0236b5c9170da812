// Movies played with their sound going through OpenAL-soft's wave driver: one in a real
// window under the test display, for pictures and sound in step, and movies of several
// speaker layouts, for where each speaker is heard. OpenAL reads its configuration once per
// process, so the playing runs in a child process (this program again, with one
// MovieWaveChild test) whose clock is the growing wave file; it notes the output position at
// which the movie started and the movie's clock when it saw things, and the parent compares
// them with the sound that came out.
#include "engine/graphics/timing/GraphicsTime.h"
#include "engine/platform/openal/AudioDeviceAL.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/sound/Sound.h"
#include "engine/video/OggMovie.h"
#include "engine/video/TheoraDecoder.h"
#include "engine/video/Video.h"

#include "support/GLSetup.h"
#include "support/MovieFiles.h"
#include "support/OutsideTools.h"
#include "support/RecordingFixture.h"
#include "support/ScopedDataLocation.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"
#include "support/WaveOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace zyn {
namespace {

using test::c_WaveBytesPerSecond;
using test::FileSize;

constexpr double c_PictureSeconds = 1.0 / 25.0;
const char * const c_ChildFolder = "VELMO_MOVIE_WAVE_CHILD";
const PointT<int> c_Size(64, 48);

// ffmpeg's test picture, with the whole picture white from 1.0 s to 1.5 s, and a 1 kHz beep
// over the same span in otherwise silent sound: long enough that even the sparse frames of a
// busy machine show the white.
bool MakeSyncMovie(const std::string & path)
{
    return test::RunCommand(
               "ffmpeg -hide_banner -loglevel error -y -f lavfi -i "
               "\"testsrc=size=64x48:rate=25:duration=3,drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:"
               "enable='between(t,1,1.49)'\" -f lavfi -i "
               "\"aevalsrc=if(between(t\\,1\\,1.5)\\,0.5*sin(2*PI*1000*t)\\,0):s=44100:d=3\" "
               "-c:v libtheora -q:v 7 -pix_fmt yuv420p -c:a libvorbis -f ogg " +
               test::QuoteForShell(path) + " 2>&1") == 0;
}

// The pictures of a movie as the player converts them once post-processing is down to 0.
std::vector<RefCounterPtr<Image>> DecodePictures(const std::string & path)
{
    const std::vector<unsigned char> bytes = test::ReadBinaryFile(path);
    RefCounterPtr<MemoryInputStream> stream(new MemoryInputStream(bytes.data(), static_cast<unsigned>(bytes.size()), path));
    impl::OggMovie movie;
    movie.Attach(*stream);
    std::vector<RefCounterPtr<Image>> pictures;
    if (!movie.Open()) {
        return pictures;
    }
    while (movie.DecodeVideoFrame()) {
        movie.GetTheora()->RequestLowerPostProcessing();
        RefCounterPtr<Image> picture(new Image(1, 1, e_PixelType::RGBX8));
        movie.GetTheora()->GetCurrentFrame(*picture);
        pictures.push_back(picture);
    }
    return pictures;
}

// The largest difference of a colour channel between the window and the picture.
int LargestDifference(const Image & screen, const Image & picture)
{
    int largest = 0;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const std::uint8_t * a = screen.GetPixels(PointT<int>(x, y));
            const std::uint8_t * b = picture.GetPixels(PointT<int>(x, y));
            for (int channel = 0; channel < 3; ++channel) {
                largest = std::max(largest, std::abs(a[channel] - b[channel]));
            }
        }
    }
    return largest;
}

class MovieWaveChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv(c_ChildFolder)) {
            GTEST_SKIP() << "run by MoviePlaybackTest in a process of its own";
        }
    }
};

// Plays "sync.ogv" in a real window, noting when the flash is seen and taking three shots.
// With a stall, the first frame step is followed by none until the clock stands at 1.25 s,
// inside the beep, as when a busy machine gives the program no time.
void PlaySyncMovie(bool stall)
{
    const std::string folder = std::getenv(c_ChildFolder);
    test::ScopedDataLocation location{false};
    Sound::Instance().SetVolume(e_SoundType::Effects, 1.0f, e_VolumeTerm::User);
    std::ofstream marks(folder + "/marks.txt");
    // The player's clock is the output: the position it last read is where its timer started.
    long read = 0;
    impl::SetGraphicsTimeSource([&] {
        read = FileSize(folder + "/out.wav");
        return static_cast<double>(read) / c_WaveBytesPerSecond;
    });
    test::GLSetup gl(c_Size, false);
    if (!gl.IsReady()) {
        marks << "nogl 0" << std::endl;
        impl::SetGraphicsTimeSource(nullptr);
        return;
    }
    const double shotTimes[] = {0.5, 1.1, 2.0};
    std::size_t nextShot = 0;
    RefCounterPtr<Video> video(new Video(*gl.renderer, false));
    video->LoadMovieFile(folder + "/sync.ogv");
    // The first drawing readies the renderer (the software rasterizer compiles its shaders
    // then), which a loaded machine may take a second over: not the movie's time.
    gl.Frame([&] { video->Render(); });
    video->Play(false);
    const long start = read;
    marks << "play " << start << std::endl;
    // A busy machine runs few frames: each shows the picture due at the clock of its own
    // step, which the marks note with the clock of the step before.
    bool flashSeen = false;
    float previousClock = 0.0f;
    while (video->IsPlaying()) {
        video->CalcScene();
        const RefCounterPtr<Image> screen = gl.Frame([&] { video->Render(); });
        const std::uint8_t * corner = screen->GetPixels(PointT<int>(2, 2));
        if (!flashSeen && corner[0] > 240 && corner[1] > 240 && corner[2] > 240) {
            flashSeen = true;
            marks << "flash " << video->GetClock() << ' ' << previousClock << std::endl;
        }
        previousClock = video->GetClock();
        if (nextShot < std::size(shotTimes) && video->GetClock() >= shotTimes[nextShot]) {
            const std::string name = "shot" + std::to_string(nextShot++);
            std::ofstream(folder + "/" + name + ".rgba", std::ios::binary)
                .write(reinterpret_cast<const char *>(screen->GetPixels()),
                       static_cast<std::streamsize>(screen->GetPixelsBufferSize()));
            marks << name << ' ' << video->GetFrameIndex() << ' ' << video->GetClock() << std::endl;
        }
        while (stall && (FileSize(folder + "/out.wav") - start) / c_WaveBytesPerSecond < 1.25) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        stall = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    video = nullptr;
    impl::SetGraphicsTimeSource(nullptr);
}

TEST_F(MovieWaveChild, PlaySyncMovie)
{
    PlaySyncMovie(false);
}

TEST_F(MovieWaveChild, PlaySyncMovieAfterAStall)
{
    PlaySyncMovie(true);
}

// Plays "sound.ogv" to its end over a recording renderer: only the sound is looked at. The
// device is held open apart from the movie, so that the clock runs even when the movie
// makes no sound.
TEST_F(MovieWaveChild, PlaySoundMovie)
{
    const std::string folder = std::getenv(c_ChildFolder);
    test::ScopedDataLocation location{false};
    const std::shared_ptr<impl::AudioDeviceAL> device = impl::AudioDeviceAL::Acquire();
    ASSERT_TRUE(device);
    Sound::Instance().SetVolume(e_SoundType::Effects, 1.0f, e_VolumeTerm::User);
    std::ofstream marks(folder + "/marks.txt");
    const auto position = [&] { return FileSize(folder + "/out.wav"); };
    impl::SetGraphicsTimeSource([&] { return static_cast<double>(position()) / c_WaveBytesPerSecond; });
    test::RecordingSetup setup(c_Size);
    RefCounterPtr<Video> video(new Video(*setup.renderer, false));
    video->LoadMovieFile(folder + "/sound.ogv");
    marks << "play " << position() << std::endl;
    video->Play(false);
    while (video->IsPlaying()) {
        video->CalcScene();
        video->Render();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    video = nullptr;
    impl::SetGraphicsTimeSource(nullptr);
}

} // namespace
} // namespace zyn

namespace zyn {
namespace {

class MoviePlaybackTest : public ::testing::Test {
protected:
    // Runs MovieWaveChild.<testName> on the wave driver; false when it had no window.
    bool RunChild(const std::string & testName)
    {
        test::RunSelfWithWaveOutput(m_Folder.Path(), c_ChildFolder, "MovieWaveChild." + testName);
        std::ifstream marks(m_Folder / "marks.txt");
        for (std::string line; std::getline(marks, line);) {
            std::istringstream words(line);
            std::string name;
            words >> name;
            m_Marks[name] = line.substr(name.size());
        }
        if (m_Marks.count("nogl") != 0) {
            return false;
        }
        ReadWave();
        return true;
    }

    // The recorded output: its samples, and where they begin after the file's header.
    void ReadWave()
    {
        m_Wave = test::ReadBinaryFile(m_Folder / "out.wav");
        m_Frames = std::atol(test::CommandOutput("soxi -s " + m_Folder / "out.wav").c_str());
        m_Header = static_cast<long>(m_Wave.size()) - m_Frames * 4;
    }

    // Seconds of output at a byte position of the wave file. The driver writes the file from
    // the moment the device opens, which may be the movie's own start: before that, nothing
    // has been played.
    double Seconds(long bytes) const { return static_cast<double>(std::max(0L, bytes - m_Header)) / c_WaveBytesPerSecond; }
    double MarkSeconds(const std::string & name) const
    {
        const auto found = m_Marks.find(name);
        EXPECT_NE(found, m_Marks.end()) << name;
        return found == m_Marks.end() ? -1.0 : Seconds(std::atol(found->second.c_str()));
    }

    // The first and last output seconds after `after` at which the left channel exceeds a
    // quarter of full scale; -1 when there are none.
    std::pair<double, double> LoudSpan(double after) const
    {
        std::pair<double, double> span(-1.0, -1.0);
        for (long frame = static_cast<long>(after * 44100.0); frame < m_Frames; ++frame) {
            const std::size_t at = static_cast<std::size_t>(m_Header + frame * 4);
            const auto left = static_cast<std::int16_t>(m_Wave[at] | (m_Wave[at + 1] << 8));
            if (std::abs(left) > 8000) {
                span.first = span.first < 0.0 ? frame / 44100.0 : span.first;
                span.second = frame / 44100.0;
            }
        }
        return span;
    }

    test::TempFolder m_Folder;
    std::map<std::string, std::string> m_Marks;
    std::vector<unsigned char> m_Wave;
    long m_Frames = 0;
    long m_Header = 0;
};

TEST_F(MoviePlaybackTest, FlashAndBeepComeTogetherAndTheDuePicturesAreShown)
{
    VELMO_REQUIRE_DISPLAY();
    ASSERT_TRUE(MakeSyncMovie(m_Folder / "sync.ogv"));
    if (!RunChild("PlaySyncMovie")) {
        GTEST_SKIP() << "no OpenGL window on the display";
    }
    const double play = MarkSeconds("play");
    // The beep on the movie's clock, which is the output's from the start of the play.
    const double beep = LoudSpan(play).first - play;
    EXPECT_NEAR(beep, 1.0, 2 * c_PictureSeconds);
    // The flash is in the first frame whose step came after the beep began, however late
    // the frames of a busy machine come; the step before it came before the beep.
    std::istringstream flash(m_Marks["flash"]);
    double flashClock = -1.0;
    double previousClock = -1.0;
    ASSERT_TRUE(flash >> flashClock >> previousClock) << "no flash was shown";
    EXPECT_GT(flashClock, beep - c_PictureSeconds);
    EXPECT_LT(previousClock, beep + c_PictureSeconds);

    const std::vector<RefCounterPtr<Image>> pictures = DecodePictures(m_Folder / "sync.ogv");
    ASSERT_EQ(pictures.size(), 75u);
    for (int shot = 0; shot < 3; ++shot) {
        const std::string name = "shot" + std::to_string(shot);
        std::istringstream words(m_Marks[name]);
        long frame = -1;
        double clock = -1.0;
        words >> frame >> clock;
        // The picture whose time span holds the clock.
        EXPECT_EQ(frame, static_cast<long>(std::ceil(clock / c_PictureSeconds)) - 1) << name;
        ASSERT_TRUE(frame >= 0 && frame < 75) << name;
        const std::vector<unsigned char> bytes = test::ReadBinaryFile(m_Folder / (name + ".rgba"));
        Image screen(c_Size.x, c_Size.y, e_PixelType::RGBA8);
        ASSERT_EQ(bytes.size(), screen.GetPixelsBufferSize()) << name;
        std::copy(bytes.begin(), bytes.end(), screen.GetPixels());
        EXPECT_LE(LargestDifference(screen, *pictures[static_cast<std::size_t>(frame)]), 2) << name;
    }
}

// No frame step between the first and 1.25 s, inside the beep: the sound still due is heard
// from the clock on, so the beep ends on time, rather than dropped with the chunk that held it
// or started late and heard behind the pictures from then on.
TEST_F(MoviePlaybackTest, AfterAStallTheSoundGoesOnFromTheClock)
{
    VELMO_REQUIRE_DISPLAY();
    ASSERT_TRUE(MakeSyncMovie(m_Folder / "sync.ogv"));
    if (!RunChild("PlaySyncMovieAfterAStall")) {
        GTEST_SKIP() << "no OpenGL window on the display";
    }
    const double play = MarkSeconds("play");
    const std::pair<double, double> beep = LoudSpan(play);
    ASSERT_GE(beep.first, 0.0) << "the rest of the beep was not heard";
    EXPECT_NEAR(beep.second - play, 1.5, 2 * c_PictureSeconds);
}

} // namespace
} // namespace zyn

namespace zyn {
namespace {

// A speaker of a movie's sound, its own tone, and where a stereo listener hears it.
struct Speaker {
    const char * name;
    int frequency;
    enum { Left, Centre, Right } side;
};

// In ffmpeg's channel order, the order of its layouts "3.0" and "5.0".
const Speaker c_Speakers[] = {
    {"front left", 300, Speaker::Left},   {"front right", 500, Speaker::Right}, {"centre", 700, Speaker::Centre},
    {"rear left", 900, Speaker::Left},    {"rear right", 1100, Speaker::Right},
};

// Two seconds of ffmpeg's test picture with each speaker of the layout playing its own tone.
bool MakeLayoutMovie(const std::string & path, int channels)
{
    std::ostringstream tones;
    for (int channel = 0; channel < channels; ++channel) {
        tones << (channel > 0 ? "|" : "") << "0.2*sin(2*PI*" << c_Speakers[channel].frequency << "*t)";
    }
    return test::RunCommand("ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25:duration=2 "
                            "-f lavfi -i \"aevalsrc=" + tones.str() + ":s=44100:d=2:c=" +
                            (channels == 3 ? "3.0" : "5.0") +
                            "\" -c:v libtheora -pix_fmt yuv420p -c:a libvorbis -f ogg " + test::QuoteForShell(path) +
                            " 2>&1") == 0;
}

TEST(MovieSoundLayouts, ThreeAndFiveChannelsReachTheirSideOfAStereoOutput)
{
    test::TempFolder folder;
    for (int channels : {3, 5}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        ASSERT_TRUE(MakeLayoutMovie(folder / "sound.ogv", channels));
        test::RunSelfWithWaveOutput(folder.Path(), c_ChildFolder, "MovieWaveChild.PlaySoundMovie");
        const test::WaveOutput out(folder.Path());
        const double start = out.Mark("play") + 0.4;
        // A speaker heard on one side leaves the other no more than the band filter lets
        // through of the tones near it, about 2 % of its level.
        constexpr double c_Leakage = 0.02;
        for (int channel = 0; channel < channels; ++channel) {
            const Speaker & speaker = c_Speakers[channel];
            const std::string band = " sinc -t 20 " + std::to_string(speaker.frequency - 50) + "-" +
                                     std::to_string(speaker.frequency + 50);
            const double left = out.Rms(start, 0.8, "remix 1" + band);
            const double right = out.Rms(start, 0.8, "remix 2" + band);
            SCOPED_TRACE(speaker.name);
            switch (speaker.side) {
            case Speaker::Left:
                EXPECT_GT(left, 0.02);
                EXPECT_LT(right, c_Leakage * left);
                break;
            case Speaker::Right:
                EXPECT_GT(right, 0.02);
                EXPECT_LT(left, c_Leakage * right);
                break;
            case Speaker::Centre:
                EXPECT_GT(left, 0.02);
                EXPECT_NEAR(right / left, 1.0, 0.05);
                break;
            }
        }
    }
}

} // namespace
} // namespace zyn
