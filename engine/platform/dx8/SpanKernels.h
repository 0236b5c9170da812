#pragma once

#include <cstdint>

// The software device's inner loops: runs of pixels as 0xAARRGGBB words,
// sampled, combined and written with SIMD. Every kernel gives the same bits as
// the per-pixel interpreter.
namespace zyn::impl::dx8 {

// How a texel coordinate outside the texture is brought back inside.
enum class e_SpanAddress : int { Clamp, WrapMask, Wrap };

struct SpanAxis {
    int size = 1;
    e_SpanAddress address = e_SpanAddress::Clamp;
};

struct SpanTexture {
    const std::uint32_t * texels = nullptr;
    SpanAxis u;
    SpanAxis v;
};

// Texture coordinates along a row: u = rowU + dxU * x, likewise v.
struct SpanCoords {
    float rowU = 0.0f;
    float rowV = 0.0f;
    float dxU = 0.0f;
    float dxV = 0.0f;
};

// Kernels pad runs to whole SIMD groups: buffers they write hold c_SpanPadding
// words more than the run.
constexpr int c_SpanPadding = 8;

using FetchKernel = void (*)(const SpanTexture & texture, const SpanCoords & coords, int x, int count,
                             std::uint32_t * out);
// cur = op(cur, source) on the bytes of mask; sourceStep 0 reads source[0] for
// every pixel.
using StepKernel = void (*)(std::uint32_t * cur, const std::uint32_t * source, int sourceStep, std::uint32_t mask,
                            int count);
// Writes count source pixels into the target row; orMask is set in every
// written pixel.
using WriteKernel = void (*)(const std::uint32_t * source, std::uint32_t * target, int count, std::uint32_t orMask);

struct SpanKernels {
    const char * name = "";
    FetchKernel fetchPoint = nullptr;
    FetchKernel fetchLinear = nullptr;
    // fetchLinear for rows whose v weight is 0 inside the texture: the same bits, with the
    // texels copied where the pixels fall on texel centres one to one.
    FetchKernel fetchLinearCentred = nullptr;
    StepKernel modulate = nullptr;
    StepKernel saturatingAdd = nullptr;
    // Source over the target with source alpha and its inverse.
    WriteKernel alphaBlend = nullptr;
    // Source times its alpha plus the target.
    WriteKernel alphaAdd = nullptr;
    // Source plus the target, saturated.
    WriteKernel additive = nullptr;
    WriteKernel copy = nullptr;
};

// AVX2 where the processor has it, SSE2 otherwise.
const SpanKernels & GetSpanKernels();
const SpanKernels & GetSse2SpanKernels();
// Null where the processor lacks AVX2.
const SpanKernels * GetAvx2SpanKernels();

} // namespace zyn::impl::dx8
