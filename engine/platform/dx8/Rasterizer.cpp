#include "engine/platform/dx8/Rasterizer.h"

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

inline int Mul255(int a, int b)
{
    const int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

inline void Unpack(std::uint32_t argb, int out[4])
{
    out[0] = static_cast<int>((argb >> 16) & 0xFF);
    out[1] = static_cast<int>((argb >> 8) & 0xFF);
    out[2] = static_cast<int>(argb & 0xFF);
    out[3] = static_cast<int>(argb >> 24);
}

inline std::uint32_t Pack(const int c[4])
{
    return static_cast<std::uint32_t>(c[3]) << 24 | static_cast<std::uint32_t>(c[0]) << 16 |
           static_cast<std::uint32_t>(c[1]) << 8 | static_cast<std::uint32_t>(c[2]);
}

inline int Address(int i, int size, bool clamp)
{
    if (clamp) {
        return std::min(std::max(i, 0), size - 1);
    }
    const int m = i % size;
    return m < 0 ? m + size : m;
}

// A stage's texture ready for sampling.
struct Sampler {
    const std::uint32_t * texels = nullptr;
    int width = 0;
    int height = 0;
    bool linear = false;
    bool clampU = false;
    bool clampV = false;

    void Sample(float u, float v, int out[4]) const
    {
        if (!linear) {
            const int x = Address(static_cast<int>(std::floor(u * static_cast<float>(width))), width, clampU);
            const int y = Address(static_cast<int>(std::floor(v * static_cast<float>(height))), height, clampV);
            Unpack(texels[static_cast<std::size_t>(y) * width + x], out);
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
        Unpack(texels[static_cast<std::size_t>(y0) * width + x0], c00);
        Unpack(texels[static_cast<std::size_t>(y0) * width + x1], c10);
        Unpack(texels[static_cast<std::size_t>(y1) * width + x0], c01);
        Unpack(texels[static_cast<std::size_t>(y1) * width + x1], c11);
        for (int i = 0; i < 4; ++i) {
            const int top = c00[i] * (256 - wx) + c10[i] * wx;
            const int bottom = c01[i] * (256 - wx) + c11[i] * wx;
            out[i] = (top * (256 - wy) + bottom * wy + 32768) >> 16;
        }
    }
};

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

void Blend(const RasterState & state, const int src[4], int dst[4])
{
    if (state.srcBlend == e_BlendFactor::SrcAlpha && state.destBlend == e_BlendFactor::InvSrcAlpha &&
        state.blendOp == e_BlendOp::Add) {
        // The engine's ordinary drawing mode, without the general factor lookups.
        for (int i = 0; i < 4; ++i) {
            dst[i] = std::min(255, Mul255(src[i], src[3]) + Mul255(dst[i], 255 - src[3]));
        }
        return;
    }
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

struct PixelInputs {
    int diffuse[4];
    float uv[2][2];
};

class PixelPipeline {
public:
    explicit PixelPipeline(const RasterState & state) : m_State(state)
    {
        Unpack(state.textureFactor, m_Factor);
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

    void Shade(const PixelInputs & in, int out[4]) const
    {
        if (m_State.shader) {
            RunShader(in, out);
            return;
        }
        std::memcpy(out, in.diffuse, sizeof(Channels));
        for (int s = 0; s < c_StageCount; ++s) {
            const RasterStage & stage = m_State.stages[s];
            if (stage.colorOp == e_TextureOp::Disable) {
                break;
            }
            int texel[4] = {255, 255, 255, 255};
            SampleStage(s, in, texel);
            const int * c1 = Arg(stage.colorArg1, in.diffuse, out, texel);
            const int * c2 = Arg(stage.colorArg2, in.diffuse, out, texel);
            int result[4];
            for (int i = 0; i < 3; ++i) {
                result[i] = Combine(stage.colorOp, c1[i], c2[i], m_Factor[3]);
            }
            result[3] = out[3];
            if (stage.alphaOp != e_TextureOp::Disable) {
                const int * a1 = Arg(stage.alphaArg1, in.diffuse, out, texel);
                const int * a2 = Arg(stage.alphaArg2, in.diffuse, out, texel);
                result[3] = Combine(stage.alphaOp, a1[3], a2[3], m_Factor[3]);
            }
            std::memcpy(out, result, sizeof(Channels));
        }
    }

private:
    const int * Arg(e_TextureArg arg, const int * diffuse, const int * current, const int * texel) const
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

    void SampleStage(int s, const PixelInputs & in, int texel[4]) const
    {
        const Sampler & sampler = m_Samplers[s];
        if (!sampler.texels) {
            return;
        }
        const unsigned set = std::min(m_State.stages[s].coordSet, 1u);
        sampler.Sample(in.uv[set][0], in.uv[set][1], texel);
    }

    void RunShader(const PixelInputs & in, int out[4]) const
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

    const RasterState & m_State;
    Sampler m_Samplers[c_StageCount];
    int m_Factor[4];
};

// Vertex positions snap to 1/256 pixel, and edges are evaluated exactly in integers: two
// triangles that share an edge then agree on every pixel centre that lies on it.
constexpr double c_Subpixels = 256.0;
constexpr double c_PositionLimit = 1 << 22;

struct FixedPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

FixedPoint Snap(const RasterVertex & v)
{
    auto snap = [](float value) {
        const double limited = std::min(c_PositionLimit, std::max(-c_PositionLimit, static_cast<double>(value)));
        return static_cast<std::int64_t>(std::llround(limited * c_Subpixels));
    };
    return FixedPoint{snap(v.x), snap(v.y)};
}

// Positive on the inside of a clockwise (on screen) triangle.
struct Edge {
    std::int64_t a = 0;
    std::int64_t b = 0;
    FixedPoint p;
    bool topLeft = false;

    Edge(const FixedPoint & from, const FixedPoint & to) : a(-(to.y - from.y)), b(to.x - from.x), p(from)
    {
        topLeft = (to.y == from.y && to.x > from.x) || to.y < from.y;
    }
    std::int64_t At(int x, int y) const
    {
        return a * (static_cast<std::int64_t>(x) * 256 - p.x) + b * (static_cast<std::int64_t>(y) * 256 - p.y);
    }
    bool Inside(std::int64_t value) const { return value > 0 || (value == 0 && topLeft); }
    // The edge in pixel units: value = A x + B y + C.
    double A() const { return static_cast<double>(a) * c_Subpixels; }
    double B() const { return static_cast<double>(b) * c_Subpixels; }
    double C() const { return -(static_cast<double>(a) * static_cast<double>(p.x) + static_cast<double>(b) * static_cast<double>(p.y)); }
};

constexpr int c_Attributes = 8;

void Attributes(const RasterVertex & v, float out[c_Attributes])
{
    std::copy(v.color, v.color + 4, out);
    out[4] = v.uv[0][0];
    out[5] = v.uv[0][1];
    out[6] = v.uv[1][0];
    out[7] = v.uv[1][1];
}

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
        Unpack(old, dst);
        Blend(state, color, dst);
    } else {
        std::memcpy(dst, color, sizeof(Channels));
    }
    if (!wide) {
        WriteTexel(format, p, Pack(dst));
        return;
    }
    if (format == e_Format::X8R8G8B8) {
        dst[3] = 255;
    }
    const std::uint32_t packed = Pack(dst);
    std::memcpy(p, &packed, sizeof(packed));
}

} // namespace

void RasterizeTriangle(const RasterState & state, const RasterVertex & a, const RasterVertex & b0,
                       const RasterVertex & c0)
{
    if (!state.target || IsDxtFormat(state.target->GetFormat()) || !std::isfinite(a.x + a.y + b0.x + b0.y + c0.x + c0.y)) {
        return;
    }
    const FixedPoint pa = Snap(a);
    FixedPoint pb = Snap(b0);
    FixedPoint pc = Snap(c0);
    std::int64_t area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
    if (area == 0) {
        return;
    }
    const bool flip = area < 0;
    const RasterVertex & b = flip ? c0 : b0;
    const RasterVertex & c = flip ? b0 : c0;
    if (flip) {
        std::swap(pb, pc);
        area = -area;
    }

    const RectT<int> bounds(0, 0, static_cast<int>(state.target->GetWidth()),
                            static_cast<int>(state.target->GetHeight()));
    RectT<int> clip;
    if (!state.clip.Intersect(bounds, clip)) {
        return;
    }
    const double minX = static_cast<double>(std::min({pa.x, pb.x, pc.x})) / c_Subpixels;
    const double maxX = static_cast<double>(std::max({pa.x, pb.x, pc.x})) / c_Subpixels;
    const double minY = static_cast<double>(std::min({pa.y, pb.y, pc.y})) / c_Subpixels;
    const double maxY = static_cast<double>(std::max({pa.y, pb.y, pc.y})) / c_Subpixels;
    const int left = std::max(clip.left, static_cast<int>(std::ceil(minX)));
    const int right = std::min(clip.right - 1, static_cast<int>(std::floor(maxX)));
    const int top = std::max(clip.top, static_cast<int>(std::ceil(minY)));
    const int bottom = std::min(clip.bottom - 1, static_cast<int>(std::floor(maxY)));
    if (left > right || top > bottom) {
        return;
    }

    const Edge e0(pb, pc);
    const Edge e1(pc, pa);
    const Edge e2(pa, pb);
    float va[c_Attributes];
    float vb[c_Attributes];
    float vc[c_Attributes];
    Attributes(a, va);
    Attributes(b, vb);
    Attributes(c, vc);

    // Every attribute as a plane over the screen: value = base + dx * x + dy * y.
    const double fullArea = static_cast<double>(area);
    float base[c_Attributes];
    float dx[c_Attributes];
    float dy[c_Attributes];
    for (int i = 0; i < c_Attributes; ++i) {
        base[i] = static_cast<float>((e0.C() * va[i] + e1.C() * vb[i] + e2.C() * vc[i]) / fullArea);
        dx[i] = static_cast<float>((e0.A() * va[i] + e1.A() * vb[i] + e2.A() * vc[i]) / fullArea);
        dy[i] = static_cast<float>((e0.B() * va[i] + e1.B() * vb[i] + e2.B() * vc[i]) / fullArea);
    }

    const PixelPipeline pipeline(state);
    SoftwareSurface & target = *state.target;
    for (int y = top; y <= bottom; ++y) {
        const float fy = static_cast<float>(y);
        float row[c_Attributes];
        for (int i = 0; i < c_Attributes; ++i) {
            row[i] = base[i] + dy[i] * fy;
        }
        bool entered = false;
        for (int x = left; x <= right; ++x) {
            if (!e0.Inside(e0.At(x, y)) || !e1.Inside(e1.At(x, y)) || !e2.Inside(e2.At(x, y))) {
                // A triangle's row is one run of pixels.
                if (entered) {
                    break;
                }
                continue;
            }
            entered = true;
            const float fx = static_cast<float>(x);
            float values[c_Attributes];
            for (int i = 0; i < c_Attributes; ++i) {
                values[i] = row[i] + dx[i] * fx;
            }
            PixelInputs in;
            for (int i = 0; i < 4; ++i) {
                in.diffuse[i] = std::min(255, std::max(0, static_cast<int>(values[i] + 0.5f)));
            }
            in.uv[0][0] = values[4];
            in.uv[0][1] = values[5];
            in.uv[1][0] = values[6];
            in.uv[1][1] = values[7];
            int color[4];
            pipeline.Shade(in, color);
            WritePixel(target, state, x, y, color);
        }
    }
    target.MarkChanged();
}

} // namespace zyn::impl::dx8
