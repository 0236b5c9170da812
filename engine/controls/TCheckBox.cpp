/*
 * Wires a check box to a button core: it loads the checked and unchecked looks, creates the core
 * showing the unchecked look, and listens for its clicks. A left click on an enabled, ungrayed box
 * first asks the listeners and then toggles. SetChecked swaps the shown look and signals the
 * change. A localization reload refreshes both looks and the core mask.
 */
#include "engine/controls/TCheckBox.h"

namespace zyn {

TCheckBox::TCheckBox(Screen & screen, SettingsNode & node) : TControl(screen, node)
{
    // The looks must exist before the core, which needs the unchecked look and a mask sized by the
    // checked one; m_Checked starts false, matching the unchecked look.
    LoadThemes();
    // Both looks fall back to one mask, of the checked look's frame size.
    m_pCore = impl::TButtonCore::CreateForOwner("TCheckBox", *this, GetMouseInput(), GetTouchInput(),
                                                *m_pUncheckedTheme, LoadCoreMask(*m_pCheckedTheme, node).Get());
    m_pCore->AddSink(*this);
}

TCheckBox::~TCheckBox()
{
    m_pCore->ReleaseOwner(*this);
}

void TCheckBox::LoadThemes()
{
    m_pCheckedTheme = LoadButtonTheme(GetObjectNode(), "_true", GetScreen());
    m_pUncheckedTheme = LoadButtonTheme(GetObjectNode(), "_false", GetScreen());
}

void TCheckBox::ShowValueTheme()
{
    impl::TButtonAnimation & animation = m_pCore->GetAnimation();
    animation.SetTheme(m_Checked ? *m_pCheckedTheme : *m_pUncheckedTheme);
    animation.UpdateSprite(false);
}

void TCheckBox::SetChecked(bool checked)
{
    // Setting the current value signals nothing.
    if (checked == m_Checked) {
        return;
    }
    m_Checked = checked;
    ShowValueTheme();
    // Keeps the box alive while listeners run, even if one of them releases it.
    const RefCounterPtr<TCheckBox> self(this);
    Signal(&TCheckBoxEventSink::OnCheckBoxChange, *this);
}

void TCheckBox::SetGrayed(bool grayed)
{
    if (grayed == m_pCore->IsGrayed()) {
        return;
    }
    m_pCore->SetGrayed(grayed);
    // Re-evaluates the core's state so that the grayed look shows without waiting for mouse
    // movement.
    m_pCore->UpdateMouseOver();
}

void TCheckBox::UpdateLocalizedResources()
{
    if (!IsLocalizedSource(GetObjectNode())) {
        return;
    }
    LoadThemes();
    // The mask is reloaded because the new checked look may have a different frame size.
    m_pCore->SetCoreMask(LoadCoreMask(*m_pCheckedTheme, GetObjectNode()).Get());
    ShowValueTheme();
}

RefCounterPtr<TObject> TCheckBox::Clone() const
{
    // Builds a fresh box from the node, so the clone starts unchecked whatever this box's value
    // is.
    return new TCheckBox(GetScreen(), GetObjectNode());
}

void TCheckBox::OnButtonCoreClickEx(impl::TButtonCore &, e_MouseButton button)
{
    if (!IsEnabled() || m_pCore->IsGrayed() || button != e_MouseButton::Left) {
        return;
    }
    const RefCounterPtr<TCheckBox> self(this);
    // Starts allowed; any listener can clear it to veto the toggle.
    bool allow = true;
    Signal(&TCheckBoxEventSink::OnCheckBoxWantChange, *this, &allow);
    if (allow) {
        SetChecked(!m_Checked);
    }
}

namespace impl {

void TCheckBoxFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const
{
    out = new TCheckBox(screen, node);
}

} // namespace impl
} // namespace zyn
