#include "engine/controls/TButton.h"

#include "engine/runtime/FrameworkLog.h"
#include "engine/screens/Screen.h"

namespace zyn {

TButton::TButton(Screen & screen, SettingsNode & node) : TControl(screen, node)
{
    const RefCounterPtr<impl::TButtonTheme> theme = LoadButtonTheme(node, std::string(), screen);
    m_pCore = impl::TButtonCore::CreateForOwner("TButton", *this, GetMouseInput(), GetTouchInput(), *theme,
                                                LoadCoreMask(*theme, node).Get());
    SetAlpha(node.GetFloat("Alpha", 1.0f), e_ValueTerm::Term0);
    SetGrayed(node.GetValue<bool>("Grayed", false));
    SetDepressed(node.GetValue<bool>("Depressed", false));
    m_pCore->AddSink(*this);
}

TButton::~TButton()
{
    m_pCore->ReleaseOwner(*this);
}

float TButton::GetWidth() const
{
    return static_cast<float>(m_pCore->GetAnimation().GetTheme().GetNormalTexture().GetUserWidth());
}

float TButton::GetHeight() const
{
    return static_cast<float>(m_pCore->GetAnimation().GetTheme().GetNormalTexture().GetUserHeight());
}

void TButton::SetCoreFlag(void (impl::TButtonCore::*setter)(bool), bool (impl::TButtonCore::*getter)() const,
                          bool value)
{
    if ((*m_pCore.*getter)() == value) {
        return;
    }
    (*m_pCore.*setter)(value);
    m_pCore->UpdateMouseOver();
}

void TButton::SetGrayed(bool grayed)
{
    SetCoreFlag(&impl::TButtonCore::SetGrayed, &impl::TButtonCore::IsGrayed, grayed);
}

void TButton::SetDepressed(bool depressed)
{
    SetCoreFlag(&impl::TButtonCore::SetDepressed, &impl::TButtonCore::IsDepressed, depressed);
}

void TButton::SetMouseOver(bool highlighted)
{
    SetCoreFlag(&impl::TButtonCore::SetHighlighted, &impl::TButtonCore::IsHighlighted, highlighted);
}

void TButton::Disappear()
{
    m_pCore->SetDisappeared(true);
    m_pCore->UpdateMouseOver();
}

void TButton::SetAlpha(float alpha, e_ValueTerm term)
{
    static_cast<CapableGraphic *>(GetGraphic())->SetAlpha(alpha, term);
}

float TButton::GetAlpha(e_ValueTerm term) const
{
    return static_cast<CapableGraphic *>(GetGraphic())->GetAlpha(term);
}

void TButton::RenderInvisible()
{
    impl::TButtonAnimation & animation = m_pCore->GetAnimation();
    if (animation.IsVisible()) {
        animation.UpdateZPosition(GetScreen().GetRenderer());
    }
}

void TButton::UpdateLocalizedResources()
{
    if (!IsLocalizedSource(GetObjectNode())) {
        return;
    }
    const RefCounterPtr<impl::TButtonTheme> theme = LoadButtonTheme(GetObjectNode(), std::string(), GetScreen());
    impl::TButtonAnimation & animation = m_pCore->GetAnimation();
    animation.SetTheme(*theme);
    animation.UpdateSprite(false);
    m_pCore->SetCoreMask(LoadCoreMask(*theme, GetObjectNode()).Get());
}

RefCounterPtr<TObject> TButton::Clone() const
{
    return new TButton(GetScreen(), GetObjectNode());
}

void TButton::CalcScene(float dt)
{
    m_pCore->CalcScene(dt);
}

void TButton::Render()
{
    m_pCore->GetAnimation().Render();
}

Graphic * TButton::GetGraphic() const
{
    return &m_pCore->GetAnimation();
}

void TButton::GetParentObjectRect(RectT<float> & rect) const
{
    rect = m_pCore->GetAnimation().GetPlacementRect(true);
}

void TButton::OnButtonCoreStateChanged(impl::TButtonCore &, e_TButtonState state)
{
    if (!IsEnabled()) {
        return;
    }
    const RefCounterPtr<TButton> self(this);
    Signal(&TButtonEventSink::OnButtonStateChanged, *this, state);
}

void TButton::OnButtonCoreClickEx(impl::TButtonCore &, e_MouseButton button)
{
    if (!IsEnabled()) {
        return;
    }
    std::string line = "TButton click. Mouse: " + MouseInput::GetButtonName(button);
    if (IsGrayed()) {
        line += ". Grayed";
    }
    WriteFrameworkRecord(e_LogRecord::Info, line + ". Id: " + GetObjectNode().GetPath().String());
    const RefCounterPtr<TButton> self(this);
    Signal(&TButtonEventSink::OnButtonClickEx, *this, button);
    if (IsGrayed()) {
        return;
    }
    if (button == e_MouseButton::Left) {
        Signal(&TButtonEventSink::OnButtonClick, *this);
    } else if (button == e_MouseButton::Right) {
        Signal(&TButtonEventSink::OnButtonRightClick, *this);
    }
}

void TButton::OnButtonCoreLongPress(impl::TButtonCore &)
{
    const RefCounterPtr<TButton> self(this);
    Signal(&TButtonEventSink::OnButtonLongPress, *this);
}

namespace impl {

void TButtonFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const
{
    out = new TButton(screen, node);
}

} // namespace impl
} // namespace zyn
