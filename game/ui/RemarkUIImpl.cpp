#include "game/ui/RemarkUIImpl.h"

#include "engine/screens/ScreenManager.h"

namespace TarnelCore {

RemarkUIImpl::RemarkUIImpl(zyn::ScreenManager & manager, zyn::ProgressInfo progress)
    : m_Manager(&manager),
      m_Template(new RemarkMessageScreen(manager.GetContext(), progress, zyn::XmlPath(c_TemplatePath)))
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
    m_CloseRequested = false;
}

void RemarkUIImpl::SetHidden(bool hidden)
{
    m_Hidden = hidden;
    if (m_Shown) {
        m_Shown->SetHidden(hidden);
    }
}

bool RemarkUIImpl::IsShowing() const
{
    if (!m_PendingText.empty()) {
        return true;
    }
    return !m_CloseRequested && !m_ShownId.IsFree() && m_Manager->IsPopupShown(m_ShownId);
}

zyn::RectT<float> RemarkUIImpl::GetRect() const
{
    zyn::RectT<float> rect(0.0f, 0.0f, 0.0f, 0.0f);
    if (m_Shown) {
        m_Shown->GetScreenRect(rect);
    }
    return rect;
}

void RemarkUIImpl::CalcScene(float)
{
    ShowPending();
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
    m_Shown = RemarkMessageScreen::Create(m_PendingFace, m_PendingFont, *m_Template, m_PendingText, m_PendingSound)
                  .Get();
    m_Shown->SetHidden(m_Hidden);
    m_Manager->ShowPopup(*m_Shown, m_ShownId);
    m_PendingText.clear();
    m_CloseRequested = false;
}

void RemarkUIImpl::CloseShown()
{
    if (!m_ShownId.IsFree()) {
        m_Manager->ClosePopup(m_ShownId, true);
    }
    m_ShownId.SetFree();
    m_Shown = nullptr;
}

} // namespace TarnelCore
