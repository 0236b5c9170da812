#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/screens/GameContext.h"
#include "game/ui/GameUIScreen.h"

#include "SearchHall.h"
#include "support/FakeWindow.h"
#include "support/GameUIData.h"
#include "support/PaintedLocation.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using zyn::RefCounterPtr;

constexpr float c_Frame = 1.0f / 60.0f;

// Three tools that never run out: the explorer, a time lapse and the magic wand.
const char c_Tools[] = "<Tools><tool_3><TimeLimit>-1</TimeLimit></tool_3><tool_4><TimeLimit>1e9</TimeLimit></tool_4>"
                       "<tool_7><TimeLimit>-1</TimeLimit></tool_7></Tools>";

void WriteInterface(zyn::test::LocationDataFolder & data)
{
    zyn::test::WriteLocationScreenProject(data, c_Tools, zyn::test::GameUIScreenXml());
    zyn::test::WriteGameUIData(data);
}

// The hall with its word list of 20 entries, 15 objects each, under the in-game interface,
// and the three tools applied.
struct ToolHall {
    ToolHall()
    {
        ui = new TarnelCore::GameUIScreen(*context, *hall.state, zyn::ProgressInfo::NoProgress());
        ui->SetHOCollector(hall.collector.Get());
        TarnelCore::GameToolManager & tools = hall.state->GetToolManager();
        tools.SetCollector(hall.collector.Get());
        hall.state->ChangeCoins(1000);
        for (const char * tool : {"tool_3", "tool_4", "tool_7"}) {
            tools.BuyTool(tool);
            tools.ApplyTool(tool);
        }
    }
    ~ToolHall()
    {
        hall.state->GetToolManager().SetCollector(nullptr);
        ui->SetHOCollector(nullptr);
    }

    zyn::bench::SearchHall hall{zyn::bench::SearchHall::c_Items, WriteInterface};  // first: the engine afresh
    RefCounterPtr<zyn::test::FakeWindow> window{new zyn::test::FakeWindow(zyn::VideoMode(800, 600, 32), false)};
    RefCounterPtr<zyn::impl::RecordingRenderer> renderer{new zyn::impl::RecordingRenderer(*window)};
    RefCounterPtr<zyn::GameContext> context{new zyn::GameContext(*renderer)};
    zyn::ScreenRefCounterPtr<TarnelCore::GameUIScreen> ui;
};

// The tools' frame step, called by the game screen every frame: each tool's update, the
// game time, the level's play time and the finished test of the running search.
void BM_ToolManagerUpdate(benchmark::State & state)
{
    const std::unique_ptr<ToolHall> setup(new ToolHall);
    TarnelCore::GameToolManager & tools = setup->hall.state->GetToolManager();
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
