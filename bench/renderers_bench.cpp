// The two renderers on the same scenes (bench/RendererScenes.h): the
// Direct3D-style back end on the software device, and OpenGL (Mesa; llvmpipe
// where there is no GPU). Run under xvfb-run with SDL_VIDEODRIVER=x11 to
// measure GL on an X server; by default both draw into windows of SDL's
// offscreen driver.
#include "bench/AllocationCounter.h"
#include "bench/RendererScenes.h"
#include "engine/graphics/dx8/DXRenderer.h"
#include "engine/graphics/gl/GLRenderer.h"
#include "engine/platform/dx8/SoftwareDevice.h"
#include "engine/platform/dx8/SpanKernels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using namespace zyn;
using bench::RendererScene;

RefCounterPtr<Renderer> MakeSoftware(Window & window, unsigned threads)
{
    RefCounterPtr<impl::DXRenderer> renderer(new impl::DXRenderer(window));
    renderer->GetDevice().SetRasterThreads(threads);
    return RefCounterPtr<Renderer>(renderer.Get());
}

// The processor's span functions with bilinear filtering everywhere: no texels copied
// where pixels fall on texel centres one to one.
const impl::dx8::SpanKernels & FilteringKernels()
{
    static const impl::dx8::SpanKernels kernels = [] {
        impl::dx8::SpanKernels filtering = impl::dx8::GetSpanKernels();
        filtering.fetchLinearCentred = filtering.fetchLinear;
        return filtering;
    }();
    return kernels;
}

RefCounterPtr<Renderer> MakeGL(Window & window)
{
    return RefCounterPtr<Renderer>(new impl::GLRenderer(window));
}

// Scene 0 is the location scene, any other number the sprite scene with that
// many sprites.
void MakeScene(RendererScene & scene, int which)
{
    if (which == 0) {
        scene.MakeLocationScene();
    } else {
        scene.MakeSpriteScene(static_cast<unsigned>(which));
    }
}

double ProcessCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The counter process_cpu_ms is the processor time of all the process's threads per frame:
// on a busy machine, where the workers wait for a processor, it and the main thread's
// time show what the frame costs.
void RunFrames(benchmark::State & state, RendererScene & scene, const std::function<void()> & make)
{
    if (!scene.IsReady()) {
        state.SkipWithError("no window for the renderer");
        return;
    }
    make();
    // The first frames build caches and, on GL, compile the driver's shaders.
    scene.DrawFrame();
    const double cpuStart = ProcessCpuMilliseconds();
    const long long allocations = bench::AllocationCount();
    for (auto _ : state) {
        scene.DrawFrame();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["process_cpu_ms"] = (ProcessCpuMilliseconds() - cpuStart) / frames;
    state.counters["allocations_per_frame"] = static_cast<double>(bench::AllocationCount() - allocations) / frames;
}

void RunFrames(benchmark::State & state, RendererScene & scene)
{
    RunFrames(state, scene, [&] { MakeScene(scene, static_cast<int>(state.range(0))); });
}

// Presented frames of the software device: range(0) the scene, range(1) the
// threads.
void BM_SoftwareFrame(benchmark::State & state)
{
    const auto threads = static_cast<unsigned>(state.range(1));
    RendererScene scene([threads](Window & window) { return MakeSoftware(window, threads); });
    RunFrames(state, scene);
}
BENCHMARK(BM_SoftwareFrame)
    ->ArgsProduct({{200, 1000, 2000, 0}, {1, 4}})
    ->ArgNames({"scene", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Presented frames of the GL renderer (glFinish before the swap): range(0) the
// scene.
void BM_GLFrame(benchmark::State & state)
{
    RendererScene scene(MakeGL);
    RunFrames(state, scene);
}
BENCHMARK(BM_GLFrame)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(0)
    ->ArgNames({"scene"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Many 1 x 1 sprites: what a frame costs beyond its pixels. The counter cpu_ns_per_sprite
// is process_cpu_ms over the count, which should stay flat as the count grows. range(0)
// the sprites, range(1) the software device's threads (0: the GL renderer).
void BM_SmallSprites(benchmark::State & state)
{
    const auto threads = static_cast<unsigned>(state.range(1));
    RendererScene scene([threads](Window & window) {
        return threads == 0 ? MakeGL(window) : MakeSoftware(window, threads);
    });
    const auto count = static_cast<unsigned>(state.range(0));
    RunFrames(state, scene, [&] { scene.MakeSpriteScene(count, 1); });
    state.counters["cpu_ns_per_sprite"] = state.counters["process_cpu_ms"] * 1e6 / count;
}
BENCHMARK(BM_SmallSprites)
    ->ArgsProduct({{4000, 16000, 64000}, {1, 4, 0}})
    ->ArgNames({"sprites", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The interface scene, drawn one texel to a pixel: range(0) 1 copies the texels where
// pixels fall on texel centres, 0 filters every pixel bilinearly as elsewhere (the same
// picture), 2 is the GL renderer; range(1) the software device's threads.
void BM_InterfaceOneToOne(benchmark::State & state)
{
    const auto path = state.range(0);
    const auto threads = static_cast<unsigned>(state.range(1));
    RendererScene scene([path, threads](Window & window) {
        if (path == 2) {
            return MakeGL(window);
        }
        RefCounterPtr<Renderer> renderer = MakeSoftware(window, threads);
        if (path == 0) {
            static_cast<impl::DXRenderer &>(*renderer).GetDevice().SetSpanKernels(FilteringKernels());
        }
        return renderer;
    });
    RunFrames(state, scene, [&] { scene.MakeInterfaceScene(); });
}
BENCHMARK(BM_InterfaceOneToOne)
    ->ArgsProduct({{0, 1}, {1, 4}})
    ->Args({2, 0})
    ->ArgNames({"centred_copies", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double FrameMilliseconds(RendererScene & scene)
{
    const auto start = std::chrono::steady_clock::now();
    scene.DrawFrame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Percentile99(std::vector<double> values)
{
    if (values.empty()) {
        return 0.0;
    }
    const std::size_t at = (values.size() * 99 + 99) / 100 - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

// A search level's frames: the counters p99_ms (the 99th percentile of the frames' time)
// and p99_process_cpu_ms (of the processor time of all threads a frame takes). range(0)
// the objects, range(1) the software device's threads (0: the GL renderer).
void BM_LevelFrames(benchmark::State & state)
{
    const auto threads = static_cast<unsigned>(state.range(1));
    RendererScene scene([threads](Window & window) {
        return threads == 0 ? MakeGL(window) : MakeSoftware(window, threads);
    });
    if (!scene.IsReady()) {
        state.SkipWithError("no window for the renderer");
        return;
    }
    scene.MakeLevelScene(static_cast<unsigned>(state.range(0)));
    scene.DrawFrame();
    std::vector<double> frames;
    std::vector<double> cpu;
    for (auto _ : state) {
        const double cpuStart = ProcessCpuMilliseconds();
        frames.push_back(FrameMilliseconds(scene));
        cpu.push_back(ProcessCpuMilliseconds() - cpuStart);
    }
    state.counters["p99_ms"] = Percentile99(frames);
    state.counters["p99_process_cpu_ms"] = Percentile99(cpu);
}
BENCHMARK(BM_LevelFrames)
    ->ArgsProduct({{8, 64, 256}, {1, 4, 0}})
    ->ArgNames({"objects", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Both renderers in one run, frames taken in turn so that both see the same
// load on the machine: the counters are the fastest frame of each and the
// software device's time over GL's. range(0) the scene, range(1) the software
// device's threads.
void BM_SoftwareOverGL(benchmark::State & state)
{
    const auto threads = static_cast<unsigned>(state.range(1));
    RendererScene software([threads](Window & window) { return MakeSoftware(window, threads); });
    RendererScene gl(MakeGL);
    if (!software.IsReady() || !gl.IsReady()) {
        state.SkipWithError("no window for one of the renderers");
        return;
    }
    MakeScene(software, static_cast<int>(state.range(0)));
    MakeScene(gl, static_cast<int>(state.range(0)));
    software.DrawFrame();
    gl.DrawFrame();
    double softwareBest = 1e9;
    double glBest = 1e9;
    for (auto _ : state) {
        softwareBest = std::min(softwareBest, FrameMilliseconds(software));
        glBest = std::min(glBest, FrameMilliseconds(gl));
    }
    state.counters["software_ms"] = softwareBest;
    state.counters["gl_ms"] = glBest;
    state.counters["software_over_gl"] = softwareBest / glBest;
}
BENCHMARK(BM_SoftwareOverGL)
    ->ArgsProduct({{200, 1000, 2000, 0}, {1, 4}})
    ->ArgNames({"scene", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
