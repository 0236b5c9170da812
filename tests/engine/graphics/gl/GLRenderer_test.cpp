/*
 * Exercises the OpenGL renderer on a real 128 x 128 context made by test::GLSetup, drawing and
 * then reading pixels back. It checks clearing, tinting, additive and cross-fade blending,
 * particle colours under a global alpha, texture upload, read-back and piece updates, render
 * targets, clipped sprite frames, sprite blends, compressed textures, video mode changes and the
 * device report. The fixture builds one primitive renderer for sprite vertices and one for
 * cross-fade vertices on first use, and reuses each for every later draw in that test. Every test
 * starts with VELMO_REQUIRE_GL. Blended colours are compared through Near with a tolerance of 2
 * per channel, because the rounding of a blend can differ by one step.
 */
#include "engine/graphics/ImageTestSupport.h"
#include "engine/graphics/gl/GLTexture.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/PrimitiveRenderer.h"
#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteBlend.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/runtime/Random.h"

#include "support/GLSetup.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace zyn {
namespace {

// Side of the window in pixels; positions are derived from it, so c_Size / 2 = 64 is the middle
// column or row.
constexpr int c_Size = 128;

// Copies sizeof(Color) bytes into every pixel, so it relies on one Color matching one RGBA8 pixel
// byte for byte.
RefCounterPtr<Image> SolidImage(int width, int height, const Color & color)
{
    RefCounterPtr<Image> image = new Image(width, height, e_PixelType::RGBA8);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::memcpy(image->GetPixels(PointT<int>(x, y)), &color, sizeof(color));
        }
    }
    image->SetImageName("solid");
    return image;
}

// The texture covers the whole image rectangle; the result is whatever CreateTexture stored in its
// out parameter.
RefCounterPtr<Texture> MakeTexture(Renderer & renderer, Image & image)
{
    RefCounterPtr<Texture> texture;
    renderer.GetGraphicFactory().CreateTexture(c_TextureLeaveBlankAreas, image, image.GetRect(), texture);
    return texture;
}

// Only r, g and b are compared; alpha is ignored. For example, (101, 39, 0) against (100, 40, 0)
// with tolerance 2 passes.
bool Near(const Color & a, const Color & b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Failure messages print alpha too, although Near does not compare it.
std::string Text(const Color & c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// Each test gets its own GLSetup of c_Size x c_Size pixels.
class GLRendererTest : public ::testing::Test {
protected:
    GLRendererTest() : gl(PointT<int>(c_Size, c_Size)) {}

    // One quad over the rectangle, texture coordinates over the whole piece; corners in the
    // sprites' order.
    void DrawQuad(const RectT<float> & r, const RenderingParams & params)
    {
        // Made once per test and kept, so each later call overwrites the same four vertices in
        // place.
        if (!quads) {
            gl.renderer->GetGraphicFactory().CreatePrimitiveRenderer(4, sizeof(SpriteVertex), c_SpriteVertexFormat,
                                                                      quads);
        }
        // Corners run bottom-left, top-left, top-right, bottom-right, with texture coordinates
        // (0,1), (0,0), (1,0), (1,1), so the whole texture spans the rectangle.
        const SpriteVertex vertices[4] = {{r.left, r.bottom, 0, 0, 1},
                                          {r.left, r.top, 0, 0, 0},
                                          {r.right, r.top, 0, 1, 0},
                                          {r.right, r.bottom, 0, 1, 1}};
        // The vertices must be unlocked before RenderPrimitives reads them.
        std::memcpy(quads->LockVertices(0, 4, false), vertices, sizeof(vertices));
        quads->UnlockVertices();
        quads->RenderPrimitives(0, 4, params);
    }

    void DrawCrossFade(const RectT<float> & r, const RenderingParams & params)
    {
        if (!fades) {
            gl.renderer->GetGraphicFactory().CreatePrimitiveRenderer(4, sizeof(CrossFadeVertex),
                                                                      c_CrossFadeVertexFormat, fades);
        }
        // Both coordinate pairs span the whole of each texture, and the vertex colour starts white
        // so that only what PrepareVertices writes changes it.
        CrossFadeVertex vertices[4] = {{r.left, r.bottom, 0, {255, 255, 255, 255}, 0, 1, 0, 1},
                                       {r.left, r.top, 0, {255, 255, 255, 255}, 0, 0, 0, 0},
                                       {r.right, r.top, 0, {255, 255, 255, 255}, 1, 0, 1, 0},
                                       {r.right, r.bottom, 0, {255, 255, 255, 255}, 1, 1, 1, 1}};
        // Runs on the local array before the copy, so what it derives from params reaches the
        // buffer. Copying first would send the untouched white vertices.
        fades->PrepareVertices(vertices, 4, params, c_ColorOrderRGBA);
        std::memcpy(fades->LockVertices(0, 4, false), vertices, sizeof(vertices));
        fades->UnlockVertices();
        fades->RenderPrimitives(0, 4, params);
    }

    // Declared before the two renderers, so it outlives them when the fixture is destroyed.
    test::GLSetup gl;
    RefCounterPtr<PrimitiveRenderer> quads;
    RefCounterPtr<PrimitiveRenderer> fades;
};

TEST_F(GLRendererTest, ClearFillsTheCurrentViewportOnly)
{
    VELMO_REQUIRE_GL(gl);
    ASSERT_TRUE(gl.renderer->BeginScene());
    gl.renderer->Clear(Color(200, 10, 20, 255));
    // Before any offset the clear reaches both opposite corners.
    EXPECT_EQ(gl.ReadPixel(0, 0), Color(200, 10, 20, 255));
    EXPECT_EQ(gl.ReadPixel(c_Size - 1, c_Size - 1), Color(200, 10, 20, 255));

    // The offset moves the view half a width to the right: only that half is cleared.
    gl.renderer->SetOffset(PointT<float>(-0.5f, 0.0f));
    gl.renderer->Clear(Color(0, 0, 255, 255));
    // The left half keeps the first clear's colour, which shows that Clear reaches only the
    // shifted viewport.
    EXPECT_EQ(gl.ReadPixel(10, 10), Color(200, 10, 20, 255));
    EXPECT_EQ(gl.ReadPixel(c_Size / 2 + 10, 10), Color(0, 0, 255, 255));

    // A default point restores the full viewport, and the next clear covers the left half again.
    gl.renderer->SetOffset(PointT<float>());
    gl.renderer->Clear(Color(0, 255, 0, 255));
    EXPECT_EQ(gl.ReadPixel(10, 10), Color(0, 255, 0, 255));
    gl.renderer->EndScene();
}

TEST_F(GLRendererTest, TexturedQuadsAreTintedAddedAndCrossFaded)
{
    VELMO_REQUIRE_GL(gl);
    RefCounterPtr<Image> redImage = SolidImage(8, 8, Color(200, 40, 0, 255));
    RefCounterPtr<Image> blueImage = SolidImage(8, 8, Color(0, 60, 180, 255));
    RefCounterPtr<Texture> red = MakeTexture(*gl.renderer, *redImage);
    RefCounterPtr<Texture> blue = MakeTexture(*gl.renderer, *blueImage);
    ASSERT_TRUE(gl.renderer->BeginScene());
    gl.renderer->Clear(Color::Black());

    struct Case {
        const char * name;
        e_EnvColorMode mode;
        Color tint;
        Color expected;
    };
    // The expected values are traced as follows. With a multiply tint of 128, red gives 200 * 128
    // / 255 ≈ 100. With add, 200 + 100 clamps to 255, 40 + 20 = 60 and 0 + 30 = 30. At alpha 128
    // over black, 200 ≈> 100 and 40 => 20.
    const Case cases[] = {
        {"untinted", e_EnvColorMode::Multiply, Color::White(), Color(200, 40, 0, 255)},
        {"multiplied", e_EnvColorMode::Multiply, Color(128, 255, 0, 255), Color(100, 40, 0, 255)},
        {"added", e_EnvColorMode::Add, Color(100, 20, 30, 255), Color(255, 60, 30, 255)},
        {"half transparent over black", e_EnvColorMode::Multiply, Color(255, 255, 255, 128), Color(100, 20, 0, 255)},
    };
    // The quads sit side by side, 16 pixels wide along the top; each is sampled at its centre (x +
    // 8, 8).
    float x = 0;
    for (const Case & c : cases) {
        RenderingParams params;
        params.texture1 = red;
        params.colorMode = c.mode;
        params.color = c.tint;
        DrawQuad(RectT<float>(x, 0, x + 16, 16), params);
        EXPECT_PRED3(Near, gl.ReadPixel(static_cast<int>(x) + 8, 8), c.expected, 2)
            << c.name << ": " << Text(gl.ReadPixel(static_cast<int>(x) + 8, 8));
        x += 16;
    }

    struct Fade {
        float factor;
        Color expected;
    };
    // The factor 0 shows red and 1 shows blue. At 0.5 the result is the average of the two: (200 +
    // 0) / 2 = 100, (40 + 60) / 2 = 50 and (0 + 180) / 2 = 90.
    const Fade fadesCases[] = {{0.0f, Color(200, 40, 0, 255)}, {1.0f, Color(0, 60, 180, 255)},
                               {0.5f, Color(100, 50, 90, 255)}};
    // The fades take a second row, y 32 to 48, so they do not overlap the tinted quads above.
    x = 0;
    for (const Fade & f : fadesCases) {
        RenderingParams params;
        params.texture1 = red;
        params.texture2 = blue;
        params.blendFactor = f.factor;
        DrawCrossFade(RectT<float>(x, 32, x + 16, 48), params);
        EXPECT_PRED3(Near, gl.ReadPixel(static_cast<int>(x) + 8, 40), f.expected, 2)
            << "factor " << f.factor << ": " << Text(gl.ReadPixel(static_cast<int>(x) + 8, 40));
        x += 16;
    }

    // A tinted cross-fade: the third stage multiplies by the folded vertex colour.
    RenderingParams tinted;
    tinted.texture1 = red;
    tinted.texture2 = blue;
    tinted.blendFactor = 0.0f;
    tinted.color = Color(128, 255, 255, 255);
    // At factor 0 only red shows, and a tint of 128 in red halves it: 200 * 128 / 255 ≈ 100, while
    // green stays 40.
    DrawCrossFade(RectT<float>(64, 32, 80, 48), tinted);
    EXPECT_PRED3(Near, gl.ReadPixel(72, 40), Color(100, 40, 0, 255), 2) << Text(gl.ReadPixel(72, 40));
    gl.renderer->EndScene();
}

TEST_F(GLRendererTest, ParticleColoursCarryTheTintAndTheGlobalAlpha)
{
    VELMO_REQUIRE_GL(gl);
    RefCounterPtr<Image> whiteImage = SolidImage(4, 4, Color::White());
    RefCounterPtr<Texture> white = MakeTexture(*gl.renderer, *whiteImage);
    RefCounterPtr<PrimitiveRenderer> particles;
    gl.renderer->GetGraphicFactory().CreatePrimitiveRenderer(4, sizeof(ParticleVertex), c_ParticleVertexFormat,
                                                              particles);
    ASSERT_TRUE(gl.renderer->BeginScene());
    gl.renderer->Clear(Color::Black());
    // Half global alpha scales the particle's contribution over the black clear.
    gl.renderer->SetGlobalAlpha(0.5f);
    RenderingParams params;
    params.texture1 = white;
    params.color = Color(255, 128, 255, 255);
    // All four vertices carry the same colour (200, 200, 0), so the quad is uniform and one centre
    // pixel suffices.
    ParticleVertex vertices[4] = {{0, 16, 0, {200, 200, 0, 255}, 0, 1},
                                  {0, 0, 0, {200, 200, 0, 255}, 0, 0},
                                  {16, 0, 0, {200, 200, 0, 255}, 1, 0},
                                  {16, 16, 0, {200, 200, 0, 255}, 1, 1}};
    // Must run before the copy so that the tint and global alpha are folded into the vertex
    // colours that get uploaded.
    particles->PrepareVertices(vertices, 4, params, c_ColorOrderRGBA);
    std::memcpy(particles->LockVertices(0, 4, false), vertices, sizeof(vertices));
    particles->UnlockVertices();
    particles->RenderPrimitives(0, 4, params);
    // (200, 100, 0) from vertex colour times tint, at half alpha over black.
    EXPECT_PRED3(Near, gl.ReadPixel(8, 8), Color(100, 50, 0, 255), 2) << Text(gl.ReadPixel(8, 8));
    // Restored before the scene ends, so later drawing in this setup is not dimmed.
    gl.renderer->SetGlobalAlpha(1.0f);
    gl.renderer->EndScene();
}

TEST_F(GLRendererTest, AnUploadReadsBackUnchanged)
{
    VELMO_REQUIRE_GL(gl);
    // Odd sizes, 37 x 23, test an upload whose sizes are not powers of two.
    RefCounterPtr<Image> source = new Image(37, 23, e_PixelType::RGBA8);
    // A fixed seed makes the random fill, and so any failure, repeatable.
    Random::Seed(7);
    source->FillRandom();
    RefCounterPtr<Texture> texture = MakeTexture(*gl.renderer, *source);
    RefCounterPtr<Image> back;
    // An empty rectangle asks for the whole piece, which must match the source byte for byte.
    ASSERT_TRUE(texture->GetTextureImage(0, back, RectT<int>()));
    ASSERT_EQ(back->GetSize(), source->GetSize());
    EXPECT_EQ(0, std::memcmp(back->GetPixels(), source->GetPixels(), source->GetPixelsBufferSize()));

    // The rectangle (2, 2, 4, 4) gives 2 x 2 pixels, so pixel (1, 1) of the copy is pixel (3, 3)
    // of the source.
    ASSERT_TRUE(texture->GetTextureImage(0, back, RectT<int>(2, 2, 4, 4)));
    ASSERT_EQ(back->GetSize(), PointT<int>(2, 2));
    EXPECT_EQ(back->GetPixelColor(PointT<int>(1, 1)), source->GetPixelColor(PointT<int>(3, 3)));

    RefCounterPtr<Image> patch = SolidImage(3, 2, Color(1, 2, 3, 4));
    // A 3 x 2 patch at (34, 21) covers columns 34 to 36 and rows 21 to 22, ending exactly at 37 x
    // 23. At x = 35 it would need column 37, so it is refused.
    EXPECT_TRUE(texture->UpdatePiece(0, *patch, PointT<int>(34, 21))) << "just fits";
    EXPECT_FALSE(texture->UpdatePiece(0, *patch, PointT<int>(35, 21)));
    EXPECT_FALSE(texture->UpdatePiece(0, *patch, PointT<int>(-1, 0)));
    RefCounterPtr<Image> rgb = new Image(3, 2, e_PixelType::RGB8);
    // An RGB8 patch differs in pixel type from the RGBA8 texture and is refused.
    EXPECT_FALSE(texture->UpdatePiece(0, *rgb, PointT<int>(0, 0)));
    ASSERT_TRUE(texture->GetTextureImage(0, back, RectT<int>()));
    // The corner (36, 22) holds the patch colour, so the accepted update landed and the refused
    // ones did not overwrite it.
    EXPECT_EQ(back->GetPixelColor(PointT<int>(36, 22)), Color(1, 2, 3, 4));

    TextureMemoryInfo info;
    texture->GetMemoryInfo(info);
    const PointT<int> sheet = texture->GetPieceTextureSize(0);
    // Memory is counted over the piece's texture size, which may be larger than 37 x 23, at 4
    // bytes per texel.
    EXPECT_EQ(info.memoryBytes, 4 * sheet.x * sheet.y);
    EXPECT_EQ(info.texelSize, 4);
}

// A texture object deleted behind the texture's back is bound again without storage, so the
// upload fails in the driver: the answer is false and the log holds the failure.
TEST_F(GLRendererTest, AFailedUploadIsLoggedAndAnsweredFalse)
{
    VELMO_REQUIRE_GL(gl);
    RefCounterPtr<Image> source = SolidImage(8, 8, Color(9, 8, 7, 255));
    RefCounterPtr<Texture> texture = MakeTexture(*gl.renderer, *source);
    // The cast reaches the OpenGL-specific calls BindPiece and GetTarget; a null result means
    // another renderer's texture.
    auto * glTexture = dynamic_cast<impl::GLTexture *>(texture.Get());
    ASSERT_NE(glTexture, nullptr);
    // Binding first makes the following glGetIntegerv report this texture's name.
    glTexture->BindPiece(0, e_Interpolation::Linear);
    // The binding to query depends on whether the texture uses the 2D or the rectangle target.
    const GLenum binding =
        glTexture->GetTarget() == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_RECTANGLE_ARB;
    GLint name = 0;
    glGetIntegerv(binding, &name);
    ASSERT_NE(name, 0);
    const GLuint deleted = static_cast<GLuint>(name);
    // Deleting the name in the driver leaves the texture object still holding it.
    glDeleteTextures(1, &deleted);

    test::LogCapture log;
    EXPECT_FALSE(texture->UpdatePiece(0, *SolidImage(2, 2, Color(1, 2, 3, 4)), PointT<int>()));
    // Exactly one exception record is expected, not one per retry.
    ASSERT_EQ(log.Count(e_LogRecord::Exception), 1u);
    bool found = false;
    for (const auto & record : log.Records()) {
        // rfind from position 0 tests for a prefix, since the error code that follows varies.
        found = found || record.second.rfind("Failed to update OpenGL texture, error: ", 0) == 0;
    }
    EXPECT_TRUE(found);
}

TEST_F(GLRendererTest, ARenderTargetCopiedIntoItsTextureIsDrawnUpright)
{
    VELMO_REQUIRE_GL(gl);
    RefCounterPtr<Image> redImage = SolidImage(4, 4, Color::Red());
    RefCounterPtr<Texture> red = MakeTexture(*gl.renderer, *redImage);
    RefCounterPtr<TextureRenderTarget> target;
    gl.renderer->GetGraphicFactory().CreateTextureRenderTarget(false, PointT<int>(c_Size, c_Size), target);
    // A fresh target has no texture ready before anything has been rendered into it.
    EXPECT_FALSE(target->IsTextureReady());
    EXPECT_EQ(target->GetTexelOffset(), 0.5f);

    // The scene: blue, with a red block in the top-left quarter.
    auto drawScene = [&] {
        gl.renderer->Clear(Color::Blue());
        RenderingParams params;
        params.texture1 = red;
        DrawQuad(RectT<float>(0, 0, c_Size / 2, c_Size / 2), params);
    };
    ASSERT_TRUE(gl.renderer->BeginScene());
    gl.renderer->SetRenderTarget(target.Get());
    drawScene();
    gl.renderer->EndScene();
    // Display is what makes the target's texture ready, as the check that follows expects.
    gl.renderer->Display();
    EXPECT_TRUE(target->IsTextureReady());
    // Returns drawing to the window before the target's texture is used as a source.
    gl.renderer->SetRenderTarget(nullptr);

    ASSERT_TRUE(gl.renderer->BeginScene());
    gl.renderer->Clear(Color::Black());
    RenderingParams params;
    params.texture1 = &target->GetTexture();
    // The copied texture fills the whole window. If the copy were flipped vertically, the red
    // quarter would appear bottom-left instead of top-left.
    DrawQuad(RectT<float>(0, 0, c_Size, c_Size), params);
    RefCounterPtr<Image> copied;
    gl.ReadScreen(copied);
    drawScene();
    RefCounterPtr<Image> scene;
    gl.ReadScreen(scene);
    gl.renderer->EndScene();
    EXPECT_EQ(scene->GetPixelColor(PointT<int>(5, 5)), Color::Red()) << "the window is drawn upright again";
    // The four corners tell a flip on either axis apart from an upright copy.
    for (const PointT<int> & p : {PointT<int>(5, 5), PointT<int>(c_Size - 5, 5), PointT<int>(5, c_Size - 5),
                                  PointT<int>(c_Size - 5, c_Size - 5)}) {
        EXPECT_EQ(copied->GetPixelColor(p), scene->GetPixelColor(p)) << p.x << "," << p.y;
    }
}

TEST_F(GLRendererTest, ARenderTargetIsLimitedToTheBackBufferAndClearedAlone)
{
    VELMO_REQUIRE_GL(gl);
    RefCounterPtr<TextureRenderTarget> target;
    // Asks for 4 x 128 x 64, and the check below expects the width clamped to the back buffer's
    // 128.
    gl.renderer->GetGraphicFactory().CreateTextureRenderTarget(false, PointT<int>(4 * c_Size, c_Size / 2), target);
    EXPECT_EQ(target->GetSize(), PointT<int>(c_Size, c_Size / 2));

    ASSERT_TRUE(gl.renderer->BeginScene());
    // The window is cleared green before the target takes over, so the untouched half stays green.
    gl.renderer->Clear(Color::Green());
    gl.renderer->SetRenderTarget(target.Get());
    gl.renderer->Clear(Color::Red());
    // The target takes the lower half of the back buffer; the upper half is the window's.
    EXPECT_EQ(gl.ReadPixel(5, c_Size - 5), Color::Red());
    EXPECT_EQ(gl.ReadPixel(5, 5), Color::Green());
    gl.renderer->EndScene();
    gl.renderer->Display();
    EXPECT_TRUE(target->IsTextureReady());
    gl.renderer->SetRenderTarget(nullptr);
}

TEST_F(GLRendererTest, AClippedStripOfASpriteShowsItsFrame)
{
    VELMO_REQUIRE_GL(gl);
    const Color frames[3] = {Color::Red(), Color::Green(), Color::Blue()};
    // Three frames of 40 pixels each; x / 40 picks the frame's colour.
    RefCounterPtr<Image> strip = new Image(120, 20, e_PixelType::RGBA8);
    for (int x = 0; x < 120; ++x) {
        for (int y = 0; y < 20; ++y) {
            std::memcpy(strip->GetPixels(PointT<int>(x, y)), &frames[x / 40], sizeof(Color));
        }
    }
    RefCounterPtr<Sprite> sprite;
    CreateSprite(*gl.renderer, c_TextureLeaveBlankAreas, *strip, 3u, sprite);
    sprite->Placement().SetPosition(30, 40, e_ValueTerm::Term0);
    // The clip keeps columns 10 to 20 of the frame. At position (30, 40) that is screen x 40 to
    // 50, so x 45 is inside while x 38 and x 51 are outside.
    sprite->SetClipRect(RectT<int>(10, 0, 20, 20));
    ASSERT_TRUE(gl.renderer->BeginScene());
    for (unsigned frame = 0; frame < 3; ++frame) {
        gl.renderer->Clear(Color::Black());
        sprite->SetFrame(static_cast<float>(frame));
        sprite->Render();
        gl.renderer->EndScene();
        EXPECT_EQ(gl.ReadPixel(45, 50), frames[frame]) << "frame " << frame;
        EXPECT_EQ(gl.ReadPixel(38, 50), Color::Black()) << "left of the strip";
        EXPECT_EQ(gl.ReadPixel(51, 50), Color::Black()) << "right of the strip";
        gl.renderer->BeginScene();
    }
    gl.renderer->EndScene();
}

TEST_F(GLRendererTest, ABlendOfTwoImagesFadesAlsoWhereOnlyOneHasPixels)
{
    VELMO_REQUIRE_GL(gl);
    RefCounterPtr<Image> redImage = SolidImage(16, 16, Color::Red());
    RefCounterPtr<Image> blueImage = SolidImage(16, 16, Color::Blue());
    BlendSourceRect red{RectT<int>(0, 0, 16, 16), RectT<float>(0, 0, 1, 1), MakeTexture(*gl.renderer, *redImage), 0};
    // Red covers x 0 to 16 and blue x 8 to 24, so x 4 has only red, x 12 has both, and x 20 has
    // only blue.
    BlendSourceRect blue{RectT<int>(8, 0, 24, 16), RectT<float>(0, 0, 1, 1), MakeTexture(*gl.renderer, *blueImage), 0};
    SpriteBlend blend(*gl.renderer, RectT<int>(0, 0, 24, 16), {red}, {blue});
    const struct {
        float factor;
        Color onlyFirst;
        Color both;
        Color onlySecond;
    } cases[] = {{0.0f, Color(255, 0, 0, 255), Color(255, 0, 0, 255), Color::Black()},
                 {1.0f, Color::Black(), Color(0, 0, 255, 255), Color(0, 0, 255, 255)},
                 {0.5f, Color(127, 0, 0, 255), Color(127, 0, 127, 255), Color(0, 0, 127, 255)}};
    for (const auto & c : cases) {
        ASSERT_TRUE(gl.renderer->BeginScene());
        gl.renderer->Clear(Color::Black());
        blend.SetBlendFactor(c.factor);
        blend.Render();
        gl.renderer->EndScene();
        EXPECT_PRED3(Near, gl.ReadPixel(4, 8), c.onlyFirst, 2) << c.factor << " " << Text(gl.ReadPixel(4, 8));
        EXPECT_PRED3(Near, gl.ReadPixel(12, 8), c.both, 2) << c.factor << " " << Text(gl.ReadPixel(12, 8));
        EXPECT_PRED3(Near, gl.ReadPixel(20, 8), c.onlySecond, 2) << c.factor << " " << Text(gl.ReadPixel(20, 8));
    }
}

TEST_F(GLRendererTest, CompressedImagesUploadWholeAndDoNotReadBack)
{
    VELMO_REQUIRE_GL(gl);
    // An 8 x 8 DXT1 image: four blocks of one colour each.
    RefCounterPtr<Image> image = new Image(8, 8, e_PixelType::DXT1, 32);
    ASSERT_EQ(image->GetPixelsBufferSize(), 32u);
    for (int block = 0; block < 4; ++block) {
        const unsigned char bytes[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}; // pure red
        std::memcpy(image->GetPixels() + 8 * block, bytes, sizeof(bytes));
    }
    image->SetImageName("red.dds");
    image->SetImagePath("pictures/red.dds");
    RefCounterPtr<Texture> texture;
    // Flags 0 instead of c_TextureLeaveBlankAreas, and the whole rectangle, which a compressed
    // image needs.
    gl.renderer->GetGraphicFactory().CreateTexture(0, *image, image->GetRect(), texture);
    e_PixelType type = e_PixelType::RGBA8;
    // The initial RGBA8 is overwritten, so DXT1 can only come from the texture.
    EXPECT_TRUE(texture->GetPixelType(type));
    EXPECT_EQ(type, e_PixelType::DXT1);
    RefCounterPtr<Image> back;
    // Compressed textures refuse read-back.
    EXPECT_FALSE(texture->GetTextureImage(0, back, RectT<int>()));

    ASSERT_TRUE(gl.renderer->BeginScene());
    gl.renderer->Clear(Color::Black());
    RenderingParams params;
    params.texture1 = texture;
    DrawQuad(RectT<float>(0, 0, 8, 8), params);
    EXPECT_EQ(gl.ReadPixel(4, 4), Color::Red());
    gl.renderer->EndScene();

    TextureMemoryInfo info;
    texture->GetMemoryInfo(info);
    // Only a driver that keeps the data compressed reports texelSize 0 and exactly the 32 block
    // bytes.
    if (info.compressed) {
        EXPECT_EQ(info.texelSize, 0);
        EXPECT_EQ(info.memoryBytes, 32);
        // A part of it cannot be uploaded in blocks: the refusal says why.
        RefCounterPtr<Texture> part;
        // The refusal names the path, the part and whole sizes, and the device's largest texture
        // side.
        EXPECT_EQ(test::MessageOf([&] {
            gl.renderer->GetGraphicFactory().CreateTexture(0, *image, RectT<int>(0, 0, 4, 4), part);
        }),
                  "Cannot load sub-rect of compressed texture: pictures/red.dds. Reason: a block-compressed picture (DXT1) is"
                  " used only whole, but a part of 4x4 of its 8x8 pixels is needed; the graphics device takes"
                  " textures of up to " + std::to_string(gl.renderer->GetMaxTextureSize()) + " pixels a side.");
    }
    EXPECT_EQ(info.imagePixelSize, 0);
}

TEST_F(GLRendererTest, AVideoModeChangeMovesTheViewport)
{
    VELMO_REQUIRE_GL(gl);
    // Halving the video mode must shrink the back buffer to 64 x 64, which is checked before
    // drawing.
    gl.window->SetVideoMode(VideoMode(c_Size / 2, c_Size / 2, 32), false);
    ASSERT_EQ(gl.renderer->GetBackBufferSize(), PointT<int>(c_Size / 2, c_Size / 2));
    ASSERT_TRUE(gl.renderer->BeginScene());
    gl.renderer->Clear(Color::Black());
    RefCounterPtr<Image> whiteImage = SolidImage(4, 4, Color::White());
    RenderingParams params;
    params.texture1 = MakeTexture(*gl.renderer, *whiteImage);
    // The top-left corner of the new world lands at the top-left of the smaller frame buffer.
    DrawQuad(RectT<float>(0, 0, 8, 8), params);
    EXPECT_EQ(gl.ReadPixel(4, 4), Color::White());
    // Row 12 lies below the 8-pixel quad, so it stays at the black clear.
    EXPECT_EQ(gl.ReadPixel(4, 12), Color::Black());
    gl.renderer->EndScene();
}

TEST_F(GLRendererTest, TheDeviceReportNamesDriverAndTargets)
{
    VELMO_REQUIRE_GL(gl);
    const std::string info = gl.renderer->GetDeviceInfo();
    // rfind at 0 checks that the report starts with the vendor line.
    EXPECT_EQ(info.rfind("OpenGL Vendor: ", 0), 0u) << info;
    EXPECT_NE(info.find("\nARB_multitexture: "), std::string::npos);
    EXPECT_NE(info.find("\nGL_TEXTURE_RECTANGLE_ARB POT Runtime Compression: No\n"), std::string::npos);
    EXPECT_NE(info.find("\n\nCompressed texture target: GL_TEXTURE_"), std::string::npos);
    EXPECT_NE(info.find("\nNot-compressed texture target: GL_TEXTURE_"), std::string::npos);
    // Only that switching vsync on and off runs without failing the test is covered here; nothing
    // is read back.
    gl.renderer->SetVSync(true);
    gl.renderer->SetVSync(false);
}

} // namespace
} // namespace zyn
