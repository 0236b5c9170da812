// The software device's span functions on their own: whole 1024-pixel rows of a
// 1024 x 768 target, the counter ns_per_pixel the time of one pixel on one
// thread.
#include "engine/platform/dx8/ResourceRegistry.h"
#include "engine/platform/dx8/SoftwareSurface.h"
#include "engine/platform/dx8/SpanKernels.h"
#include "engine/platform/dx8/SpanProgram.h"
#include "engine/runtime/Random.h"
#include "support/RasterStages.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace zyn;
using namespace zyn::impl::dx8;

constexpr int c_Width = 1024;
constexpr int c_Height = 768;
// A background-sized texture, so that the rows stay inside it as a sprite's or a
// background's do.
constexpr int c_TextureSide = 1024;

enum e_Span : int { BlendedBilinear, BlendedPoint, OpaqueCopy, UntexturedColour, AdditiveTinted };

RefCounterPtr<SoftwareSurface> RandomSurface(ResourceRegistry & registry, e_Format format, int width, int height)
{
    RefCounterPtr<SoftwareSurface> surface(new SoftwareSurface(registry, format, static_cast<unsigned>(width),
                                                               static_cast<unsigned>(height), 0, e_Pool::Managed,
                                                               e_ResourceType::Surface));
    Random::Seed(7);
    for (int i = 0; i < width * height * 4; ++i) {
        surface->GetBits()[i] = static_cast<std::uint8_t>(Random::Next());
    }
    surface->MarkChanged();
    return surface;
}

// The stage programs and blends the back end sets for sprites, backgrounds,
// untextured shapes and particles.
RasterState StateOf(e_Span span, SoftwareSurface & target, const SoftwareSurface & texture)
{
    RasterState state;
    state.target = &target;
    state.clip = RectT<int>(0, 0, c_Width, c_Height);
    state.blend = span != OpaqueCopy;
    state.srcBlend = e_BlendFactor::SrcAlpha;
    state.destBlend = span == AdditiveTinted ? e_BlendFactor::One : e_BlendFactor::InvSrcAlpha;
    RasterStage & stage = state.stages[0];
    stage.clampU = stage.clampV = true;
    if (span == UntexturedColour) {
        state.textureFactor = 0xC0336699u;
        test::SetStageProgram(stage, e_TextureOp::SelectArg1, e_TextureArg::TFactor, e_TextureArg::Current,
                              e_TextureOp::SelectArg1);
        return state;
    }
    stage.texture = &texture;
    stage.linear = span != BlendedPoint && span != OpaqueCopy;
    state.textureFactor = span == AdditiveTinted ? 0xB4FFC878u : 0xFFFFFFFFu;
    test::SetStageProgram(stage, e_TextureOp::Modulate, e_TextureArg::Texture, e_TextureArg::TFactor,
                          e_TextureOp::Modulate);
    return state;
}

// range(0) the span, range(1) the kernels: 0 SSE2, 1 AVX2.
void BM_SpanFunctions(benchmark::State & state)
{
    const SpanKernels * kernels = state.range(1) == 0 ? &GetSse2SpanKernels() : GetAvx2SpanKernels();
    if (!kernels) {
        state.SkipWithError("no AVX2 on this processor");
        return;
    }
    RefCounterPtr<ResourceRegistry> registry(new ResourceRegistry());
    const auto target = RandomSurface(*registry, e_Format::X8R8G8B8, c_Width, c_Height);
    const auto texture = RandomSurface(*registry, e_Format::A8R8G8B8, c_TextureSide, c_TextureSide);
    const RasterState raster = StateOf(static_cast<e_Span>(state.range(0)), *target, *texture);
    const SpanProgram program(raster, *kernels);
    if (!program.IsSpecialised()) {
        state.SkipWithError("the span is not specialised");
        return;
    }
    // The texture a little magnified and shifted by a fraction of a texel, so that the
    // bilinear weights vary from pixel to pixel.
    AttributePlanes planes;
    std::fill(planes.base, planes.base + 4, 255.0f);
    planes.dx[4] = 0.9f / c_TextureSide;
    planes.dy[5] = 0.9f / c_TextureSide;
    planes.base[4] = planes.base[5] = 0.3f / c_TextureSide;
    for (auto _ : state) {
        for (int y = 0; y < c_Height; ++y) {
            program.Draw(planes, y, 0, c_Width - 1);
        }
        benchmark::ClobberMemory();
    }
    const double pixels = static_cast<double>(state.iterations()) * c_Width * c_Height;
    state.counters["ns_per_pixel"] =
        benchmark::Counter(pixels * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpanFunctions)
    ->ArgsProduct({{BlendedBilinear, BlendedPoint, OpaqueCopy, UntexturedColour, AdditiveTinted}, {0, 1}})
    ->ArgNames({"span", "avx2"})
    ->Unit(benchmark::kMillisecond);

} // namespace
