/*
 * Exercises the renderer through a recording back end: draw-order stamps, world projection swaps
 * and their events, clearing, render modifiers, scene events with a lost device, window resizing,
 * texture memory accounting and the back-end factory. RendererEventCounter is a sink that counts
 * each kind of notification. Tests attach it with AddSink and detach it with RemoveSink before it
 * goes out of scope. Stamp flattens an ObjectZPosition into a tuple so a whole stamp can be
 * compared in one expectation.
 */
#include "engine/graphics/pictures/PixelType.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/RendererFactory.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/Exception.h"
#include "support/BoxGraphic.h"
#include "support/LogCapture.h"
#include "support/RecordingFixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace zyn {
namespace {

using impl::RecordingRenderer;
using Call = RecordingRenderer::e_Call;

class RendererEventCounter : public RendererEventSink {
public:
    void OnBeforeProjectionChange(Renderer &, unsigned flags) override
    {
        ++projectionChanges;
        // Only the latest flags are kept, for checking the most recent change.
        lastFlags = flags;
    }
    void OnBeforeRenderModifiersChange(Renderer &) override { ++modifierChanges; }
    void OnBegin2DScene(Renderer &) override { ++begins; }
    void OnEnd2DScene(Renderer &) override { ++ends; }
    void OnAfterDisplay(Renderer &) override { ++displays; }

    int projectionChanges = 0;
    unsigned lastFlags = 0;
    int modifierChanges = 0;
    int begins = 0;
    int ends = 0;
    int displays = 0;
};

std::tuple<int, int, int> Stamp(const ObjectZPosition & z)
{
    return std::make_tuple(z.frame, z.screen, z.object);
}

TEST(RendererTest, DrawOrderStamps)
{
    test::RecordingSetup setup;
    Renderer & renderer = *setup.renderer;
    RefCounterPtr<test::BoxGraphic> a(new test::BoxGraphic(1, 1, &renderer));
    RefCounterPtr<test::BoxGraphic> b(new test::BoxGraphic(1, 1, &renderer));
    // Opens the first screen; each Render then takes the next object number on it.
    renderer.NextScreenZPosition();
    a->Render();
    b->Render();
    // Before any Display the frame is -1; a and b take objects 1 and 2 of screen 1, so a sorts
    // before b.
    EXPECT_EQ(Stamp(a->GetZPosition()), std::make_tuple(-1, 1, 1));
    EXPECT_EQ(Stamp(b->GetZPosition()), std::make_tuple(-1, 1, 2));
    EXPECT_TRUE(a->GetZPosition() < b->GetZPosition());
    // A new screen restarts the object numbering at 1.
    const ScreenZPosition & screen = renderer.NextScreenZPosition();
    EXPECT_EQ(screen.screen, 2);
    a->Render();
    EXPECT_EQ(Stamp(a->GetZPosition()), std::make_tuple(-1, 2, 1));
    setup.renderer->Display();
    b->Render();
    // Display moves to frame 0 and resets the screen and object counters, so b is object 1 of
    // screen 0.
    EXPECT_EQ(Stamp(b->GetZPosition()), std::make_tuple(0, 0, 1));
    // Rendering into a texture target does not end the frame.
    RefCounterPtr<TextureRenderTarget> target;
    renderer.GetGraphicFactory().CreateTextureRenderTarget(false, PointT<int>(16, 16), target);
    renderer.SetRenderTarget(target.Get());
    // Displaying into a texture target makes the texture ready, and the next stamp continues at
    // object 2 of frame 0.
    setup.renderer->Display();
    EXPECT_TRUE(target->IsTextureReady());
    renderer.SetRenderTarget(nullptr);
    b->Render();
    EXPECT_EQ(Stamp(b->GetZPosition()), std::make_tuple(0, 0, 2));
}

TEST(RendererTest, SetWorldProjectionSignalsOnlyRealChanges)
{
    test::RecordingSetup setup;
    Renderer & renderer = *setup.renderer;
    RendererEventCounter events;
    renderer.AddSink(events);
    WorldProjection & defaultProjection = renderer.GetWorldProjection();

    // Setting the projection that is already current returns it and sends no event.
    RefCounterPtr<WorldProjection> same = renderer.SetWorldProjection(&defaultProjection);
    EXPECT_EQ(same.Get(), &defaultProjection);
    EXPECT_EQ(events.projectionChanges, 0);

    RefCounterPtr<WorldProjection> own(new WorldProjection(RectT<float>(0, 0, 10, 10)));
    // The return value is the projection being replaced; one change event fires.
    EXPECT_EQ(renderer.SetWorldProjection(own.Get()).Get(), &defaultProjection);
    EXPECT_EQ(events.projectionChanges, 1);
    EXPECT_EQ(events.lastFlags, 3u);
    // Changes of the current projection reach the renderer; the old one is no longer heard.
    own->GetWorldView().SetViewShift(PointT<float>(1, 0));
    EXPECT_EQ(events.lastFlags, 1u);
    // Shifting the old default projection's view sends nothing, so the count stays at 2: the swap
    // plus the shift of own.
    defaultProjection.GetWorldView().SetViewShift(PointT<float>(1, 0));
    EXPECT_EQ(events.projectionChanges, 2);

    // Passing null restores the default projection and returns the one it replaced.
    EXPECT_EQ(renderer.SetWorldProjection(nullptr).Get(), own.Get());
    EXPECT_EQ(&renderer.GetWorldProjection(), &defaultProjection);
    renderer.RemoveSink(events);
}

TEST(RendererTest, ClearSceneClearsTheWholeWindowAndKeepsTheProjection)
{
    test::RecordingSetup setup(PointT<int>(800, 600));
    RecordingRenderer & renderer = *setup.renderer;
    RefCounterPtr<WorldProjection> small(new WorldProjection(RectT<float>(0, 0, 100, 100)));
    small->GetViewport().SetViewport(RectT<float>(0.25f, 0.25f, 0.75f, 0.75f));
    renderer.SetWorldProjection(small.Get());
    // Drops the calls logged by the projection swap so that only the calls below are counted.
    renderer.ClearLogs();

    // ClearScene clears the whole 800 x 600 window. Clear covers only the viewport: 0.25 x 800 =
    // 200 to 0.75 x 800 = 600 across, and 0.25 x 600 = 150 to 450 down.
    renderer.ClearScene(Color::Red());
    renderer.Clear(Color::Blue());
    const auto & calls = renderer.GetCallLog();
    std::vector<RecordingRenderer::CallRecord> clears;
    int projectionChanges = 0;
    for (const auto & call : calls) {
        if (call.call == Call::Clear) {
            clears.push_back(call);
        }
        projectionChanges += call.call == Call::ProjectionChange ? 1 : 0;
    }
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[0].color, Color::Red());
    EXPECT_EQ(clears[0].window, RectT<float>(0, 0, 800, 600));
    EXPECT_EQ(clears[1].window, RectT<float>(200, 150, 600, 450));
    // The two calls log two projection changes between them, yet small is still current
    // afterwards.
    EXPECT_EQ(projectionChanges, 2);
    EXPECT_EQ(&renderer.GetWorldProjection(), small.Get());
}

TEST(RendererTest, ModifiersSignalBeforeTheyChange)
{
    test::RecordingSetup setup;
    Renderer & renderer = *setup.renderer;
    RendererEventCounter events;
    renderer.AddSink(events);
    // Each setter returns the previous value; global alpha starts at 1.
    EXPECT_EQ(renderer.SetGlobalAlpha(0.25f), 1.0f);
    EXPECT_EQ(renderer.SetGlobalAlpha(1.0f), 0.25f);
    EXPECT_EQ(renderer.SetOffset(PointT<float>(0.5f, 0)), PointT<float>(0, 0));
    // Three setter calls give three modifier events, including the call that restores alpha to 1.
    EXPECT_EQ(events.modifierChanges, 3);
    EXPECT_FALSE(renderer.SetFragmentShader(nullptr));
    renderer.RemoveSink(events);
}

TEST(RendererTest, SceneEventsAndLostDevice)
{
    test::RecordingSetup setup;
    RecordingRenderer & renderer = *setup.renderer;
    RendererEventCounter events;
    renderer.AddSink(events);
    // BeginScene succeeds here, so the begin and end events fire once each.
    ASSERT_TRUE(renderer.BeginScene());
    renderer.EndScene();
    renderer.Display();
    renderer.SetDeviceLost(true);
    // With the device lost, BeginScene fails and sends no begin event.
    EXPECT_FALSE(renderer.BeginScene());
    renderer.Display();
    EXPECT_EQ(events.begins, 1);
    EXPECT_EQ(events.ends, 1);
    // Time goes on while the device is lost.
    EXPECT_EQ(events.displays, 2);
    // Two Displays move the frame from -1 to 1.
    EXPECT_EQ(renderer.GetZPosition().frame, 1);
    renderer.RemoveSink(events);
}

TEST(RendererTest, WindowModeChangeResizesTheDefaultWorld)
{
    test::RecordingSetup setup(PointT<int>(800, 600));
    // Changing the video mode resizes both the world rectangle and the view of the default
    // projection to the new size.
    setup.window->SetVideoModeSize(PointT<int>(1920, 1080));
    EXPECT_EQ(setup.renderer->GetWorldProjection().GetWorldRect(), RectT<float>(0, 0, 1920, 1080));
    EXPECT_EQ(setup.renderer->GetWorldProjection().GetViewRect(), RectT<float>(0, 0, 1920, 1080));
}

TEST(RendererTest, TextureMemoryIsAccountedAndLogged)
{
    test::LogCapture log;
    {
        test::RecordingSetup setup;
        Renderer & renderer = *setup.renderer;
        RefCounterPtr<Texture> big;
        RefCounterPtr<Texture> small;
        renderer.GetGraphicFactory().CreateTexture(0, PointT<int>(512, 256), e_PixelType::RGBA8, big);
        renderer.GetGraphicFactory().CreateTexture(0, PointT<int>(16, 8), e_PixelType::RGBA8, small);
        // RGBA8 takes 4 bytes a pixel: 512 x 256 x 4 = 524288, plus 16 x 8 x 4 = 512.
        EXPECT_EQ(renderer.GetTakenTextureMemory(), 512 * 256 * 4 + 16 * 8 * 4);
        // Dropping the last reference returns that texture's memory, while the peak keeps the
        // highest total.
        big.Reset();
        EXPECT_EQ(renderer.GetTakenTextureMemory(), 16 * 8 * 4);
        EXPECT_EQ(renderer.GetPeakTextureMemory(), 512 * 256 * 4 + 16 * 8 * 4);
    }
    // setup was destroyed at the end of the block above, so anything it logged while shutting down
    // is in the capture too.
    bool created = false;
    bool peak = false;
    for (const auto & record : log.Records()) {
        created |= record.second == "Texture created : 512 bytes, pixel size: 4(4) [(16x8)]";
        // 524288 + 512 = 524800 bytes, divided by 1048576, is about 0.500488 MB.
        peak |= record.second == "Peak texture memory usage: 0.500488 MB";
    }
    EXPECT_TRUE(created);
    EXPECT_TRUE(peak);
    EXPECT_EQ(log.Count(e_LogRecord::Error), 0u);
}

TEST(RendererTest, NamedDataKeepsKeysSetToNull)
{
    test::RecordingSetup setup;
    Renderer & renderer = *setup.renderer;
    int value = 0;
    EXPECT_EQ(renderer.GetData("thing"), nullptr);
    EXPECT_FALSE(renderer.HasData("thing"));
    renderer.SetData("thing", &value);
    EXPECT_EQ(renderer.GetData("thing"), &value);
    // Setting a key to null keeps the key: GetData returns null while HasData stays true.
    renderer.SetData("thing", nullptr);
    EXPECT_EQ(renderer.GetData("thing"), nullptr);
    EXPECT_TRUE(renderer.HasData("thing"));
}

TEST(RendererFactoryTest, ChoosesTheBackEndByTraits)
{
    using T = e_RendererTrait;
    // OpenGL is chosen whenever it is listed; otherwise Direct3D8 is chosen, even for an empty
    // list.
    EXPECT_EQ(RendererFactory::ChooseBackEnd({T::OpenGL, T::Direct3D8}), T::OpenGL);
    EXPECT_EQ(RendererFactory::ChooseBackEnd({T::OpenGL}), T::OpenGL);
    EXPECT_EQ(RendererFactory::ChooseBackEnd({T::Direct3D8}), T::Direct3D8);
    EXPECT_EQ(RendererFactory::ChooseBackEnd({}), T::Direct3D8);
}

TEST(RendererFactoryTest, CreatesThroughTheRegisteredBackEndAndLogsTheDevice)
{
    test::LogCapture log;
    RefCounterPtr<impl::RecordingWindow> window(new impl::RecordingWindow(PointT<int>(640, 480)));
    RendererFactory & factory = RendererFactory::Instance();
    // Registers an OpenGL creator that builds a RecordingRenderer on the given window.
    factory.RegisterBackEnd(e_RendererTrait::OpenGL, [](GraphicsWindow & w, RefCounterPtr<Renderer> & out) {
        out = new RecordingRenderer(w);
    });
    RefCounterPtr<Renderer> renderer;
    factory.CreateRenderer(*window, {e_RendererTrait::OpenGL}, renderer);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->GetName(), "Recording");
    // The last log record describes the renderer just created.
    EXPECT_EQ(log.Records().back().second, "\nRecording renderer\nno device");
    // With the OpenGL creator cleared, the overload without traits throws Exception.
    factory.RegisterBackEnd(e_RendererTrait::OpenGL, nullptr);
    EXPECT_THROW(factory.CreateRenderer(*window, renderer), Exception);
}

} // namespace
} // namespace zyn
