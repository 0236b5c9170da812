/*
 * Shades and stores single pixels for the software rasterizer, with channels held as integers
 * 0..255. A PixelPipeline is built once from a RasterState, which it keeps by reference, so the
 * state must outlive it. Per pixel, Inputs interpolates the row's attributes at a column. Shade
 * then runs either the pixel program or the fixed stage cascade, and WritePixel blends the result
 * onto the target and stores it in the target's format.
 */
#include "engine/platform/dx8/PixelPipeline.h"

#include "engine/platform/dx8/PixelShaderProgram.h"
#include "engine/platform/dx8/SoftwareSurface.h"
#include "engine/platform/dx8/Texels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zyn::impl::dx8 {
namespace {

// Channels in the order red, green, blue, alpha, 0..255.
using Channels = int[4];

// Rounded a*b/255 without a division. For 255*255, t = 65153 and (65153 + 254) >> 8 = 255. For
// 128*128, t = 16512 and the result is 64.
inline int Mul255(int a, int b)
{
    const int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Clamp pins the index to the edge texel. Wrap takes the remainder and makes it non-negative,
// since C++ % keeps the sign of i: -1 in a size of 8 gives -1, then 7.
inline int Address(int i, int size, bool clamp)
{
    if (clamp) {
        return std::min(std::max(i, 0), size - 1);
    }
    const int m = i % size;
    return m < 0 ? m + size : m;
}

// Add saturates at 255. BlendFactorAlpha weights a by the factor's alpha and b by its complement,
// rounding each term on its own. Unlisted ops pass a through.
inline int Combine(e_TextureOp op, int a, int b, int factorAlpha)
{
    switch (op) {
    case e_TextureOp::SelectArg1:
        return a;
    case e_TextureOp::SelectArg2:
        return b;
    case e_TextureOp::Modulate:
        return Mul255(a, b);
    case e_TextureOp::Add:
        return std::min(255, a + b);
    case e_TextureOp::BlendFactorAlpha:
        return Mul255(a, factorAlpha) + Mul255(b, 255 - factorAlpha);
    default:
        return a;
    }
}

// SrcAlphaSat gives min(source alpha, inverse destination alpha) on colour channels and one on
// alpha; unlisted factors give zero.
inline int BlendFactor(e_BlendFactor factor, const int src[4], const int dst[4], int channel)
{
    switch (factor) {
    case e_BlendFactor::Zero:
        return 0;
    case e_BlendFactor::One:
        return 255;
    case e_BlendFactor::SrcColor:
        return src[channel];
    case e_BlendFactor::InvSrcColor:
        return 255 - src[channel];
    case e_BlendFactor::SrcAlpha:
        return src[3];
    case e_BlendFactor::InvSrcAlpha:
        return 255 - src[3];
    case e_BlendFactor::DestAlpha:
        return dst[3];
    case e_BlendFactor::InvDestAlpha:
        return 255 - dst[3];
    case e_BlendFactor::DestColor:
        return dst[channel];
    case e_BlendFactor::InvDestColor:
        return 255 - dst[channel];
    case e_BlendFactor::SrcAlphaSat:
        return channel == 3 ? 255 : std::min(src[3], 255 - dst[3]);
    default:
        return 0;
    }
}

} // namespace

// ARGB word with alpha in the high byte. Channels come back in the order red, green, blue, alpha.
void UnpackChannels(std::uint32_t argb, int out[4])
{
    out[0] = static_cast<int>((argb >> 16) & 0xFF);
    out[1] = static_cast<int>((argb >> 8) & 0xFF);
    out[2] = static_cast<int>(argb & 0xFF);
    out[3] = static_cast<int>(argb >> 24);
}

// Each channel must already be 0..255, or it spills into its neighbour's byte.
std::uint32_t PackChannels(const int c[4])
{
    return static_cast<std::uint32_t>(c[3]) << 24 | static_cast<std::uint32_t>(c[0]) << 16 |
           static_cast<std::uint32_t>(c[1]) << 8 | static_cast<std::uint32_t>(c[2]);
}

// Point mode takes texel floor(u*width): u 0.99 on a width of 4 picks texel 3. Linear mode puts
// texel centres at half steps and weights in 1/256ths. Example: width 4 and u 0.25 give fx 0.5, x0
// 0, x1 1 and wx 128, an even mix. The final >> 16 divides by 256*256 with rounding.
void Sampler::Sample(float u, float v, int out[4]) const
{
    if (!linear) {
        const int x = Address(static_cast<int>(std::floor(u * static_cast<float>(width))), width, clampU);
        const int y = Address(static_cast<int>(std::floor(v * static_cast<float>(height))), height, clampV);
        UnpackChannels(texels[static_cast<std::size_t>(y) * width + x], out);
        return;
    }
    const float fx = u * static_cast<float>(width) - 0.5f;
    const float fy = v * static_cast<float>(height) - 0.5f;
    const float floorX = std::floor(fx);
    const float floorY = std::floor(fy);
    const int wx = static_cast<int>((fx - floorX) * 256.0f);
    const int wy = static_cast<int>((fy - floorY) * 256.0f);
    const int x0 = Address(static_cast<int>(floorX), width, clampU);
    const int x1 = Address(static_cast<int>(floorX) + 1, width, clampU);
    const int y0 = Address(static_cast<int>(floorY), height, clampV);
    const int y1 = Address(static_cast<int>(floorY) + 1, height, clampV);
    int c00[4];
    int c10[4];
    int c01[4];
    int c11[4];
    UnpackChannels(texels[static_cast<std::size_t>(y0) * width + x0], c00);
    UnpackChannels(texels[static_cast<std::size_t>(y0) * width + x1], c10);
    UnpackChannels(texels[static_cast<std::size_t>(y1) * width + x0], c01);
    UnpackChannels(texels[static_cast<std::size_t>(y1) * width + x1], c11);
    for (int i = 0; i < 4; ++i) {
        const int top = c00[i] * (256 - wx) + c10[i] * wx;
        const int bottom = c01[i] * (256 - wx) + c11[i] * wx;
        out[i] = (top * (256 - wy) + bottom * wy + 32768) >> 16;
    }
}

// The fast path gives the same values as the general loop for this mode, alpha included.
void BlendPixel(const RasterState & state, const int src[4], int dst[4])
{
    if (state.srcBlend == e_BlendFactor::SrcAlpha && state.destBlend == e_BlendFactor::InvSrcAlpha &&
        state.blendOp == e_BlendOp::Add) {
        // The engine's ordinary drawing mode, without the general factor lookups.
        for (int i = 0; i < 4; ++i) {
            dst[i] = std::min(255, Mul255(src[i], src[3]) + Mul255(dst[i], 255 - src[3]));
        }
        return;
    }
    // Each side is weighted by its factor, combined by the op, then clamped to 0..255. Example:
    // Subtract with both factors One, src 200 and dst 50, gives 150.
    for (int i = 0; i < 4; ++i) {
        const int s = Mul255(src[i], BlendFactor(state.srcBlend, src, dst, i));
        const int d = Mul255(dst[i], BlendFactor(state.destBlend, src, dst, i));
        int value = s + d;
        if (state.blendOp == e_BlendOp::Subtract) {
            value = s - d;
        } else if (state.blendOp == e_BlendOp::RevSubtract) {
            value = d - s;
        }
        dst[i] = std::min(255, std::max(0, value));
    }
}

// Only stages with a texture get a sampler. The others keep null texels, so sampling them leaves
// the caller's default texel in place.
PixelPipeline::PixelPipeline(const RasterState & state) : m_State(state)
{
    UnpackChannels(state.textureFactor, m_Factor);
    for (int s = 0; s < c_StageCount; ++s) {
        const RasterStage & stage = state.stages[s];
        if (!stage.texture) {
            continue;
        }
        Sampler & sampler = m_Samplers[s];
        sampler.texels = stage.texture->GetTexels();
        sampler.width = static_cast<int>(stage.texture->GetWidth());
        sampler.height = static_cast<int>(stage.texture->GetHeight());
        sampler.linear = stage.linear;
        sampler.clampU = stage.clampU;
        sampler.clampV = stage.clampV;
    }
}

// Attributes are linear along the row: the value at x is row + dx*x. Indices 0..3 are diffuse red,
// green, blue and alpha, rounded and clamped. Indices 4..7 are the two coordinate pairs.
void PixelPipeline::Inputs(const float row[c_Attributes], const float dx[c_Attributes], int x, PixelInputs & in)
{
    const float fx = static_cast<float>(x);
    float values[c_Attributes];
    for (int i = 0; i < c_Attributes; ++i) {
        values[i] = row[i] + dx[i] * fx;
    }
    for (int i = 0; i < 4; ++i) {
        in.diffuse[i] = std::min(255, std::max(0, static_cast<int>(values[i] + 0.5f)));
    }
    in.uv[0][0] = values[4];
    in.uv[0][1] = values[5];
    in.uv[1][0] = values[6];
    in.uv[1][1] = values[7];
}

void PixelPipeline::Shade(const PixelInputs & in, int out[4]) const
{
    if (m_State.shader) {
        RunShader(in, out);
        return;
    }
    // The cascade starts from the diffuse colour. It stops at the first stage whose colour op is
    // disabled, so no later stage runs.
    std::memcpy(out, in.diffuse, sizeof(Channels));
    for (int s = 0; s < c_StageCount; ++s) {
        const RasterStage & stage = m_State.stages[s];
        if (stage.colorOp == e_TextureOp::Disable) {
            break;
        }
        // A stage without a texture reads its texture argument as opaque white.
        int texel[4] = {255, 255, 255, 255};
        SampleStage(s, in, texel);
        const int * c1 = Arg(stage.colorArg1, in.diffuse, out, texel);
        const int * c2 = Arg(stage.colorArg2, in.diffuse, out, texel);
        int result[4];
        for (int i = 0; i < 3; ++i) {
            result[i] = Combine(stage.colorOp, c1[i], c2[i], m_Factor[3]);
        }
        // When the alpha op is disabled, alpha carries over from the previous stage.
        result[3] = out[3];
        if (stage.alphaOp != e_TextureOp::Disable) {
            const int * a1 = Arg(stage.alphaArg1, in.diffuse, out, texel);
            const int * a2 = Arg(stage.alphaArg2, in.diffuse, out, texel);
            result[3] = Combine(stage.alphaOp, a1[3], a2[3], m_Factor[3]);
        }
        std::memcpy(out, result, sizeof(Channels));
    }
}

// Current, and any unlisted argument, read the previous stage's result.
const int * PixelPipeline::Arg(e_TextureArg arg, const int * diffuse, const int * current, const int * texel) const
{
    switch (arg) {
    case e_TextureArg::Diffuse:
        return diffuse;
    case e_TextureArg::Texture:
        return texel;
    case e_TextureArg::TFactor:
        return m_Factor;
    default:
        return current;
    }
}

void PixelPipeline::SampleStage(int s, const PixelInputs & in, int texel[4]) const
{
    const Sampler & sampler = m_Samplers[s];
    if (!sampler.texels) {
        return;
    }
    // Coordinate sets above 1 fall back to set 1.
    const unsigned set = std::min(m_State.stages[s].coordSet, 1u);
    sampler.Sample(in.uv[set][0], in.uv[set][1], texel);
}

// The program works in floats 0..1. Stages it does not sample read as zero, and its result is
// scaled back to 0..255 with rounding.
void PixelPipeline::RunShader(const PixelInputs & in, int out[4]) const
{
    float textures[c_StageCount][4] = {};
    for (int s = 0; s < c_StageCount; ++s) {
        int texel[4] = {0, 0, 0, 0};
        if ((m_State.shader->GetSampledStages() & (1u << s)) != 0) {
            SampleStage(s, in, texel);
        }
        for (int i = 0; i < 4; ++i) {
            textures[s][i] = static_cast<float>(texel[i]) / 255.0f;
        }
    }
    float diffuse[4];
    for (int i = 0; i < 4; ++i) {
        diffuse[i] = static_cast<float>(in.diffuse[i]) / 255.0f;
    }
    float result[4];
    m_State.shader->Run(textures, diffuse, result);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<int>(result[i] * 255.0f + 0.5f);
    }
}

// The 32-bit formats are read and written in place; other formats go through ReadTexel and
// WriteTexel. X8R8G8B8 counts as opaque: its unused byte is read as 255 for blending and stored as
// 255.
void WritePixel(SoftwareSurface & target, const RasterState & state, int x, int y, const int color[4])
{
    const e_Format format = target.GetFormat();
    const bool wide = format == e_Format::A8R8G8B8 || format == e_Format::X8R8G8B8;
    std::uint8_t * p = target.GetBits() + static_cast<std::ptrdiff_t>(y) * target.GetPitch() +
                       static_cast<std::ptrdiff_t>(x) * (wide ? 4 : FormatBlockBytes(format));
    int dst[4];
    if (state.blend) {
        std::uint32_t old = 0;
        if (wide) {
            std::memcpy(&old, p, sizeof(old));
            if (format == e_Format::X8R8G8B8) {
                old |= 0xFF000000u;
            }
        } else {
            old = ReadTexel(format, p);
        }
        UnpackChannels(old, dst);
        BlendPixel(state, color, dst);
    } else {
        std::memcpy(dst, color, sizeof(Channels));
    }
    if (!wide) {
        WriteTexel(format, p, PackChannels(dst));
        return;
    }
    if (format == e_Format::X8R8G8B8) {
        dst[3] = 255;
    }
    const std::uint32_t packed = PackChannels(dst);
    std::memcpy(p, &packed, sizeof(packed));
}

} // namespace zyn::impl::dx8
