#include "bench/BenchFrame.h"
#include "game/locations/LocDisclosure.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocPassage.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"

#include "AllocationCounter.h"
#include "support/LocationData.h"
#include "support/LocationXml.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;

constexpr int c_Count = 200;

// A location of the game's factory with c_Count objects of the layer type on a 20 x 10 grid,
// each with its "open" and "closed" Image children when withChildren is set.
RefCounterPtr<TarnelCore::Location> BuildGrid(zyn::test::LocationDataFolder & data, const std::string & type,
                                              bool withChildren, RefCounterPtr<TarnelCore::LocVocabulary> & vocabulary)
{
    zyn::test::XmlElementText level = LayerXml("Folder", "Level 1");
    for (int i = 0; i < c_Count; ++i) {
        const std::string rect = PositionText((i % 20) * 50, (i % 20) * 50 + 40, (i / 20) * 50, (i / 20) * 50 + 40);
        zyn::test::XmlElementText object = LayerXml(type, "thing" + std::to_string(i))
                                               .Key("ExtractId", std::to_string(i + 1))
                                               .Key("Position", rect);
        if (withChildren) {
            object.Add(LayerXml("Image", "open").Key("Position", rect)).Add(LayerXml("Image", "closed").Key("Position", rect));
        }
        level.Add(object);
    }
    data.WriteDescription("bench", LayerXml("Folder", "bench").Add(level));
    data.WriteSettings("bench", "<Dimensions>1000, 500</Dimensions><OriginalDimensions>1000, 500</OriginalDimensions>");
    vocabulary = new TarnelCore::LocVocabulary;
    const RefCounterPtr<TarnelCore::Location> location = new TarnelCore::Location("bench", *vocabulary);
    location->GetGameState().ResetGameState(true);
    return location;
}

// Every passage of a location opens, then closes, each change followed by a frame: the
// change reports and the visual steps of c_Count passages.
void BM_PassagesOpenAndCloseFrame(benchmark::State & state)
{
    zyn::test::LocationDataFolder data;
    RefCounterPtr<TarnelCore::LocVocabulary> vocabulary;
    const RefCounterPtr<TarnelCore::Location> location = BuildGrid(data, "LocationPassage", true, vocabulary);
    std::vector<TarnelCore::LocPassage *> passages;
    for (const auto & object : location->GetLevelFolders()[0]->GetObjects()) {
        passages.push_back(dynamic_cast<TarnelCore::LocPassage *>(object.Get()));
    }
    TarnelCore::LocLayer & root = location->GetRootLayer();
    long long allocations = 0;
    bool open = false;
    for (auto _ : state) {
        const long long before = zyn::bench::AllocationCount();
        open = !open;
        for (TarnelCore::LocPassage * passage : passages) {
            passage->SetOpen(open, false);
        }
        root.Calc(c_Frame);
        allocations = zyn::bench::AllocationCount() - before;
    }
    state.counters["passages"] = static_cast<double>(passages.size());
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_PassagesOpenAndCloseFrame)->Unit(benchmark::kMicrosecond);

// A click on three objects heard by 50 close-ups of four objects each, all closed: every
// disclosure looks through the clicked names.
void BM_DisclosuresHearAClick(benchmark::State & state)
{
    zyn::test::LocationDataFolder data;
    RefCounterPtr<TarnelCore::LocVocabulary> vocabulary;
    const RefCounterPtr<TarnelCore::Location> location = BuildGrid(data, "Background", false, vocabulary);
    for (int d = 0; d < 50; ++d) {
        TarnelCore::LocDisclosure & disclosure =
            location->GetGameState().CreateDisclosure("closeup" + std::to_string(d), TarnelCore::LocDisclosure::Closeup);
        for (int k = 0; k < 4; ++k) {
            disclosure.GetObjects().push_back("thing" + std::to_string(d * 4 + k));
        }
        disclosure.SetOpener("opener" + std::to_string(d));
        disclosure.SetCloser("closer" + std::to_string(d));
    }
    const TarnelCore::LocObjectList & objects = location->GetLevelFolders()[0]->GetObjects();
    const TarnelCore::LocObjectList clicked = {objects[199], objects[100], objects[0]};
    for (auto _ : state) {
        benchmark::DoNotOptimize(location->ClickUp(clicked, zyn::PointT<int>(10, 10)));
    }
    state.counters["disclosures"] = 50;
}
BENCHMARK(BM_DisclosuresHearAClick)->Unit(benchmark::kMicrosecond);

// A close-up of four objects opened and closed again: each change finds its objects and its
// opener by their script references among c_Count objects.
void BM_DisclosureOpenAndClose(benchmark::State & state)
{
    zyn::test::LocationDataFolder data;
    RefCounterPtr<TarnelCore::LocVocabulary> vocabulary;
    const RefCounterPtr<TarnelCore::Location> location = BuildGrid(data, "Background", false, vocabulary);
    TarnelCore::LocDisclosure & disclosure =
        location->GetGameState().CreateDisclosure("drawer", TarnelCore::LocDisclosure::Closeup);
    disclosure.GetObjects() = {"thing196", "thing197", "thing198", "thing199"};
    disclosure.SetOpener("thing0");
    for (auto _ : state) {
        disclosure.SetOpen(true);
        disclosure.SetOpen(false);
    }
}
BENCHMARK(BM_DisclosureOpenAndClose)->Unit(benchmark::kMicrosecond);

} // namespace
