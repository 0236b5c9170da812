/*
 * Finds objects for the player one at a time. Each Update lowers a countdown and, once it reaches
 * zero with budget left, finds the unfound special object or else a random active one. It then
 * restarts the countdown at the interval and spends one unit of the budget. The tool ends when the
 * budget is spent or no active object remains.
 */
#include "game/tools/GameTool5.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "game/locations/LocObject.h"
#include "game/search/HOCollector.h"
#include "game/search/SearchRandom.h"
#include "game/tools/GameToolManager.h"

namespace TarnelCore {
namespace {

LocObject * FindUnfoundSpecial(const HOCollector & collector)
{
    LocObject * special = collector.GetSpecialObject();
    return special && !special->GetGameState().IsFound() ? special : nullptr;
}

} // namespace

GameTool5::GameTool5(GameToolManager & manager) : GameTool(manager, "tool_5"), m_pCollector(manager.GetCollector())
{
    const zyn::RefCounterPtr<zyn::SettingsNode> settings = zyn::EasySettings(GetSettingsPath());
    m_Interval = settings->GetFloat("StartDelay", 0.2f);
    m_Budget = settings->GetInt("RemoveObjectsCount", 5);
    ShowEffect("project/Tools/tool_5/Effects/StartEffectText");
}

bool GameTool5::IsApplied() const
{
    LocObjectList active;
    m_pCollector->GetActiveSearchObjects(active);
    // Applied when either an active object or an unfound special object exists.
    return !active.empty() || FindUnfoundSpecial(*m_pCollector);
}

void GameTool5::Update(float dt, float & /*levelTimeStep*/)
{
    // The collector check keeps every later dereference of it valid.
    if (!IsActive() || !m_pCollector) {
        return;
    }
    LocObjectList active;
    m_pCollector->GetActiveSearchObjects(active);
    std::size_t activeCount = active.size();
    m_Countdown -= dt;
    // m_Countdown starts at 0, so the first find happens on the first update. Example: interval
    // 0.2, budget 5: finds near 0, 0.2, 0.4, 0.6 and 0.8 seconds, rounded up to frame steps.
    // Without a target the countdown stays below zero and the next frame tries again.
    if (m_Countdown <= 0.0f && m_Budget >= 1) {
        LocObject * target = PickTarget(active);
        if (target && !target->GetGameState().IsFound()) {
            FindObject(*target);
            StartSound("bomb");
            m_Countdown = m_Interval;
            --m_Budget;
            // The found object is counted out of the list taken before the find, never below 0.
            activeCount = activeCount > 0 ? activeCount - 1 : 0;
        }
    }
    // Example: budget 1 and three active objects: after the find the budget is 0, so the tool
    // turns inactive.
    SetActive(m_Budget >= 1 && activeCount >= 1);
}

LocObject * GameTool5::PickTarget(const LocObjectList & active) const
{
    if (LocObject * special = FindUnfoundSpecial(*m_pCollector)) {
        return special;
    }
    return active.empty() ? nullptr : active[RandomModuloIndex(active.size())].Get();
}

void GameTool5::OnCollectorChanged(HOCollector & collector)
{
    m_pCollector = &collector;
}

} // namespace TarnelCore
