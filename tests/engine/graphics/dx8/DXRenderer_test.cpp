/*
 * Drives the Direct3D 8 renderer against a scripted software device through DXTestSetup: each test
 * builds the setup, calls CreateRenderer, then checks present parameters, the viewport, the
 * projection matrix, presented pixels or thrown messages. Scripts on the device (cooperative
 * level, reset result) and on SoftwareDirect3D (creation failures) steer the renderer into
 * lost-device, failure and fallback paths. setup.time is advanced to move the renderer past its
 * reset deadline. The full-screen cases show a 1920x1080 desktop behind an 800x600 game mode.
 */
#include "engine/graphics/dx8/DXWindowRenderTarget.h"
#include "engine/graphics/renderer/FragmentShader.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/PrimitiveRenderer.h"
#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/graphics/renderer/RendererFactory.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/runtime/SystemDataStorage.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "support/DXTestSetup.h"
#include "support/LogCapture.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zyn::test {
namespace {

using namespace impl::dx8;

// Counts the renderer's lost and reset notifications, so a test can check each is sent once; it
// must leave the renderer's sinks before it goes out of scope.
class DeviceEventCounter : public impl::DXRendererEventSink {
public:
    void OnDeviceLost(impl::DXRenderer &) override { ++lost; }
    void OnDeviceReset(impl::DXRenderer &) override { ++reset; }
    int lost = 0;
    int reset = 0;
};

TEST(DXRendererTest, PresentParametersFollowWindowModeMiddleBufferAndVSync)
{
    // One row per window configuration: the inputs (full screen, cooperative, middle buffer
    // disabled in system data, vsync), then the expected back buffer size, windowed flag, swap
    // effect and present interval.
    struct Case {
        const char * name;
        bool fullScreen;
        bool cooperative;
        bool disabledInSystemData;
        bool vsync;
        PointT<unsigned> backBuffer;
        bool windowed;
        e_SwapEffect swap;
        unsigned interval;
    };
    // Full screen normally gets a desktop-sized 1920x1080 back buffer with the 800x600 frame in a
    // middle buffer. Disabling that buffer keeps 800x600, and a cooperative full-screen window is
    // presented as windowed with the default interval. Vsync changes only the swap effect when
    // windowed, and only the interval in full screen.
    const Case cases[] = {
        {"windowed", false, false, false, false, {800, 600}, true, e_SwapEffect::Discard, c_PresentIntervalDefault},
        {"windowed vsync", false, false, false, true, {800, 600}, true, e_SwapEffect::CopyVSync,
         c_PresentIntervalDefault},
        {"full screen", true, false, false, false, {1920, 1080}, false, e_SwapEffect::Discard,
         c_PresentIntervalImmediate},
        {"full screen vsync", true, false, false, true, {1920, 1080}, false, e_SwapEffect::Discard,
         c_PresentIntervalOne},
        {"middle buffer disabled", true, false, true, false, {800, 600}, false, e_SwapEffect::Discard,
         c_PresentIntervalImmediate},
        {"cooperative", true, true, false, false, {800, 600}, true, e_SwapEffect::Discard, c_PresentIntervalDefault},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        DXTestSetup setup(VideoMode(800, 600, 32), c.fullScreen, DXAdapterSetup(), c.cooperative);
        if (c.disabledInSystemData) {
            // Written before CreateRenderer, so the flag is already in system data when the
            // renderer builds its first present parameters.
            SystemDataStorage::Instance().Xml().SetValue("DXMiddleBufferDisabled", true);
        }
        setup.CreateRenderer();
        // Set after creation, so the expected parameters also show that SetVSync rewrites them on
        // a live renderer.
        setup.Renderer().SetVSync(c.vsync);
        const PresentParameters & params = setup.Renderer().GetPresentParameters();
        EXPECT_EQ(params.backBufferWidth, c.backBuffer.x);
        EXPECT_EQ(params.backBufferHeight, c.backBuffer.y);
        EXPECT_EQ(params.backBufferFormat, e_Format::X8R8G8B8);
        EXPECT_EQ(params.backBufferCount, 1u);
        EXPECT_EQ(params.windowed, c.windowed);
        EXPECT_EQ(params.swapEffect, c.swap);
        EXPECT_EQ(params.presentationInterval, c.interval);
        // The middle buffer is in use exactly in the cases whose back buffer is desktop-sized.
        const bool middle = c.backBuffer.x == 1920;
        auto * target = dynamic_cast<impl::DXWindowRenderTarget *>(setup.Renderer().GetRenderTarget());
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->IsMiddleBufferInUse(), middle);
        // The window target answers the game's mode whatever the back buffer's size.
        EXPECT_EQ(target->GetSize(), PointT<int>(800, 600));
        // The device viewport stays in game pixels, 800 wide, even over a 1920-wide back buffer.
        EXPECT_EQ(setup.Device().GetViewport().width, 800u);
    }
}

TEST(DXRendererTest, AModeChangeRequestResetsTheDeviceBeforeTheWindowChanges)
{
    DXTestSetup setup;
    setup.CreateRenderer();
    WindowEventSink::VideoModeEvent request;
    request.mode = VideoMode(1024, 768, 32);
    request.fullScreen = true;
    // The request goes out as the window's own signal, and the renderer resets on it, so the
    // parameters read right after already show the new mode.
    setup.window->Signal(&WindowEventSink::OnWindowChangeModeRequest, *setup.window, request);
    const PresentParameters & params = setup.Renderer().GetPresentParameters();
    EXPECT_FALSE(params.windowed);
    EXPECT_EQ(params.backBufferWidth, 1920u);
    auto * target = dynamic_cast<impl::DXWindowRenderTarget *>(setup.Renderer().GetRenderTarget());
    ASSERT_NE(target, nullptr);
    // Full screen at 1024x768 keeps the 1920 back buffer, while the middle texture's level 0 takes
    // the requested mode's size.
    SurfaceDesc desc;
    ASSERT_NE(target->GetMiddleTexture(), nullptr);
    target->GetMiddleTexture()->GetLevelDesc(0, desc);
    EXPECT_EQ(desc.width, 1024u);
    EXPECT_EQ(desc.height, 768u);
    // Back to windowed: the back buffer takes the mode's 1024 width and the middle texture is
    // released. params is a reference, so it shows the values after the reset.
    request.fullScreen = false;
    setup.window->Signal(&WindowEventSink::OnWindowChangeModeRequest, *setup.window, request);
    EXPECT_TRUE(params.windowed);
    EXPECT_EQ(params.backBufferWidth, 1024u);
    EXPECT_EQ(target->GetMiddleTexture(), nullptr);
}

TEST(DXRendererTest, AResetKeepsTheProjectionsViewport)
{
    DXTestSetup setup(VideoMode(800, 600, 32), true);
    setup.CreateRenderer();
    // A world of 400x300 units shown through the centre quarter of the window: 0.25 to 0.75 of
    // 800x600 gives x 200, y 150, width 400 and height 300 in device pixels.
    RefCounterPtr<WorldProjection> projection(new WorldProjection(RectT<float>(0, 0, 400, 300)));
    projection->GetViewport().SetViewport(RectT<float>(0.25f, 0.25f, 0.75f, 0.75f));
    setup.Renderer().SetWorldProjection(projection.Get());
    auto expectQuarter = [&] {
        const impl::dx8::Viewport & viewport = setup.Device().GetViewport();
        EXPECT_EQ(viewport.x, 200u);
        EXPECT_EQ(viewport.y, 150u);
        EXPECT_EQ(viewport.width, 400u);
        EXPECT_EQ(viewport.height, 300u);
    };
    expectQuarter();
    // Changing vsync rewrites the present parameters and resets the device; the test expects the
    // same quarter viewport afterwards.
    setup.Renderer().SetVSync(true);
    expectQuarter();
    setup.Renderer().SetWorldProjection(nullptr);
}

TEST(DXRendererTest, TheMiddleBufferIsStretchedOverTheDesktopSizedBackBuffer)
{
    DXTestSetup setup(VideoMode(800, 600, 32), true);
    setup.CreateRenderer();
    // A white 400x300 quad in the top-left quarter of the game's frame.
    RenderingParams params;
    params.blendOp = zyn::e_BlendOp::None;
    // With the 800x600 frame stretched to 1920x1080 (by 2.4 and 1.8), the quad's 400x300 corner
    // reaches 960x540. So (955, 535) lies inside it, and (965, 545) lies on the cleared
    // background.
    DrawSpriteFrame(setup.Renderer(), 0, 0, 400, 300, params, Color(0, 0, 255, 255));
    EXPECT_EQ(setup.Device().GetPresentedSize(), PointT<int>(1920, 1080));
    EXPECT_EQ(setup.Presented(100, 100), 0xFFFFFFFFu);
    EXPECT_EQ(setup.Presented(955, 535), 0xFFFFFFFFu);
    EXPECT_EQ(setup.Presented(965, 545), 0xFF0000FFu);
    EXPECT_EQ(setup.Presented(1919, 1079), 0xFF0000FFu);
}

TEST(DXRendererTest, LostDeviceSkipsFramesAndResetFailuresThrowAfterSixtySeconds)
{
    DXTestSetup setup;
    setup.CreateRenderer();
    DeviceEventCounter events;
    setup.Renderer().EventSourceT<impl::DXRendererEventSink>::AddSink(events);
    // A primitive renderer holds a default-pool buffer that must go for the reset to work.
    RefCounterPtr<PrimitiveRenderer> primitives;
    setup.Renderer().GetGraphicFactory().CreatePrimitiveRenderer(64, sizeof(SpriteVertex), c_SpriteVertexFormat,
                                                                 primitives);
    SoftwareDevice & device = setup.Device();

    // A lost cooperative level makes BeginScene refuse the frame, sends OnDeviceLost once and
    // deactivates the window; Display on the lost device returns without throwing.
    device.ScriptCooperativeLevel(c_DeviceLost);
    EXPECT_FALSE(setup.Renderer().BeginScene());
    EXPECT_EQ(events.lost, 1);
    EXPECT_FALSE(setup.window->IsActive());
    setup.Renderer().Display();

    // Now the device can be reset, but Reset itself fails. Frames are skipped while less than 60
    // seconds have passed since the first failure; at 60.5 s BeginScene throws with the device's
    // error text.
    device.ScriptCooperativeLevel(c_DeviceNotReset);
    device.ScriptResetResult(c_DeviceLost);
    EXPECT_FALSE(setup.Renderer().BeginScene());
    setup.time.Advance(59.0);
    EXPECT_FALSE(setup.Renderer().BeginScene());
    setup.time.Advance(1.5);
    EXPECT_EQ(ThrownMessage([&] { setup.Renderer().BeginScene(); }),
              "Failed to change device parameters (IDirect3DDevice8::Reset). Error: 0x8a000001 (The device is lost).");

    // A working Reset restores the scene, reactivates the window and sends OnDeviceReset once. The
    // primitive renderer's vertex buffer can be locked again, so it was rebuilt after the reset.
    device.ScriptResetResult(c_Ok);
    EXPECT_TRUE(setup.Renderer().BeginScene());
    setup.Renderer().EndScene();
    EXPECT_TRUE(setup.window->IsActive());
    EXPECT_EQ(events.reset, 1);
    EXPECT_NE(primitives->LockVertices(0, 4, false), nullptr);
    primitives->UnlockVertices();

    // After a success the 60 seconds start again.
    device.ScriptCooperativeLevel(c_DeviceNotReset);
    device.ScriptResetResult(c_DeviceLost);
    // 100 seconds pass before the first failing reset, yet the frame is only skipped: the deadline
    // counts from the first failure after a success, not from the success.
    setup.time.Advance(100.0);
    EXPECT_FALSE(setup.Renderer().BeginScene());
    // events was declared after setup, so it is destroyed first; it leaves the renderer's sinks
    // here.
    setup.Renderer().EventSourceT<impl::DXRendererEventSink>::RemoveSink(events);
}

// Only a frame that the device showed is a frame: the frame number moves on, and the window
// counts as having shown it, with each present that worked, and neither with one that the
// device refused (lost, or asked within the scene).
TEST(DXRendererTest, AFrameTheDeviceDidNotPresentIsNoFrame)
{
    DXTestSetup setup;
    setup.CreateRenderer();
    impl::DXRenderer & renderer = setup.Renderer();
    // first is read rather than assumed, since only the steps from it are checked.
    const std::int32_t first = renderer.GetZPosition().frame;
    renderer.Display();
    EXPECT_EQ(renderer.GetZPosition().frame, first + 1);
    EXPECT_TRUE(renderer.HasShownFrame(first));

    // A Display on a lost device, then one between BeginScene and EndScene, are both refused: the
    // frame stays at first + 1 and is not counted as shown.
    setup.Device().ScriptCooperativeLevel(c_DeviceLost);
    renderer.Display();
    setup.Device().ScriptCooperativeLevel(c_Ok);
    ASSERT_TRUE(renderer.BeginScene());
    renderer.Display();
    EXPECT_EQ(renderer.GetZPosition().frame, first + 1);
    EXPECT_FALSE(renderer.HasShownFrame(first + 1));

    // Closing the scene lets the next Display present, so frame first + 1 counts as shown and the
    // number moves on to first + 2.
    renderer.EndScene();
    renderer.Display();
    EXPECT_EQ(renderer.GetZPosition().frame, first + 2);
    EXPECT_TRUE(renderer.HasShownFrame(first + 1));
}

TEST(DXRendererTest, ASlowMachineInFullScreenGivesTheMiddleBufferUpForGood)
{
    LogCapture log;
    DXTestSetup setup(VideoMode(800, 600, 32), true);
    setup.CreateRenderer();
    // One full-screen Display first, to see the middle buffer still enabled before the profiler
    // reports anything.
    setup.Renderer().Display();
    EXPECT_FALSE(setup.Renderer().IsMiddleBufferDisabled());
    PerformanceProfiler & profiler = setup.Renderer().GetProfiler();
    // Feeds seven windows of cycles with identical timings, which the test expects to push the
    // slowness level to at least 7.
    for (int cycle = 0; cycle < 7 * PerformanceProfiler::c_CyclesPerWindow; ++cycle) {
        profiler.AnalyzeCycleData(0.0, 1.0, 2.0, 3.0);
    }
    ASSERT_GE(profiler.GetSlownessLevel(), 7);
    // The switch happens on Display: the middle buffer is disabled, a log line is written, and the
    // setting is saved to the system data file. The device change waits until DoDeviceChange,
    // which brings the back buffer down to 800.
    setup.Renderer().Display();
    EXPECT_TRUE(setup.Renderer().IsMiddleBufferDisabled());
    EXPECT_TRUE(setup.Renderer().IsDeviceChangePending());
    EXPECT_TRUE(std::any_of(log.Records().begin(), log.Records().end(), [](const auto & record) {
        return record.second == "Middle buffer is disabled because of slow GPU.";
    }));
    EXPECT_NE(ReadWholeFile(SystemDataStorage::GetDataFilePath()).find("<DXMiddleBufferDisabled>true<"),
              std::string::npos);
    setup.Renderer().DoDeviceChange();
    EXPECT_EQ(setup.Renderer().GetPresentParameters().backBufferWidth, 800u);
    EXPECT_FALSE(setup.Renderer().IsDeviceChangePending());
}

TEST(DXRendererTest, OffsetViewportTransformAndDeviceInfo)
{
    DXTestSetup setup;
    setup.CreateRenderer();
    // Shifts the view 10 % to the right: the viewport keeps x 0 but loses 80 of its 800 pixels,
    // leaving 720.
    setup.Renderer().SetOffset(PointT<float>(0.1f, 0.0f));
    const impl::dx8::Viewport & viewport = setup.Device().GetViewport();
    EXPECT_EQ(viewport.x, 0u);
    EXPECT_EQ(viewport.width, 720u);
    EXPECT_EQ(viewport.height, 600u);
    // The projection starts 10 % further right: world x 80 lies on the left edge, moved by
    // half a pixel, since the device puts pixel centres on whole numbers.
    const Matrix & m = setup.Device().GetTransform(e_Transform::Projection);
    // The matrix is applied to row vectors, so x' = x * m[0][0] + m[3][0]. The edges 80.5 and
    // 800.5 are 720 apart, which fixes m[0][0] at 2 / 720.
    EXPECT_FLOAT_EQ(80.5f * m.m[0][0] + m.m[3][0], -1.0f);
    EXPECT_FLOAT_EQ(800.5f * m.m[0][0] + m.m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(0.5f * m.m[1][1] + m.m[3][1], 1.0f);
    // The half pixel is one of the window's pixels in any world: a unit square stretched over
    // the window (as the shade of popups draws) moves by half of 1/800 and 1/600, not by half
    // of the square.
    setup.Renderer().SetOffset(PointT<float>(0.0f, 0.0f));
    const RefCounterPtr<WorldProjection> unit(new WorldProjection(RectT<float>(0.0f, 0.0f, 1.0f, 1.0f)));
    setup.Renderer().SetWorldProjection(unit.Get());
    const Matrix & u = setup.Device().GetTransform(e_Transform::Projection);
    // For a 1x1 world over 800x600 pixels, half a pixel is 0.5 / 800 of a unit across and 0.5 /
    // 600 of a unit down.
    EXPECT_FLOAT_EQ((0.5f / 800.0f) * u.m[0][0] + u.m[3][0], -1.0f);
    EXPECT_FLOAT_EQ((1.0f + 0.5f / 800.0f) * u.m[0][0] + u.m[3][0], 1.0f);
    EXPECT_FLOAT_EQ((0.5f / 600.0f) * u.m[1][1] + u.m[3][1], 1.0f);
    setup.Renderer().SetWorldProjection(nullptr);

    EXPECT_EQ(setup.Renderer().GetName(), "Direct3D8");
    // Device info gives the adapter description, the texture memory and a fixed set of caps, one
    // per line, ending with the pixel shader version.
    EXPECT_EQ(setup.Renderer().GetDeviceInfo(), "Test adapter\nAvailableTextureMem: 256 MB\nD3DDEVTYPE_HAL: Yes\n"
                                                "D3DPTEXTURECAPS_POW2: No\nD3DPTEXTURECAPS_NONPOW2CONDITIONAL: No\n"
                                                "Pixel Shader: 1.4\n");
}

TEST(DXRendererTest, TextureCapsAndTheUniChromeExceptionToThem)
{
    struct Case {
        const char * description;
        unsigned caps;
        bool full;
        bool conditional;
    };
    // No caps means any texture size. The pow2 flag alone allows neither kind, and adding the
    // conditional flag allows conditional sizes only. The last adapter reports no caps yet gets
    // neither, so its description alone overrides them.
    const Case cases[] = {
        {"Any", 0, true, true},
        {"Pow2", c_TextureCapsPow2, false, false},
        {"Conditional", c_TextureCapsPow2 | c_TextureCapsNonPow2Conditional, false, true},
        {"VIA UniChrome Pro", 0, false, false},
    };
    for (const Case & c : cases) {
        DXAdapterSetup adapter;
        adapter.description = c.description;
        adapter.textureCaps = c.caps;
        DXTestSetup setup(VideoMode(800, 600, 32), false, adapter);
        setup.CreateRenderer();
        EXPECT_EQ(setup.Renderer().IsFullNonPow2(), c.full) << c.description;
        EXPECT_EQ(setup.Renderer().IsConditionalNonPow2(), c.conditional) << c.description;
    }
}

TEST(DXRendererTest, CreationFailuresAreExceptionsWithTheDeviceText)
{
    DXTestSetup setup;
    DeviceScript script = SoftwareDirect3D::GetScript();
    script.failCreate = true;
    SoftwareDirect3D::SetScript(script);
    // CreateRenderer is called again on the same setup after each failure, and each call uses the
    // script set just before it.
    EXPECT_EQ(ThrownMessage([&] { setup.CreateRenderer(); }), "Failed to create instance of IDirect3D8.");
    script.failCreate = false;
    // The device error is thrown only when every vertex processing behaviour fails; with only
    // hardware processing failing, the renderer falls back and nothing is thrown.
    script.failingBehaviours = c_HardwareVertexProcessing | c_MixedVertexProcessing | c_SoftwareVertexProcessing;
    SoftwareDirect3D::SetScript(script);
    EXPECT_EQ(ThrownMessage([&] { setup.CreateRenderer(); }),
              "Failed to create Direct3D device (IDirect3DDevice8). Error: 0x8a000005 (Not available).");
    script.failingBehaviours = c_HardwareVertexProcessing;
    SoftwareDirect3D::SetScript(script);
    EXPECT_EQ(ThrownMessage([&] { setup.CreateRenderer(); }), "(nothing thrown)");
}

TEST(DXRendererTest, TheFactorySelectsThisBackEndWithoutTheOpenGLTrait)
{
    DXTestSetup setup;
    // Register adds this back end to RendererFactory; with no traits requested, the factory
    // returns it, as its name shows.
    impl::DXRenderer::Register();
    RefCounterPtr<zyn::Renderer> renderer;
    RendererFactory::Instance().CreateRenderer(*setup.window, std::set<e_RendererTrait>(), renderer);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->GetName(), "Direct3D8");
}

TEST(DXRendererTest, FragmentShadersCompileOnceAndBadSourcesAreRetried)
{
    DXTestSetup setup;
    setup.CreateRenderer();
    RefCounterPtr<FragmentShader> good(new FragmentShader("ps.1.0\ntex t0\nmov r0, t0\n", ""));
    // The first set compiles the source, binds a pixel shader on the device and keeps the compiled
    // data on the shader object; setting it again reuses the same pointer.
    EXPECT_TRUE(setup.Renderer().SetFragmentShader(good.Get()));
    CompiledShaderData * compiled = good->GetCompiledData();
    ASSERT_NE(compiled, nullptr);
    EXPECT_NE(setup.Device().GetPixelShader(), 0u);
    EXPECT_TRUE(setup.Renderer().SetFragmentShader(good.Get()));
    EXPECT_EQ(good->GetCompiledData(), compiled);
    RefCounterPtr<FragmentShader> bad(new FragmentShader("ps.1.0\nfoo r0\n", ""));
    // A source that does not assemble fails, stores no compiled data so a later set tries again,
    // and leaves no pixel shader bound; nullptr unbinds and succeeds.
    EXPECT_FALSE(setup.Renderer().SetFragmentShader(bad.Get()));
    EXPECT_EQ(bad->GetCompiledData(), nullptr);
    EXPECT_EQ(setup.Device().GetPixelShader(), 0u);
    EXPECT_TRUE(setup.Renderer().SetFragmentShader(nullptr));
}

} // namespace
} // namespace zyn::test
