#pragma once

#include "engine/controls/TEdit.h"
#include "engine/screens/TModalScreen.h"
#include "engine/tobjects/TText.h"

#include <string>

namespace zyn {

// A small modal popup that asks for one line of text: a caption ("Caption", TText) and an
// edit field ("Edit", TEdit), both required, described at "project/Popups/TextInputPopup".
// "OK" and Return answer ok; Escape and every other button answer cancel. The field is emptied
// when the popup has opened, so every question starts from an empty field.
class TextInputPopup : public TModalScreen {
public:
    TextInputPopup(GameContext & context, ProgressInfo progress);

    // The caption is the caller's text from now on, kept through language changes.
    void SetCaption(const std::string & caption) const;
    void SetInput(const std::string & text);
    std::string GetInput() const;

    void Recreate(ProgressInfo progress) override;
    void OnButtonClick(TButton & button) override;
    void OnKeyDown(KeyboardInput & input, e_Key key) override;

protected:
    void OnScreenShow() override;
    void OnTransitionOver(ScreenTransition & transition) override;

private:
    RefCounterPtr<TText> m_pCaption;
    RefCounterPtr<TEdit> m_pEdit;
};

} // namespace zyn
