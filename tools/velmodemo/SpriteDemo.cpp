#include "SpriteDemo.h"

#include "TextDemo.h"

#include "engine/graphics/drawables/FillRect.h"
#include "engine/graphics/drawables/ProgressBar.h"
#include "engine/graphics/dx8/DXRenderer.h"
#include "engine/graphics/gl/GLRenderer.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageSaver.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/graphics/renderer/RendererFactory.h"
#include "engine/graphics/sprites/AnimateTraveling.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteAnimation.h"
#include "engine/platform/WindowSDLBase.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/shell/Desktop.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <set>

namespace zyn::demo {
namespace {

constexpr int c_Width = 800;
constexpr int c_Height = 600;
constexpr float c_FrameTime = 1.0f / 60.0f;

bool IsHeadless()
{
    const char * driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        return true;
    }
    return !std::getenv("DISPLAY");
}

void PutPixel(Image & image, int x, int y, const Color & color)
{
    std::memcpy(image.GetPixels(PointT<int>(x, y)), &color, sizeof(color));
}

// A shaded ball with a soft edge.
RefCounterPtr<Image> MakeBall(int size, const Color & color)
{
    RefCounterPtr<Image> image = new Image(size, size, e_PixelType::RGBA8);
    const float radius = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - radius;
            const float dy = y + 0.5f - radius;
            const float distance = std::sqrt(dx * dx + dy * dy);
            const float edge = std::fmin(1.0f, std::fmax(0.0f, radius - distance));
            const float light = 1.0f - 0.5f * distance / radius;
            PutPixel(*image, x, y,
                     Color(static_cast<std::uint8_t>(color.r * light), static_cast<std::uint8_t>(color.g * light),
                           static_cast<std::uint8_t>(color.b * light), static_cast<std::uint8_t>(255 * edge)));
        }
    }
    image->SetImageName("ball");
    return image;
}

// frames squares side by side, each a different hue with a moving bar.
RefCounterPtr<Image> MakeStrip(int size, int frames)
{
    RefCounterPtr<Image> image = new Image(size * frames, size, e_PixelType::RGBA8);
    for (int f = 0; f < frames; ++f) {
        const auto hue = static_cast<std::uint8_t>(255 * f / frames);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const bool bar = x / (size / frames) == f;
                PutPixel(*image, f * size + x, y,
                         bar ? Color::White() : Color(hue, static_cast<std::uint8_t>(255 - hue), 160, 255));
            }
        }
    }
    image->SetImageName("strip");
    return image;
}

RefCounterPtr<Image> MakeGradient(int width, int height, const Color & from, const Color & to)
{
    RefCounterPtr<Image> image = new Image(width, height, e_PixelType::RGBA8);
    for (int x = 0; x < width; ++x) {
        const Color color = to.AlphaBlend(from, static_cast<float>(x) / static_cast<float>(width - 1));
        for (int y = 0; y < height; ++y) {
            PutPixel(*image, x, y, color);
        }
    }
    image->SetImageName("gradient");
    return image;
}

class SpriteDemoScene : public DemoScreen {
public:
    explicit SpriteDemoScene(Renderer & renderer)
        : m_Renderer(renderer),
          m_Panel(renderer, 760, 80, Color(20, 30, 50, 200)),
          m_Travel(e_TravelMode::TwoWayCycle, PointT<float>(60, 200), 240.0f,
                   {PointT<float>(600, 0), PointT<float>(0, 150), PointT<float>(-300, 80)})
    {
        CreateSprite(renderer, 0, *MakeBall(96, Color(255, 200, 40, 255)), m_pBall);
        CreateSprite(renderer, 0, *MakeStrip(96, 4), 4u, m_pStrip);
        CreateSprite(renderer, 0, *MakeGradient(400, 32, Color(40, 200, 80, 255), Color(240, 60, 40, 255)), m_pBar);
        CreateSprite(renderer, 0, *MakeBall(128, Color(80, 160, 255, 255)), m_pFadeFrom);
        CreateSprite(renderer, 0, *MakeBall(128, Color(255, 80, 160, 255)), m_pFadeTo);

        m_pBall->Placement().SetCenter(0.5f, 0.5f);
        m_pStrip->Placement().SetPosition(80, 60, e_ValueTerm::Term0);
        m_pStripAnimation.reset(new SpriteAnimation(*m_pStrip));
        m_pStripAnimation->SetFrameRate(6);
        m_pSpinner = new Sprite(*m_pStrip);
        m_pSpinner->Placement().SetPosition(600, 60, e_ValueTerm::Term0);
        m_pSpinnerAnimation.reset(new SpriteAnimation(*m_pSpinner));
        m_pSpinnerAnimation->SetRotateSpeed(90);
        m_pFadeFrom->Placement().SetPosition(320, 40, e_ValueTerm::Term0);
        m_pBar->Placement().SetPosition(200, 535, e_ValueTerm::Term0);
        m_Panel.Placement().SetPosition(20, 510, e_ValueTerm::Term0);
    }

    void Step(float dt) override
    {
        m_Time += dt;
        m_pStripAnimation->Animate(dt);
        m_pSpinnerAnimation->Animate(dt);
        m_Travel.Animate(*m_pBall, dt, nullptr);
        MakeProgressBar(e_ProgressBarDirection::LeftToRight, std::fmod(m_Time / 4.0f, 1.0f), *m_pBar);
    }

    void Draw() override
    {
        m_Renderer.Clear(Color(24, 28, 40, 255));
        m_pStrip->Render();
        m_pSpinner->Render();
        m_pFadeFrom->RenderTwoSpritesBlend(*m_pFadeTo, 0.5f + 0.5f * std::sin(m_Time * 2.0f));
        m_pBall->Render();
        m_Panel.Render();
        m_pBar->Render();
    }

private:
    Renderer & m_Renderer;
    RefCounterPtr<Sprite> m_pBall;
    RefCounterPtr<Sprite> m_pStrip;
    RefCounterPtr<Sprite> m_pSpinner;
    RefCounterPtr<Sprite> m_pBar;
    RefCounterPtr<Sprite> m_pFadeFrom;
    RefCounterPtr<Sprite> m_pFadeTo;
    std::unique_ptr<SpriteAnimation> m_pStripAnimation;
    std::unique_ptr<SpriteAnimation> m_pSpinnerAnimation;
    FillRect m_Panel;
    AnimateTraveling m_Travel;
    float m_Time = 0.0f;
};

class CloseWatcher : public WindowEventSink {
public:
    void OnWindowWantToClose(Window &, bool) override { closed = true; }
    bool closed = false;
};

void DrawFrame(Renderer & renderer, DemoScreen & scene)
{
    if (renderer.BeginScene()) {
        scene.Draw();
        renderer.EndScene();
    }
    renderer.Display();
}

// Draws the scene once more into a texture target and saves what it copied.
void SaveScreenshot(Renderer & renderer, DemoScreen & scene, const std::string & path)
{
    RefCounterPtr<TextureRenderTarget> target;
    renderer.GetGraphicFactory().CreateTextureRenderTarget(false, PointT<int>(c_Width, c_Height), target);
    RefCounterPtr<RenderTarget> previous = renderer.SetRenderTarget(target.Get());
    DrawFrame(renderer, scene);
    renderer.SetRenderTarget(previous.Get());
    RefCounterPtr<Image> image;
    if (!target->IsTextureReady() || !target->GetTexture().GetTextureImage(0, image, RectT<int>())) {
        ExceptionStream() << "The screenshot could not be read back." << zyn::ExceptionStreamEnd;
    }
    ImageSaver::Instance().SaveImageToFile(path, *image, e_ImageEncoderId::Jpeg);
}

// Shows one screen: a fixed number of frames offscreen, else until its time is up or the
// window is closed.
void ShowScreen(Renderer & renderer, DemoScreen & screen, bool headless, const CloseWatcher & watcher,
                const SpriteDemoOptions & options)
{
    if (headless) {
        for (int frame = 0; frame < options.headlessFrames; ++frame) {
            screen.Step(c_FrameTime);
            DrawFrame(renderer, screen);
        }
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    while (!watcher.closed && std::chrono::duration<float>(last - start).count() < options.displaySeconds) {
        impl::WindowSDLBase::PumpEvents();
        const auto now = std::chrono::steady_clock::now();
        screen.Step(std::chrono::duration<float>(now - last).count());
        last = now;
        DrawFrame(renderer, screen);
    }
}

} // namespace

int RunSpriteDemo(std::ostream & out, const SpriteDemoOptions & options)
{
    const bool headless = IsHeadless();
    if (headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    try {
        RefCounterPtr<Window> window;
        Desktop::Instance().CreateNewWindow(nullptr, VideoMode(c_Width, c_Height, 32), false, false,
                                            "Velmocore sprites", window);
        if (!window) {
            out << "  no window could be opened\n";
            return 1;
        }
        impl::GLRenderer::Register();
        impl::DXRenderer::Register();
        RefCounterPtr<Renderer> renderer;
        std::set<e_RendererTrait> traits;
        if (options.useGL) {
            traits.insert(e_RendererTrait::OpenGL);
        }
        RendererFactory::Instance().CreateRenderer(*window, traits, renderer);
        out << "  renderer: " << renderer->GetName() << (headless ? " (offscreen)" : "") << "\n";
        renderer->SetVSync(!headless);
        CloseWatcher watcher;
        window->AddSink(watcher);
        {
            SpriteDemoScene sprites(*renderer);
            ShowScreen(*renderer, sprites, headless, watcher, options);
            SaveScreenshot(*renderer, sprites, options.spritesScreenshotPath);
        }
        {
            TextDemoScene text(*renderer);
            ShowScreen(*renderer, text, headless, watcher, options);
            SaveScreenshot(*renderer, text, options.textScreenshotPath);
        }
        window->RemoveSink(watcher);
        out << "  screenshots: " << options.spritesScreenshotPath << ", " << options.textScreenshotPath << "\n";
        return 0;
    } catch (const Exception & e) {
        out << "  sprite demo failed: " << e.what() << "\n";
        return 1;
    }
}

} // namespace zyn::demo
