// A night location against the same location by day, whole frames on both renderers, and
// the frames of ten found objects vanishing at once.
#include "bench/BenchFrame.h"
#include "bench/OffscreenScene.h"
#include "engine/graphics/dx8/DXRenderer.h"
#include "engine/graphics/gl/GLRenderer.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/graphics/timing/RendererClock.h"
#include "engine/screens/GameContext.h"
#include "engine/shell/MouseInput.h"
#include "game/locations/LocEffectList.h"
#include "game/locations/LocFolder.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/services/UIBinding.h"

#include "support/FakeWindow.h"
#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/NightYard.h"
#include "support/ParticleEffectFiles.h"
#include "support/TestLocObjects.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace zyn {
namespace {

// Sets the frame time of every clock the renderer holds to c_Frame; both benchmarks call it before
// each CalcScene.
void NextFrame(const Renderer & renderer)
{
    for (const RefCounterPtr<RendererClock> & clock : renderer.GetClocks()) {
        clock->SetFrameTime(c_Frame);
    }
}

// The panel entry every found object's trail flies to.
class PanelPoint : public TarnelCore::UIBinding {
public:
    // Every found object aims at this one fixed point, (760, 20) on the 800 x 600 screen; no popup
    // is involved, so opening returns -1 and closing does nothing.
    PointT<float> GetPosition() const override { return PointT<float>(760.0f, 20.0f); }
    std::int32_t OnPopupOpened() override { return -1; }
    void OnPopupClosed(std::int32_t) override {}
};

using MakeRenderer = std::function<RefCounterPtr<Renderer>(Window &)>;

// range(0): 0 by day, 1 at night with the pointer in the middle. A frame: the screen's
// step and its drawing, presented.
void RunYardFrames(benchmark::State & state, const MakeRenderer & make)
{
    test::LocationDataFolder data;  // first: it starts the engine's singletons afresh
    // Any nonzero argument selects night; the arguments registered below are 0 and 1.
    const bool night = state.range(0) != 0;
    test::WriteYard(data, night, 0.25f);
    RefCounterPtr<Window> window;
    RefCounterPtr<Renderer> renderer;
    // The lambda stores the renderer built for the opened window; if no window opens, the run is
    // skipped before any location is made.
    if (!bench::OpenOffscreenScene(800, 600, window, [&](Window & opened) { renderer = make(opened); })) {
        state.SkipWithError("no window for the renderer");
        return;
    }
    const RefCounterPtr<GameContext> context(new GameContext(*renderer));
    const RefCounterPtr<TarnelCore::LocVocabulary> vocabulary(new TarnelCore::LocVocabulary);
    const RefCounterPtr<TarnelCore::Location> yard(new TarnelCore::Location("yard", *vocabulary));
    yard->GetGameState().ResetGameState(true);
    const ScreenRefCounterPtr<TarnelCore::LocationScreen> screen =
        TarnelCore::LocationScreen::Create(*context, *yard, ProgressInfo::NoProgress(), nullptr);
    // Starts the location loop, so the frames measured are those of a running location.
    yard->Signal(&TarnelCore::LocationEventSink::OnBeginLocationLoop, *yard);
    // A value-initialised array in which every mouse button is released.
    const bool released[MouseInput::c_ButtonCount] = {};
    // The pointer enters at (400, 300), the middle of the 800 x 600 scene; this happens by day as
    // well as at night.
    window->GetMouseInput().FireMouseEnter(PointT<int>(400, 300), released);
    // The scene is drawn only when BeginScene succeeds, but Display runs on every frame either
    // way.
    const auto frame = [&] {
        NextFrame(*renderer);
        screen->CalcScene();
        if (renderer->BeginScene()) {
            renderer->Clear(Color::Black());
            screen->RenderScene();
            renderer->EndScene();
        }
        renderer->Display();
    };
    // One untimed frame, so the timed loop does not include the first one.
    frame();
    for (auto _ : state) {
        frame();
    }
    screen->DetachLocation();
}

void BM_YardFrameSoftware(benchmark::State & state)
{
    RunYardFrames(state, [](Window & window) { return RefCounterPtr<Renderer>(new impl::DXRenderer(window)); });
}
// Arguments 0 and 1 give a day run and a night run on each renderer.
BENCHMARK(BM_YardFrameSoftware)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_YardFrameGL(benchmark::State & state)
{
    RunYardFrames(state, [](Window & window) { return RefCounterPtr<Renderer>(new impl::GLRenderer(window)); });
}
BENCHMARK(BM_YardFrameGL)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Ten search objects found at once on a running loop: an iteration runs their vanish
// effects from the find to their end at 60 frames a second (swell, shrink, burst, trail);
// the counter frame_us is the time of one of those frames.
void BM_TenVanishEffects(benchmark::State & state)
{
    test::LocationDataFolder data;
    data.Write("fx/bang.pyro", test::PyroFile(test::EffectEmitter(
                                   "bang", {"burst 20", "rate 0", "duration 0.1", "life 0.5 0.5", "speed 0 40"})));
    data.Write("fx/trail.pyro", test::PyroFile(test::EffectEmitter("trail", {"rate 40", "duration 0", "life 0.2 0.2"})));
    test::XmlElementText level = test::LayerXml("Folder", "level");
    for (int i = 0; i < 10; ++i) {
        // Ten 50 x 50 objects at a step of 70 along y 300 to 350; the last one spans x 650 to 700.
        const int left = 20 + i * 70;
        level.Add(test::LayerXml("SearchObject", "thing" + std::to_string(i))
                      .Key("ExtractId", std::to_string(i + 1))
                      .Key("Position", test::PositionText(left, left + 50, 300, 350)));
    }
    data.WriteDescription("shop", test::LayerXml("Folder", "shop").Add(level));
    data.WriteSettings("shop", "<Dimensions>800, 600</Dimensions><OriginalDimensions>800, 600</OriginalDimensions>");
    data.WriteDocument("xml/framework.xml", "<framework/>");
    // The project settings name the two particle files as the vanish burst and the found trail,
    // and they give the trail speed.
    data.WriteProjectSettings("<Screens><Location><Effects><TParticleEmitter>"
                              "<SearchObjectVanishBang><Source>fx/bang.pyro</Source></SearchObjectVanishBang>"
                              "<SearchObjectFoundTrail><Source>fx/trail.pyro</Source></SearchObjectFoundTrail>"
                              "</TParticleEmitter></Effects></Location></Screens>"
                              "<Effects><SearchObjectVanish><TrailSpeed>800</TrailSpeed></SearchObjectVanish></Effects>");
    const RefCounterPtr<test::FakeWindow> window(new test::FakeWindow(VideoMode(800, 600, 32), false));
    const RefCounterPtr<impl::RecordingRenderer> renderer(new impl::RecordingRenderer(*window));
    const RefCounterPtr<GameContext> context(new GameContext(*renderer));
    const RefCounterPtr<TarnelCore::LocVocabulary> vocabulary(new TarnelCore::LocVocabulary);
    const RefCounterPtr<TarnelCore::Location> shop(
        new TarnelCore::Location("shop", *vocabulary, test::TestLocObjectFactory()));
    shop->GetGameState().ResetGameState(true);
    const ScreenRefCounterPtr<TarnelCore::LocationScreen> screen =
        TarnelCore::LocationScreen::Create(*context, *shop, ProgressInfo::NoProgress(), nullptr);
    shop->Signal(&TarnelCore::LocationEventSink::OnBeginLocationLoop, *shop);
    const auto & objects = shop->GetLevelFolders()[0]->GetObjects();
    // One panel point is shared by all ten objects.
    const RefCounterPtr<PanelPoint> panel(new PanelPoint);
    long long frames = 0;
    for (auto _ : state) {
        for (const auto & object : objects) {
            // Each iteration restores every object (target, visibility) before creating its vanish
            // effect, so each iteration replays the same effects from the find.
            object->SetActiveEffect(panel.Get());
            object->GetImage().SetVisible(true);
            screen->CreateVanishEffect(*object, true, std::string());
        }
        bool running = true;
        // Frames run until every slot of the screen's effect list tests false, that is until all
        // vanish effects have ended; each pass draws only the UI top pass.
        while (running) {
            NextFrame(*renderer);
            screen->CalcScene();
            renderer->ClearLogs();
            shop->GetRootLayer().Render(TarnelCore::LocRenderUITop);
            ++frames;
            running = false;
            for (const auto & slot : screen->GetEffects().GetSlots()) {
                running = running || slot;
            }
        }
    }
    // kAvgIterations divides the frame total by the iteration count, giving the frames per
    // iteration.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    // kIsRate divides the frames by the elapsed time and kInvert turns that around, giving the
    // average time of one frame.
    state.counters["frame_us"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The screen lets go of the location before the locals are released.
    screen->DetachLocation();
}
BENCHMARK(BM_TenVanishEffects)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zyn
