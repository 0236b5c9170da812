/*
 * Drives SoftwareDevice through its Direct3D 8 style calls and checks the back buffer, texture
 * contents and return codes. It covers viewport-limited clears, point and bilinear sampling, stage
 * operations and blend factors, locks and rectangle copies, DXT compression, Reset with
 * default-pool resources and scripted loss, the pixel program assembler and CreatePixelShader's
 * token checks, the scripted SoftwareDirect3D factory, and DeviceHelpers. The fixture makes a 16
 * by 16 device whose projection turns vertex coordinates into pixels. MakeTexture uploads ARGB
 * data, DrawQuad uploads a strip and draws it in its own scene, and Pixel reads the back buffer,
 * so a test sets state, draws, then reads.
 */
#include "engine/platform/dx8/DeviceHelpers.h"
#include "engine/platform/dx8/SoftwareDevice.h"
#include "engine/platform/dx8/SoftwareDirect3D.h"
#include "engine/platform/dx8/Texels.h"

#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zyn::impl::dx8 {
namespace {

// A textured vertex with a colour, as the device reads it.
struct Vertex {
    // Field order and sizes match c_FvfXyz | c_FvfDiffuse | c_FvfTex1, and sizeof(Vertex) is the
    // stride given to SetStreamSource.
    float x, y, z;
    std::uint32_t argb;
    float u, v;
};

class SoftwareDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PresentParameters params;
        // A 16 by 16 back buffer, matching the row of 16 texels that Pixel assumes.
        params.backBufferWidth = 16;
        params.backBufferHeight = 16;
        params.backBufferFormat = e_Format::X8R8G8B8;
        params.windowed = true;
        Caps caps;
        device = new SoftwareDevice(caps, 64u << 20, params);
        // No culling, so both triangles of a strip are drawn whichever way they wind.
        device->SetRenderState(e_RenderState::CullMode, static_cast<unsigned>(e_Cull::None));
        // Screen coordinates: the projection maps (0, 0)-(16, 16) onto the whole viewport.
        device->SetTransform(e_Transform::Projection, MatrixOrthoOffCenterLH(0, 16, 16, 0, -1, 1));
    }

    RefCounterPtr<SoftwareTexture> MakeTexture(unsigned width, unsigned height, const std::vector<std::uint32_t> & argb,
                                               e_Format format = e_Format::A8R8G8B8)
    {
        RefCounterPtr<SoftwareTexture> texture;
        // Creates one level in the requested format and loads A8R8G8B8 data into it with a pitch
        // of width * 4, leaving the conversion to the loader; the DXT test relies on this loader
        // compressing.
        EXPECT_EQ(device->CreateTexture(width, height, 1, 0, format, e_Pool::Managed, texture), c_Ok);
        RefCounterPtr<SoftwareSurface> surface;
        texture->GetSurfaceLevel(0, surface);
        const RectT<int> rect(0, 0, static_cast<int>(width), static_cast<int>(height));
        EXPECT_EQ(LoadSurfaceFromMemory(*surface, nullptr, argb.data(), e_Format::A8R8G8B8, width * 4, rect), c_Ok);
        return texture;
    }

    // A quad covering pixels [x0, x1) x [y0, y1), texture coordinates 0..1.
    void DrawQuad(float x0, float y0, float x1, float y1, std::uint32_t argb = 0xFFFFFFFFu)
    {
        // Pixel centres lie at whole coordinates, so the corners sit half a pixel before the
        // bounds. For example, DrawQuad(3, 5, 5, 7) spans 2.5 to 4.5 across and 4.5 to 6.5 down,
        // covering centres 3 and 4 by 5 and 6.
        const Vertex quad[4] = {{x0 - 0.5f, y0 - 0.5f, 0, argb, 0, 0},
                                {x1 - 0.5f, y0 - 0.5f, 0, argb, 1, 0},
                                {x0 - 0.5f, y1 - 0.5f, 0, argb, 0, 1},
                                {x1 - 0.5f, y1 - 0.5f, 0, argb, 1, 1}};
        // A fresh Managed buffer for each call, sized for exactly the four vertices.
        RefCounterPtr<SoftwareBuffer> buffer;
        ASSERT_EQ(device->CreateVertexBuffer(sizeof(quad), 0, c_FvfXyz | c_FvfDiffuse | c_FvfTex1, e_Pool::Managed,
                                             buffer),
                  c_Ok);
        std::uint8_t * data = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &data, 0), c_Ok);
        std::memcpy(data, quad, sizeof(quad));
        buffer->Unlock();
        device->SetStreamSource(0, buffer.Get(), sizeof(Vertex));
        device->SetVertexShader(c_FvfXyz | c_FvfDiffuse | c_FvfTex1);
        ASSERT_EQ(device->BeginScene(), c_Ok);
        // Four strip vertices make two triangles, 0, 1, 2 and 1, 2, 3, which share the edge from
        // top right to bottom left.
        ASSERT_EQ(device->DrawPrimitive(e_Primitive::TriangleStrip, 0, 2), c_Ok);
        device->EndScene();
        // Unbinding the stream leaves the device with no reference to this local buffer once the
        // call returns.
        device->SetStreamSource(0, nullptr, 0);
    }

    std::uint32_t Pixel(int x, int y)
    {
        RefCounterPtr<SoftwareSurface> back;
        device->GetBackBuffer(0, e_BackBuffer::Mono, back);
        // Row y starts at y * 16, which holds for the 16-texel-wide buffer SetUp creates.
        return back->GetTexels()[y * 16 + x];
    }

    // The same two arguments are given to both the colour side and the alpha side.
    void SetStage(unsigned stage, e_TextureOp colorOp, e_TextureArg arg1, e_TextureArg arg2, e_TextureOp alphaOp)
    {
        device->SetTextureStageState(stage, e_StageState::ColorOp, static_cast<unsigned>(colorOp));
        device->SetTextureStageState(stage, e_StageState::ColorArg1, static_cast<unsigned>(arg1));
        device->SetTextureStageState(stage, e_StageState::ColorArg2, static_cast<unsigned>(arg2));
        device->SetTextureStageState(stage, e_StageState::AlphaOp, static_cast<unsigned>(alphaOp));
        device->SetTextureStageState(stage, e_StageState::AlphaArg1, static_cast<unsigned>(arg1));
        device->SetTextureStageState(stage, e_StageState::AlphaArg2, static_cast<unsigned>(arg2));
    }

    RefCounterPtr<SoftwareDevice> device;
};

TEST_F(SoftwareDeviceTest, ClearFillsTheViewportOnly)
{
    // Clears the whole buffer black first, so pixels outside the later viewport have a known
    // value.
    device->Clear(0, nullptr, c_ClearTarget, 0xFF000000u, 1.0f, 0);
    Viewport viewport;
    viewport.x = 4;
    viewport.y = 2;
    viewport.width = 8;
    viewport.height = 4;
    // The viewport covers x 4 to 11 and y 2 to 5. The checks take both inside corners and one
    // pixel just past the left, right and bottom edges.
    ASSERT_EQ(device->SetViewport(viewport), c_Ok);
    device->Clear(0, nullptr, c_ClearTarget, 0xFF336699u, 1.0f, 0);
    EXPECT_EQ(Pixel(4, 2), 0xFF336699u);
    EXPECT_EQ(Pixel(11, 5), 0xFF336699u);
    EXPECT_EQ(Pixel(3, 2), 0xFF000000u);
    EXPECT_EQ(Pixel(12, 5), 0xFF000000u);
    EXPECT_EQ(Pixel(4, 6), 0xFF000000u);
    // x 4 plus width 20 reaches past the 16-pixel buffer, so the viewport is refused.
    viewport.width = 20;
    EXPECT_EQ(device->SetViewport(viewport), c_InvalidCall);
}

TEST_F(SoftwareDeviceTest, PointSamplingMapsEveryTexelOntoOnePixelAndEdgesAreNotDrawnTwice)
{
    // A 2x2 texture on a 2x2 quad: each pixel centre meets one texel centre.
    const auto texture = MakeTexture(2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
    device->SetTexture(0, texture.Get());
    SetStage(0, e_TextureOp::SelectArg1, e_TextureArg::Texture, e_TextureArg::Diffuse, e_TextureOp::SelectArg1);
    device->Clear(0, nullptr, c_ClearTarget, 0xFF000000u, 1.0f, 0);
    // Texels are laid out red and green on top, blue and white below; pixels just left, right and
    // below the quad stay black.
    DrawQuad(3, 5, 5, 7);
    EXPECT_EQ(Pixel(3, 5), 0xFFFF0000u);
    EXPECT_EQ(Pixel(4, 5), 0xFF00FF00u);
    EXPECT_EQ(Pixel(3, 6), 0xFF0000FFu);
    EXPECT_EQ(Pixel(4, 6), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(2, 5), 0xFF000000u);
    EXPECT_EQ(Pixel(5, 6), 0xFF000000u);
    EXPECT_EQ(Pixel(4, 7), 0xFF000000u);

    // Additive blending shows any pixel covered by both triangles of the strip.
    device->Clear(0, nullptr, c_ClearTarget, 0xFF000000u, 1.0f, 0);
    device->SetTexture(0, nullptr);
    SetStage(0, e_TextureOp::SelectArg1, e_TextureArg::Diffuse, e_TextureArg::Current, e_TextureOp::SelectArg1);
    // With One and One blending every fill adds 0x40, so a pixel filled by both triangles would
    // read 0x80.
    device->SetRenderState(e_RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(e_RenderState::SrcBlend, static_cast<unsigned>(e_BlendFactor::One));
    device->SetRenderState(e_RenderState::DestBlend, static_cast<unsigned>(e_BlendFactor::One));
    DrawQuad(0, 0, 16, 16, 0xFF404040u);
    // Pixel (15 - i, i) lies exactly on the shared edge from (15.5, -0.5) to (-0.5, 15.5), so this
    // diagonal checks that the edge goes to one triangle only.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Pixel(i, i), 0xFF404040u) << i;
        EXPECT_EQ(Pixel(15 - i, i), 0xFF404040u) << i;
    }
}

TEST_F(SoftwareDeviceTest, BilinearSamplingBlendsNeighbouringTexels)
{
    // A 2x1 texture stretched over 4 pixels: the outer pixels clamp, the inner ones mix.
    const auto texture = MakeTexture(2, 1, {0xFF000000u, 0xFFFFFFFFu});
    device->SetTexture(0, texture.Get());
    SetStage(0, e_TextureOp::SelectArg1, e_TextureArg::Texture, e_TextureArg::Diffuse, e_TextureOp::SelectArg1);
    for (e_StageState state : {e_StageState::MinFilter, e_StageState::MagFilter}) {
        device->SetTextureStageState(0, state, static_cast<unsigned>(e_Filter::Linear));
    }
    for (e_StageState state : {e_StageState::AddressU, e_StageState::AddressV}) {
        device->SetTextureStageState(0, state, static_cast<unsigned>(e_Address::Clamp));
    }
    // Pixel x samples u = (x + 0.5) / 4, at texel position u * 2 - 0.5. Pixel 0 at -0.25 clamps to
    // black, pixel 1 at 0.25 gives about 64, pixel 2 at 0.75 about 191, and pixel 3 at 1.25 clamps
    // to white.
    DrawQuad(0, 0, 4, 1);
    EXPECT_EQ(Pixel(0, 0) & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>(Pixel(1, 0) & 0xFF), 64, 1);
    EXPECT_NEAR(static_cast<int>(Pixel(2, 0) & 0xFF), 191, 1);
    EXPECT_EQ(Pixel(3, 0) & 0xFF, 255u);
}

TEST_F(SoftwareDeviceTest, StageOperationsAndBlendFactors)
{
    // Texture alpha 0x80, red 0xC0, green 0x80, blue 0x40; the factor has alpha 0x40, red 0x10,
    // green 0x20, blue 0x30.
    const auto texture = MakeTexture(1, 1, {0x80C08040u});
    device->SetTexture(0, texture.Get());
    device->SetRenderState(e_RenderState::TextureFactor, 0x40102030u);
    struct Case {
        e_TextureOp op;
        e_TextureArg arg2;
        std::uint32_t expected;
    };
    // Worked for red: modulate gives 0xC0 * 0x80 / 255, about 0x60. Add gives 0xC0 + 0x10 = 0xD0.
    // With factor alpha 0x40, a quarter, BlendFactorAlpha gives 0xC0 / 4 + 0x10 * 3 / 4 = 0x3C.
    const Case cases[] = {
        {e_TextureOp::Modulate, e_TextureArg::Diffuse, 0xFF604020u},      // texture x diffuse 0x808080
        {e_TextureOp::Add, e_TextureArg::TFactor, 0xFFD0A070u},           // saturating add
        {e_TextureOp::SelectArg2, e_TextureArg::TFactor, 0xFF102030u},    // the factor itself
        {e_TextureOp::BlendFactorAlpha, e_TextureArg::TFactor, 0xFF3C3834u}, // 1/4 texture, 3/4 factor
    };
    // Alpha blending is enabled only after this loop, and the expected values assume each draw
    // replaces pixel (0, 0); only the three colour bytes are compared, within 1.
    for (const Case & c : cases) {
        SetStage(0, c.op, e_TextureArg::Texture, c.arg2, e_TextureOp::SelectArg1);
        DrawQuad(0, 0, 1, 1, 0xFF808080u);
        const std::uint32_t got = Pixel(0, 0);
        for (int shift = 0; shift < 24; shift += 8) {
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((c.expected >> shift) & 0xFF), 1)
                << static_cast<int>(c.op) << " shift " << shift;
        }
    }
    // Texture alpha 0x80 over white, source alpha and inverse source alpha, then subtraction.
    SetStage(0, e_TextureOp::SelectArg1, e_TextureArg::Texture, e_TextureArg::Diffuse, e_TextureOp::SelectArg1);
    device->SetRenderState(e_RenderState::AlphaBlendEnable, 1);
    device->Clear(0, nullptr, c_ClearTarget, 0xFFFFFFFFu, 1.0f, 0);
    device->SetRenderState(e_RenderState::SrcBlend, static_cast<unsigned>(e_BlendFactor::SrcAlpha));
    device->SetRenderState(e_RenderState::DestBlend, static_cast<unsigned>(e_BlendFactor::InvSrcAlpha));
    DrawQuad(0, 0, 1, 1);
    // Red is 0xC0 weighted by 128 / 255 plus white weighted by 127 / 255; blue follows the same
    // pattern with 0x40.
    EXPECT_NEAR(static_cast<int>((Pixel(0, 0) >> 16) & 0xFF), (0xC0 * 128 + 255 * 127) / 255, 1);
    EXPECT_NEAR(static_cast<int>(Pixel(0, 0) & 0xFF), (0x40 * 128 + 255 * 127) / 255, 1);
    device->Clear(0, nullptr, c_ClearTarget, 0xFFFFFFFFu, 1.0f, 0);
    device->SetRenderState(e_RenderState::SrcBlend, static_cast<unsigned>(e_BlendFactor::One));
    device->SetRenderState(e_RenderState::DestBlend, static_cast<unsigned>(e_BlendFactor::One));
    // Reverse subtract takes the source from the destination: 0xFF minus 0xC0, 0x80 and 0x40 gives
    // 0x3F, 0x7F and 0xBF.
    device->SetRenderState(e_RenderState::BlendOp, static_cast<unsigned>(e_BlendOp::RevSubtract));
    DrawQuad(0, 0, 1, 1);
    EXPECT_EQ(Pixel(0, 0), 0xFF3F7FBFu);
}

TEST_F(SoftwareDeviceTest, LocksAndCopiesRoundTripThroughMemory)
{
    RefCounterPtr<SoftwareTexture> texture;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, e_Format::X8R8G8B8, e_Pool::Managed, texture), c_Ok);
    LockedRect locked;
    // Texels 1 and 2 of row 1 in a texture 4 texels wide, which are indices 5 and 6.
    const RectT<int> part(1, 1, 3, 2);
    ASSERT_EQ(texture->LockRect(0, locked, &part, 0), c_Ok);
    LockedRect second;
    // Locking a level that is already locked is refused.
    EXPECT_EQ(texture->LockRect(0, second, nullptr, 0), c_InvalidCall);
    const std::uint32_t values[2] = {0x00112233u, 0x00445566u};
    std::memcpy(locked.bits, values, sizeof(values));
    texture->UnlockRect(0);
    // The X8R8G8B8 texture reads back with alpha 0xFF, although the written bytes carried 0x00.
    EXPECT_EQ(texture->GetTop().GetTexels()[5], 0xFF112233u);
    EXPECT_EQ(texture->GetTop().GetTexels()[6], 0xFF445566u);

    // The back buffer's corner copied into the texture.
    device->Clear(0, nullptr, c_ClearTarget, 0xFF0000FFu, 1.0f, 0);
    RefCounterPtr<SoftwareSurface> back;
    RefCounterPtr<SoftwareSurface> level;
    device->GetBackBuffer(0, e_BackBuffer::Mono, back);
    texture->GetSurfaceLevel(0, level);
    const RectT<int> corner(0, 0, 2, 2);
    const PointT<int> at(2, 2);
    // Copies the back buffer's 2 by 2 corner to (2, 2), filling indices 10, 11, 14 and 15; index
    // 5, written through the lock, is left alone.
    ASSERT_EQ(device->CopyRects(back.Get(), &corner, 1, level.Get(), &at), c_Ok);
    EXPECT_EQ(level->GetTexels()[15], 0xFF0000FFu);
    EXPECT_EQ(level->GetTexels()[5], 0xFF112233u);
    const RectT<int> tooLarge(0, 0, 8, 8);
    // An 8 by 8 source rectangle does not fit the 4 by 4 level, so the copy is refused.
    EXPECT_EQ(device->CopyRects(back.Get(), &tooLarge, 1, level.Get(), nullptr), c_InvalidCall);

    // With lock failures scripted, a lock that succeeded before now returns c_InvalidCall.
    device->ScriptLockFailures(true);
    EXPECT_EQ(texture->LockRect(0, locked, nullptr, 0), c_InvalidCall);
}

TEST_F(SoftwareDeviceTest, DxtSurfacesCompressAndDecodeCloseToTheSource)
{
    // A smooth 8x8 gradient with an alpha ramp (opaque for DXT1, whose alpha is one bit),
    // compressed by the loader into each DXT format.
    for (e_Format format : {e_Format::DXT1, e_Format::DXT3, e_Format::DXT5}) {
        std::vector<std::uint32_t> source(64);
        for (unsigned y = 0; y < 8; ++y) {
            for (unsigned x = 0; x < 8; ++x) {
                // Colour steps of 8 per texel; for DXT3 and DXT5 the alpha ramp runs 16, 48, and
                // so on up to 240 by row.
                const unsigned alpha = format == e_Format::DXT1 ? 255 : y * 32 + 16;
                source[y * 8 + x] = alpha << 24 | (x * 8 + 100) << 16 | (y * 8 + 40) << 8 | 0x80;
            }
        }
        const auto texture = MakeTexture(8, 8, source, format);
        SurfaceDesc desc;
        texture->GetLevelDesc(0, desc);
        // Four 4 by 4 blocks, at 8 bytes each for DXT1 and 16 each for DXT3 and DXT5.
        EXPECT_EQ(desc.size, format == e_Format::DXT1 ? 32u : 64u);
        const std::uint32_t * texels = texture->GetTop().GetTexels();
        for (std::size_t i = 0; i < source.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8) {
                // Decoded colour must stay within 16 of the source in each channel; alpha is
                // checked below, within 17, only for formats that store more than one bit of it.
                EXPECT_NEAR(static_cast<int>((texels[i] >> shift) & 0xFF), static_cast<int>((source[i] >> shift) & 0xFF),
                            16);
            }
            if (format != e_Format::DXT1) {
                EXPECT_NEAR(static_cast<int>(texels[i] >> 24), static_cast<int>(source[i] >> 24), 17);
            }
        }
    }
    RefCounterPtr<SoftwareTexture> odd;
    // A width of 6 is not a whole number of 4-texel blocks, so the DXT1 texture is refused.
    EXPECT_EQ(device->CreateTexture(6, 8, 1, 0, e_Format::DXT1, e_Pool::Managed, odd), c_InvalidCall);
}

TEST_F(SoftwareDeviceTest, ResetNeedsEveryDefaultPoolResourceReleasedAndScriptsLoss)
{
    RefCounterPtr<SoftwareBuffer> dynamic;
    // This default-pool buffer is still referenced, so the first Reset must fail.
    device->CreateVertexBuffer(64, c_UsageDynamic, c_FvfXyz, e_Pool::Default, dynamic);
    PresentParameters params = device->GetPresentParameters();
    params.backBufferWidth = 32;
    EXPECT_EQ(device->Reset(params), c_InvalidCall);
    // Dropping the reference brings the live count to 0, and only then does Reset succeed.
    dynamic.Reset();
    EXPECT_EQ(device->GetLiveDefaultPoolCount(), 0);
    EXPECT_EQ(device->Reset(params), c_Ok);
    RefCounterPtr<SoftwareSurface> back;
    device->GetBackBuffer(0, e_BackBuffer::Mono, back);
    // Reset rebuilt the back buffer at the new width and resized the viewport to match.
    EXPECT_EQ(back->GetWidth(), 32u);
    EXPECT_EQ(device->GetViewport().width, 32u);

    // Scripted loss makes Present report c_DeviceLost.
    device->ScriptCooperativeLevel(c_DeviceLost);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), c_DeviceLost);
    device->ScriptCooperativeLevel(c_DeviceNotReset);
    // A scripted failed Reset leaves the device not reset. Once Reset is scripted to succeed, the
    // level reads c_Ok and Present works again.
    device->ScriptResetResult(c_DeviceLost);
    EXPECT_EQ(device->Reset(params), c_DeviceLost);
    EXPECT_EQ(device->TestCooperativeLevel(), c_DeviceNotReset);
    device->ScriptResetResult(c_Ok);
    EXPECT_EQ(device->Reset(params), c_Ok);
    EXPECT_EQ(device->TestCooperativeLevel(), c_Ok);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), c_Ok);
    // The width of 32 comes from the new parameters; the height is still the 16 set in SetUp.
    EXPECT_EQ(device->GetPresentedSize(), PointT<int>(32, 16));
}

TEST_F(SoftwareDeviceTest, PixelProgramsAssembleAndDesaturate)
{
    struct Bad {
        const char * source;
        const char * error;
    };
    // Each message starts with the source line in parentheses: 1 for a missing version, 2 for the
    // first instruction after it.
    const Bad bad[] = {
        {"tex t0", "(1): expected the version ps.1.0"},
        {"ps.1.0\nmul r0, t0, c0", "(2): unknown instruction 'mul'"},
        {"ps.1.0\nmov t0, c0", "(2): 'mov' cannot write t0"},
        {"ps.1.0\ndp3 r0, t0, c9", "(2): bad source 'c9'"},
        {"ps.1.0\nlrp r0, t0, c0", "(2): bad operands of 'lrp'"},
        {"ps.1.0\ndef c0, 1, x, 0, 0", "(2): bad constant 'x'"},
    };
    for (const Bad & b : bad) {
        std::vector<std::uint32_t> tokens;
        std::string errors;
        EXPECT_EQ(AssembleShader(b.source, 0, tokens, &errors), c_ShaderSyntaxError) << b.source;
        EXPECT_EQ(errors, b.error);
        // A failed assembly leaves no tokens behind.
        EXPECT_TRUE(tokens.empty());
    }
    // Grey by the luminance weights, then halfway towards black; alpha from the texture.
    const char * desaturate = "ps.1.0\n"
                              "def c0, 0.299, 0.587, 0.114, 0.0 ; weights\n"
                              "def c1, 0.5, 0.5, 0.5, 1.0\n"
                              "def c2, 0.0, 0.0, 0.0, 0.0\n"
                              "tex t0\n"
                              "dp3 r1, t0, c0\n"
                              "mov r1.a, t0.a\n"
                              "lrp r0, c1, r1, c2\n";
    std::vector<std::uint32_t> tokens;
    // dp3 puts the weighted sum of red, green and blue into every channel of r1. With c1 at 0.5
    // and c2 black, lrp then gives 0.5 * r1 + 0.5 * c2, which is half that grey.
    ASSERT_EQ(AssembleShader(desaturate, 0, tokens, nullptr), c_Ok);
    // The same program on one line, instructions apart by blanks, constants with "f".
    std::vector<std::uint32_t> oneLine;
    ASSERT_EQ(AssembleShader("ps.1.0 def c0, 0.299f, 0.587f, 0.114f, 0.0f def c1, 0.5f, 0.5f, 0.5f, 1.0f "
                             "def c2, 0.0, 0.0, 0.0, 0.0 tex t0 dp3 r1, t0, c0 mov r1.a, t0.a lrp r0, c1, r1, c2",
                             0, oneLine, nullptr),
              c_Ok);
    // Line breaks and the f suffix change nothing: both sources give the same tokens.
    EXPECT_EQ(oneLine, tokens);
    unsigned handle = 0;
    ASSERT_EQ(device->CreatePixelShader(tokens.data(), tokens.size(), handle), c_Ok);
    const auto texture = MakeTexture(2, 1, {0xFFFF0000u, 0xFF00FF00u});
    device->SetTexture(0, texture.Get());
    ASSERT_EQ(device->SetPixelShader(handle), c_Ok);
    DrawQuad(0, 0, 2, 1);
    // Red texel: 0.299 * 255 * 0.5 = 38.1, rounded to 38. Green texel: 0.587 * 255 * 0.5 = 74.8,
    // rounded to 75. Every colour byte of each pixel carries that grey, within 1.
    const int redGrey = static_cast<int>(0.299 * 255 * 0.5 + 0.5);
    const int greenGrey = static_cast<int>(0.587 * 255 * 0.5 + 0.5);
    for (int shift = 0; shift < 24; shift += 8) {
        EXPECT_NEAR(static_cast<int>((Pixel(0, 0) >> shift) & 0xFF), redGrey, 1);
        EXPECT_NEAR(static_cast<int>((Pixel(1, 0) >> shift) & 0xFF), greenGrey, 1);
    }
    // After deletion no program is current, and the old handle is refused.
    EXPECT_EQ(device->DeletePixelShader(handle), c_Ok);
    EXPECT_EQ(device->GetPixelShader(), 0u);
    EXPECT_EQ(device->SetPixelShader(handle), c_InvalidCall);
}

// Token programs handed to the device obey the assembler's destination rules, so that no
// program can index past a register file when it runs.
TEST_F(SoftwareDeviceTest, PixelProgramsWritingTheWrongRegisterFileAreRefused)
{
    // Corpus bytes are read as 32-bit words; the division by 4 drops any trailing partial word.
    for (const char * name : {"pixel-program-mov-c7.tokens", "pixel-program-tex-c7.tokens"}) {
        const std::string bytes = test::ReadCorpusFile(std::string("pixel_program/") + name);
        std::vector<std::uint32_t> tokens(bytes.size() / 4);
        std::memcpy(tokens.data(), bytes.data(), tokens.size() * 4);
        // Starts at 7, so the check below shows that a refused program sets the handle to 0.
        unsigned handle = 7;
        EXPECT_EQ(device->CreatePixelShader(tokens.data(), tokens.size(), handle), c_InvalidCall) << name;
        EXPECT_EQ(handle, 0u);
    }
    struct Program {
        const char * text;
        std::uint32_t destination;
    };
    // Each valid program with its destination operand replaced by another register file.
    const Program programs[] = {
        {"ps.1.0\ndef c0, 1, 1, 1, 1", 0x0F000000u},
        {"ps.1.0\ntex t0", 0x0F010000u},
        {"ps.1.0\nmov r0, c0", 0x0F020000u},
        {"ps.1.0\ndp3 r0, c0, c0", 0x0F030000u},
    };
    for (const Program & p : programs) {
        std::vector<std::uint32_t> tokens;
        ASSERT_EQ(AssembleShader(p.text, 0, tokens, nullptr), c_Ok) << p.text;
        unsigned handle = 0;
        EXPECT_EQ(device->CreatePixelShader(tokens.data(), tokens.size(), handle), c_Ok) << p.text;
        // Token 2 is taken as the destination operand of the program's first instruction. The same
        // program must be refused once that operand is replaced.
        tokens[2] = p.destination;
        EXPECT_EQ(device->CreatePixelShader(tokens.data(), tokens.size(), handle), c_InvalidCall) << p.text;
    }
}

TEST(SoftwareDirect3DTest, ScriptedAdaptersAndRefusals)
{
    DeviceScript script;
    AdapterDescription adapter;
    adapter.monitor = 7;
    adapter.description = "Scripted adapter";
    adapter.mode = DisplayMode{1920, 1080, 60, e_Format::X8R8G8B8};
    script.adapters.push_back(adapter);
    // Hardware vertex processing is scripted to fail, while mixed vertex processing still succeeds
    // below.
    script.failingBehaviours = c_HardwareVertexProcessing;
    SoftwareDirect3D::SetScript(script);
    // A wrong SDK version gives no object.
    EXPECT_FALSE(SoftwareDirect3D::Create(c_SdkVersion + 1));
    const auto direct3D = SoftwareDirect3D::Create(c_SdkVersion);
    ASSERT_TRUE(direct3D);
    EXPECT_EQ(direct3D->GetAdapterCount(), 1u);
    EXPECT_EQ(direct3D->GetAdapterMonitor(0), 7);
    AdapterIdentifier identifier;
    EXPECT_EQ(direct3D->GetAdapterIdentifier(0, c_IdentifierNoWhql, identifier), c_Ok);
    EXPECT_EQ(identifier.description, "Scripted adapter");
    // Adapter 1 is past the one scripted adapter.
    EXPECT_EQ(direct3D->GetAdapterIdentifier(1, 0, identifier), c_InvalidCall);
    PresentParameters params;
    params.backBufferWidth = 8;
    params.backBufferHeight = 8;
    params.backBufferFormat = e_Format::X8R8G8B8;
    RefCounterPtr<SoftwareDevice> device;
    EXPECT_EQ(direct3D->CreateDevice(0, e_DeviceType::Hardware, nullptr, c_HardwareVertexProcessing, params, device),
              c_NotAvailable);
    EXPECT_EQ(direct3D->CreateDevice(0, e_DeviceType::Hardware, nullptr, c_MixedVertexProcessing, params, device), c_Ok);
    // DXT1 is refused as a back buffer format.
    EXPECT_EQ(direct3D->CheckDeviceType(0, e_DeviceType::Hardware, e_Format::X8R8G8B8, e_Format::DXT1, true),
              c_NotAvailable);
    // With failCreate set, the factory gives nothing, even for the right version.
    script.failCreate = true;
    SoftwareDirect3D::SetScript(script);
    EXPECT_FALSE(SoftwareDirect3D::Create(c_SdkVersion));
    // The script is static, so a default DeviceScript is set again to keep this one from reaching
    // later tests.
    SoftwareDirect3D::SetScript(DeviceScript());
}

TEST(DeviceHelpersTest, TextureRequirementsOrthoAndErrorTexts)
{
    PresentParameters params;
    Caps caps;
    // Power-of-two textures only, at most 512 texels wide.
    caps.textureCaps = c_TextureCapsPow2;
    caps.maxTextureWidth = 512;
    const RefCounterPtr<SoftwareDevice> device(new SoftwareDevice(caps, 0, params));
    unsigned width = 300;
    unsigned height = 6;
    e_Format format = e_Format::DXT1;
    EXPECT_EQ(CheckTextureRequirements(*device, &width, &height, nullptr, 0, &format, e_Pool::Managed), c_Ok);
    // 300 rises to the next power of two, 512, and 6 rises to 8.
    EXPECT_EQ(width, 512u);
    EXPECT_EQ(height, 8u);
    format = e_Format::R8G8B8;
    width = 1000;
    // 1000 comes back as the limit of 512, and R8G8B8 is replaced by X8R8G8B8.
    CheckTextureRequirements(*device, &width, nullptr, nullptr, 0, &format, e_Pool::Managed);
    EXPECT_EQ(width, 512u);
    EXPECT_EQ(format, e_Format::X8R8G8B8);

    const Matrix m = MatrixOrthoOffCenterLH(100, 300, 50, 10, -1, 1);
    // Transforms a point with w = 1 as a row vector: x * m[0][0] + y * m[1][0] + m[3][0], and
    // likewise for y.
    auto apply = [&](float x, float y) {
        return PointT<float>(x * m.m[0][0] + y * m.m[1][0] + m.m[3][0], x * m.m[0][1] + y * m.m[1][1] + m.m[3][1]);
    };
    // Left 100 and bottom 50 map to -1; right 300 and top 10 map to 1.
    EXPECT_EQ(apply(100, 50), PointT<float>(-1, -1));
    EXPECT_EQ(apply(300, 10), PointT<float>(1, 1));
    EXPECT_EQ(GetErrorText(c_DeviceNotReset), u"The device is lost and can be reset");
    // A code with no text of its own gives the fallback message.
    EXPECT_EQ(GetErrorText(-5), u"Unknown error");
}

} // namespace
} // namespace zyn::impl::dx8
