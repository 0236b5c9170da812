/*
 * Wires a control into its screen's input. The mouse and touch relays subscribe to the screen's
 * sources with the control as their filter, and the control subscribes to all three of its relays.
 * The destructor undoes each subscription and clears the keyboard focus if this control holds it,
 * so the screen keeps no pointer to a destroyed relay.
 */
#include "engine/tobjects/TControl.h"

#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TParentObjectLink.h"

namespace zyn {

TControl::TControl(Screen & screen, SettingsNode & node)
    : TObject(screen, node),
      m_MouseRelay(static_cast<MouseInputEventFilter *>(this)),
      m_TouchRelay(static_cast<TouchInputEventFilter *>(this))
{
    m_KeyboardRelay.AddSink(*this);
    m_MouseRelay.AddSink(*this);
    m_TouchRelay.AddSink(*this);
    screen.GetMouseInput().AddSink(m_MouseRelay);
    screen.GetTouchInput().AddSink(m_TouchRelay);
}

TControl::~TControl()
{
    m_KeyboardRelay.RemoveSink(*this);
    m_MouseRelay.RemoveSink(*this);
    m_TouchRelay.RemoveSink(*this);
    Screen & screen = GetScreen();
    screen.GetMouseInput().RemoveSink(m_MouseRelay);
    screen.GetTouchInput().RemoveSink(m_TouchRelay);
    if (HasKeyboardFocus()) {
        screen.GetKeyboardFocus().SetFocus(nullptr);
    }
}

bool TControl::IsMouseInteractive() const
{
    if (!m_MouseInteractive) {
        return false;
    }
    // A parent that is not interactive blocks its children, whatever their own flag says.
    if (GetParent() && !GetParent()->IsParentInteractive()) {
        return false;
    }
    return IsEnabled() && !GetScreen().GetContext().GetTutorialMode().IsDisabledByTutor(*this);
}

void TControl::SetKeyboardFocus()
{
    GetScreen().GetKeyboardFocus().SetFocus(&m_KeyboardRelay);
}

bool TControl::HasKeyboardFocus() const
{
    return GetScreen().GetKeyboardFocus().GetFocus() == &m_KeyboardRelay;
}

} // namespace zyn
