/*
 * Switches the collector's click penalty off while the tool runs and back on when it is destroyed,
 * marking the button and playing start and end sounds and effects. A collector change moves the
 * switch to the new collector.
 */
#include "game/tools/GameTool3.h"

#include "game/search/HOCollector.h"
#include "game/tools/GameToolManager.h"

namespace TarnelCore {

GameTool3::GameTool3(GameToolManager & manager) : GameToolTimeCounter(manager, "tool_3"), m_pCollector(manager.GetCollector())
{
    m_pCollector->SetClickPenaltyOn(false);
    MarkButton(true);
    StartSound("explorer_tool");
    ShowEffect("project/Tools/tool_3/Effects/StartEffect");
    ShowEffect("project/Tools/tool_3/Effects/StartEffectText");
}

GameTool3::~GameTool3()
{
    StopSound("explorer_tool");
    StartSound("explorer_tool_end");
    MarkButton(false);
    m_pCollector->SetClickPenaltyOn(true);
    // End effects only when the time counter ran out, not when the tool is dropped while still
    // active.
    if (!IsActive()) {
        ShowEffect("project/Tools/tool_3/Effects/EndEffect");
        ShowEffect("project/Tools/tool_3/Effects/EndEffectText");
    }
}

void GameTool3::OnCollectorChanged(HOCollector & collector)
{
    MarkButton(true);
    m_pCollector = &collector;
    m_pCollector->SetClickPenaltyOn(false);
}

} // namespace TarnelCore
