/*
 * Keeps child screens in a ScreenList built over this screen and forwards activation, calculation,
 * offscreen drawing, drawing and custom messages to it. Children are calculated before this
 * screen's own objects, while offscreen drawing and custom messages reach only the children.
 */
#include "engine/screens/TCompositeScreen.h"

namespace zyn {

TCompositeScreen::TCompositeScreen(GameContext & context, ProgressInfo progress, const TScreenSettings & settings)
    : TScreen(context, progress, settings), m_pScreens(new ScreenList(*this))
{
}

TCompositeScreen::TCompositeScreen(GameContext & context, ProgressInfo progress, const TScreenSettings & settings,
                                   const std::vector<ScreenRefCounterPtr<Screen>> & screens)
    : TScreen(context, progress, settings), m_pScreens(new ScreenList(*this, screens))
{
}

TCompositeScreen::~TCompositeScreen()
{
    m_pScreens->Clear();
}

void TCompositeScreen::SetActive(bool active)
{
    TScreen::SetActive(active);
    m_pScreens->SetActive(active);
}

void TCompositeScreen::CalcScene()
{
    m_pScreens->CalcScene();
    TScreen::CalcScene();
}

void TCompositeScreen::RenderOffscreen()
{
    m_pScreens->RenderOffscreen();
}

void TCompositeScreen::RenderScene()
{
    // With m_ThisOnTop true, which is the default, the children are drawn first and this screen's
    // background and objects cover them.
    if (!m_ThisOnTop) {
        TScreen::RenderScene();
    }
    m_pScreens->RenderScene();
    if (m_ThisOnTop) {
        TScreen::RenderScene();
    }
}

void TCompositeScreen::OnCustomMessage(const std::string & message)
{
    m_pScreens->SendCustomMessage(message);
}

} // namespace zyn
