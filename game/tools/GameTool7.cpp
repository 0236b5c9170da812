#include "game/tools/GameTool7.h"

#include "game/locations/LocObject.h"
#include "game/search/HOCollector.h"
#include "game/search/SearchRandom.h"
#include "game/tools/GameToolManager.h"

namespace TarnelCore {

GameTool7::GameTool7(GameToolManager & manager) : GameToolTimeCounter(manager, "tool_7")
{
    Attach(manager.GetCollector());
    MarkButton(true);
    StartSound("magicwand");
}

GameTool7::~GameTool7()
{
    Attach(nullptr);
    MarkButton(false);
}

void GameTool7::Attach(HOCollector * collector)
{
    if (m_pCollector) {
        m_pCollector->RemoveSink(*this);
    }
    m_pCollector = collector;
    if (m_pCollector) {
        m_pCollector->AddSink(*this);
    }
}

void GameTool7::OnCollectorChanged(HOCollector & collector)
{
    Attach(&collector);
    MarkButton(true);
}

void GameTool7::OnSearchObjectCollected(HOCollector & collector, int /*item*/)
{
    if (!IsActive()) {
        return;
    }
    if (m_OwnFind) {
        m_OwnFind = false;
        return;
    }
    LocObjectList picked;
    collector.PickActiveSearchObject(picked);
    if (picked.empty()) {
        return;
    }
    const zyn::RefCounterPtr<LocObject> target = picked[RandomModuloIndex(picked.size())];
    // Set before the find: an object without a lasting vanish is collected at once, inside
    // the find, and that collection must be the one swallowed.
    m_OwnFind = true;
    FindObject(*target);
    StartSound("magicwand");
}

void GameTool7::OnTaskFinished(HOCollector & /*collector*/)
{
    SetActive(false);
    m_OwnFind = false;
    Attach(nullptr);
}

} // namespace TarnelCore
