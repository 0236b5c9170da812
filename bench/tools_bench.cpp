#include "bench/BenchFrame.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "game/ui/GameUIScreen.h"
#include "game/ui/UIPanel.h"

#include "AllocationCounter.h"
#include "SearchHall.h"
#include "support/FakeWindow.h"
#include "support/GameUIData.h"
#include "support/PaintedLocation.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using zyn::RefCounterPtr;

// Three tools that never run out: the explorer, a time lapse and the magic wand.
const char c_Tools[] = "<Tools><tool_3><TimeLimit>-1</TimeLimit></tool_3><tool_4><TimeLimit>1e9</TimeLimit></tool_4>"
                       "<tool_7><TimeLimit>-1</TimeLimit></tool_7></Tools>";

// All eight tools, the first two held.
const char c_EightTools[] = "<Tools><tool_1><InitialAmount>2</InitialAmount></tool_1><tool_2/><tool_3/><tool_4/><tool_5/>"
                            "<tool_6/><tool_7/><tool_8><NightOnly>true</NightOnly></tool_8></Tools>";
const char c_CaptionFonts[] = "<ToolFontActive>gfx/fonts/Fixed</ToolFontActive>"
                              "<ToolFontNotAvailable>gfx/fonts/Fixed,FF0000</ToolFontNotAvailable>";

void WriteInterface(zyn::test::LocationDataFolder & data)
{
    zyn::test::WriteLocationScreenProject(data, c_Tools, zyn::test::GameUIScreenXml());
    zyn::test::WriteGameUIData(data);
}

void WriteEightToolInterface(zyn::test::LocationDataFolder & data)
{
    zyn::test::WriteLocationScreenProject(data, c_EightTools, zyn::test::GameUIScreenXml(true, std::string(), std::string(), c_CaptionFonts));
    zyn::test::WriteGameUIData(data);
}

// The hall with its word list of 20 entries, 15 objects each, under the in-game interface,
// the tools given applied.
struct ToolHall {
    ToolHall(const std::function<void(zyn::test::LocationDataFolder &)> & writeData,
             const std::vector<std::string> & applied)
        : hall(zyn::bench::SearchHall::c_Items, writeData)
    {
        ui = new TarnelCore::GameUIScreen(*hall.state, *manager, zyn::ProgressInfo::NoProgress());
        ui->SetHOCollector(hall.collector.Get());
        TarnelCore::GameToolManager & tools = hall.state->GetToolManager();
        tools.SetCollector(hall.collector.Get());
        hall.state->ChangeCoins(1000);
        for (const std::string & tool : applied) {
            tools.BuyTool(tool);
            tools.ApplyTool(tool);
        }
    }
    ~ToolHall()
    {
        hall.state->GetToolManager().SetCollector(nullptr);
        ui->SetHOCollector(nullptr);
        manager->ReleaseScreens();
    }

    zyn::bench::SearchHall hall;  // first: the engine afresh
    RefCounterPtr<zyn::test::FakeWindow> window{new zyn::test::FakeWindow(zyn::VideoMode(800, 600, 32), false)};
    RefCounterPtr<zyn::impl::RecordingRenderer> renderer{new zyn::impl::RecordingRenderer(*window)};
    RefCounterPtr<zyn::GameContext> context{new zyn::GameContext(*renderer)};
    RefCounterPtr<zyn::ScreenManager> manager{new zyn::ScreenManager(*context, nullptr)};
    zyn::ScreenRefCounterPtr<TarnelCore::GameUIScreen> ui;
};

// The tools' frame step, called by the game screen every frame: each tool's update, the
// game time, the level's play time and the finished test of the running search.
void BM_ToolManagerUpdate(benchmark::State & state)
{
    const std::unique_ptr<ToolHall> setup(new ToolHall(WriteInterface, {"tool_3", "tool_4", "tool_7"}));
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

// The in-game panel's frame step with eight tools in steady state: nothing changed since the
// last frame, so no text is set, formatted or laid out again (a layout would allocate its
// measured text) and nothing is allocated.
void BM_UIPanelUpdate(benchmark::State & state)
{
    const std::unique_ptr<ToolHall> setup(new ToolHall(WriteEightToolInterface, {}));
    TarnelCore::UIPanel & panel = setup->ui->GetUIPanel();
    for (int frame = 0; frame < 10; ++frame) {
        panel.Update(c_Frame);
    }
    const long long before = zyn::bench::AllocationCount();
    for (auto _ : state) {
        panel.Update(c_Frame);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(zyn::bench::AllocationCount() - before) / frames;
}
BENCHMARK(BM_UIPanelUpdate);

} // namespace
