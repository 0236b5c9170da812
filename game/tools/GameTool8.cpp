#include "game/tools/GameTool8.h"

#include "engine/graphics/renderer/Renderer.h"
#include "game/flow/GameState.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/tools/GameToolManager.h"

namespace TarnelCore {

GameTool8::GameTool8(GameToolManager & manager) : GameTool(manager, "tool_8")
{
    const Location * location = manager.GetGameState().FindCurrentLocation();
    m_Screen = location ? dynamic_cast<LocationScreen *>(location->GetScreen()) : nullptr;
    if (!m_Screen) {
        SetActive(false);
        return;
    }
    m_Screen->GetNightDrawer().SetNightOn(false);
    MarkButton(true);
    StartSound("flashlight");
    ShowEffect("project/Tools/tool_8/Effects/StartEffect");
}

GameTool8::~GameTool8()
{
    if (m_Screen) {
        StartSound("flashlight_end");
    }
    MarkButton(false);
}

void GameTool8::OnCollectorChanged(HOCollector & /*collector*/)
{
    if (IsActive() && m_Screen) {
        // A new task sets the night again from the location's settings just before this.
        m_Screen->GetNightDrawer().SetNightOn(false);
        MarkButton(true);
    }
}

} // namespace TarnelCore
