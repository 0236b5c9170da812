/*
 * Renders through the Direct3D 8 back end end to end. The first test draws a three-sprite scene on
 * a 320x240 device and checks the presented image against an ImageMagick reference with convert
 * and compare, plus a few exact pixels. The second presents into a real SDL window on the
 * offscreen driver and reads its surface back. Both read the device's presented image, which keeps
 * the last presented frame even after later drawing.
 */
#include "engine/graphics/dx8/DXRenderer.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/textures/TextureTraits.h"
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

// The scene of the OpenGL window test, drawn with the same sprites through this back end and
// compared with the same reference composed by ImageMagick (tests/data/gl/README.md).
TEST(DXSceneTest, TheOpenGLSpriteSceneMatchesImageMagicksComposition)
{
    const std::string data = std::string(VELMO_TEST_DATA_DIR) + "/gl/";
    DXTestSetup setup(VideoMode(320, 240, 32));
    setup.CreateRenderer();
    impl::DXRenderer & renderer = setup.Renderer();
    RefCounterPtr<Sprite> ball;
    RefCounterPtr<Sprite> frames;
    CreateSprite(renderer, 0, data + "ball.png", ball);
    CreateSprite(renderer, 0, data + "frames.png", 3u, frames);
    // Frame 1 of the three in frames.png. secondBall copies ball before either is placed, and each
    // keeps its own position.
    frames->SetFrame(1);
    frames->Placement().SetPosition(150, 60, e_ValueTerm::Term0);
    RefCounterPtr<Sprite> secondBall = new Sprite(*ball);
    ball->Placement().SetPosition(20, 30, e_ValueTerm::Term0);
    secondBall->Placement().SetPosition(200, 150, e_ValueTerm::Term0);
    ASSERT_TRUE(renderer.BeginScene());
    renderer.Clear(Color(32, 48, 64, 255));
    ball->Render();
    frames->Render();
    secondBall->Render();
    renderer.EndScene();
    renderer.Display();

    TempFolder folder;
    const std::vector<std::uint32_t> & image = setup.Device().GetPresentedImage();
    // Pixels are 32-bit ARGB words; on a little-endian host their bytes lie as B, G, R, A, the
    // bgra layout convert is told to read.
    WriteFileBytes(folder / "screen.bgra",
                   std::string(reinterpret_cast<const char *>(image.data()), image.size() * sizeof(std::uint32_t)));
    // Converts the raw frame to PNG with alpha dropped. compare then counts the pixels beyond the
    // 2 % fuzz, writes that count to stderr in differing, and returns 0 only when none differ.
    ASSERT_EQ(RunCommand("convert -size 320x240 -depth 8 bgra:" + (folder / "screen.bgra") + " -alpha off " +
                         (folder / "screen.png")),
              0);
    // Edge pixels of the ball are blended by both sides with their own rounding.
    EXPECT_EQ(RunCommand("compare -metric AE -fuzz 2% " + (folder / "screen.png") + " " + data +
                         "scene_reference.png null: 2>" + (folder / "differing")),
              0)
        << "differing pixels: " << ReadFileBytes(folder / "differing");
    // Exact spots: the clear colour 32, 48, 64 as ARGB, then two spots inside sprites.
    EXPECT_EQ(setup.Presented(100, 60), 0xFF203040u);
    EXPECT_EQ(setup.Presented(170, 70), 0xFF00FF00u);
    EXPECT_EQ(setup.Presented(52, 62), 0xFFFFC800u);
}

// Present shows the back buffer in the engine's SDL window through its window surface.
TEST(DXSceneTest, PresentFillsTheWindowSurface)
{
    // The last argument 0 keeps any video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    DXTestSetup setup(VideoMode(64, 48, 32));
    // A default script, so this renderer meets no scripted failures.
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
    // The pixel reader copies BytesPerPixel bytes and lets SDL_GetRGB decode them in the surface's
    // own format.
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
    // The draw above presented exactly once.
    EXPECT_EQ(renderer->GetDevice().GetPresentCount(), 1u);
    // Read back, the frame is the one presented, not what the back buffer holds since.
    ASSERT_TRUE(renderer->BeginScene());
    renderer->Clear(Color(255, 255, 255, 255));
    renderer->EndScene();
    const std::vector<std::uint32_t> & image = renderer->GetDevice().GetPresentedImage();
    ASSERT_EQ(image.size(), 64u * 48u);
    // The white clear after the present leaves the presented image unchanged: 0xFFFA6414 is 250,
    // 100, 20 and 0xFF000050 is 0, 0, 80.
    EXPECT_EQ(image[20 * 64 + 30], 0xFFFA6414u);
    EXPECT_EQ(image[2 * 64 + 2], 0xFF000050u);
    // Releases the renderer while its window is still alive.
    renderer.Reset();
}

} // namespace
} // namespace zyn::test
