/*
 * Builds a test location in memory and times one frame of it, first with 50 animation objects and
 * then with 20 particle streams. AnimationScene writes an image, a particle effect file, a
 * framework document, the location's settings and its description into a LocationDataFolder. Only
 * then does it construct the Location, attach a test screen and start every animation case. Frame
 * runs the root layer's Calc and then its Render for two layer types, and it clears the recording
 * renderer's logs. Each benchmark builds one scene and calls Frame in its timed loop.
 */
#include "bench/BenchFrame.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/screens/GameContext.h"
#include "game/locations/LocAnimation.h"
#include "game/locations/LocAnimationCase.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/LocationParticles.h"

#include "AllocationCounter.h"
#include "support/FakeWindow.h"
#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/ParticleEffectFiles.h"
#include "support/PngBytes.h"
#include "support/TestLocObjects.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::XmlElementText;

// A looping timeline of three frames of 0.1 s whose sprite frame follows the timeline frame.
const char c_Timeline[] =
    "<TimelineAnimation><FrameCount>3</FrameCount><Loop>true</Loop><ObjectAnimation><ObjectId>TimelineSpeed</ObjectId>"
    "<KeyFrame><Type>speed</Type><Frame>0</Frame><FrameTime>0.1</FrameTime></KeyFrame></ObjectAnimation>"
    "<ObjectAnimation><ObjectId>LocAnimationSprite</ObjectId>"
    "<KeyFrame><Type>spriteframe</Type><Frame>0</Frame><FrameIndex>0</FrameIndex></KeyFrame>"
    "<KeyFrame><Type>spriteframe</Type><Frame>3</Frame><FrameIndex>3</FrameIndex></KeyFrame></ObjectAnimation>"
    "</TimelineAnimation>";

// A location of `animations` animation objects of three 32 x 32 frames, each with a second
// case beside its main one, both started, and `effects` particle samples of a steady stream.
class AnimationScene {
public:
    // Members are initialised in declaration order: data first, then the window, the renderer
    // drawing into it, and the context over the renderer.
    AnimationScene(int animations, int effects)
        : window(new zyn::test::FakeWindow(zyn::VideoMode(1024, 768, 32), false)),
          renderer(new zyn::impl::RecordingRenderer(*window)),
          context(new zyn::GameContext(*renderer)),
          vocabulary(new TarnelCore::LocVocabulary)
    {
        data.Write("gfx/frame.png",
                   zyn::test::RectPngFile(32, 32, zyn::RectT<int>(0, 0, 32, 32), zyn::Color(200, 100, 50, 255)));
        data.Write("gfx/project/effects/locations/stream.pyro",
                   zyn::test::PyroFile(zyn::test::EffectEmitter("stream", {"rate 30", "duration 0", "life 1 1"})));
        data.WriteDocument("xml/framework.xml", "<framework/>");
        XmlElementText level = LayerXml("Folder", "Level 1");
        std::string settings = "<Dimensions>1000, 800</Dimensions><OriginalDimensions>1000, 800</OriginalDimensions>";
        for (int i = 0; i < animations; ++i) {
            // Ten objects a row at a step of 100; for example i = 13 gives left 300 and top 100,
            // so 50 objects fill five rows of the 1000 x 800 location.
            const int left = (i % 10) * 100;
            const int top = (i / 10) * 100;
            // The ExtractId i + 1 matches the settings element Object{i + 1} written below, which
            // is how each object gets its timeline.
            XmlElementText animation = LayerXml("Animation", "fire" + std::to_string(i)).Key("ExtractId", std::to_string(i + 1));
            for (int frame = 0; frame < 3; ++frame) {
                animation.Add(LayerXml("Image", "f" + std::to_string(frame))
                                  .Key("Source", "gfx/frame")
                                  .Key("Position", PositionText(left, left + 32, top, top + 32)));
            }
            level.Add(animation);
            // The same timeline serves as the object's own animation and as its one extra case.
            settings += "<Object" + std::to_string(i + 1) + ">" + c_Timeline + "<AnimationCases><Case>" + c_Timeline +
                        "</Case></AnimationCases></Object" + std::to_string(i + 1) + ">";
        }
        settings += "<Particles>";
        for (int i = 0; i < effects; ++i) {
            // Samples sit along y = 400 at x = i * 40, so 20 streams span x from 0 to 760.
            settings += "<ParticleSample><Name>stream" + std::to_string(i) + "</Name><File>stream.pyro</File><Position>" +
                        std::to_string(i * 40) + ", 400</Position><Infinite>true</Infinite></ParticleSample>";
        }
        // The Particles element is closed even when effects is 0, which leaves it empty.
        data.WriteSettings("bench", settings + "</Particles>");
        data.WriteDescription("bench", LayerXml("Folder", "bench").Add(level));
        // The location's name "bench" is the one the settings and the description were written
        // under.
        location = new TarnelCore::Location("bench", *vocabulary);
        location->GetGameState().ResetGameState(true);
        screen = new zyn::test::TestLocationScreen(data, *context);
        screen->SetActivationAllowed(true);
        location->AttachScreen(*screen, zyn::ProgressInfo::NoProgress());
        for (const auto & object : location->GetLevelFolders()[0]->GetObjects()) {
            // The reference cast throws std::bad_cast for an object that is not a LocAnimation;
            // when animations is 0 no objects are built, so nothing is cast.
            for (const auto & animationCase : dynamic_cast<TarnelCore::LocAnimation &>(*object).GetCases()) {
                animationCase->Start();
            }
        }
    }
    // The screen is detached before the members are released, which happens in reverse declaration
    // order: screen, location, vocabulary, context, renderer, window, data.
    ~AnimationScene() { location->DetachScreen(); }

    // One frame of the location: its step, then its drawing passes.
    void Frame() const
    {
        TarnelCore::LocLayer & root = location->GetRootLayer();
        root.Calc(c_Frame);
        for (const int layer : {TarnelCore::LocRenderLayer, TarnelCore::LocRenderLocationOverlayTop}) {
            root.Render(layer);
        }
        // Clearing the logs each frame keeps the recording renderer's logs from growing over the
        // iterations.
        renderer->ClearLogs();
    }

    zyn::test::LocationDataFolder data;
    RefCounterPtr<zyn::test::FakeWindow> window;
    RefCounterPtr<zyn::impl::RecordingRenderer> renderer;
    RefCounterPtr<zyn::GameContext> context;
    RefCounterPtr<TarnelCore::LocVocabulary> vocabulary;
    RefCounterPtr<TarnelCore::Location> location;
    RefCounterPtr<zyn::test::TestLocationScreen> screen;
};

// One frame of 50 animation objects with two running cases each.
void BM_LocationAnimationsFrame(benchmark::State & state)
{
    AnimationScene scene(50, 0);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = zyn::bench::AllocationCount();
        scene.Frame();
        // Each iteration overwrites the count, so the counter reports the allocations of the last
        // timed frame only.
        allocations = zyn::bench::AllocationCount() - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_LocationAnimationsFrame)->Unit(benchmark::kMicrosecond);

// One frame of 20 running location particle effects.
void BM_LocationEffectsFrame(benchmark::State & state)
{
    // No animation objects, only the 20 infinite particle samples.
    AnimationScene scene(0, 20);
    // The streams fill up first, so that the frames measured are those of a steady scene.
    for (int i = 0; i < 120; ++i) {
        scene.Frame();
    }
    for (auto _ : state) {
        scene.Frame();
    }
    // Reports how many effects the location's particle list holds after the last timed frame.
    state.counters["effects"] = static_cast<double>(scene.location->GetParticles().GetEffects().size());
}
BENCHMARK(BM_LocationEffectsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
