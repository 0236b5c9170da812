#include "engine/platform/dx8/PixelPipeline.h"
#include "engine/platform/dx8/ResourceRegistry.h"
#include "engine/platform/dx8/SoftwareSurface.h"
#include "engine/platform/dx8/SpanKernels.h"
#include "engine/platform/dx8/SpanProgram.h"
#include "support/RasterStages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace zyn::impl::dx8 {
namespace {

constexpr int c_Side = 40;

// The span functions against the general interpreter, pixel by pixel, on the
// same random target: every specialised draw must give the interpreter's bits
// exactly.
class SpanProgramTest : public ::testing::Test {
protected:
    RefCounterPtr<SoftwareSurface> Surface(e_Format format, int width, int height)
    {
        RefCounterPtr<SoftwareSurface> surface(new SoftwareSurface(*registry, format, static_cast<unsigned>(width),
                                                                   static_cast<unsigned>(height), 0, e_Pool::Managed,
                                                                   e_ResourceType::Surface));
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 0; i < width * height * 4; ++i) {
            surface->GetBits()[i] = static_cast<std::uint8_t>(byte(random));
        }
        surface->MarkChanged();
        return surface;
    }

    // Random planes: colours within and beyond 0..255, texture coordinates a little outside
    // 0..1 so that the addressing modes matter, v constant along rows where asked (as for
    // sprites that are not rotated).
    AttributePlanes Planes(bool varyingColour, bool flatRows)
    {
        std::uniform_real_distribution<float> colour(-40.0f, 300.0f);
        std::uniform_real_distribution<float> slope(-6.0f, 6.0f);
        std::uniform_real_distribution<float> coordinate(-0.3f, 0.3f);
        std::uniform_real_distribution<float> step(-0.06f, 0.06f);
        AttributePlanes planes;
        for (int i = 0; i < 4; ++i) {
            planes.base[i] = colour(random);
            planes.dx[i] = varyingColour ? slope(random) : 0.0f;
            planes.dy[i] = varyingColour ? slope(random) : 0.0f;
        }
        for (int i = 4; i < c_Attributes; ++i) {
            planes.base[i] = coordinate(random);
            planes.dx[i] = step(random);
            planes.dy[i] = step(random);
        }
        if (flatRows) {
            planes.dx[5] = planes.dx[7] = 0.0f;
        }
        return planes;
    }

    // Draws random spans on two copies of one target, with the program and with
    // the interpreter, and compares them; planesOf gives the planes of row y.
    void ExpectInterpreterBits(RasterState state, bool specialised, const std::string & what)
    {
        ExpectInterpreterBits(state, specialised, what, [this](int y) { return Planes(y % 2 == 0, y % 3 == 0); });
    }

    void ExpectInterpreterBits(RasterState state, bool specialised, const std::string & what,
                               const std::function<AttributePlanes(int)> & planesOf)
    {
        const e_Format format = state.target->GetFormat();
        for (const SpanKernels * kernels : {&GetSse2SpanKernels(), GetAvx2SpanKernels()}) {
            if (!kernels) {
                continue;
            }
            const auto viaProgram = Surface(format, c_Side, c_Side);
            const auto viaInterpreter = Surface(format, c_Side, c_Side);
            std::copy(viaProgram->GetBits(), viaProgram->GetBits() + c_Side * c_Side * 4, viaInterpreter->GetBits());
            state.target = viaProgram.Get();
            const SpanProgram program(state, *kernels);
            ASSERT_EQ(program.IsSpecialised(), specialised) << what;
            RasterState reference = state;
            reference.target = viaInterpreter.Get();
            const PixelPipeline pipeline(reference);
            std::uniform_int_distribution<int> column(0, c_Side - 1);
            for (int y = 0; y < c_Side; ++y) {
                const AttributePlanes planes = planesOf(y);
                int left = column(random);
                int right = column(random);
                if (left > right) {
                    std::swap(left, right);
                }
                program.Draw(planes, y, left, right);
                float row[c_Attributes];
                for (int i = 0; i < c_Attributes; ++i) {
                    row[i] = planes.base[i] + planes.dy[i] * static_cast<float>(y);
                }
                for (int x = left; x <= right; ++x) {
                    PixelInputs in;
                    PixelPipeline::Inputs(row, planes.dx, x, in);
                    int color[4];
                    pipeline.Shade(in, color);
                    WritePixel(*viaInterpreter, reference, x, y, color);
                }
            }
            viaProgram->MarkChanged();
            viaInterpreter->MarkChanged();
            for (int i = 0; i < c_Side * c_Side; ++i) {
                ASSERT_EQ(viaProgram->GetTexels()[i], viaInterpreter->GetTexels()[i])
                    << what << " with " << kernels->name << " at pixel " << i;
            }
            // The bytes in memory too, the unused alpha of a target without alpha among them.
            ASSERT_TRUE(std::equal(viaProgram->GetBits(), viaProgram->GetBits() + c_Side * c_Side * 4,
                                   viaInterpreter->GetBits()))
                << what << " with " << kernels->name;
        }
    }

    std::mt19937 random{42};
    RefCounterPtr<ResourceRegistry> registry{new ResourceRegistry()};
};

TEST_F(SpanProgramTest, SpecialisedSpansGiveTheInterpretersBits)
{
    const auto tex = e_TextureArg::Texture;
    const auto dif = e_TextureArg::Diffuse;
    const auto cur = e_TextureArg::Current;
    const auto tf = e_TextureArg::TFactor;
    const auto mod = e_TextureOp::Modulate;
    const auto add = e_TextureOp::Add;
    const auto sel = e_TextureOp::SelectArg1;
    const auto off = e_TextureOp::Disable;
    struct Program {
        const char * name;
        e_TextureOp op0, alpha0;
        e_TextureArg arg01, arg02;
        e_TextureOp op1, alpha1;
        e_TextureArg arg11, arg12;
        bool textured;
    };
    // The programs the back end sets, and a few more.
    const Program programs[] = {
        {"texture x factor", mod, mod, tex, tf, off, off, cur, cur, true},
        {"texture + factor", add, mod, tex, tf, off, off, cur, cur, true},
        {"texture x colour, then x factor", mod, mod, tex, dif, mod, mod, cur, tf, true},
        {"texture x colour, then + factor", mod, mod, tex, dif, add, mod, cur, tf, true},
        {"texture, colour alpha", sel, off, tex, dif, off, off, cur, cur, true},
        {"colour, then x factor", sel, sel, dif, cur, mod, mod, cur, tf, false},
        {"factor", sel, sel, tf, cur, off, off, cur, cur, false},
        {"colour + factor, stage one", add, add, tf, dif, off, off, cur, cur, false},
        {"unbound texture reads white", mod, mod, tex, dif, off, off, cur, cur, false},
    };
    struct Blend {
        bool on;
        e_BlendFactor src, dest;
    };
    const Blend blends[] = {
        {false, e_BlendFactor::One, e_BlendFactor::Zero},
        {true, e_BlendFactor::SrcAlpha, e_BlendFactor::InvSrcAlpha},
        {true, e_BlendFactor::SrcAlpha, e_BlendFactor::One},
        {true, e_BlendFactor::One, e_BlendFactor::One},
        {true, e_BlendFactor::DestColor, e_BlendFactor::Zero},
    };
    // Texture sizes for clamping, wrapping a power of two and wrapping any other
    // size.
    const int sizes[][2] = {{8, 4}, {5, 3}};
    for (const Program & p : programs) {
        for (const Blend & b : blends) {
            for (const auto & size : sizes) {
                for (int mode = 0; mode < 4; ++mode) {
                    const bool linear = (mode & 1) != 0;
                    const bool clamp = (mode & 2) != 0;
                    const auto texture = Surface(e_Format::A8R8G8B8, size[0], size[1]);
                    const auto target = Surface(mode % 2 == 0 ? e_Format::X8R8G8B8 : e_Format::A8R8G8B8, 1, 1);
                    RasterState state;
                    state.target = target.Get();
                    state.clip = RectT<int>(0, 0, c_Side, c_Side);
                    state.textureFactor = 0x9D3F80E1u;
                    state.blend = b.on;
                    state.srcBlend = b.src;
                    state.destBlend = b.dest;
                    RasterStage & stage = state.stages[0];
                    test::SetStageProgram(stage, p.op0, p.arg01, p.arg02, p.alpha0);
                    test::SetStageProgram(state.stages[1], p.op1, p.arg11, p.arg12, p.alpha1);
                    stage.texture = p.textured ? texture.Get() : nullptr;
                    stage.linear = linear;
                    stage.clampU = stage.clampV = clamp;
                    ExpectInterpreterBits(state, true,
                                          std::string(p.name) + (linear ? ", linear" : ", point") +
                                              (clamp ? ", clamp " : ", wrap ") + std::to_string(size[0]));
                }
            }
        }
    }
}

std::int64_t s_FetchedPixels = 0;

void CountingLinearFetch(const SpanTexture & texture, const SpanCoords & coords, int x, int count, std::uint32_t * out)
{
    s_FetchedPixels += count;
    GetSpanKernels().fetchLinear(texture, coords, x, count, out);
}

// Sprites' pictures are transparent round their shape and often opaque inside: along rows of
// constant v, the pixels whose taps are all transparent are left out where that leaves the
// target as it is, and the blend takes groups of opaque or transparent sources as they are.
// Every byte must still be the interpreter's, at the edges of the shape, in rows with
// nothing, filtered or not, turned or not.
TEST_F(SpanProgramTest, TransparentRunsLeftOutGiveTheInterpretersBits)
{
    const auto tex = e_TextureArg::Texture;
    const auto dif = e_TextureArg::Diffuse;
    const auto tf = e_TextureArg::TFactor;
    const auto mod = e_TextureOp::Modulate;
    const auto add = e_TextureOp::Add;
    struct Case {
        const char * name;
        e_TextureOp op;
        e_TextureArg arg2;
        e_BlendFactor dest;
        e_Format target;
    };
    // The sprites' programs and blends, on targets with and without alpha; an added factor
    // gives transparent texels an alpha, so nothing is left out there.
    const Case cases[] = {
        {"texture x factor, blended", mod, tf, e_BlendFactor::InvSrcAlpha, e_Format::X8R8G8B8},
        {"texture x colour, blended", mod, dif, e_BlendFactor::InvSrcAlpha, e_Format::A8R8G8B8},
        {"texture x colour, added by alpha", mod, dif, e_BlendFactor::One, e_Format::X8R8G8B8},
        {"texture + factor, blended", add, tf, e_BlendFactor::InvSrcAlpha, e_Format::X8R8G8B8},
    };
    // Covered columns differ from row to row, a row in four has none; every other row is
    // opaque where covered.
    const auto texture = Surface(e_Format::A8R8G8B8, 24, 12);
    std::uniform_int_distribution<int> column(0, 23);
    for (int y = 0; y < 12; ++y) {
        const int first = column(random);
        const int last = y % 4 == 1 ? -1 : column(random);
        for (int x = 0; x < 24; ++x) {
            std::uint8_t & alpha = texture->GetBits()[(y * 24 + x) * 4 + 3];
            if (x < first || x > last) {
                alpha = 0;
            } else if (y % 2 == 0) {
                alpha = 255;
            }
        }
    }
    texture->MarkChanged();
    // Shrunk, one to one and magnified, shifted by fractions of a texel, v constant along rows.
    std::uniform_real_distribution<float> stepU(0.2f / 24, 2.5f / 24);
    std::uniform_real_distribution<float> start(-0.2f, 0.5f);
    std::uniform_real_distribution<float> slant(-0.02f, 0.02f);
    bool turned = false;
    const auto planesOf = [&](int) {
        AttributePlanes planes = Planes(false, true);
        planes.dx[4] = stepU(random);
        planes.base[4] = start(random);
        planes.base[5] = start(random) + 0.4f;
        planes.dx[5] = turned ? slant(random) : 0.0f;
        return planes;
    };
    const auto stateOf = [&](const Case & c, SoftwareSurface & target) {
        RasterState state;
        state.target = &target;
        state.clip = RectT<int>(0, 0, c_Side, c_Side);
        state.textureFactor = 0xC08040FFu;
        state.blend = true;
        state.srcBlend = e_BlendFactor::SrcAlpha;
        state.destBlend = c.dest;
        RasterStage & stage = state.stages[0];
        test::SetStageProgram(stage, c.op, tex, c.arg2, c.op);
        stage.texture = texture.Get();
        stage.linear = stage.clampU = stage.clampV = true;
        return state;
    };
    for (const Case & c : cases) {
        const auto target = Surface(c.target, 1, 1);
        RasterState state = stateOf(c, *target);
        for (int round = 0; round < 16; ++round) {
            state.stages[0].linear = round % 4 != 3;
            turned = round % 2 == 1;
            ExpectInterpreterBits(state, true, c.name, planesOf);
        }
    }
    turned = false;
    // The blended sprite does leave pixels out.
    SpanKernels counting = GetSpanKernels();
    counting.fetchLinear = CountingLinearFetch;
    const auto target = Surface(e_Format::X8R8G8B8, c_Side, c_Side);
    const RasterState state = stateOf(cases[0], *target);
    const SpanProgram program(state, counting);
    for (int y = 0; y < c_Side; ++y) {
        program.Draw(planesOf(y), y, 0, c_Side - 1);
    }
    EXPECT_LT(s_FetchedPixels, c_Side * c_Side * 3 / 4);
}

TEST_F(SpanProgramTest, WhatTheKernelsCannotDoGoesThroughTheInterpreter)
{
    const auto texture = Surface(e_Format::A8R8G8B8, 4, 4);
    const auto target = Surface(e_Format::X8R8G8B8, 1, 1);
    RasterState state;
    state.target = target.Get();
    state.clip = RectT<int>(0, 0, c_Side, c_Side);
    state.stages[0].texture = texture.Get();
    test::SetStageProgram(state.stages[0], e_TextureOp::BlendFactorAlpha, e_TextureArg::Texture, e_TextureArg::Diffuse,
                          e_TextureOp::SelectArg1);
    ExpectInterpreterBits(state, false, "a factor-alpha blend of the stage");
    test::SetStageProgram(state.stages[0], e_TextureOp::SelectArg1, e_TextureArg::Texture, e_TextureArg::Diffuse,
                          e_TextureOp::SelectArg1);
    state.stages[1].texture = texture.Get();
    test::SetStageProgram(state.stages[1], e_TextureOp::Modulate, e_TextureArg::Texture, e_TextureArg::Current,
                          e_TextureOp::Modulate);
    ExpectInterpreterBits(state, false, "a second texture");
}

} // namespace
} // namespace zyn::impl::dx8
