#include "engine/graphics/GraphicFactory.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/PrimitiveRenderer.h"
#include "engine/graphics/TextureTraits.h"
#include "engine/graphics/dx8/DXRenderer.h"
#include "engine/shell/Desktop.h"
#include "support/DXTestSetup.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

namespace zyn::test {
namespace {

struct Placed {
    RefCounterPtr<Texture> texture;
    unsigned piece;
    PointT<float> at;
};

// Sprites drawn as the engine's sprites are: the piece's frame at a position, default
// blending and linear filtering, over a cleared window.
void DrawScene(impl::DXRenderer & renderer, const Color & background, const std::vector<Placed> & sprites)
{
    RefCounterPtr<PrimitiveRenderer> primitives;
    renderer.GetGraphicFactory().CreatePrimitiveRenderer(4, sizeof(SpriteVertex), c_SpriteVertexFormat, primitives);
    ASSERT_TRUE(renderer.BeginScene());
    renderer.Clear(background);
    for (const Placed & sprite : sprites) {
        const RectT<int> frame = sprite.texture->GetPieceRect(sprite.piece);
        RectT<float> uv;
        sprite.texture->ConvertCoordinates(sprite.piece,
                                           RectT<float>(0, 0, static_cast<float>(frame.GetWidth()),
                                                        static_cast<float>(frame.GetHeight())),
                                           uv);
        const float x0 = sprite.at.x;
        const float y0 = sprite.at.y;
        const float x1 = x0 + static_cast<float>(frame.GetWidth());
        const float y1 = y0 + static_cast<float>(frame.GetHeight());
        SpriteVertex quad[4] = {{x0, y0, 0, uv.left, uv.top},
                                {x1, y0, 0, uv.right, uv.top},
                                {x1, y1, 0, uv.right, uv.bottom},
                                {x0, y1, 0, uv.left, uv.bottom}};
        RenderingParams params;
        params.texture1 = sprite.texture;
        params.texture1Piece = sprite.piece;
        primitives->PrepareVertices(quad, 4, params, c_ColorOrderRGBA);
        std::memcpy(primitives->LockVertices(0, 4, false), quad, sizeof(quad));
        primitives->UnlockVertices();
        primitives->RenderPrimitives(0, 4, params);
    }
    renderer.EndScene();
    renderer.Display();
}

// The scene of the OpenGL window test, with its reference composed by ImageMagick: a ball at
// two places and the second frame of a strip, over a dark blue-grey.
TEST(DXSceneTest, ASpriteSceneMatchesImageMagicksComposition)
{
    TempFolder folder;
    const std::string ball = folder / "ball.png";
    const std::string frames = folder / "frames.png";
    const std::string reference = folder / "reference.png";
    ASSERT_EQ(RunCommand("convert -size 64x64 xc:none -fill 'rgb(255,200,0)' -draw 'circle 32,32 32,4' " + ball), 0);
    ASSERT_EQ(RunCommand("convert -size 48x32 xc:red xc:lime xc:blue +append +repage " + frames), 0);
    ASSERT_EQ(RunCommand("convert -size 320x240 xc:'rgb(32,48,64)' " + ball + " -geometry +20+30 -composite \\( " +
                         frames + " -crop 48x32+48+0 +repage \\) -geometry +150+60 -composite " + ball +
                         " -geometry +200+150 -composite -depth 8 -type TrueColor " + reference),
              0);

    DXTestSetup setup(VideoMode(320, 240, 32));
    setup.CreateRenderer();
    RefCounterPtr<Image> ballImage(new Image());
    RefCounterPtr<Image> framesImage(new Image());
    RefCounterPtr<Image> expected(new Image());
    ImageLoader::Instance().LoadImageFromFile(ball, *ballImage);
    ImageLoader::Instance().LoadImageFromFile(frames, *framesImage);
    ImageLoader::Instance().LoadImageFromFile(reference, *expected);
    RefCounterPtr<Texture> ballTexture;
    RefCounterPtr<Texture> framesTexture;
    GraphicFactory & factory = setup.Renderer().GetGraphicFactory();
    factory.CreateTexture(c_TextureLeaveBlankAreas, *ballImage, ballImage->GetRect(), ballTexture);
    factory.CreateTexture(c_TextureLeaveBlankAreas, *framesImage, 3u, framesTexture);
    DrawScene(setup.Renderer(), Color(32, 48, 64, 255),
              {{ballTexture, 0, PointT<float>(20, 30)},
               {framesTexture, 1, PointT<float>(150, 60)},
               {ballTexture, 0, PointT<float>(200, 150)}});

    int worst = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const Color want = expected->GetPixelColor(PointT<int>(x, y));
            const std::uint32_t got = setup.Presented(x, y);
            const int channels[3][2] = {{want.r, static_cast<int>((got >> 16) & 0xFF)},
                                        {want.g, static_cast<int>((got >> 8) & 0xFF)},
                                        {want.b, static_cast<int>(got & 0xFF)}};
            for (const auto & channel : channels) {
                worst = std::max(worst, std::abs(channel[0] - channel[1]));
            }
        }
    }
    EXPECT_LE(worst, 2);
    EXPECT_EQ(setup.Presented(100, 60), 0xFF203040u);
    EXPECT_EQ(setup.Presented(170, 70), 0xFF00FF00u);
    EXPECT_EQ(setup.Presented(52, 62), 0xFFFFC800u);
}

// Present shows the back buffer in the engine's SDL window through its window surface.
TEST(DXSceneTest, PresentFillsTheWindowSurface)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    DXTestSetup setup(VideoMode(64, 48, 32));
    impl::dx8::SoftwareDirect3D::SetScript(impl::dx8::DeviceScript());
    RefCounterPtr<Window> window;
    Desktop::Instance().CreateNewWindow(nullptr, VideoMode(64, 48, 32), false, false, "dx8 window", window);
    if (!window) {
        GTEST_SKIP() << "no SDL window can be made here";
    }
    RefCounterPtr<impl::DXRenderer> renderer(new impl::DXRenderer(*window));
    RenderingParams params;
    params.blendOp = e_BlendOp::None;
    params.color = Color(250, 100, 20, 255);
    DrawSpriteFrame(*renderer, 16, 12, 48, 36, params, Color(0, 0, 80, 255));
    SDL_Surface * surface = SDL_GetWindowSurface(static_cast<SDL_Window *>(window->GetHandle()));
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, 64);
    auto pixel = [&](int x, int y) {
        Uint32 value = 0;
        std::memcpy(&value, static_cast<Uint8 *>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return Color(r, g, b, 255);
    };
    EXPECT_EQ(pixel(30, 20), Color(250, 100, 20, 255));
    EXPECT_EQ(pixel(2, 2), Color(0, 0, 80, 255));
    EXPECT_EQ(renderer->GetDevice().GetPresentCount(), 1u);
    renderer.Reset();
}

} // namespace
} // namespace zyn::test
