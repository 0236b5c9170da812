/*
 * Ties a non-modal tutorial popup to a waited operation. The constructor shows the popup and
 * listens to its events, either event clears m_Open, and the destructor stops listening and closes
 * the popup by the id the manager gave it.
 */
#include "game/script/TutorialWaitedOp.h"

#include "engine/screens/ScreenManager.h"
#include "game/ui/TutorialPopup.h"

namespace TarnelCore {

TutorialWaitedOp::TutorialWaitedOp(zyn::ScreenManager & manager, TutorialPopup & popup)
    : m_pManager(&manager), m_pPopup(&popup)
{
    popup.SetMaker(GetMaker());
    manager.ShowPopup(popup, m_PopupId);
    popup.GetEvents().AddSink(*this);
}

TutorialWaitedOp::~TutorialWaitedOp()
{
    m_pPopup->GetEvents().RemoveSink(*this);
    m_pManager->ClosePopup(m_PopupId, false);
}

bool TutorialWaitedOp::IsDone() const
{
    return !m_Open && m_pManager->IsTransitionOver();
}

void TutorialWaitedOp::OnQuitScreenLoop(zyn::Screen &)
{
    m_Open = false;
}

void TutorialWaitedOp::OnScreenHide(zyn::Screen &)
{
    m_Open = false;
}

} // namespace TarnelCore
