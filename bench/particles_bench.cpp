#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/graphics/recording/RecordingWindow.h"
#include "engine/graphics/renderer/SharedBatcher.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/particles/ParticleEffectsFile.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/magic/MagicParticleEffectsFile.h"
#include "engine/particles/pyro/PyroParticleEffectsFile.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/ParticleFrameBudget.h"
#include "engine/runtime/ParticleLoadBudget.h"

#include "support/PngBytes.h"
#include "support/ScopedDataLocation.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace zyn;

constexpr int c_Emitters = 20;
constexpr int c_Particles = 200;

std::string WithPicture(const std::string & header)
{
    std::vector<std::uint8_t> pixels(8 * 8 * 4, 255);
    const std::vector<std::uint8_t> png = test::EncodePng(8, 8, 6, pixels);
    return header + " " + std::to_string(png.size()) + "\n" + std::string(png.begin(), png.end()) + "\n";
}

// One emitter that keeps exactly 200 particles alive, spread out and moving.
std::string Keys()
{
    return "  burst " + std::to_string(c_Particles) + "\n  rate 0\n  max " + std::to_string(c_Particles) +
           "\n  life 1000 1000\n  speed 5 40\n  duration 0\n";
}

std::string PyroEffect()
{
    std::string bytes = "PYRO";
    bytes += std::string("\x00\x40\x02\x00", 4);
    return bytes + "\n" + WithPicture("shape dot") + "emitter e\n  shape dot\n" + Keys() + "end\n";
}

std::string PtcEffect()
{
    return "PTC 1\nemitter e\n" + Keys() + WithPicture("  image dot.png 8 8") + "end\n";
}

// A frame of 20 emitters of 200 particles: argument 0 plays a "pyro" file through the kit,
// argument 1 a "ptc" file through the library and the shared particle batcher.
void BM_ParticleFrame(benchmark::State & state)
{
    const bool ptc = state.range(0) != 0;
    test::ScopedDataLocation location(false);
    RefCounterPtr<impl::RecordingWindow> window(new impl::RecordingWindow(PointT<int>(1024, 768)));
    RefCounterPtr<impl::RecordingRenderer> renderer(new impl::RecordingRenderer(*window));
    const std::string bytes = ptc ? PtcEffect() : PyroEffect();
    RefCounterPtr<MemoryInputStream> stream(new MemoryInputStream(reinterpret_cast<const unsigned char *>(bytes.data()),
                                                                  static_cast<unsigned>(bytes.size()), "bench"));
    RefCounterPtr<ParticleEffectsFile> file;
    if (ptc) {
        file = new MagicParticleEffectsFile(*renderer, *stream, "bench.ptc");
    } else {
        file = new PyroParticleEffectsFile(*renderer, *stream, "bench.pyro");
    }
    SharedBatcher batcher(*renderer, c_ParticleVertexFormat);
    std::vector<RefCounterPtr<ParticleEmitter>> emitters(c_Emitters);
    for (int i = 0; i < c_Emitters; ++i) {
        file->CreateEmitter("e", emitters[static_cast<std::size_t>(i)]);
        emitters[static_cast<std::size_t>(i)]->Placement().SetPosition(50.0f * i, 300.0f, e_ValueTerm::Term0);
    }
    std::size_t drawCalls = 0;
    std::size_t vertices = 0;
    for (auto _ : state) {
        renderer->BeginScene();
        for (const RefCounterPtr<ParticleEmitter> & emitter : emitters) {
            emitter->Animate(1.0f / 60.0f);
            emitter->Render();
        }
        renderer->EndScene();
        drawCalls = renderer->GetDrawLog().size();
        vertices = 0;
        for (const impl::DrawRecord & draw : renderer->GetDrawLog()) {
            vertices += draw.count;
        }
        renderer->ClearLogs();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_Emitters * c_Particles);
    state.counters["draw_calls_per_frame"] = static_cast<double>(drawCalls);
    state.counters["vertices_per_frame"] = static_cast<double>(vertices);
}
BENCHMARK(BM_ParticleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The load of a location's "ptc" emitters shown an hour into their life, every other number at
// the limit of its row: the first argument 0 holds 16384 particles of size 8, 1 the 8 as large
// as the screen that fit a frame's budget; the second is how many distinct files the location
// has (the snapshot of one file is no use to another). Each load, in a frame of its own, opens
// the files and makes an emitter of each, which steps it ahead as far as what the frame's
// effects may step ahead together lets it.
void BM_ParticleStepsAhead(benchmark::State & state)
{
    const std::string size = state.range(0) != 0 ? "4096" : "8";
    const int files = static_cast<int>(state.range(1));
    test::ScopedDataLocation location(false);
    RefCounterPtr<impl::RecordingWindow> window(new impl::RecordingWindow(PointT<int>(1024, 768)));
    RefCounterPtr<impl::RecordingRenderer> renderer(new impl::RecordingRenderer(*window));
    const std::string bytes = "PTC 1\nemitter e\n  interval1 3600\n  rate 100000\n  burst 100000\n  max 16384\n"
                              "  life 3600 3600\n  duration 0\n  size " + size + " " + size + "\n" +
                              WithPicture("  image dot.png 8 8") + "end\n";
    const ParticleLoadBudget & budget = ParticleLoadBudget::Current();
    const double before = budget.GetSpent();
    for (auto _ : state) {
        ParticleFrameBudget::Current().BeginFrame();
        for (int i = 0; i < files; ++i) {
            RefCounterPtr<MemoryInputStream> stream(new MemoryInputStream(
                reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<unsigned>(bytes.size()), "bench"));
            RefCounterPtr<ParticleEffectsFile> file(
                new MagicParticleEffectsFile(*renderer, *stream, "bench" + std::to_string(i) + ".ptc"));
            RefCounterPtr<ParticleEmitter> emitter;
            file->CreateEmitter("e", emitter);
        }
    }
    state.counters["budgets_per_load"] = (budget.GetSpent() - before) / static_cast<double>(state.iterations()) /
                                         ParticleLoadBudget::c_Pixels;
}
BENCHMARK(BM_ParticleStepsAhead)->Args({0, 1})->Args({1, 1})->Args({0, 50})->Unit(benchmark::kMillisecond);

} // namespace
