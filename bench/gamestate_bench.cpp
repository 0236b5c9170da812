/*
 * Measures saving a game of 150 locations, plain and compressed. SavedGame writes a locations
 * document of ten boxes, each holding fourteen nested levels, plus a description and settings for
 * every location. It then loads a GameState and gives each location two level results and a
 * current level, so the save has data to write. Each timed save resets the heap peak first, and
 * the benchmark reports the largest growth over all saves together with the size of the final
 * file.
 */
#include "AllocationCounter.h"

#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/resources/players/PlayerManager.h"
#include "game/flow/GameState.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/Location.h"

#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using zyn::test::LayerXml;

constexpr int c_Boxes = 10;
constexpr int c_LevelsPerBox = 14;
// Every box and every level is a location: 10 + 10 × 14 = 150.
constexpr int c_Locations = c_Boxes * (c_LevelsPerBox + 1);

// A game of 150 locations, each with a word-list and a picture-list level result.
struct SavedGame {
    SavedGame()
    {
        // The game starts in the first box.
        std::string entries = "<StartLocation>box0</StartLocation>";
        for (int box = 0; box < c_Boxes; ++box) {
            std::string levels;
            for (int level = 0; level < c_LevelsPerBox; ++level) {
                const std::string name = "box" + std::to_string(box) + "_level" + std::to_string(level);
                // Level locations are nested inside their box's Location element.
                levels += "<Location><Name>" + name + "</Name><Source>pic</Source></Location>";
                Describe(name);
            }
            const std::string name = "box" + std::to_string(box);
            entries += "<Location><Name>" + name + "</Name><Source>pic</Source>" + levels + "</Location>";
            Describe(name);
        }
        data.WriteDocument("xml/locations.xml", "<Locations>" + entries + "</Locations>");
        state = new TarnelCore::GameState(zyn::ProgressInfo::NoProgress());
        // Best scores run 100, 101, 102, … in the order the locations are listed, so every result
        // differs.
        int score = 100;
        for (const auto & location : state->GetLocationManager().GetLocations()) {
            for (const char * level : {"WordListLevel", "PictureListLevel"}) {
                TarnelCore::LevelGameState & result = location->GetGameState().GetLevelGameState(level);
                result.bestScore = score++;
                result.numberOfStars = 2;
            }
            location->GetGameState().SetCurrentLevel("WordListLevel");
        }
    }

    void Describe(const std::string & name)
    {
        // Each location, box or level, gets its own description and settings.
        data.WriteDescription(name, LayerXml("Folder", name));
        data.WriteSettings(name, "<OriginalDimensions>1360, 800</OriginalDimensions>");
    }

    zyn::test::LocationDataFolder data;
    zyn::RefCounterPtr<TarnelCore::GameState> state;
};

// Saving the whole game as "save1", plain (0) or compressed (1): the rotation of the three
// generations, writing and syncing the files included.
void BM_GameStateSave(benchmark::State & state)
{
    const std::unique_ptr<SavedGame> game(new SavedGame);
    // Compression is set after the game is loaded, so it affects only the saves.
    zyn::PlayerManager::Instance().SetDataCompression(state.range(0) != 0);
    std::size_t peak = 0;
    for (auto _ : state) {
        // Resetting before each save makes the difference a peak of that save alone, above the
        // heap already in use.
        zyn::bench::ResetPeakHeapBytes();
        const std::size_t before = zyn::bench::PeakHeapBytes();
        game->state->SaveGameState();
        peak = std::max(peak, zyn::bench::PeakHeapBytes() - before);
    }
    state.counters["locations"] = c_Locations;
    state.counters["peak_heap_KiB"] = static_cast<double>(peak) / 1024.0;
    // The file read is the one left by the last save.
    state.counters["file_KiB"] = static_cast<double>(zyn::test::ReadFileBytes(
        zyn::ActivePlayerDataStorage().GetDataFilePath("save1")).size()) / 1024.0;
}
BENCHMARK(BM_GameStateSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
