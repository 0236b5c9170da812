/*
 * Builds a push button from its settings node around a button core, which owns the look, hit
 * testing and input handling. The button registers as the core's event sink and turns core
 * callbacks into its own signals, checking that it is enabled first. An optional caption follows
 * the core's animation on each state change, frame and render. With a caption, the look and the
 * caption's text are joined into one graphic that GetGraphic returns. The flag setters change the
 * core and then re-evaluate the state, so the look changes at once.
 */
#include "engine/controls/TButton.h"

#include "engine/runtime/FrameworkLog.h"
#include "engine/screens/Screen.h"

namespace zyn {

TButton::TButton(Screen & screen, SettingsNode & node) : TControl(screen, node)
{
    // The theme is loaded before the core, which is built on it. The caption comes after the core
    // because its frame size and first look are read from the core's animation.
    const RefCounterPtr<impl::TButtonTheme> theme = LoadButtonTheme(node, std::string(), screen);
    m_pCore = impl::TButtonCore::CreateForOwner("TButton", *this, GetMouseInput(), GetTouchInput(), *theme,
                                                LoadCoreMask(*theme, node).Get());
    // These setters run before AddSink, so the state changes they cause are not signalled back to
    // this button. GetGraphic is still the bare animation here.
    SetAlpha(node.GetFloat("Alpha", 1.0f), e_ValueTerm::Term0);
    SetGrayed(node.GetValue<bool>("Grayed", false));
    SetDepressed(node.GetValue<bool>("Depressed", false));
    m_pCore->AddSink(*this);
    RefCounterPtr<SettingsNode> captionNode;
    if (node.GetChild("Caption", false, captionNode)) {
        m_pCaption = new impl::TButtonCaption(screen, *captionNode, *this, PointT<float>(GetWidth(), GetHeight()));
        UpdateCaption(false);
        // From here on, GetGraphic returns the composition instead of the animation.
        m_pComposition = new CapableGraphicComposition(m_pCore->GetAnimation(), m_pCaption->GetText().GetText());
    }
}

TButton::~TButton()
{
    // Clears the placement censor and removes this button as a sink, so a core kept alive by
    // another reference does not call back into it.
    m_pCore->ReleaseOwner(*this);
}

float TButton::GetWidth() const
{
    // This is the normal texture's size whatever the current state; the caption frame is sized
    // from it.
    return static_cast<float>(m_pCore->GetAnimation().GetTheme().GetNormalTexture().GetUserWidth());
}

float TButton::GetHeight() const
{
    return static_cast<float>(m_pCore->GetAnimation().GetTheme().GetNormalTexture().GetUserHeight());
}

RefCounterPtr<TText> TButton::GetCaption() const
{
    return m_pCaption ? &m_pCaption->GetText() : nullptr;
}

void TButton::SetCaptionFont(e_TButtonState state, BitmapFont * font)
{
    if (m_pCaption) {
        m_pCaption->SetStateFont(state, font);
        UpdateCaption(false);
    }
}

void TButton::UpdateCaption(bool crossFade)
{
    if (m_pCaption) {
        m_pCaption->Update(m_pCore->GetAnimation(), crossFade);
    }
}

void TButton::SetCoreFlag(void (impl::TButtonCore::*setter)(bool), bool (impl::TButtonCore::*getter)() const,
                          bool value)
{
    // An unchanged value returns early, with no re-evaluation and no signal. Otherwise the flag is
    // set and the state is recomputed from the current mouse position.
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
    // Disappearing outranks every other state in the core's evaluation, so the immediate
    // re-evaluation switches the look to it.
    m_pCore->SetDisappeared(true);
    m_pCore->UpdateMouseOver();
}

void TButton::SetAlpha(float alpha, e_ValueTerm term)
{
    // GetGraphic returns either the composition or the animation; the cast treats both as capable
    // graphics.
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
    // Theme and mask reload only for a localized source. The caption reloads its fonts and text in
    // every case, then takes its state's look again without a cross-fade.
    if (IsLocalizedSource(GetObjectNode())) {
        const RefCounterPtr<impl::TButtonTheme> theme = LoadButtonTheme(GetObjectNode(), std::string(), GetScreen());
        impl::TButtonAnimation & animation = m_pCore->GetAnimation();
        animation.SetTheme(*theme);
        animation.UpdateSprite(false);
        m_pCore->SetCoreMask(LoadCoreMask(*theme, GetObjectNode()).Get());
    }
    if (m_pCaption) {
        m_pCaption->UpdateLocalizedResources();
        UpdateCaption(false);
    }
}

RefCounterPtr<TObject> TButton::Clone() const
{
    // A clone reads the same node again, so changes made at run time, such as grayed or a replaced
    // caption font, are not carried over.
    return new TButton(GetScreen(), GetObjectNode());
}

void TButton::CalcScene(float dt)
{
    m_pCore->CalcScene(dt);
    if (m_pCaption) {
        m_pCaption->CalcScene(m_pCore->GetAnimation(), dt);
    }
}

void TButton::Render()
{
    m_pCore->GetAnimation().Render();
    if (m_pCaption) {
        m_pCaption->Render();
    }
}

Graphic * TButton::GetGraphic() const
{
    if (m_pComposition) {
        return m_pComposition.Get();
    }
    return &m_pCore->GetAnimation();
}

void TButton::GetParentObjectRect(RectT<float> & rect) const
{
    rect = m_pCore->GetAnimation().GetPlacementRect(true);
}

void TButton::OnButtonCoreStateChanged(impl::TButtonCore &, e_TButtonState state)
{
    // The caption follows the state even on a disabled button, keeping it in step with the look;
    // only the outward signal is skipped.
    UpdateCaption(true);
    if (!IsEnabled()) {
        return;
    }
    // Holds the button alive in case a listener releases it during the signal.
    const RefCounterPtr<TButton> self(this);
    Signal(&TButtonEventSink::OnButtonStateChanged, *this, state);
}

void TButton::OnButtonCoreClickEx(impl::TButtonCore &, e_MouseButton button)
{
    if (!IsEnabled()) {
        return;
    }
    // For example, a grayed left click logs "TButton click. Mouse: <button name>. Grayed. Id:
    // <node path>".
    std::string line = "TButton click. Mouse: " + MouseInput::GetButtonName(button);
    if (IsGrayed()) {
        line += ". Grayed";
    }
    WriteFrameworkRecord(e_LogRecord::Info, line + ". Id: " + GetObjectNode().GetPath().String());
    const RefCounterPtr<TButton> self(this);
    // OnButtonClickEx goes out even for a grayed button. Left and right clicks of an active button
    // then also send their own signal, and any other button sends nothing more.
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
    // A button disabled while held down does not go on reporting long presses.
    if (!IsEnabled()) {
        return;
    }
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
