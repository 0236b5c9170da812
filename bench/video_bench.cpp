// Cost per picture of a movie at 640x480 and 1280x720: Theora decoding, conversion to
// RGBX8, upload into a GL texture, and beside them ffmpeg decoding the same file
// ("ffmpeg -i FILE -f null -", a process of its own, start-up included). The counter
// "per_picture" is wall-clock seconds per picture.
#include "bench/OffscreenScene.h"
#include "engine/graphics/gl/GLRenderer.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/video/OggMovie.h"
#include "engine/video/TheoraDecoder.h"
#include "support/MovieFiles.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zyn;

constexpr int c_Pictures = 50;

struct MovieFile {
    std::string path;
    std::vector<unsigned char> bytes;
};

// The movie of a size, made once: two seconds of ffmpeg's test picture at 25 a second.
const MovieFile & Movie(int width, int height)
{
    static test::TempFolder s_Folder;
    static std::map<int, MovieFile> s_Movies;
    auto found = s_Movies.find(width);
    if (found == s_Movies.end()) {
        test::MovieSpec spec;
        spec.size = std::to_string(width) + "x" + std::to_string(height);
        spec.seconds = c_Pictures / 25.0;
        spec.sound = false;
        MovieFile movie{s_Folder / (spec.size + ".ogv"), {}};
        test::MakeMovie(movie.path, spec);
        movie.bytes = test::ReadBinaryFile(movie.path);
        found = s_Movies.emplace(width, std::move(movie)).first;
    }
    return found->second;
}

struct OpenMovie {
    explicit OpenMovie(const MovieFile & file)
        : stream(new MemoryInputStream(file.bytes.data(), static_cast<unsigned>(file.bytes.size()), file.path))
    {
        movie.Attach(*stream);
        opened = movie.Open() && movie.GetTheora();
    }
    RefCounterPtr<MemoryInputStream> stream;
    impl::OggMovie movie;
    bool opened = false;
};

void PerPicture(benchmark::State & state, double pictures)
{
    state.counters["per_picture"] = benchmark::Counter(pictures, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_VideoDecode(benchmark::State & state)
{
    const MovieFile & file = Movie(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double pictures = 0;
    for (auto _ : state) {
        OpenMovie open(file);
        if (!open.opened) {
            state.SkipWithError("the movie does not open");
            return;
        }
        while (open.movie.DecodeVideoFrame()) {
            open.movie.GetTheora()->RequestLowerPostProcessing();
            ++pictures;
        }
    }
    PerPicture(state, pictures);
}
BENCHMARK(BM_VideoDecode)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VideoConvert(benchmark::State & state)
{
    OpenMovie open(Movie(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    if (!open.opened || !open.movie.DecodeVideoFrame()) {
        state.SkipWithError("the movie does not open");
        return;
    }
    Image image(1, 1, e_PixelType::RGBX8);
    double pictures = 0;
    for (auto _ : state) {
        open.movie.GetTheora()->GetCurrentFrame(image);
        benchmark::DoNotOptimize(image.GetPixels());
        ++pictures;
    }
    PerPicture(state, pictures);
}
BENCHMARK(BM_VideoConvert)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VideoUpload(benchmark::State & state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    RefCounterPtr<Window> window;
    RefCounterPtr<impl::GLRenderer> renderer;
    RefCounterPtr<Image> image(new Image(width, height, e_PixelType::RGBX8));
    RefCounterPtr<Texture> texture;
    const bool opened = bench::OpenOffscreenScene(1024, 768, window, [&](Window & w) {
        renderer = new impl::GLRenderer(w);
        renderer->GetGraphicFactory().CreateTexture(0, *image, RectT<int>(0, 0, width, height), texture);
    });
    if (!opened || !texture) {
        state.SkipWithError("no GL window");
        return;
    }
    image->FillRandom();
    double pictures = 0;
    for (auto _ : state) {
        texture->UpdatePiece(0, *image, PointT<int>(0, 0));
        ++pictures;
    }
    PerPicture(state, pictures);
}
BENCHMARK(BM_VideoUpload)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FfmpegDecode(benchmark::State & state)
{
    const MovieFile & file = Movie(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double pictures = 0;
    for (auto _ : state) {
        if (test::RunCommand("ffmpeg -hide_banner -loglevel error -i " + test::QuoteForShell(file.path) +
                             " -f null - 2>/dev/null") != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        pictures += c_Pictures;
    }
    PerPicture(state, pictures);
}
BENCHMARK(BM_FfmpegDecode)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
