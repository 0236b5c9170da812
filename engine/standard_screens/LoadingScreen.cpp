/*
 * Draws the loading screen's progress bar. The constructor finds the two optional sprites and
 * keeps the full one drawn above the empty one. SetProgress clamps the value and, throttled by
 * m_LastRedraw, asks the context to redraw. Each frame, CalcScene clips the full sprite to the
 * progress.
 */
#include "engine/standard_screens/LoadingScreen.h"

#include "engine/graphics/timing/GraphicsTime.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/CursorManager.h"
#include "engine/screens/GameContext.h"
#include "engine/tobjects/TObjectList.h"

#include <algorithm>
#include <cmath>

namespace zyn {

LoadingScreen::LoadingScreen(GameContext & context, ProgressInfo progress, const XmlPath & path)
    : TScreen(context, progress, TScreenSettings(path, e_TScreenType::Screen, nullptr)),
      m_Direction(StringToProgressBarDirection(GetObjectNode().GetString("ProgressDirection", std::string())))
{
    TObjectList & objects = GetObjects();
    objects.GetTypedObject("ProgressBarEmpty", m_pEmpty, false);
    objects.GetTypedObject("ProgressBarFull", m_pFull, false);
    // The filling is drawn over the background.
    objects.EnsureZOrder(m_pEmpty.Get(), m_pFull.Get());
    // No colour in the description means an opaque black background.
    if (GetBackgroundColor() == Color::NoColor()) {
        SetBackgroundColor(Color(0, 0, 0, 255));
    }
}

void LoadingScreen::SetProgress(float value)
{
    // A share computed from an empty step count is no number; the bar keeps what it showed
    // rather than clip its picture by an undefined width.
    if (std::isnan(value)) {
        return;
    }
    // Example: 1.3 becomes 1 and -0.2 becomes 0.
    m_Progress = std::max(std::min(value, 1.0f), 0.0f);
    const double now = GetGraphicsTime();
    // Example: after a redraw at 2.00 s, progress 0.4 at 2.05 s is stored but not redrawn, while
    // at 2.12 s it is redrawn. The values 0 and 1 always redraw.
    if (m_Progress != 0.0f && m_Progress != 1.0f && now - m_LastRedraw < c_RedrawInterval) {
        return;
    }
    m_LastRedraw = now;
    GetContext().FireRerender(static_cast<float>(c_RedrawInterval));
}

void LoadingScreen::Recreate(ProgressInfo progress)
{
    const RefCounterPtr<LoadingScreen> replacement(
        new LoadingScreen(GetContext(), progress, GetObjectNode().GetPath()));
    HandleRecreate(replacement.Get());
}

void LoadingScreen::CalcScene()
{
    if (!GetContext().IsGameLoopRunning()) {
        // Leaves the frame by exception when the game loop has stopped.
        throw impl::QuitException();
    }
    if (m_pFull) {
        // The full sprite is shown from 0 to the progress along the configured direction.
        MakeProgressBarEx(m_Direction, 0.0f, m_Progress, *m_pFull->GetSprite());
    }
    GetCursorManager().SetCursor(e_Cursor::System, std::string());
    TScreen::CalcScene();
}

} // namespace zyn
