/*
 * Switches the night drawing of the current location screen off and repeats that on each collector
 * change while active. Update does nothing, so the tool stays until the manager drops it. Without
 * a location screen it turns inactive at once.
 */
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
    // If there is no current location, or its screen is not a LocationScreen, the tool is
    // inactive. The manager then removes it after its first update round.
    m_pScreen = location ? dynamic_cast<LocationScreen *>(location->GetScreen()) : nullptr;
    if (!m_pScreen) {
        SetActive(false);
        return;
    }
    m_pScreen->GetNightDrawer().SetNightOn(false);
    MarkButton(true);
    StartSound("flashlight");
    ShowEffect("project/Tools/tool_8/Effects/StartEffect");
}

GameTool8::~GameTool8()
{
    // The end sound only for a tool that found a screen; the button is unmarked in either case.
    if (m_pScreen) {
        StartSound("flashlight_end");
    }
    MarkButton(false);
}

void GameTool8::OnCollectorChanged(HOCollector & /*collector*/)
{
    if (IsActive() && m_pScreen) {
        // A new task sets the night again from the location's settings just before this.
        m_pScreen->GetNightDrawer().SetNightOn(false);
        MarkButton(true);
    }
}

} // namespace TarnelCore
