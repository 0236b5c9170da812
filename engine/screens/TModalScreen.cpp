/*
 * Runs a described screen in a loop that ends with an answer. Input and window events become a
 * ModalResult, which is stored in m_Result before the inherited loop is ended. OnInitScreenLoop
 * empties that result for each new loop. m_Pressed tracks presses heard by this screen, so only a
 * release that follows such a press can count as an outside click.
 */
#include "engine/screens/TModalScreen.h"

#include "engine/runtime/StringUtils.h"
#include "engine/screens/GameContext.h"
#include "engine/controls/TButton.h"

#include <algorithm>

namespace zyn {

TModalScreen::TModalScreen(GameContext & context, ProgressInfo progress, const TScreenSettings & settings)
    : TScreen(context, progress, settings)
{
    const SettingsNode & node = GetObjectNode();
    SplitString(node.GetString("CustomQuitMessages", std::string()), m_QuitMessages, ',');
    // Only a screen that some window message ends listens to the window.
    if (!m_QuitMessages.empty()) {
        ListenToWindow();
    }
    m_CloseOnOutsideClick = node.GetValue("CloseOnOutsideClick", true);
}

TModalScreen::~TModalScreen()
{
    // Only a screen that subscribed unsubscribes, so a screen without quit messages never touches
    // the window's sink list.
    if (m_ListensToWindow) {
        GetWindow().RemoveSink(*this);
    }
}

void TModalScreen::ListenToWindow()
{
    if (!m_ListensToWindow) {
        GetWindow().AddSink(*this);
        m_ListensToWindow = true;
    }
}

bool TModalScreen::IsCustomQuitMessage(const std::string & message) const
{
    return std::find(m_QuitMessages.begin(), m_QuitMessages.end(), message) != m_QuitMessages.end();
}

void TModalScreen::Recreate(ProgressInfo progress)
{
    const RefCounterPtr<TModalScreen> replacement(
        new TModalScreen(GetContext(), progress, CloneScreenSettings()));
    HandleRecreate(replacement.Get());
}

void TModalScreen::OnInitScreenLoop(bool continued)
{
    TScreen::OnInitScreenLoop(continued);
    // Each loop starts without an answer, so a result left from an earlier loop on this screen is
    // not read again.
    m_Result = ModalResult();
}

void TModalScreen::QuitScreenLoop(const ModalResult & result)
{
    // The answer is stored before the loop ends, because the code that ran the loop reads it
    // afterwards.
    m_Result = result;
    TScreen::QuitScreenLoop();
}

void TModalScreen::HandleUnknownButtonClick(TButton & button)
{
    QuitScreenLoop(ModalResult(button.GetObjectName()));
}

void TModalScreen::HandleOutsideMouseClick(const MouseInputButtonEvent &)
{
    if (GetTScreenSettings().GetTScreenType() == e_TScreenType::Popup && m_CloseOnOutsideClick) {
        QuitScreenLoop(e_ModalResult::Cancel);
    }
}

void TModalScreen::OnKeyDown(KeyboardInput &, e_Key key)
{
    if (key == e_Key::Escape) {
        QuitScreenLoop(e_ModalResult::Cancel);
    }
}

void TModalScreen::OnButtonClick(TButton & button)
{
    HandleUnknownButtonClick(button);
}

void TModalScreen::OnWindowCustomMessage(Window &, const std::string & message)
{
    if (IsCustomQuitMessage(message)) {
        QuitScreenLoop(ModalResult(message));
    }
}

void TModalScreen::OnMouseButtonDown(MouseInput &, const MouseInputButtonEvent &)
{
    m_Pressed = true;
}

void TModalScreen::OnMouseButtonUp(MouseInput & input, const MouseInputButtonEvent & event)
{
    // A release counts only after a press heard by this screen. The flag is cleared either way, so
    // the next release needs a new press.
    const bool outside = m_Pressed && IsOutsideClick(input.GetMousePosition(), event.GetHitTestInfo());
    m_Pressed = false;
    if (outside) {
        HandleOutsideMouseClick(event);
    }
}

void TModalScreen::OnTouchesBegan(TouchInput &, const std::vector<TouchInfo> &)
{
    m_Pressed = true;
}

void TModalScreen::OnTouchesEnded(TouchInput &, const std::vector<TouchInfo> & touches)
{
    // Taken now: an answer may end the loop, and the next loop starts unpressed.
    const bool pressed = m_Pressed;
    m_Pressed = false;
    for (const TouchInfo & touch : touches) {
        // Only touches that have ended are checked, and only when a press was heard. Each touch is
        // tested at its own hit-test position.
        if (touch.GetTouchPhase() != e_TouchPhase::Ended || !pressed) {
            continue;
        }
        const MouseHitTestInfo & hitTest = touch.GetHitTestInfo();
        if (IsOutsideClick(hitTest.GetMousePosition(), hitTest)) {
            HandleOutsideMouseClick(MouseInputButtonEvent(e_MouseButton::Left, hitTest));
        }
    }
}

bool TModalScreen::IsOutsideClick(const PointT<int> & windowPosition, const MouseHitTestInfo & hitTest) const
{
    // A release on any object, which has a non-zero z position, is never outside, even where that
    // object lies beyond the screen's rectangle.
    if (hitTest.GetZPosition() != ObjectZPosition(0, 0, 0)) {
        return false;
    }
    RectT<float> rect;
    GetScreenRect(rect);
    return !rect.Contains(GetCoordConv().WindowToWorld(windowPosition));
}

} // namespace zyn
