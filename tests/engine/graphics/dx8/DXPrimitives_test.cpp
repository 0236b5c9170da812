/*
 * These tests drive the DX8 renderer against the software device that DXTestSetup provides. They
 * draw sprites, coloured quads and cross-fades and read back the presented ARGB pixels, or they
 * query the texture stage and render states the renderer set. Other tests check texture format
 * selection, sheet-size errors, memory figures, piece updates, read-back, failed uploads, and
 * render targets that copy the frame on Display. Each test creates its own setup and renderer, and
 * draws go through BeginScene, EndScene and Display in that order.
 */
#include "engine/graphics/dx8/DXFormats.h"
#include "engine/graphics/dx8/DXTexture.h"
#include "engine/graphics/renderer/FragmentShader.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/PrimitiveRenderer.h"
#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "support/DXTestSetup.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zyn::test {
namespace {

using namespace impl::dx8;

// c_TextureLeaveBlankAreas is always added to the caller's traits; the texture comes back through
// the factory's out parameter.
RefCounterPtr<Texture> MakeTexture(impl::DXRenderer & renderer, const RefCounterPtr<Image> & image, int traits = 0)
{
    RefCounterPtr<Texture> texture;
    renderer.GetGraphicFactory().CreateTexture(traits | c_TextureLeaveBlankAreas, *image, image->GetRect(), texture);
    return texture;
}

// One quad of a vertex format with a colour, drawn through a primitive renderer of that format.
template <class Vertex>
void DrawColoredQuad(impl::DXRenderer & renderer, unsigned format, Vertex (&quad)[4], const RenderingParams & params)
{
    RefCounterPtr<PrimitiveRenderer> primitives;
    renderer.GetGraphicFactory().CreatePrimitiveRenderer(4, sizeof(Vertex), format, primitives);
    // An ASSERT in this helper returns only from the helper, so the test continues and then fails
    // on its pixel checks.
    ASSERT_TRUE(renderer.BeginScene());
    renderer.Clear(Color::Black());
    // The vertices are prepared before being copied into the locked buffer, and all four are
    // copied in one block before unlocking and rendering.
    primitives->PrepareVertices(quad, 4, params, c_ColorOrderRGBA);
    void * target = primitives->LockVertices(0, 4, false);
    ASSERT_NE(target, nullptr);
    std::memcpy(target, quad, sizeof(quad));
    primitives->UnlockVertices();
    primitives->RenderPrimitives(0, 4, params);
    renderer.EndScene();
    renderer.Display();
}

TEST(DXPrimitiveRendererTest, ASpriteIsDrawnTexelForPixelWithTintAndGlobalAlpha)
{
    DXTestSetup setup;
    setup.CreateRenderer();
    const auto image = MakeRgbaImage(2, 2, {Color::Red(), Color::Green(), Color::Blue(), Color::White()});
    RenderingParams params(e_Interpolation::Nearest);
    params.texture1 = MakeTexture(setup.Renderer(), image);
    // The 2x2 sprite covers 10..12 and 20..22 with nearest filtering, so each texel lands on
    // exactly one pixel and pixels just past the right and bottom edges stay black.
    DrawSpriteFrame(setup.Renderer(), 10, 20, 12, 22, params);
    EXPECT_EQ(setup.Presented(10, 20), 0xFFFF0000u);
    EXPECT_EQ(setup.Presented(11, 20), 0xFF00FF00u);
    EXPECT_EQ(setup.Presented(10, 21), 0xFF0000FFu);
    EXPECT_EQ(setup.Presented(11, 21), 0xFFFFFFFFu);
    EXPECT_EQ(setup.Presented(12, 21), 0xFF000000u);
    EXPECT_EQ(setup.Presented(11, 22), 0xFF000000u);

    // A grey tint at half alpha, further halved by the global alpha, over black.
    params.color = Color(128, 128, 128, 128);
    setup.Renderer().SetGlobalAlpha(0.5f);
    DrawSpriteFrame(setup.Renderer(), 10, 20, 12, 22, params);
    // Tint alpha 128 halved by the global alpha is about 64, and the tinted colour is 128 for a
    // full channel, so the result over black is about 128*64/255 = 32 (the blue channel of the
    // white texel and the red channel of the red texel).
    EXPECT_NEAR(static_cast<int>(setup.Presented(11, 21) & 0xFF), 128 * 64 / 255, 1);
    EXPECT_NEAR(static_cast<int>((setup.Presented(10, 20) >> 16) & 0xFF), 128 * 64 / 255, 1);

    // Additive colour mode brightens: white + grey saturates, red gains green and blue.
    setup.Renderer().SetGlobalAlpha(1.0f);
    params.color = Color(64, 64, 64, 255);
    params.colorMode = e_EnvColorMode::Add;
    DrawSpriteFrame(setup.Renderer(), 10, 20, 12, 22, params);
    // In add mode red (255,0,0) plus 64 per channel gives (255,64,64), with the red channel
    // saturated at 255.
    EXPECT_EQ(setup.Presented(10, 20), 0xFFFF4040u);
}

TEST(DXPrimitiveRendererTest, RotationAndScalingGoThroughTheViewTransform)
{
    DXTestSetup setup;
    setup.CreateRenderer();
    const auto image = MakeRgbaImage(2, 1, {Color::Red(), Color::Blue()});
    RenderingParams params(e_Interpolation::Nearest);
    params.texture1 = MakeTexture(setup.Renderer(), image);
    // A 20x10 bar (red left, blue right) turned 90 degrees counter-clockwise about its centre.
    params.modelView = ModelView(PointT<float>(1, 1), PointT<float>(), 90.0f, PointT<float>(110, 105));
    DrawSpriteFrame(setup.Renderer(), 100, 100, 120, 110, params);
    EXPECT_EQ(setup.Presented(110, 112), 0xFFFF0000u);
    EXPECT_EQ(setup.Presented(110, 98), 0xFF0000FFu);
    EXPECT_EQ(setup.Presented(102, 105), 0xFF000000u);
    // Doubled about the bar's top-left corner.
    params.modelView = ModelView(PointT<float>(2, 2), PointT<float>(100, 100), 0.0f, PointT<float>());
    DrawSpriteFrame(setup.Renderer(), 100, 100, 120, 110, params);
    EXPECT_EQ(setup.Presented(110, 110), 0xFFFF0000u);
    EXPECT_EQ(setup.Presented(125, 110), 0xFF0000FFu);
    EXPECT_EQ(setup.Presented(137, 117), 0xFF0000FFu);
    EXPECT_EQ(setup.Presented(141, 110), 0xFF000000u);
    EXPECT_EQ(setup.Presented(110, 121), 0xFF000000u);
}

TEST(DXPrimitiveRendererTest, StageProgramsFollowFormatTexturesAndColourMode)
{
    DXTestSetup setup;
    setup.CreateRenderer();
    const auto texture = MakeTexture(setup.Renderer(), MakeRgbaImage(2, 2, std::vector<Color>(4, Color::White())));
    using Op = e_TextureOp;
    using Arg = e_TextureArg;
    struct Stage {
        Op colorOp;
        Arg colorArg1;
        Arg colorArg2;
        Op alphaOp;
    };
    struct Case {
        const char * name;
        unsigned format;
        bool textured;
        e_EnvColorMode mode;
        Stage stages[3];
    };
    // Off is the expected state of an unused stage; its arguments are not checked.
    const Stage off{Op::Disable, Arg::Texture, Arg::Current, Op::Disable};
    const Case cases[] = {
        {"sprite", 0x09, true, e_EnvColorMode::Multiply,
         {{Op::Modulate, Arg::Texture, Arg::TFactor, Op::Modulate}, off, off}},
        {"sprite add", 0x09, true, e_EnvColorMode::Add, {{Op::Add, Arg::Texture, Arg::TFactor, Op::Modulate}, off, off}},
        {"particle", 0x0b, true, e_EnvColorMode::Multiply,
         {{Op::Modulate, Arg::Texture, Arg::Diffuse, Op::Modulate},
          {Op::Modulate, Arg::Current, Arg::TFactor, Op::Modulate}, off}},
        {"particle add", 0x0b, true, e_EnvColorMode::Add,
         {{Op::Modulate, Arg::Texture, Arg::Diffuse, Op::Modulate}, {Op::Add, Arg::Current, Arg::TFactor, Op::Modulate},
          off}},
        {"cross-fade", 0x1b, true, e_EnvColorMode::Multiply,
         {{Op::SelectArg1, Arg::Texture, Arg::Current, Op::SelectArg1},
          {Op::BlendFactorAlpha, Arg::Texture, Arg::Current, Op::BlendFactorAlpha},
          {Op::Modulate, Arg::Current, Arg::Diffuse, Op::Modulate}}},
        {"coloured fill", 0x03, false, e_EnvColorMode::Add,
         {{Op::SelectArg1, Arg::Diffuse, Arg::Current, Op::SelectArg1}, {Op::Add, Arg::Current, Arg::TFactor, Op::Modulate},
          off}},
        {"plain fill", 0x01, false, e_EnvColorMode::Multiply,
         {{Op::SelectArg1, Arg::TFactor, Arg::Current, Op::SelectArg1}, off, off}},
    };
    SoftwareDevice & device = setup.Device();
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        RefCounterPtr<PrimitiveRenderer> primitives;
        // Each case creates a renderer for its vertex format. Vertices are locked and unlocked
        // without being written, because only the device states after rendering are checked.
        setup.Renderer().GetGraphicFactory().CreatePrimitiveRenderer(4, VertexStructSize(c.format), c.format, primitives);
        RenderingParams params;
        params.colorMode = c.mode;
        params.color = Color(10, 20, 30, 200);
        params.blendFactor = 0.25f;
        if (c.textured) {
            params.texture1 = texture;
            // Only the cross-fade format gets a second texture, and only then is texture stage 1
            // expected to be bound.
            params.texture2 = c.format == 0x1b ? texture : RefCounterPtr<Texture>();
        }
        ASSERT_TRUE(setup.Renderer().BeginScene());
        ASSERT_NE(primitives->LockVertices(0, 4, false), nullptr);
        primitives->UnlockVertices();
        primitives->RenderPrimitives(0, 4, params);
        setup.Renderer().EndScene();
        for (unsigned s = 0; s < 3; ++s) {
            EXPECT_EQ(device.GetTextureStageState(s, e_StageState::ColorOp), static_cast<unsigned>(c.stages[s].colorOp))
                << s;
            EXPECT_EQ(device.GetTextureStageState(s, e_StageState::AlphaOp), static_cast<unsigned>(c.stages[s].alphaOp))
                << s;
            // Colour arguments are checked only for enabled stages.
            if (c.stages[s].colorOp != Op::Disable) {
                EXPECT_EQ(device.GetTextureStageState(s, e_StageState::ColorArg1),
                          static_cast<unsigned>(c.stages[s].colorArg1))
                    << s;
                EXPECT_EQ(device.GetTextureStageState(s, e_StageState::ColorArg2),
                          static_cast<unsigned>(c.stages[s].colorArg2))
                    << s;
            }
        }
        const unsigned factor = device.GetRenderState(e_RenderState::TextureFactor);
        // The texture factor packs params.color as ARGB: 200,10,20,30 gives 0xC80A141E. For
        // cross-fade it holds the blend factor in alpha instead: 0.25*255 = 63.75, truncated to
        // 63, with zero colour.
        EXPECT_EQ(factor, c.format == 0x1b ? 63u << 24 : 0xC80A141Eu);
        EXPECT_EQ(device.GetTexture(0) != nullptr, c.textured);
        EXPECT_EQ(device.GetTexture(1) != nullptr, c.format == 0x1b);
    }
}

TEST(DXPrimitiveRendererTest, ACrossFadeMixesBothTexturesExceptOnTheXpressAdapter)
{
    // The cross-fade is drawn once with a plain test adapter and once with an adapter description
    // that the renderer treats differently.
    for (const char * description : {"Test adapter", "ATI RADEON XPRESS 200M Series"}) {
        SCOPED_TRACE(description);
        DXAdapterSetup adapter;
        adapter.description = description;
        DXTestSetup setup(VideoMode(800, 600, 32), false, adapter);
        setup.CreateRenderer();
        RenderingParams params(e_Interpolation::Nearest);
        params.texture1 = MakeTexture(setup.Renderer(), MakeRgbaImage(2, 2, std::vector<Color>(4, Color::Red())));
        params.texture2 = MakeTexture(setup.Renderer(), MakeRgbaImage(2, 2, std::vector<Color>(4, Color::Blue())));
        params.blendFactor = 0.25f;
        params.color = Color(255, 255, 255, 255);
        // Each vertex carries a white colour and the same texture coordinates for both textures,
        // so the sampled colours come only from the textures.
        CrossFadeVertex quad[4] = {{10, 10, 0, {255, 255, 255, 255}, 0, 0, 0, 0},
                                   {20, 10, 0, {255, 255, 255, 255}, 1, 0, 1, 0},
                                   {20, 20, 0, {255, 255, 255, 255}, 1, 1, 1, 1},
                                   {10, 20, 0, {255, 255, 255, 255}, 0, 1, 0, 1}};
        DrawColoredQuad(setup.Renderer(), c_CrossFadeVertexFormat, quad, params);
        const std::uint32_t pixel = setup.Presented(15, 15);
        if (std::string(description) == "Test adapter") {
            // Blend factor 0.25 gives the second (blue) texture a quarter: red about 255*0.75 ≈
            // 192 and blue about 255*0.25 ≈ 63.
            EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 192, 2);
            EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 63, 2);
        } else {
            // On the second adapter only the first texture shows, as opaque red.
            EXPECT_EQ(pixel, 0xFFFF0000u);
        }
    }
}

TEST(DXPrimitiveRendererTest, ADesaturatingPixelProgramGreysAndDarkensThePicture)
{
    DXTestSetup setup;
    setup.CreateRenderer();
    const std::vector<Color> colors = {Color::Red(), Color::Green(), Color::Blue(), Color(200, 150, 100, 255)};
    RenderingParams params(e_Interpolation::Nearest);
    params.texture1 = MakeTexture(setup.Renderer(), MakeRgbaImage(2, 2, colors));
    // The program takes the dot product of the texel with the luminance weights, keeps the texel
    // alpha, and lerps by 0.6 toward zero. For (200,150,100) that gives (59.8+88.05+11.4)*0.6 ≈
    // 95.6 in each colour channel.
    RefCounterPtr<FragmentShader> shader(new FragmentShader("ps.1.0\n"
                                                            "def c0, 0.299, 0.587, 0.114, 0.0\n"
                                                            "def c1, 0.6, 0.6, 0.6, 1.0\n"
                                                            "def c2, 0.0, 0.0, 0.0, 0.0\n"
                                                            "tex t0\n"
                                                            "dp3 r1, t0, c0\n"
                                                            "mov r1.a, t0.a\n"
                                                            "lrp r0, c1, r1, c2\n",
                                                            ""));
    ASSERT_TRUE(setup.Renderer().SetFragmentShader(shader.Get()));
    DrawSpriteFrame(setup.Renderer(), 0, 0, 2, 2, params);
    for (int i = 0; i < 4; ++i) {
        const Color & c = colors[static_cast<std::size_t>(i)];
        const double grey = (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) * 0.6;
        // Colour i sits at pixel (i%2, i/2); the loop checks the blue, green and red bytes but not
        // alpha.
        const std::uint32_t pixel = setup.Presented(i % 2, i / 2);
        for (int shift = 0; shift < 24; shift += 8) {
            EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), grey, 1.5) << i;
        }
    }
}

TEST(DXTextureTest, FormatMappingAndSheetSizeChecks)
{
    struct Case {
        e_PixelType type;
        e_Format plain;
        e_Format compressed;
    };
    const Case cases[] = {
        {e_PixelType::RGBA8, e_Format::A8R8G8B8, e_Format::DXT3},
        {e_PixelType::RGBX8, e_Format::X8R8G8B8, e_Format::DXT3},
        {e_PixelType::RGBA4, e_Format::A4R4G4B4, e_Format::A4R4G4B4},
        {e_PixelType::RGB8, e_Format::R8G8B8, e_Format::DXT1},
        {e_PixelType::RGB565, e_Format::R5G6B5, e_Format::DXT1},
        {e_PixelType::LuminanceAlpha, e_Format::A8L8, e_Format::A4L4},
        {e_PixelType::Luminance, e_Format::L8, e_Format::L8},
        {e_PixelType::DXT5, e_Format::DXT5, e_Format::DXT5},
        {e_PixelType::PVR4_RGBA, e_Format::A8R8G8B8, e_Format::DXT3},
    };
    for (const Case & c : cases) {
        // The compression flag picks DXT3 for alpha formats and for RGBX8, and DXT1 for RGB8 and
        // RGB565. RGBA4 and Luminance keep their format, and PVR4_RGBA is stored as A8R8G8B8.
        EXPECT_EQ(impl::TextureFormatOf(c.type, false), c.plain) << static_cast<int>(c.type);
        EXPECT_EQ(impl::TextureFormatOf(c.type, true), c.compressed) << static_cast<int>(c.type);
    }
    EXPECT_EQ(impl::RenderTargetPixelTypeOf(e_Format::A4R4G4B4), e_PixelType::RGBX8);
    EXPECT_EQ(impl::ReadBackPixelTypeOf(e_Format::A4R4G4B4), e_PixelType::RGBA8);
    EXPECT_EQ(impl::ReadBackPixelTypeOf(e_Format::R5G6B5), e_PixelType::RGB565);

    // Power-of-two size is required when the third argument is false, and sizes divisible by 4
    // when compressing. With both off, 300x200 passes, and ThrownMessage reports "(nothing
    // thrown)".
    EXPECT_EQ(ThrownMessage([] { impl::DXTexture::CheckSheetSize("pic.png", PointT<int>(300, 200), false, false); }),
              "Failed to create DX8 texture: pic.png. It is not power of two (300x200).");
    EXPECT_EQ(ThrownMessage([] { impl::DXTexture::CheckSheetSize("pic.png", PointT<int>(30, 32), true, true); }),
              "Failed to create compressed DX8 texture: pic.png. Its width or height is not divisible by 4 (30x32).");
    EXPECT_EQ(ThrownMessage([] { impl::DXTexture::CheckSheetSize("pic.png", PointT<int>(300, 200), true, false); }),
              "(nothing thrown)");
}

TEST(DXTextureTest, CompressionMemoryFiguresAndPowerOfTwoSheets)
{
    DXAdapterSetup adapter;
    adapter.textureCaps = c_TextureCapsPow2;
    // The adapter advertises c_TextureCapsPow2, so the 12x8 image goes onto a 16x8 sheet: 16*8*4 =
    // 512 bytes, the same amount the renderer reports as taken.
    DXTestSetup setup(VideoMode(800, 600, 32), false, adapter);
    setup.CreateRenderer();
    auto image = MakeRgbaImage(12, 8, std::vector<Color>(96, Color(10, 20, 30, 255)));
    const auto plain = MakeTexture(setup.Renderer(), image);
    TextureMemoryInfo info;
    plain->GetMemoryInfo(info);
    EXPECT_EQ(info.textureSizes, std::vector<PointT<int>>{PointT<int>(16, 8)});
    EXPECT_EQ(info.memoryBytes, 16 * 8 * 4);
    EXPECT_EQ(info.texelSize, 4);
    EXPECT_EQ(info.imagePixelSize, 4);
    EXPECT_FALSE(info.compressed);
    EXPECT_EQ(setup.Renderer().GetTakenTextureMemory(), 512);

    const auto compressed = MakeTexture(setup.Renderer(), image, c_TextureUseCompression);
    e_PixelType type = e_PixelType::RGBA8;
    ASSERT_TRUE(compressed->GetPixelType(type));
    EXPECT_EQ(type, e_PixelType::DXT3);
    compressed->GetMemoryInfo(info);
    EXPECT_TRUE(info.compressed);
    // The compressed DXT3 sheet reports texel size 0 and 16*8 = 128 bytes, one byte per texel.
    EXPECT_EQ(info.texelSize, 0);
    EXPECT_EQ(info.memoryBytes, 16 * 8);

    // An RGB8 image without alpha compresses to DXT1 instead.
    RefCounterPtr<Image> rgb(new Image(8, 8, e_PixelType::RGB8));
    rgb->SetImageName("rgb");
    ASSERT_TRUE(MakeTexture(setup.Renderer(), rgb, c_TextureUseCompression)->GetPixelType(type));
    EXPECT_EQ(type, e_PixelType::DXT1);
}

TEST(DXTextureTest, UpdatePieceKeepsTheRestAndReadBackReturnsRgba)
{
    DXTestSetup setup;
    setup.CreateRenderer();
    std::vector<Color> pixels(16, Color(1, 2, 3, 255));
    const auto image = MakeRgbaImage(4, 4, pixels);
    const std::vector<std::uint8_t> before(image->GetPixels(), image->GetPixels() + 64);
    const auto texture = MakeTexture(setup.Renderer(), image, c_TextureKeepImages);
    // The kept source image is still in its own order.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), image->GetPixels()));

    const auto patch = MakeRgbaImage(2, 1, {Color(200, 100, 50, 255), Color(7, 8, 9, 128)});
    // Writing the 2x1 patch at (1,2) changes only those two texels and leaves the patch's own
    // pixels untouched.
    EXPECT_TRUE(texture->UpdatePiece(0, *patch, PointT<int>(1, 2)));
    EXPECT_EQ(patch->GetPixelColor(PointT<int>(0, 0)), Color(200, 100, 50, 255));
    RefCounterPtr<Image> out;
    // An empty rect reads back the whole 4x4 sheet, as RGBA8.
    ASSERT_TRUE(texture->GetTextureImage(0, out, RectT<int>(0, 0, 0, 0)));
    EXPECT_EQ(out->GetSize(), PointT<int>(4, 4));
    EXPECT_EQ(out->GetPixelType(), e_PixelType::RGBA8);
    EXPECT_EQ(out->GetPixelColor(PointT<int>(1, 2)), Color(200, 100, 50, 255));
    EXPECT_EQ(out->GetPixelColor(PointT<int>(2, 2)), Color(7, 8, 9, 128));
    EXPECT_EQ(out->GetPixelColor(PointT<int>(3, 2)), Color(1, 2, 3, 255));
    EXPECT_EQ(out->GetPixelColor(PointT<int>(0, 0)), Color(1, 2, 3, 255));
    ASSERT_TRUE(texture->GetTextureImage(0, out, RectT<int>(1, 2, 3, 3)));
    EXPECT_EQ(out->GetSize(), PointT<int>(2, 1));
    EXPECT_EQ(out->GetPixelColor(PointT<int>(1, 0)), Color(7, 8, 9, 128));
    // A rect outside the sheet and a sheet index the texture does not have both fail.
    EXPECT_FALSE(texture->GetTextureImage(0, out, RectT<int>(10, 10, 12, 12)));
    EXPECT_FALSE(texture->GetTextureImage(3, out, RectT<int>()));

    // At x 3 the 2-wide patch would reach x 5, past the 4-wide sheet, so the update is refused; so
    // are a missing sheet index and DXT5 or luminance sources.
    EXPECT_FALSE(texture->UpdatePiece(0, *patch, PointT<int>(3, 0)));
    EXPECT_FALSE(texture->UpdatePiece(1, *patch, PointT<int>()));
    RefCounterPtr<Image> dxt(new Image(4, 4, e_PixelType::DXT5));
    EXPECT_FALSE(texture->UpdatePiece(0, *dxt, PointT<int>()));
    RefCounterPtr<Image> luminance(new Image(1, 1, e_PixelType::Luminance));
    EXPECT_FALSE(texture->UpdatePiece(0, *luminance, PointT<int>()));
}

TEST(DXTextureTest, AFailedUploadThrowsAndLeavesTheImageInItsOrder)
{
    DXTestSetup setup;
    setup.CreateRenderer();
    const auto image = MakeRgbaImage(2, 2, {Color::Red(), Color::Green(), Color::Blue(), Color::White()}, "locked.png");
    // The software device is scripted to fail its locks, so the upload fails.
    setup.Device().ScriptLockFailures(true);
    EXPECT_EQ(ThrownMessage([&] { MakeTexture(setup.Renderer(), image); }),
              "Failed to load image into the DX8 texture: locked.png. Error: 0x8a000003 (Invalid call).");
    // After the failure the image still reads red at (0,0), and no texture memory is counted.
    EXPECT_EQ(image->GetPixelColor(PointT<int>(0, 0)), Color::Red());
    EXPECT_EQ(setup.Renderer().GetTakenTextureMemory(), 0);
}

TEST(DXTextureRenderTargetTest, DisplayCopiesTheFrameAndAFailedCopyOnlyLeavesItNotReady)
{
    DXTestSetup setup;
    setup.CreateRenderer();
    RefCounterPtr<TextureRenderTarget> target;
    setup.Renderer().GetGraphicFactory().CreateTextureRenderTarget(false, PointT<int>(64, 32), target);
    EXPECT_EQ(target->GetSize(), PointT<int>(64, 32));
    // The target reads back RGBX8 and is not ready until a Display has copied a frame into it.
    EXPECT_EQ(target->GetPixelType(), e_PixelType::RGBX8);
    EXPECT_FALSE(target->IsTextureReady());
    setup.Renderer().SetRenderTarget(target.Get());
    // Setting the target resizes the device viewport to the target's 64-pixel width.
    EXPECT_EQ(setup.Device().GetViewport().width, 64u);
    ASSERT_TRUE(setup.Renderer().BeginScene());
    setup.Renderer().Clear(Color(0, 200, 0, 255));
    setup.Renderer().EndScene();
    setup.Renderer().Display();
    EXPECT_TRUE(target->IsTextureReady());
    RefCounterPtr<Image> out;
    ASSERT_TRUE(target->GetTexture().GetTextureImage(0, out, RectT<int>()));
    EXPECT_EQ(out->GetPixelType(), e_PixelType::RGBX8);
    // The green clear reaches the far corner, so the whole 64x32 frame was copied.
    EXPECT_EQ(out->GetPixelColor(PointT<int>(63, 31)), Color(0, 200, 0, 255));
    // The default target is restored before the next target is set, as it is again at the end of
    // the test.
    setup.Renderer().SetRenderTarget(nullptr);

    // Larger than the 800x600 back buffer: the copy fails, the frame goes on.
    RefCounterPtr<TextureRenderTarget> large;
    setup.Renderer().GetGraphicFactory().CreateTextureRenderTarget(false, PointT<int>(1024, 1024), large);
    setup.Renderer().SetRenderTarget(large.Get());
    // A copy larger than the 800x600 back buffer fails inside Display without throwing, and the
    // target stays not ready.
    EXPECT_NO_THROW(setup.Renderer().Display());
    EXPECT_FALSE(large->IsTextureReady());
    setup.Renderer().SetRenderTarget(nullptr);
}

} // namespace
} // namespace zyn::test
