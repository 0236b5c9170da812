#include "game/flow/GameState.h"
#include "game/locations/FindLocObjectForScript.h"
#include "game/locations/LocObject.h"
#include "game/locations/Location.h"

#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/TestLocObjects.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A game of one location "hall" of 500 search objects "o0" to "o499" in one folder.
struct ScriptHall {
    static constexpr int c_Objects = 500;

    ScriptHall()
    {
        zyn::test::XmlElementText level = zyn::test::LayerXml("Folder", "level");
        for (int k = 0; k < c_Objects; ++k) {
            level.Add(zyn::test::LayerXml("SearchObject", "o" + std::to_string(k)).Key("ExtractId", std::to_string(k + 1)));
        }
        data.WriteDescription("hall", zyn::test::LayerXml("Folder", "hall").Add(level));
        data.WriteSettings("hall", "<OriginalDimensions>1360, 800</OriginalDimensions>");
        data.WriteDocument("xml/locations.xml", "<Locations><StartLocation>hall</StartLocation><Location><Name>hall"
                                                "</Name><Source>pic</Source></Location></Locations>");
        state = new TarnelCore::GameState(zyn::ProgressInfo::NoProgress(), factory);
    }

    zyn::test::LocationDataFolder data;
    zyn::test::TestLocObjectFactory factory;
    zyn::RefCounterPtr<TarnelCore::GameState> state;
};

// A script's look-up of an object by its reference, as every object function makes it: the
// last object of the hall by name (found after all others), or a name that none has.
void BM_FindLocObjectForScript(benchmark::State & state)
{
    const ScriptHall hall;
    const TarnelCore::Location & location = hall.state->GetCurrentLocation();
    const std::string reference = state.range(0) ? "o499" : "missing";
    for (auto _ : state) {
        zyn::RefCounterPtr<TarnelCore::LocObject> found;
        benchmark::DoNotOptimize(TarnelCore::FindLocObjectForScript(found, location, reference));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) ? "hit" : "miss");
}
BENCHMARK(BM_FindLocObjectForScript)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
