/*
 * Times one step of 200 running object effects: 100 Background objects on a 10 x 10 grid, each
 * carrying a sway effect and a rotation effect. The location is built through TestLocObjectFactory
 * with no screen or renderer, so only the root layer's Calc is measured. One untimed Calc runs
 * before the loop. The counters give the number of effects and the allocations of the last timed
 * step.
 */
#include "game/locations/LocLayer.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/effects/LocObjectRotateEffect.h"
#include "game/locations/effects/LocObjectSwayEffect.h"

#include "AllocationCounter.h"
#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/TestLocObjects.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;

// One frame of 200 running object effects on one location of 100 objects: a sway and a long
// rotation on each. The frames measured are steady ones: every effect keeps running.
void BM_LocationObjectEffectsFrame(benchmark::State & state)
{
    zyn::test::LocationDataFolder data;
    zyn::test::XmlElementText level = LayerXml("Folder", "Level 1");
    for (int i = 0; i < 100; ++i) {
        // Ten a row at a step of 50 with 40 x 40 squares, so neighbours leave a gap of 10; i = 37
        // gives left 350 and top 150.
        const int left = (i % 10) * 50;
        const int top = (i / 10) * 50;
        level.Add(LayerXml("Background", "thing" + std::to_string(i))
                      .Key("ExtractId", std::to_string(i + 1))
                      .Key("Position", PositionText(left, left + 40, top, top + 40)));
    }
    data.WriteDescription("bench", LayerXml("Folder", "bench").Add(level));
    data.WriteSettings("bench", "<Dimensions>1000, 800</Dimensions><OriginalDimensions>1000, 800</OriginalDimensions>");
    const RefCounterPtr<TarnelCore::LocVocabulary> vocabulary = new TarnelCore::LocVocabulary;
    const RefCounterPtr<TarnelCore::Location> location =
        new TarnelCore::Location("bench", *vocabulary, zyn::test::TestLocObjectFactory());
    // The vector holds a reference to each of the 200 effects for the whole run.
    std::vector<RefCounterPtr<TarnelCore::LocEffect>> effects;
    for (const auto & object : location->GetLevelFolders()[0]->GetObjects()) {
        effects.emplace_back(new TarnelCore::LocObjectSwayEffect(*object, 15.0f, 2.0f, 0.0f));
        effects.emplace_back(new TarnelCore::LocObjectRotateEffect(*object, 1.0e6f, 1.0e6f));
    }
    TarnelCore::LocLayer & root = location->GetRootLayer();
    // The first step runs untimed, so the timed steps do not include it.
    root.Calc(1.0f / 60.0f);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = zyn::bench::AllocationCount();
        root.Calc(1.0f / 60.0f);
        // Overwritten each iteration: the counter keeps the last step's count.
        allocations = zyn::bench::AllocationCount() - before;
    }
    state.counters["effects"] = static_cast<double>(effects.size());
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_LocationObjectEffectsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
