#include "SearchHall.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using zyn::RefCounterPtr;

// Text ids cycle over 30: the 20 listed entries match 200 objects, 10 per entry.
constexpr int c_TextIds = 30;
constexpr int c_Items = zyn::bench::SearchHall::c_Items;

// The hall with every item activated, as the panel does.
struct SearchHall : zyn::bench::SearchHall {
    SearchHall() : zyn::bench::SearchHall(c_TextIds)
    {
        for (const auto & object : state->GetCurrentLocation().GetLevelFolders().front()->GetObjects()) {
            collector->ActivateObject(*object, nullptr, nullptr);
        }
    }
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
