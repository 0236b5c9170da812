#include "game/script/TutorialWaitedOp.h"

#include "engine/screens/ScreenManager.h"
#include "game/ui/TutorialPopup.h"

namespace TarnelCore {

TutorialWaitedOp::TutorialWaitedOp(zyn::ScreenManager & manager, TutorialPopup & popup)
    : m_Manager(&manager), m_Popup(&popup)
{
    manager.ShowPopup(popup, m_PopupId);
    popup.GetEvents().AddSink(*this);
}

TutorialWaitedOp::~TutorialWaitedOp()
{
    m_Popup->GetEvents().RemoveSink(*this);
    m_Manager->ClosePopup(m_PopupId, false);
}

bool TutorialWaitedOp::IsDone() const
{
    return !m_Open && m_Manager->IsTransitionOver();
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
