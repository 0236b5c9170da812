// A movie played in a real window under the test display with its sound going through
// OpenAL-soft's wave driver. OpenAL reads its configuration once per process, so the
// playing runs in a child process (this program again, with one MovieWaveChild test) whose
// clock is the growing wave file; it notes the output positions at which it saw things and
// the parent compares them with the sound that came out.
#include "engine/graphics/timing/GraphicsTime.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/sound/Sound.h"
#include "engine/video/OggMovie.h"
#include "engine/video/TheoraDecoder.h"
#include "engine/video/Video.h"

#include "support/GLSetup.h"
#include "support/MovieFiles.h"
#include "support/OutsideTools.h"
#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <map>
#include <sstream>
#include <thread>

namespace zyn {
namespace {

constexpr double c_BytesPerSecond = 44100.0 * 4.0;
constexpr double c_PictureSeconds = 1.0 / 25.0;
const char * const c_ChildFolder = "VELMO_MOVIE_WAVE_CHILD";
const PointT<int> c_Size(64, 48);

long FileSize(const std::string & path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? static_cast<long>(status.st_size) : 0;
}

// ffmpeg's test picture, with the whole picture white from 1.0 s to 1.2 s, and a 1 kHz beep
// over the same span in otherwise silent sound.
bool MakeSyncMovie(const std::string & path)
{
    return test::RunCommand(
               "ffmpeg -hide_banner -loglevel error -y -f lavfi -i "
               "\"testsrc=size=64x48:rate=25:duration=3,drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:"
               "enable='between(t,1,1.19)'\" -f lavfi -i "
               "\"aevalsrc=if(between(t\\,1\\,1.2)\\,0.5*sin(2*PI*1000*t)\\,0):s=44100:d=3\" "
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

TEST_F(MovieWaveChild, PlaySyncMovie)
{
    const std::string folder = std::getenv(c_ChildFolder);
    test::ScopedDataLocation location{false};
    Sound::Instance().SetVolume(e_SoundType::Effects, 1.0f, e_VolumeTerm::User);
    std::ofstream marks(folder + "/marks.txt");
    const auto position = [&] { return FileSize(folder + "/out.wav"); };
    impl::SetGraphicsTimeSource([&] { return static_cast<double>(position()) / c_BytesPerSecond; });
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
    marks << "play " << position() << std::endl;
    video->Play(false);
    bool flashSeen = false;
    while (video->IsPlaying()) {
        video->CalcScene();
        ASSERT_TRUE(gl.renderer->BeginScene());
        gl.renderer->Clear(Color(0, 0, 0, 255));
        video->Render();
        gl.renderer->EndScene();
        RefCounterPtr<Image> screen;
        gl.ReadScreen(screen);
        gl.renderer->Display();
        const std::uint8_t * corner = screen->GetPixels(PointT<int>(2, 2));
        if (!flashSeen && corner[0] > 240 && corner[1] > 240 && corner[2] > 240) {
            flashSeen = true;
            marks << "flash " << position() << std::endl;
        }
        if (nextShot < std::size(shotTimes) && video->GetClock() >= shotTimes[nextShot]) {
            const std::string name = "shot" + std::to_string(nextShot++);
            std::ofstream(folder + "/" + name + ".rgba", std::ios::binary)
                .write(reinterpret_cast<const char *>(screen->GetPixels()),
                       static_cast<std::streamsize>(screen->GetPixelsBufferSize()));
            marks << name << ' ' << video->GetFrameIndex() << ' ' << video->GetClock() << std::endl;
        }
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
    // Runs the child on the wave driver; false when it had no window.
    bool RunChild()
    {
        std::ofstream(m_Folder / "alsoft.conf") << "[general]\ndrivers = wave\nfrequency = 44100\n"
                                                   "channels = stereo\nsample-type = int16\n[wave]\nfile = "
                                                << m_Folder / "out.wav" << "\n";
        char self[4096] = {};
        EXPECT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
        const std::string command = "ALSOFT_CONF=" + m_Folder / "alsoft.conf" + " ALSOFT_DRIVERS=wave " +
                                    c_ChildFolder + "=" + m_Folder.Path() + " " + self +
                                    " --gtest_filter=MovieWaveChild.PlaySyncMovie > " + m_Folder / "child.txt 2>&1";
        EXPECT_EQ(test::RunCommand(command), 0) << test::CommandOutput("cat " + m_Folder / "child.txt");
        std::ifstream marks(m_Folder / "marks.txt");
        for (std::string line; std::getline(marks, line);) {
            std::istringstream words(line);
            std::string name;
            words >> name;
            m_Marks[name] = line.substr(name.size());
        }
        return m_Marks.count("nogl") == 0;
    }

    // Seconds of output at a byte position of the wave file. The driver writes the file from
    // the moment the device opens, which may be the movie's own start: before that, nothing
    // has been played.
    double Seconds(long bytes) const { return static_cast<double>(std::max(0L, bytes - m_Header)) / c_BytesPerSecond; }
    double MarkSeconds(const std::string & name) const
    {
        const auto found = m_Marks.find(name);
        EXPECT_NE(found, m_Marks.end()) << name;
        return found == m_Marks.end() ? -1.0 : Seconds(std::atol(found->second.c_str()));
    }

    // The first output second after `after` at which the left channel exceeds a quarter of
    // full scale.
    double FirstLoudSecond(double after)
    {
        const std::vector<unsigned char> wave = test::ReadBinaryFile(m_Folder / "out.wav");
        const long frames = std::atol(test::CommandOutput("soxi -s " + m_Folder / "out.wav").c_str());
        m_Header = static_cast<long>(wave.size()) - frames * 4;
        for (long frame = static_cast<long>(after * 44100.0); frame < frames; ++frame) {
            const std::size_t at = static_cast<std::size_t>(m_Header + frame * 4);
            const auto left = static_cast<std::int16_t>(wave[at] | (wave[at + 1] << 8));
            if (std::abs(left) > 8000) {
                return frame / 44100.0;
            }
        }
        return -1.0;
    }

    test::TempFolder m_Folder;
    std::map<std::string, std::string> m_Marks;
    long m_Header = 0;
};

TEST_F(MoviePlaybackTest, FlashAndBeepComeTogetherAndTheDuePicturesAreShown)
{
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "needs the test display";
    }
    ASSERT_TRUE(MakeSyncMovie(m_Folder / "sync.ogv"));
    if (!RunChild()) {
        GTEST_SKIP() << "no OpenGL window on the display";
    }
    FirstLoudSecond(0.0);
    const double play = MarkSeconds("play");
    const double beep = FirstLoudSecond(play);
    const double flash = MarkSeconds("flash");
    EXPECT_NEAR(beep - play, 1.0, 2 * c_PictureSeconds);
    EXPECT_NEAR(flash, beep, c_PictureSeconds);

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

} // namespace
} // namespace zyn
