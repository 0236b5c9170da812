#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/runtime/XmlNode.h"
#include "engine/screens/GameContext.h"
#include "game/flow/GameState.h"
#include "game/locations/LocFolder.h"
#include "game/locations/Location.h"
#include "game/search/HOCollector.h"
#include "game/search/HOTask.h"
#include "game/ui/GameUIScreen.h"

#include "support/FakeWindow.h"
#include "support/GameUIData.h"
#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/PaintedLocation.h"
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
constexpr float c_Frame = 1.0f / 60.0f;

// Three tools that never run out: the explorer, a time lapse and the magic wand.
const char c_Tools[] = "<Tools><tool_3><TimeLimit>-1</TimeLimit></tool_3><tool_4><TimeLimit>1e9</TimeLimit></tool_4>"
                       "<tool_7><TimeLimit>-1</TimeLimit></tool_7></Tools>";

// A hall of 300 search objects, a word list of 20 entries of 10 objects each running on it
// under the in-game interface, and the three tools applied.
struct ToolHall {
    ToolHall()
    {
        zyn::test::XmlElementText level = LayerXml("Folder", "level");
        for (int k = 0; k < c_Objects; ++k) {
            level.Add(LayerXml("SearchObject", "o" + std::to_string(k)).Key("ExtractId", std::to_string(k + 1)));
        }
        data.WriteDescription("hall", LayerXml("Folder", "hall").Add(level));
        data.WriteSettings("hall", "<OriginalDimensions>1360, 800</OriginalDimensions>");
        data.WriteDocument("xml/locations.xml", "<Locations><StartLocation>hall</StartLocation><Location><Name>hall"
                                                "</Name><Source>pic</Source></Location></Locations>");
        zyn::test::WriteLocationScreenProject(data, c_Tools, zyn::test::GameUIScreenXml());
        zyn::test::WriteGameUIData(data);
        state = new TarnelCore::GameState(zyn::ProgressInfo::NoProgress(), factory);
        TarnelCore::Location & hall = state->GetCurrentLocation();
        int k = 0;
        for (const auto & object : hall.GetLevelFolders().front()->GetObjects()) {
            dynamic_cast<zyn::test::TestLocObject &>(*object).SetTextId("t" + std::to_string(k++ % c_Items));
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
        ui = new TarnelCore::GameUIScreen(*context, *state, zyn::ProgressInfo::NoProgress());
        ui->SetHOCollector(collector.Get());
        TarnelCore::GameToolManager & tools = state->GetToolManager();
        tools.SetCollector(collector.Get());
        state->ChangeCoins(1000);
        for (const char * tool : {"tool_3", "tool_4", "tool_7"}) {
            tools.BuyTool(tool);
            tools.ApplyTool(tool);
        }
    }
    ~ToolHall()
    {
        state->GetToolManager().SetCollector(nullptr);
        ui->SetHOCollector(nullptr);
    }

    zyn::test::LocationDataFolder data;  // first: it starts the engine's singletons afresh
    zyn::test::TestLocObjectFactory factory;
    RefCounterPtr<zyn::test::FakeWindow> window{new zyn::test::FakeWindow(zyn::VideoMode(800, 600, 32), false)};
    RefCounterPtr<zyn::impl::RecordingRenderer> renderer{new zyn::impl::RecordingRenderer(*window)};
    RefCounterPtr<zyn::GameContext> context{new zyn::GameContext(*renderer)};
    RefCounterPtr<TarnelCore::GameState> state;
    RefCounterPtr<TarnelCore::HOTask> task;
    RefCounterPtr<TarnelCore::HOCollector> collector;
    zyn::ScreenRefCounterPtr<TarnelCore::GameUIScreen> ui;
};

// The tools' frame step, called by the game screen every frame: each tool's update, the
// game time, the level's play time and the finished test of the running search.
void BM_ToolManagerUpdate(benchmark::State & state)
{
    const std::unique_ptr<ToolHall> hall(new ToolHall);
    TarnelCore::GameToolManager & tools = hall->state->GetToolManager();
    if (tools.GetActiveTools().size() != 3) {
        state.SkipWithError("the three tools did not start");
        return;
    }
    for (auto _ : state) {
        tools.Update(c_Frame);
    }
}
BENCHMARK(BM_ToolManagerUpdate);

} // namespace
