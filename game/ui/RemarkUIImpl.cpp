/*
 * Defers every bubble change to CalcScene. ShowText only stores the pending line. The next frame
 * first opens a new popup for it, closing any shown one, and then carries out a close request.
 */
#include "game/ui/RemarkUIImpl.h"

#include "engine/screens/ScreenManager.h"

namespace TarnelCore {

RemarkUIImpl::RemarkUIImpl(zyn::ScreenManager & manager, zyn::ProgressInfo progress)
    : m_pManager(&manager),
      m_pTemplate(new RemarkMessageScreen(manager.GetContext(), progress, zyn::XmlPath(c_TemplatePath)))
{
}

RemarkUIImpl::~RemarkUIImpl()
{
    CloseShown();
}

void RemarkUIImpl::ShowText(const std::string & text, const std::string & face, const std::string & font,
                            const std::string & sound)
{
    m_PendingText = text;
    m_PendingFace = face;
    m_PendingFont = font;
    m_PendingSound = sound;
    // A new text cancels an earlier close request, so a close followed by a show in one frame
    // still shows the new line.
    m_CloseRequested = false;
}

void RemarkUIImpl::SetHidden(bool hidden)
{
    m_Hidden = hidden;
    if (m_pShown) {
        m_pShown->SetHidden(hidden);
    }
}

bool RemarkUIImpl::IsShowing() const
{
    // A pending text counts as showing even before its popup exists.
    if (!m_PendingText.empty()) {
        return true;
    }
    return !m_CloseRequested && !m_ShownId.IsFree() && m_pManager->IsPopupShown(m_ShownId);
}

zyn::RectT<float> RemarkUIImpl::GetRect() const
{
    zyn::RectT<float> rect(0.0f, 0.0f, 0.0f, 0.0f);
    if (m_pShown) {
        m_pShown->GetScreenRect(rect);
    }
    return rect;
}

void RemarkUIImpl::CalcScene(float)
{
    ShowPending();
    // ShowPending skips while a close is asked for, so a line that is shown and closed in the same
    // frame is dropped here unseen.
    if (m_CloseRequested) {
        m_CloseRequested = false;
        m_PendingText.clear();
        CloseShown();
    }
}

void RemarkUIImpl::Reset()
{
    RequestClose();
    CalcScene(0.0f);
}

void RemarkUIImpl::ShowPending()
{
    if (m_PendingText.empty() || m_CloseRequested) {
        return;
    }
    CloseShown();
    m_pShown = RemarkMessageScreen::Create(m_PendingFace, m_PendingFont, *m_pTemplate, m_PendingText, m_PendingSound)
                  .Get();
    // The hidden state is kept across bubbles, so a new bubble opens hidden while the channel is
    // hidden.
    m_pShown->SetHidden(m_Hidden);
    m_pManager->ShowPopup(*m_pShown, m_ShownId);
    m_PendingText.clear();
    m_CloseRequested = false;
}

void RemarkUIImpl::CloseShown()
{
    if (!m_ShownId.IsFree()) {
        m_pManager->ClosePopup(m_ShownId, true);
    }
    m_ShownId.SetFree();
    m_pShown = nullptr;
}

} // namespace TarnelCore
