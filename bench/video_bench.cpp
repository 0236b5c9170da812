// Cost per picture of a movie at 640x480 and 1280x720: Theora decoding, conversion to
// RGBX8, upload into a GL texture, and beside them ffmpeg decoding the same file
// ("ffmpeg -i FILE -f null -", a process of its own, start-up included). The counter
// "per_picture" is wall-clock seconds per picture.
//
// The colour conversion alone, with each kernel, runs on a 4:2:0 picture of ffmpeg's test
// pattern; where libswscale's headers were found at configure time, swscale's conversion of
// the same planes to RGBA runs beside it in this process.
#include "bench/OffscreenScene.h"
#include "engine/graphics/gl/GLRenderer.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/video/OggMovie.h"
#include "engine/video/PictureConversion.h"
#include "engine/video/TheoraDecoder.h"
#include "support/MovieFiles.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#if defined(VELMO_BENCH_SWSCALE)
extern "C" {
#include <libswscale/swscale.h>
}
#endif

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zyn;

// Movie length in pictures: Movie asks for 50 / 25 = 2 seconds, and BM_FfmpegDecode counts 50
// pictures for each ffmpeg run, because it cannot count them itself.
constexpr int c_Pictures = 50;

// The path is what ffmpeg reads; the bytes let OpenMovie decode from memory so that file reading
// stays out of the timing.
struct MovieFile {
    std::string path;
    std::vector<unsigned char> bytes;
};

// The movie of a size, made once: two seconds of ffmpeg's test picture at 25 a second.
const MovieFile & Movie(int width, int height)
{
    // Function statics: each movie is made on first request and kept, with its folder, until the
    // process ends.
    static test::TempFolder s_Folder;
    // Keyed by width alone; the two sizes benchmarked here differ in width.
    static std::map<int, MovieFile> s_Movies;
    auto found = s_Movies.find(width);
    if (found == s_Movies.end()) {
        test::MovieSpec spec;
        spec.size = std::to_string(width) + "x" + std::to_string(height);
        spec.seconds = c_Pictures / 25.0;
        spec.sound = false;
        // The file name is the size, as "640x480.ogv", in the temporary folder.
        MovieFile movie{s_Folder / (spec.size + ".ogv"), {}};
        test::MakeMovie(movie.path, spec);
        movie.bytes = test::ReadBinaryFile(movie.path);
        // std::map nodes never move, so the returned reference stays valid while later sizes are
        // added.
        found = s_Movies.emplace(width, std::move(movie)).first;
    }
    return found->second;
}

// A movie opened over the file's bytes in memory; opened is true only if Open succeeds and the
// movie has a Theora stream.
struct OpenMovie {
    explicit OpenMovie(const MovieFile & file)
        : stream(new MemoryInputStream(file.bytes.data(), static_cast<unsigned>(file.bytes.size()), file.path))
    {
        // The movie must be attached to its stream before Open.
        movie.Attach(*stream);
        opened = movie.Open() && movie.GetTheora();
    }
    RefCounterPtr<MemoryInputStream> stream;
    // Declared after stream, so it is destroyed before the stream it reads from.
    impl::OggMovie movie;
    bool opened = false;
};

// kIsRate has the library divide the total by the measured seconds, and kInvert turns that into
// seconds per picture: 100 pictures in 0.5 s give 200 a second, reported as 0.005.
void PerPicture(benchmark::State & state, double pictures)
{
    state.counters["per_picture"] = benchmark::Counter(pictures, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_VideoDecode(benchmark::State & state)
{
    // Arguments 0 and 1 are width and height, as given in Args below.
    const MovieFile & file = Movie(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double pictures = 0;
    for (auto _ : state) {
        // Opening is inside the loop, so each iteration times opening the movie plus decoding all
        // of it from the first picture.
        OpenMovie open(file);
        if (!open.opened) {
            state.SkipWithError("the movie does not open");
            return;
        }
        // Decodes until the movie ends; the count runs over all iterations for PerPicture.
        while (open.movie.DecodeVideoFrame()) {
            open.movie.GetTheora()->RequestLowerPostProcessing();
            ++pictures;
        }
    }
    PerPicture(state, pictures);
}
// Wall-clock timing, so per_picture is measured in real seconds.
BENCHMARK(BM_VideoDecode)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VideoConvert(benchmark::State & state)
{
    OpenMovie open(Movie(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    // One picture is decoded before timing starts; each iteration converts that same current
    // picture again, so decoding stays out of the measurement.
    if (!open.opened || !open.movie.DecodeVideoFrame()) {
        state.SkipWithError("the movie does not open");
        return;
    }
    Image image(1, 1, e_PixelType::RGBX8);
    double pictures = 0;
    for (auto _ : state) {
        open.movie.GetTheora()->GetCurrentFrame(image);
        // Keeps the conversion's result from being optimised away.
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
    // Declared outside the lambda so what it creates outlives the OpenOffscreenScene call.
    RefCounterPtr<Window> window;
    RefCounterPtr<impl::GLRenderer> renderer;
    RefCounterPtr<Image> image(new Image(width, height, e_PixelType::RGBX8));
    RefCounterPtr<Texture> texture;
    // The lambda runs with the offscreen window, where the GL renderer and a texture covering the
    // whole image are made.
    const bool opened = bench::OpenOffscreenScene(1024, 768, window, [&](Window & w) {
        renderer = new impl::GLRenderer(w);
        renderer->GetGraphicFactory().CreateTexture(0, *image, RectT<int>(0, 0, width, height), texture);
    });
    // Skipped if the window could not be opened or the texture was not created.
    if (!opened || !texture) {
        state.SkipWithError("no GL window");
        return;
    }
    // Filled once; each iteration uploads the same pixels to the texture's top-left corner.
    image->FillRandom();
    double pictures = 0;
    for (auto _ : state) {
        texture->UpdatePiece(0, *image, PointT<int>(0, 0));
        ++pictures;
    }
    PerPicture(state, pictures);
}
BENCHMARK(BM_VideoUpload)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

// ffmpeg runs as its own process once per iteration, so its start-up is timed too.
void BM_FfmpegDecode(benchmark::State & state)
{
    const MovieFile & file = Movie(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double pictures = 0;
    for (auto _ : state) {
        // The quoted path survives spaces; "-f null -" decodes and discards the output, and stderr
        // is discarded.
        if (test::RunCommand("ffmpeg -hide_banner -loglevel error -i " + test::QuoteForShell(file.path) +
                             " -f null - 2>/dev/null") != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        // ffmpeg's output is not read, so each successful run counts the movie's known 50
        // pictures.
        pictures += c_Pictures;
    }
    PerPicture(state, pictures);
}
BENCHMARK(BM_FfmpegDecode)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

// One 4:2:0 picture of ffmpeg's test pattern as three packed planes.
struct RawPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    const std::uint8_t * Plane(int plane) const
    {
        const std::size_t luma = static_cast<std::size_t>(width) * height;
        return bytes.data() + (plane == 0 ? 0 : luma + (plane - 1) * (luma / 4));
    }
    // Chroma rows are half as wide; both sizes used here have even widths.
    int Stride(int plane) const { return plane == 0 ? width : width / 2; }

    impl::YCbCrPicture Picture() const
    {
        impl::YCbCrPicture picture;
        for (int plane = 0; plane < 3; ++plane) {
            picture.planes[plane] = {Plane(plane), Stride(plane)};
        }
        picture.width = width;
        picture.height = height;
        // Shifts of 1 halve chroma in both directions, matching the 4:2:0 layout of the bytes.
        picture.chromaShiftX = 1;
        picture.chromaShiftY = 1;
        return picture;
    }
};

// Made once per width, like Movie. If ffmpeg fails, the empty picture is cached anyway, so later
// runs of that size skip through HasRaw without trying again.
const RawPicture & Raw(int width, int height)
{
    static test::TempFolder s_Folder;
    static std::map<int, RawPicture> s_Pictures;
    auto found = s_Pictures.find(width);
    if (found == s_Pictures.end()) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const std::string path = s_Folder / (size + ".yuv");
        RawPicture raw{width, height, {}};
        // One picture of the lavfi test source, written as raw yuv420p; -y overwrites an existing
        // file.
        if (test::RunCommand("ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc=size=" + size +
                             " -frames:v 1 -pix_fmt yuv420p -f rawvideo -y " + test::QuoteForShell(path)) == 0) {
            raw.bytes = test::ReadBinaryFile(path);
        }
        found = s_Pictures.emplace(width, std::move(raw)).first;
    }
    return found->second;
}

bool HasRaw(benchmark::State & state, const RawPicture & raw)
{
    // The size must match exactly: 640*480*3/2 = 460800 bytes. An empty or short file fails.
    if (raw.bytes.size() != static_cast<std::size_t>(raw.width) * raw.height * 3 / 2) {
        state.SkipWithError("ffmpeg made no picture");
        return false;
    }
    return true;
}

// Kernels 0 scalar, 1 SSE2, 2 AVX2.
void BM_PictureToRgb(benchmark::State & state)
{
    const RawPicture & raw = Raw(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Argument 2 picks the kernel set: 0 scalar, 1 SSE2, any other value AVX2. Only the AVX2
    // getter returns a pointer, which is null when AVX2 is not available.
    const impl::PictureKernels * kernels = state.range(2) == 0   ? &impl::GetScalarPictureKernels()
                                           : state.range(2) == 1 ? &impl::GetSse2PictureKernels()
                                                                 : impl::GetAvx2PictureKernels();
    if (!HasRaw(state, raw)) {
        return;
    }
    if (!kernels) {
        state.SkipWithError("no AVX2");
        return;
    }
    state.SetLabel(kernels->name);
    const impl::YCbCrPicture picture = raw.Picture();
    // Four bytes per output pixel.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(raw.width) * raw.height * 4);
    for (auto _ : state) {
        impl::ConvertToRgb(picture, *kernels, out.data());
        benchmark::DoNotOptimize(out.data());
        // Makes the writes into out count as visible, so each conversion is done in full.
        benchmark::ClobberMemory();
    }
    // One picture per iteration.
    PerPicture(state, static_cast<double>(state.iterations()));
}
// Width, height and kernel: three kernels at each of two sizes. Without UseRealTime.
BENCHMARK(BM_PictureToRgb)
    ->ArgsProduct({{640}, {480}, {0, 1, 2}})
    ->ArgsProduct({{1280}, {720}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

#if defined(VELMO_BENCH_SWSCALE)
// swscale's own YUV to RGB path for pictures of the same size (no scaling).
void BM_SwscaleToRgb(benchmark::State & state)
{
    const RawPicture & raw = Raw(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!HasRaw(state, raw)) {
        return;
    }
    // Same size in and out, so only the colour conversion runs.
    SwsContext * context = sws_getContext(raw.width, raw.height, AV_PIX_FMT_YUV420P, raw.width, raw.height,
                                          AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!context) {
        state.SkipWithError("swscale has no such conversion");
        return;
    }
    const std::uint8_t * const planes[3] = {raw.Plane(0), raw.Plane(1), raw.Plane(2)};
    const int strides[3] = {raw.Stride(0), raw.Stride(1), raw.Stride(2)};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(raw.width) * raw.height * 4);
    // One output plane whose rows are width*4 bytes long.
    std::uint8_t * const outPlanes[1] = {out.data()};
    const int outStrides[1] = {raw.width * 4};
    for (auto _ : state) {
        // The whole picture as one slice, from row 0 over all of raw.height.
        sws_scale(context, planes, strides, 0, raw.height, outPlanes, outStrides);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Freed after the loop; the early returns above come before the context exists.
    sws_freeContext(context);
    PerPicture(state, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SwscaleToRgb)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMicrosecond);
#endif

} // namespace
