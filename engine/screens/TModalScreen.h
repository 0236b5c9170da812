#pragma once

#include "engine/screens/ModalResult.h"
#include "engine/screens/TScreen.h"
#include "engine/shell/Window.h"

#include <string>
#include <vector>

namespace zyn {

class TButton;

// A described screen run in a nested loop that ends with a result: Escape and a press and
// release outside a popup answer cancel, a button the screen class does not handle answers
// its name, and a window message listed in "CustomQuitMessages" answers that message.
class TModalScreen : public TScreen, public WindowEventSink {
public:
    TModalScreen(GameContext & context, ProgressInfo progress, const TScreenSettings & settings);
    ~TModalScreen() override;

    // The replacement is a modal screen too, so that a loop running on this one can still
    // be answered.
    void Recreate(ProgressInfo progress) override;

    // Read by the code that ran the loop once it has ended.
    virtual ModalResult GetModalResult() const { return m_Result; }
    // Stores the answer and ends the loop; the inherited overload ends it without an answer.
    virtual void QuitScreenLoop(const ModalResult & result);
    using TScreen::QuitScreenLoop;
    // Answers the button's object name.
    virtual void HandleUnknownButtonClick(TButton & button);
    // A popup that closes on outside clicks answers cancel; a full screen ignores them.
    virtual void HandleOutsideMouseClick(const MouseInputButtonEvent & event);

    void OnKeyDown(KeyboardInput & input, e_Key key) override;
    void OnMouseButtonDown(MouseInput & input, const MouseInputButtonEvent & event) override;
    void OnMouseButtonUp(MouseInput & input, const MouseInputButtonEvent & event) override;
    void OnTouchesBegan(TouchInput & input, const std::vector<TouchInfo> & touches) override;
    void OnTouchesEnded(TouchInput & input, const std::vector<TouchInfo> & touches) override;
    // Screen classes handle the buttons they know and pass the others here.
    void OnButtonClick(TButton & button) override;
    void OnWindowCustomMessage(Window & window, const std::string & message) override;

protected:
    void OnInitScreenLoop(bool continued) override;
    // Subscribes to the game window's events, once, until the screen goes.
    void ListenToWindow();
    // Whether the message is listed in "CustomQuitMessages".
    bool IsCustomQuitMessage(const std::string & message) const;

private:
    // A release at a window position that hit no object and lies outside the screen.
    bool IsOutsideClick(const PointT<int> & windowPosition, const MouseHitTestInfo & hitTest) const;

    std::vector<std::string> m_QuitMessages;
    ModalResult m_Result;
    bool m_Pressed = false;
    bool m_CloseOnOutsideClick = true;
    bool m_ListensToWindow = false;
};

} // namespace zyn
