#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/screens/GameContext.h"
#include "game/flow/GameState.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocationEventRecords.h"
#include "game/ui/Remark.h"
#include "game/ui/RemarkOracle.h"
#include "game/ui/RemarkUI.h"

#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/ScreenSetup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace zyn;

// Counts the lines it is given instead of showing them.
class CountingRemarkUI : public TarnelCore::RemarkUI {
public:
    void ShowText(const std::string &, const std::string &, const std::string &, const std::string &) override
    {
        ++lines;
        m_Showing = true;
    }
    void RequestClose() override { m_Showing = false; }
    void SetHidden(bool) override {}
    bool IsShowing() const override { return m_Showing; }
    RectT<float> GetRect() const override { return RectT<float>(0.0f, 0.0f, 0.0f, 0.0f); }

    long long lines = 0;

private:
    bool m_Showing = false;
};

// A project text document of about 1 MB: 10 000 remarks besides the three common ones of a
// wrong combination.
std::string LargeProjectTexts()
{
    std::string body = "<Remarks><common><WrongInventoryCombination>"
                       "<a><EN>No</EN></a><b><EN>Nope</EN></b><c><EN>Never</EN></c>"
                       "</WrongInventoryCombination></common>";
    for (int k = 0; k < 10000; ++k) {
        body += "<line" + std::to_string(k) + "><EN>Something the story character might say, number " +
                std::to_string(k) + ".</EN></line" + std::to_string(k) + ">";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Texts>" + body + "</Remarks></Texts>\n";
}

// A game of one location with the large texts, and the oracle of a remark over it.
struct DropScene {
    DropScene()
    {
        data.WriteDocument("xml/locations.xml",
                           "<Locations><StartLocation>glade</StartLocation>"
                           "<Location><Name>glade</Name><Source>pic</Source></Location></Locations>");
        data.WriteDescription("glade", test::LayerXml("Folder", "glade"));
        data.WriteSettings("glade", "<OriginalDimensions>1360, 800</OriginalDimensions>");
        data.WriteDocument("xml/text_project.xml", LargeProjectTexts());
        ResourceLoader::Instance().SetLanguageId("EN");
        state = new TarnelCore::GameState(ProgressInfo::NoProgress());
        state->SetCurrentLocation("glade");
        ui = new CountingRemarkUI;
        screen = new Screen(*setup.context);
        remark = new TarnelCore::Remark(*state, *ui, *screen);
        oracle = new TarnelCore::RemarkOracle(*state, *remark);
    }

    // A drop of a rope that nothing accepts and no object has a remark for.
    void FailedDrop()
    {
        TarnelCore::ObjectCombineInfo info;
        info.draggedName = "rope";
        TarnelCore::Location & glade = state->GetCurrentLocation();
        glade.Signal(&TarnelCore::LocationEventSink::OnObjectCombineResult, glade, &info);
        remark->Close();
    }

    test::LocationDataFolder data;
    test::ScreenSetup setup;
    RefCounterPtr<TarnelCore::GameState> state;
    RefCounterPtr<CountingRemarkUI> ui;
    RefCounterPtr<Screen> screen;
    RefCounterPtr<TarnelCore::Remark> remark;
    RefCounterPtr<TarnelCore::RemarkOracle> oracle;
};

// The first failed drop of a run: the 1 MB document is parsed for the common remarks and
// for the chosen text.
void BM_FailedDropFirst(benchmark::State & state)
{
    const std::unique_ptr<DropScene> scene(new DropScene);
    for (auto _ : state) {
        state.PauseTiming();
        ResourceLoader::Instance().ClearCache();
        state.ResumeTiming();
        scene->FailedDrop();
    }
    state.counters["remarks"] = static_cast<double>(scene->ui->lines);
}
BENCHMARK(BM_FailedDropFirst)->Unit(benchmark::kMillisecond);

// Later failed drops: both documents come from the loaders' caches.
void BM_FailedDropLater(benchmark::State & state)
{
    const std::unique_ptr<DropScene> scene(new DropScene);
    scene->FailedDrop();
    for (auto _ : state) {
        scene->FailedDrop();
    }
    state.counters["remarks"] = static_cast<double>(scene->ui->lines);
}
BENCHMARK(BM_FailedDropLater)->Unit(benchmark::kMicrosecond);

} // namespace
