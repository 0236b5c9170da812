#include "engine/runtime/XmlNode.h"
#include "game/flow/GameState.h"
#include "game/locations/LocFolder.h"
#include "game/locations/Location.h"
#include "game/search/HOCollector.h"
#include "game/search/HOTask.h"

#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/TestLocObjects.h"
#include "support/XmlText.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;

constexpr int c_Objects = 300;
constexpr int c_Items = 20;
// Text ids cycle over 30: the 20 listed entries match 200 objects, 10 per entry.
constexpr int c_TextIds = 30;

// A hall of 300 search objects in a game of that one location, and a word list of 20
// entries running on it, every item activated as the panel does.
struct SearchHall {
    SearchHall()
    {
        zyn::test::XmlElementText level = LayerXml("Folder", "level");
        for (int k = 0; k < c_Objects; ++k) {
            level.Add(LayerXml("SearchObject", "o" + std::to_string(k)).Key("ExtractId", std::to_string(k + 1)));
        }
        data.WriteDescription("hall", LayerXml("Folder", "hall").Add(level));
        data.WriteSettings("hall", "<OriginalDimensions>1360, 800</OriginalDimensions>");
        data.WriteDocument("xml/locations.xml", "<Locations><StartLocation>hall</StartLocation><Location><Name>hall"
                                                "</Name><Source>pic</Source></Location></Locations>");
        state = new TarnelCore::GameState(zyn::ProgressInfo::NoProgress(), factory);
        TarnelCore::Location & hall = state->GetCurrentLocation();
        int k = 0;
        for (const auto & object : hall.GetLevelFolders().front()->GetObjects()) {
            dynamic_cast<zyn::test::TestLocObject &>(*object).SetTextId("t" + std::to_string(k++ % c_TextIds));
        }
        std::string ids;
        for (int item = 0; item < c_Items; ++item) {
            ids += (item ? ",t" : "t") + std::to_string(item);
        }
        const RefCounterPtr<zyn::XmlNode> taskNode = zyn::test::ParseXml(
            "<HOTask><TaskType>wordlist</TaskType><SearchPool><SearchBlock><SearchIds>" + ids +
            "</SearchIds></SearchBlock></SearchPool></HOTask>");
        TarnelCore::HOTask::Create(task, *taskNode, *zyn::test::ParseXml("<HOTask/>"));
        TarnelCore::HOCollector::Create(*task, *state, hall, collector);
        for (const auto & object : hall.GetLevelFolders().front()->GetObjects()) {
            collector->ActivateObject(*object, nullptr, nullptr);
        }
    }

    zyn::test::LocationDataFolder data;
    zyn::test::TestLocObjectFactory factory;
    RefCounterPtr<TarnelCore::GameState> state;
    RefCounterPtr<TarnelCore::HOTask> task;
    RefCounterPtr<TarnelCore::HOCollector> collector;
};

// Asked every frame by the panels, the tools and the waited operation of the task; the
// dearest case, with every entry done but the last.
void BM_CollectorIsFinished(benchmark::State & state)
{
    const std::unique_ptr<SearchHall> hall(new SearchHall);
    for (const auto & object : hall->state->GetCurrentLocation().GetLevelFolders().front()->GetObjects()) {
        if (*object->GetTextId() != "t" + std::to_string(c_Items - 1)) {
            object->GetGameState().SetFound(true, false, std::string());
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(hall->collector->IsFinished());
    }
    state.counters["items"] = hall->collector->GetItemCount();
}
BENCHMARK(BM_CollectorIsFinished)->Unit(benchmark::kMicrosecond);

// Asked every frame by the special-search star.
void BM_CollectorActiveSearchObjects(benchmark::State & state)
{
    const std::unique_ptr<SearchHall> hall(new SearchHall);
    TarnelCore::LocObjectList objects;
    for (auto _ : state) {
        hall->collector->GetActiveSearchObjects(objects);
        benchmark::DoNotOptimize(objects.data());
    }
    state.counters["active"] = static_cast<double>(objects.size());
}
BENCHMARK(BM_CollectorActiveSearchObjects)->Unit(benchmark::kMicrosecond);

} // namespace
