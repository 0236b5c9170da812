#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/screens/GameContext.h"
#include "game/locations/LocBackground.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"

#include "AllocationCounter.h"
#include "support/FakeWindow.h"
#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/PngBytes.h"
#include "support/TestLocObjects.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::XmlElementText;

// A disc of radius 24 in a 64 x 64 picture: the pictures and automatic masks of the scenes.
std::string DiscPng()
{
    std::vector<std::uint8_t> pixels(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if ((x - 32) * (x - 32) + (y - 32) * (y - 32) <= 24 * 24) {
                std::fill_n(&pixels[(y * 64 + x) * 4], 4, std::uint8_t(255));
            }
        }
    }
    const std::vector<std::uint8_t> png = zyn::test::EncodePng(64, 64, 6, pixels);
    return std::string(png.begin(), png.end());
}

// A location of `count` click sites of 64 x 64 in rows of 20 at a step of 40 (so that
// neighbours overlap); every second one packed with an automatic mask when packedHalf is
// set, the others tiled and hit through their tiles' opaque masks. A dragged scene adds an
// opaque 600 x 400 click site "dragged" at (200, 200) above them.
class ImageScene {
public:
    ImageScene(int count, bool packedHalf, int touchArea, bool dragged = false)
        : window(new zyn::test::FakeWindow(zyn::VideoMode(1024, 768, 32), false)),
          renderer(new zyn::impl::RecordingRenderer(*window)),
          context(new zyn::GameContext(*renderer)),
          vocabulary(new TarnelCore::LocVocabulary)
    {
        data.Write("gfx/disc.png", DiscPng());
        std::string atlas = DiscPng();
        data.Write("gfx/atlas000.png", atlas);
        data.WriteDocument("xml/framework.xml", "<framework/>");
        data.WriteProjectSettings("<GameParameters><TouchArea_PC>" + std::to_string(touchArea) +
                                  "</TouchArea_PC></GameParameters>");
        data.WriteSettings("bench", "<Dimensions>1000, 800</Dimensions><OriginalDimensions>1000, 800</OriginalDimensions>");
        XmlElementText level = LayerXml("Folder", "Level 1");
        XmlElementText quads("Group");
        for (int i = 0; i < count; ++i) {
            const int left = (i % 20) * 40;
            const int top = (i / 20) * 40;
            XmlElementText layer = LayerXml("ClickSite", "site" + std::to_string(i))
                                       .Key("Position", PositionText(left, left + 64, top, top + 64));
            XmlElementText packed("Group");
            if (packedHalf && i % 2 == 0) {
                packed.Key("PackedSource", "gfx/atlas")
                    .Key("PackedRects", "64 64 1 (0 1 (0 0 0 64 0 64 1))")
                    .Key("AutoMaskSource", "gfx/disc");
            } else {
                layer.Key("Source", "gfx/disc");
            }
            level.Add(layer);
            quads.Add(packed);
        }
        if (dragged) {
            data.Write("gfx/dragged.png", zyn::test::RectPngFile(600, 400, zyn::RectT<int>(0, 0, 600, 400),
                                                                 zyn::Color(255, 255, 255, 255)));
            level.Add(LayerXml("ClickSite", "dragged").Key("Source", "gfx/dragged").Key("Position",
                                                                                        PositionText(200, 800, 200, 600)));
            quads.Add(XmlElementText("Group"));
        }
        data.WriteDescription("bench", LayerXml("Folder", "bench").Add(level));
        data.WriteQuads("bench", XmlElementText("Group").Add(quads));
        location = new TarnelCore::Location("bench", *vocabulary);
        for (const auto & object : location->GetLevelFolders()[0]->GetObjects()) {
            object->GetGameState().Reset();
        }
        screen = new zyn::test::TestLocationScreen(data, *context);
    }
    ~ImageScene() { location->DetachScreen(); }

    // Bytes of the masks' bits, one bit a pixel of every piece.
    long long MaskBytes() const
    {
        long long bits = 0;
        for (const auto & object : location->GetLevelFolders()[0]->GetObjects()) {
            const TarnelCore::LocImageMask * mask = dynamic_cast<TarnelCore::LocBackground &>(*object).GetImage().GetMask();
            for (const auto & piece : mask->GetPieceRects()) {
                bits += static_cast<long long>(piece.GetWidth()) * piece.GetHeight();
            }
        }
        return bits / 8;
    }

    zyn::test::LocationDataFolder data;
    RefCounterPtr<zyn::test::FakeWindow> window;
    RefCounterPtr<zyn::impl::RecordingRenderer> renderer;
    RefCounterPtr<zyn::GameContext> context;
    RefCounterPtr<TarnelCore::LocVocabulary> vocabulary;
    RefCounterPtr<TarnelCore::Location> location;
    RefCounterPtr<zyn::test::TestLocationScreen> screen;
};

// One hover over 200 masked click sites, at a point between discs that every object's
// square must be tested at; argument: the touch area.
void BM_LocationHoverHitTest(benchmark::State & state)
{
    ImageScene scene(200, false, static_cast<int>(state.range(0)));
    scene.location->AttachScreen(*scene.screen, zyn::ProgressInfo::NoProgress());
    const zyn::PointT<int> point = scene.screen->GetCoordConv().WorldToWindow(zyn::PointT<float>(395, 205));
    TarnelCore::LocObjectList hits;
    for (auto _ : state) {
        hits.clear();
        scene.location->HitTest(point, point, hits, TarnelCore::HitTestHover);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_LocationHoverHitTest)->Arg(1)->Arg(9);

// Binding a location of 100 images (50 packed with automatic masks, 50 tiled with their
// tiles' masks) to its screen: building sprites and masks, then dropping them.
void BM_LocationAttachImages(benchmark::State & state)
{
    ImageScene scene(100, true, 1);
    long long allocations = 0;
    long long maskBytes = 0;
    for (auto _ : state) {
        const long long before = zyn::bench::AllocationCount();
        scene.location->AttachScreen(*scene.screen, zyn::ProgressInfo::NoProgress());
        allocations = zyn::bench::AllocationCount() - before;
        state.PauseTiming();
        maskBytes = scene.MaskBytes();
        // The packed rectangles go once the images are built; the next attach reads them again.
        scene.location->DetachScreen();
        state.ResumeTiming();
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["mask_bytes"] = static_cast<double>(maskBytes);
}
BENCHMARK(BM_LocationAttachImages)->Unit(benchmark::kMillisecond);

// The drop test of a 600 x 400 background carried over 300 masked click sites: every site
// whose own test misses the drop point is sampled at up to 15 x 15 points of the carried
// background's rectangle. It runs once per drop.
void BM_LocationHitTestDrag(benchmark::State & state)
{
    ImageScene scene(300, false, 1, true);
    scene.location->AttachScreen(*scene.screen, zyn::ProgressInfo::NoProgress());
    const auto & dragged =
        dynamic_cast<const TarnelCore::LocBackground &>(zyn::test::LevelObject(*scene.location, "dragged"));
    // Between discs, so that no site takes the point itself.
    const zyn::PointT<int> point = scene.screen->GetCoordConv().WorldToWindow(zyn::PointT<float>(395, 205));
    TarnelCore::LocObjectList hits;
    for (auto _ : state) {
        hits.clear();
        scene.location->HitTestDrag(point, dragged, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_LocationHitTestDrag)->Unit(benchmark::kMicrosecond);

} // namespace
