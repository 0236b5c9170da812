#include "game/flow/GameState.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/Location.h"
#include "game/ui/TrophyPresenter.h"

#include "support/LocationData.h"
#include "support/ScriptedCollector.h"
#include "support/TrophyData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using zyn::test::Trophy;

// A game of boxes of levels with the trophies given, watched by a presenter on the system's
// clocks while a task runs in the first level.
struct TrophyGame {
    TrophyGame(int boxes, int levelsPerBox, const std::string & trophies)
    {
        zyn::test::WriteBoxCatalogue(data, boxes, levelsPerBox);
        data.WriteDocument("xml/project.xml", zyn::test::TrophiesProject(trophies));
        state = new TarnelCore::GameState(zyn::ProgressInfo::NoProgress());
        presenter = std::make_unique<TarnelCore::TrophyPresenter>(*state);
        collector = new zyn::test::ScriptedCollector(
            *state->GetLocationManager().FindLocation(zyn::test::BoxLevelName(0, 0)), *state);
        presenter->SetHOCollector(collector.Get());
    }
    ~TrophyGame() { presenter->SetHOCollector(nullptr); }

    zyn::test::LocationDataFolder data;
    zyn::RefCounterPtr<TarnelCore::GameState> state;
    std::unique_ptr<TarnelCore::TrophyPresenter> presenter;
    zyn::RefCounterPtr<zyn::test::ScriptedCollector> collector;
};

// One click on the location with 30 play-time trophies, none of them won yet: every trophy's
// play window is worked out again.
void BM_TrophyPlayTimeClick(benchmark::State & state)
{
    std::string trophies;
    for (int i = 0; i < 30; ++i) {
        trophies += Trophy("Night" + std::to_string(i), "<PlayStartHour>" + std::to_string(i % 24) +
                                                            "</PlayStartHour><PlayEndHour>2</PlayEndHour>"
                                                            "<PlayDurationMinutes>100000</PlayDurationMinutes>");
    }
    const TrophyGame game(1, 1, trophies);
    TarnelCore::Location & location = game.collector->GetLocation();
    for (auto _ : state) {
        game.presenter->OnLocationClicked(location, false);
    }
    benchmark::DoNotOptimize(game.state->GetTrophyList().GetCollectedTrophies().size());
}
BENCHMARK(BM_TrophyPlayTimeClick)->Unit(benchmark::kMicrosecond);

// The end of a task in a game of 10 boxes of 10 levels, with speed, level-star, box and
// trophy-count trophies that are not won: every level's records are looked at.
void BM_TrophyTaskFinished(benchmark::State & state)
{
    std::string trophies = Trophy("Quick", "<HOTime>-1</HOTime>") +
                           Trophy("Count", "<TrophyCount>50</TrophyCount><Total>true</Total>");
    for (const char * stars : {"gold", "green", "both"}) {
        trophies += Trophy(std::string("Levels_") + stars,
                           "<PerfectLevelsCount>200</PerfectLevelsCount><Stars>" + std::string(stars) + "</Stars>");
        trophies += Trophy(std::string("Box_") + stars,
                           "<PerfectBoxName>box0</PerfectBoxName><Stars>" + std::string(stars) + "</Stars>");
    }
    trophies += Trophy("Solved", "<SolvedBoxName>box0</SolvedBoxName>");
    const TrophyGame game(10, 10, trophies);
    game.state->SetCurrentBox("box0");
    for (auto _ : state) {
        game.collector->Finish();
    }
    benchmark::DoNotOptimize(game.state->GetTrophyList().GetCollectedTrophies().size());
}
BENCHMARK(BM_TrophyTaskFinished)->Unit(benchmark::kMicrosecond);

} // namespace
