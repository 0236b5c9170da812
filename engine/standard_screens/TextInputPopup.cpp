/*
 * Runs a modal popup that asks for one line of text. The constructor finds the Caption text and
 * the Edit field, which the other methods use without null checks. The button and key handlers end
 * the loop with ok or cancel. The field gets keyboard focus when the popup shows and is emptied
 * once its open transition is over.
 */
#include "engine/standard_screens/TextInputPopup.h"

#include "engine/controls/TButton.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/tobjects/TObjectList.h"

namespace zyn {

TextInputPopup::TextInputPopup(GameContext & context, ProgressInfo progress)
    : TModalScreen(context, progress, TScreenSettings("project/Popups/TextInputPopup", e_TScreenType::Popup, nullptr))
{
    const TObjectList & objects = GetObjects();
    objects.GetTypedObject("Caption", m_pCaption, true);
    objects.GetTypedObject("Edit", m_pEdit, true);
}

void TextInputPopup::SetCaption(const std::string & caption) const
{
    m_pCaption->GetText().SetText(caption, false);
    m_pCaption->SetDetachedFromXml(true);
}

void TextInputPopup::SetInput(const std::string & text)
{
    m_pEdit->SetText(text);
}

std::string TextInputPopup::GetInput() const
{
    return m_pEdit->GetText();
}

void TextInputPopup::Recreate(ProgressInfo progress)
{
    // Only the caption is carried over; the text typed so far is not copied to the replacement.
    const RefCounterPtr<TextInputPopup> replacement(new TextInputPopup(GetContext(), progress));
    replacement->SetCaption(m_pCaption->GetText().GetText());
    HandleRecreate(replacement.Get());
}

void TextInputPopup::OnButtonClick(TButton & button)
{
    QuitScreenLoop(button.GetObjectName() == "OK" ? e_ModalResult::Ok : e_ModalResult::Cancel);
}

void TextInputPopup::OnKeyDown(KeyboardInput & input, e_Key key)
{
    if (key == e_Key::Escape) {
        QuitScreenLoop(e_ModalResult::Cancel);
        return;
    }
    if (key == e_Key::VirtualReturn) {
        QuitScreenLoop(e_ModalResult::Ok);
        return;
    }
    // Keys other than Escape and Return go to the base class.
    TModalScreen::OnKeyDown(input, key);
}

void TextInputPopup::OnScreenShow()
{
    TModalScreen::OnScreenShow();
    m_pEdit->SetKeyboardFocus();
}

void TextInputPopup::OnTransitionOver(ScreenTransition & transition)
{
    TModalScreen::OnTransitionOver(transition);
    if (transition.IsOpenTransition()) {
        // Runs after the open transition, so text set through SetInput before the popup opened is
        // lost.
        m_pEdit->SetText(std::string());
    }
}

} // namespace zyn
