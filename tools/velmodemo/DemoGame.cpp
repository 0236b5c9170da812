/*
 * Runs the demonstration as one screen that cycles through its scenes, sprites then text, stepping
 * and drawing the current scene under the screen's own objects each frame. CalcScene ends a scene
 * after headlessFrames frames when that option is positive, otherwise after displaySeconds of
 * clock time. EndScene then saves that scene's screenshot once, resets the counters and moves on.
 * It quits after the last scene only in a headless run; otherwise it wraps to the first scene. The
 * Quit button and Escape end the screen loop at any time.
 */
#include "DemoGame.h"

#include "SpriteDemo.h"
#include "TextDemo.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/platform/PngFile.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/controls/TButton.h"
#include "engine/screens/GameContext.h"
#include "engine/tobjects/TObjectList.h"

namespace zyn::demo {

DemoGameScreen::DemoGameScreen(GameContext & context, const DemoGameOptions & options)
    : TScreen(context, ProgressInfo::NoProgress(), TScreenSettings(XmlPath("screens/Demo"), e_TScreenType::Screen, nullptr)),
      m_Options(options)
{
    m_Scenes.emplace_back(new SpriteDemoScene(context.GetRenderer()));
    m_Scenes.emplace_back(new TextDemoScene(context.GetRenderer(), context.GetGraphicFactory(), context.GetFontManager()));
}

DemoGameScreen::~DemoGameScreen() = default;

void DemoGameScreen::CalcScene()
{
    TScreen::CalcScene();
    const float dt = GetClock().GetTimeDelta();
    m_Scenes[m_Current]->Step(dt);
    ++m_Frames;
    m_Time += dt;
    const bool headless = m_Options.headlessFrames > 0;
    if (headless ? m_Frames >= m_Options.headlessFrames : m_Time >= m_Options.displaySeconds) {
        EndScene();
    }
}

void DemoGameScreen::EndScene()
{
    // A screenshot is taken only while m_Screenshots equals m_Current, so each scene is saved on
    // its first pass only. After a windowed run wraps, m_Current is 0 again but m_Screenshots is
    // 2, so nothing more is written.
    if (m_Screenshots < m_Options.screenshotPaths.size() && m_Screenshots == m_Current) {
        SaveScreenshot(m_Options.screenshotPaths[m_Screenshots++]);
    }
    m_Frames = 0;
    m_Time = 0.0f;
    const bool last = m_Current + 1 == m_Scenes.size();
    if (last && m_Options.headlessFrames > 0) {
        QuitScreenLoop();
        return;
    }
    m_Current = last ? 0 : m_Current + 1;
}

void DemoGameScreen::RenderScene()
{
    // The scene is drawn before the base class renders the objects, so the badge, title and button
    // lie on top of it.
    m_Scenes[m_Current]->Draw();
    TScreen::RenderScene();
}

// Draws the scene once more into a texture target and saves what it copied.
void DemoGameScreen::SaveScreenshot(const std::string & path)
{
    Renderer & renderer = GetRenderer();
    const VideoMode mode = GetWindow().GetVideoMode();
    RefCounterPtr<TextureRenderTarget> target;
    renderer.GetGraphicFactory().CreateTextureRenderTarget(false, PointT<int>(mode.GetWidth(), mode.GetHeight()),
        target);
    // Rendering goes into the texture target until the previous target is restored below. The draw
    // order of RenderScene is repeated here.
    const RefCounterPtr<RenderTarget> previous = renderer.SetRenderTarget(target.Get());
    if (renderer.BeginScene()) {
        m_Scenes[m_Current]->Draw();
        GetObjects().Render();
        renderer.EndScene();
    }
    renderer.Display();
    renderer.SetRenderTarget(previous.Get());
    RefCounterPtr<Image> image;
    // If the target's texture is not ready or cannot be read back, the failure is reported through
    // ExceptionStream instead of a file being written.
    if (!target->IsTextureReady() || !target->GetTexture().GetTextureImage(0, image, RectT<int>())) {
        ExceptionStream() << "The screenshot could not be read back." << zyn::ExceptionStreamEnd;
    }
    const e_PixelType type = image->GetPixelType();
    const bool fourBytes = type == e_PixelType::RGBA8 || type == e_PixelType::RGBX8;
    if (!fourBytes && type != e_PixelType::RGB8) {
        ExceptionStream() << "Only RGB pictures are written as PNG: \"" << path << "\"." << zyn::ExceptionStreamEnd;
    }
    impl::PngFile::Save(path, image->GetWidth(), image->GetHeight(), fourBytes ? 4 : 3,
        [&image](int row) { return image->GetPixels(PointT<int>(0, row)); });
}

void DemoGameScreen::OnButtonClick(TButton & button)
{
    if (button.IsNamed("Quit")) {
        QuitScreenLoop();
    }
}

void DemoGameScreen::OnKeyDown(KeyboardInput &, e_Key key)
{
    if (key == e_Key::Escape) {
        QuitScreenLoop();
    }
}

e_FunctionExitResult DemoGame::Run()
{
    const RefCounterPtr<DemoGameScreen> screen(new DemoGameScreen(GetScreenManager().GetContext(), m_Options));
    GetScreenManager().ShowMainScreen(*screen, true, 0.0);
    return e_FunctionExitResult::Success;
}

} // namespace zyn::demo
