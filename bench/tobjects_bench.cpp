/*
 * Measures creating a list of 500 probe objects from a generated screen description, and reading
 * three settings on each of them. LargeScreen writes framework defaults and the screen XML into a
 * fresh game data folder, and it sets up a fake window, a recording renderer, a context and a
 * screen. Both benchmarks call TObjectList::Create on that screen with the path screens/Large. The
 * look-ups read keys that come from the object itself, from its group's TProbe defaults and from
 * the framework's TProbe defaults.
 */
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TObjectList.h"

#include "support/FakeWindow.h"
#include "support/GameDataFolder.h"
#include "support/ProbeTObjects.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace zyn;

// A description of 500 objects in 50 groups of 10, each group with its own type defaults.
std::string LargeDescription()
{
    // Panels sit under TObjects, and each panel wraps its objects in a TProbe element whose nested
    // TProbe holds the group's Colour default.
    std::string xml = "<screens><Large><TObjects>";
    for (int group = 0; group < 50; ++group) {
        xml += "<Panel" + std::to_string(group) + "><TProbe><TProbe><Colour>grey</Colour></TProbe>";
        for (int object = 0; object < 10; ++object) {
            // Object numbers run from 0 to 499 across the groups; for example, object 4 of group 3
            // is Object34.
            xml += "<Object" + std::to_string(group * 10 + object) + "><Position>right -10,top 5</Position>"
                   "<Enabled>1</Enabled></Object" + std::to_string(group * 10 + object) + ">";
        }
        xml += "</TProbe></Panel" + std::to_string(group) + ">";
    }
    return xml + "</TObjects></Large></screens>";
}

struct LargeScreen {
    // The body runs after every member, the screen included, has been constructed, so the XML is
    // written before any list is created from it.
    LargeScreen()
    {
        data.Write("xml/framework.xml", "<framework><TProbe><Size>3</Size><Font>main</Font></TProbe></framework>");
        data.Write("xml/screens.xml", LargeDescription());
    }
    test::GameDataFolder data;  // first: it starts the engine's singletons afresh
    test::ProbeTypes probes;
    RefCounterPtr<test::FakeWindow> window{new test::FakeWindow(VideoMode(800, 600, 32), false)};
    RefCounterPtr<impl::RecordingRenderer> renderer{new impl::RecordingRenderer(*window)};
    RefCounterPtr<GameContext> context{new GameContext(*renderer)};
    RefCounterPtr<Screen> screen{new Screen(*context)};
};

// Loading the whole list from the cached settings file.
void BM_TObjectListLoad500(benchmark::State & state)
{
    LargeScreen large;
    for (auto _ : state) {
        RefCounterPtr<TObjectList> list = TObjectList::Create(*large.screen, XmlPath("screens/Large"),
                                                              ProgressInfo::NoProgress());
        benchmark::DoNotOptimize(list.Get());
    }
}
BENCHMARK(BM_TObjectListLoad500)->Unit(benchmark::kMillisecond);

// One read of an own key, a type default and a framework default on every object.
void BM_TObjectSettingsLookUps500(benchmark::State & state)
{
    LargeScreen large;
    RefCounterPtr<TObjectList> list = TObjectList::Create(*large.screen, XmlPath("screens/Large"),
                                                          ProgressInfo::NoProgress());
    for (auto _ : state) {
        for (const RefCounterPtr<TObjectBase> & object : list->GetObjectVector()) {
            const SettingsNode & node = object->GetObjectNode();
            benchmark::DoNotOptimize(node.GetString("Position{os}", std::string()));
            benchmark::DoNotOptimize(node.GetString("Colour", std::string()));
            benchmark::DoNotOptimize(node.GetString("Font", std::string()));
        }
    }
    // Three reads on each of the 500 objects give 1,500 items per iteration.
    state.SetItemsProcessed(state.iterations() * 1500);
}
BENCHMARK(BM_TObjectSettingsLookUps500)->Unit(benchmark::kMicrosecond);

} // namespace
