/*
 * Benchmarks two start-up loads over an in-memory data folder: building a LocationManager from a
 * catalogue of 150 locations, and reloading a LevelManager from level documents of 500 locations.
 * Each benchmark writes its documents once, outside the timed loop. The location benchmark samples
 * zyn::bench::AllocationCount and glibc's mallinfo2 around each construction and reports the last
 * iteration's figures as counters. The level benchmark reports items processed per location
 * element.
 */
#include "game/flow/LevelManager.h"
#include "game/flow/LocationManager.h"

#include "AllocationCounter.h"
#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/TestLocObjects.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

namespace {

using zyn::test::LayerXml;
using zyn::test::PositionText;

// Document("Levels", "<a/>") gives an XML declaration line followed by "<Levels><a/></Levels>" and
// a newline.
std::string Document(const std::string & root, const std::string & body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + ">" + body + "</" + root + ">\n";
}

// 15 boxes of 9 levels and the boxes themselves: 150 entries, each with a description of 20
// search objects in one level folder and a settings document.
void WriteHundredFiftyLocations(zyn::test::LocationDataFolder & data)
{
    std::string catalogue = "<StartLocation>box0</StartLocation>";
    for (int box = 0; box < 15; ++box) {
        std::string levels;
        for (int level = 0; level < 9; ++level) {
            // Level names use box * 10 + level, so box 2 holds level20 to level28; with level
            // below 10, no two boxes share a name.
            const std::string name = "level" + std::to_string(box * 10 + level);
            levels += "<Location><Name>" + name + "</Name><Source>pic</Source></Location>";
        }
        // Each box entry holds its nine level entries inside it, so the catalogue nests 135 levels
        // under 15 boxes.
        catalogue += "<Location><Name>box" + std::to_string(box) + "</Name><Source>box</Source>" + levels + "</Location>";
    }
    data.WriteDocument("xml/locations.xml", Document("Locations", catalogue));
    std::vector<std::string> names;
    // Rebuilds the same 150 names in catalogue order (box0, level0 to level8, box1, level10 and so
    // on), one description and settings document each.
    for (int box = 0; box < 15; ++box) {
        names.push_back("box" + std::to_string(box));
        for (int level = 0; level < 9; ++level) {
            names.push_back("level" + std::to_string(box * 10 + level));
        }
    }
    for (const std::string & name : names) {
        zyn::test::XmlElementText folder = LayerXml("Folder", "Level");
        for (int object = 1; object <= 20; ++object) {
            // Object names and ExtractIds both run from 1 to 20 within every location.
            folder.Add(LayerXml("SearchObject", "object " + std::to_string(object))
                           .Key("ExtractId", std::to_string(object))
                           .Key("Position", PositionText(object, object + 40, 0, 30)));
        }
        data.WriteDescription(name, LayerXml("Folder", name).Add(folder));
        data.WriteSettings(name, "<OriginalDimensions>1360, 800</OriginalDimensions>");
    }
}

// Start-up: the catalogue read and all 150 locations built. The counters give the heap
// allocations and the bytes the manager holds once built.
void BM_LocationManagerBuild(benchmark::State & state)
{
    zyn::test::LocationDataFolder data;
    WriteHundredFiftyLocations(data);
    const zyn::test::TestLocObjectFactory factory;
    long long allocations = 0;
    double heldBytes = 0.0;
    for (auto _ : state) {
        const long long allocationsBefore = zyn::bench::AllocationCount();
        // uordblks is malloc's count of bytes in use. The difference taken while the manager is
        // still alive gives what it holds, and it is released when the manager leaves scope at the
        // end of the iteration.
        const std::size_t bytesBefore = mallinfo2().uordblks;
        const TarnelCore::LocationManager manager(zyn::ProgressInfo::NoProgress(), factory);
        // Only the last iteration's figures survive to the counters below.
        allocations = zyn::bench::AllocationCount() - allocationsBefore;
        heldBytes = static_cast<double>(mallinfo2().uordblks - bytesBefore);
        benchmark::DoNotOptimize(manager.GetLocations().data());
    }
    // Matches the 150 entries written by WriteHundredFiftyLocations.
    state.counters["locations"] = 150;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["held_bytes"] = heldBytes;
}
BENCHMARK(BM_LocationManagerBuild)->Unit(benchmark::kMillisecond);

// 500 location elements of two levels each, both with a word-list task; every element and
// level finds its twin in the text document by name.
void BM_LevelManagerLoad(benchmark::State & state)
{
    zyn::test::LocationDataFolder data;
    std::string levels;
    std::string texts;
    for (int location = 0; location < 500; ++location) {
        const std::string element = "Location" + std::to_string(location);
        std::string body = "<LocationName>place" + std::to_string(location) + "</LocationName>";
        for (const char * level : {"WordListLevel", "PictureListLevel"}) {
            body += std::string("<Level_") + level + "><LevelName>" + level +
                    "</LevelName><HOTask><TaskType>wordlist</TaskType><SearchPool><SearchBlock>"
                    "<SearchIds>cup,plate,~12,fork</SearchIds></SearchBlock></SearchPool></HOTask>"
                    "<LuaScript>WaitForTask()</LuaScript></Level_" +
                    level + ">";
        }
        levels += "<" + element + ">" + body + "</" + element + ">";
        // The text document mirrors each element and both of its levels by name, each level with
        // an empty HOTask.
        texts += "<" + element + "><Level_WordListLevel><HOTask/></Level_WordListLevel>"
                 "<Level_PictureListLevel><HOTask/></Level_PictureListLevel></" + element + ">";
    }
    data.WriteDocument("xml/levels.xml", Document("Levels", levels));
    data.WriteDocument("xml/text_levels.xml", Document("Levels", texts));
    // Created once, so the timed loop measures repeated Load calls on the same manager.
    const zyn::RefCounterPtr<TarnelCore::LevelManager> manager =
        new TarnelCore::LevelManager(zyn::ProgressInfo::NoProgress());
    for (auto _ : state) {
        manager->Load(zyn::ProgressInfo::NoProgress());
        benchmark::DoNotOptimize(manager->GetLocations().size());
    }
    // Counting 500 elements per iteration makes the reported rate per location element.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 500));
}
BENCHMARK(BM_LevelManagerLoad)->Unit(benchmark::kMillisecond);

} // namespace
