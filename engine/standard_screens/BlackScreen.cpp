/*
 * Each frame sets the system cursor and clears the scene to opaque black; its loop ends as soon as
 * it is shown, so showing it returns right away.
 */
#include "engine/standard_screens/BlackScreen.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/CursorManager.h"

namespace zyn {

void BlackScreen::CalcScene()
{
    Screen::CalcScene();
    GetCursorManager().SetCursor(e_Cursor::System, std::string());
}

void BlackScreen::RenderScene()
{
    StampZPosition();
    GetRenderer().ClearScene(Color(0, 0, 0, 255));
}

void BlackScreen::OnScreenShow()
{
    QuitScreenLoop();
}

} // namespace zyn
