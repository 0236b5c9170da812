/*
 * Presents one ScreenList as a single screen by forwarding activity, transparency, recreation,
 * calculation, drawing and custom messages to it. The list is made with the composite as its owner
 * and is emptied when the composite is destroyed.
 */
#include "engine/screens/CompositeScreen.h"

namespace zyn {

CompositeScreen::CompositeScreen(GameContext & context) : Screen(context), m_pScreens(new ScreenList(*this))
{
}

CompositeScreen::CompositeScreen(GameContext & context, const std::vector<ScreenRefCounterPtr<Screen>> & screens)
    : Screen(context), m_pScreens(new ScreenList(*this, screens))
{
}

CompositeScreen::~CompositeScreen()
{
    m_pScreens->Clear();
}

void CompositeScreen::SetActive(bool active)
{
    m_pScreens->SetActive(active);
    // The composite's own flag is set only after every child has followed.
    Screen::SetActive(active);
}

bool CompositeScreen::IsTransparent() const
{
    return m_pScreens->IsTransparent();
}

void CompositeScreen::Recreate(ProgressInfo progress)
{
    m_pScreens->Recreate(progress);
}

void CompositeScreen::CalcScene()
{
    m_pScreens->CalcScene();
}

void CompositeScreen::RenderOffscreen()
{
    m_pScreens->RenderOffscreen();
}

void CompositeScreen::RenderScene()
{
    m_pScreens->RenderScene();
    StampZPosition();
}

void CompositeScreen::OnCustomMessage(const std::string & message)
{
    m_pScreens->SendCustomMessage(message);
}

} // namespace zyn
