// Loads arbitrary bytes as an object description and builds its object list with two probe
// types, a second list of the first type element alone, and loads and unloads every object
// on demand. Broken descriptions must give Exceptions, never crashes or endless recursion.
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TObjectList.h"

#include "support/FakeWindow.h"
#include "support/GameDataFolder.h"
#include "support/ProbeTObjects.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace zyn;

// What every input shares: a data folder whose files "copy_contents" may name, and a screen.
struct Setting {
    Setting()
    {
        data.Write("xml/framework.xml", "<framework><TProbe><Enabled>1</Enabled></TProbe></framework>");
        data.Write("xml/shared.xml", "<shared><Template><LoadOnDemand>1</LoadOnDemand></Template></shared>");
    }
    test::GameDataFolder data;
    test::ProbeTypes probes;
    RefCounterPtr<test::FakeWindow> window{new test::FakeWindow(VideoMode(800, 600, 32), false)};
    RefCounterPtr<impl::RecordingRenderer> renderer{new impl::RecordingRenderer(*window)};
    RefCounterPtr<GameContext> context{new GameContext(*renderer)};
    RefCounterPtr<Screen> screen{new Screen(*context)};
};

void Exercise(Screen & screen, const SettingsNode & node)
{
    RefCounterPtr<TObjectList> list = TObjectList::Create(screen, node, ProgressInfo::NoProgress());
    TObjectList::Objects loaded;
    for (const RefCounterPtr<TObjectBase> & object : TObjectList::Objects(list->GetObjectVector())) {
        list->LoadObjects(object->GetObjectName(), &loaded);
        list->UnloadObjects(object->GetObjectName());
    }
    list->CalcScene(0.01f);
    list->Render();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    static Setting setting;
    try {
        RefCounterPtr<MemoryInputStream> stream = new MemoryInputStream(data, static_cast<unsigned>(size), "fuzz.xml");
        RefCounterPtr<XmlNode> root;
        XmlFactory::LoadFromStream(*stream, root);
        RefCounterPtr<SettingsNode> node(new SettingsNode(SettingsNode::DataNodes{root}, nullptr));
        Exercise(*setting.screen, *node);
    } catch (const Exception &) {
    }
    return 0;
}
