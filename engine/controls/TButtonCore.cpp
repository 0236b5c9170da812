/*
 * Runs the input and state logic shared by button-like controls. The core listens to the screen,
 * mouse and touch sources from construction until destruction, and answers hit tests with the
 * animation's z position. Each event recomputes the state from the disappeared, grayed,
 * under-pointer, depressed and highlighted conditions, in that priority. A state change goes to
 * the animation, is signalled to the core's sinks and starts or stops the mouse-over sound. A
 * release at the look's own z position signals a click. CreateForOwner also loads the sounds and
 * placement from the owner's node.
 */
#include "engine/controls/TButtonCore.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/screens/CursorManager.h"
#include "engine/screens/Screen.h"
#include "engine/shell/Window.h"
#include "engine/tobjects/TControl.h"
#include "engine/tobjects/TObjectPlacement.h"
#include "engine/tobjects/TSound.h"
#include "engine/tobjects/TParentObjectLink.h"

namespace zyn::impl {

namespace {

// Below this combined alpha a control is taken as invisible: it neither hits nor reacts.
constexpr float c_MinimumAlpha = 0.05f;

// Only the first touch in the list counts; an empty list, or a first touch in another phase, is
// ignored.
bool IsFirstTouchIn(const std::vector<TouchInfo> & touches, e_TouchPhase phase)
{
    return !touches.empty() && touches.front().GetTouchPhase() == phase;
}

} // namespace

TButtonCore::TButtonCore(const std::string & objectName, const std::string & typeName, Screen & screen,
                         TControl & control, EventSourceT<MouseInputEventSink> & mouse,
                         EventSourceT<TouchInputEventSink> & touch, TButtonTheme & theme, TControlMask * coreMask)
    : m_pScreen(&screen),
      m_pControl(&control),
      m_MouseSource(mouse),
      m_TouchSource(touch),
      m_ObjectName(objectName),
      m_TypeName(typeName),
      m_LongPressTime(FrameworkSettings()->GetFloat("TButton/LongPress", 0.5f)),
      m_pAnimation(new TButtonAnimation(theme, screen.GetRenderer())),
      m_pCoreMask(coreMask)
{
    // Each registration made here is undone in the destructor.
    screen.GetEvents().AddSink(*this);
    m_MouseSource.AddSink(*this);
    m_TouchSource.AddSink(*this);
}

TButtonCore::~TButtonCore()
{
    m_pScreen->GetEvents().RemoveSink(*this);
    m_MouseSource.RemoveSink(*this);
    m_TouchSource.RemoveSink(*this);
}

RefCounterPtr<TButtonCore> TButtonCore::CreateForOwner(const std::string & typeName, TControl & owner,
                                                       EventSourceT<MouseInputEventSink> & mouse,
                                                       EventSourceT<TouchInputEventSink> & touch,
                                                       TButtonTheme & theme, TControlMask * coreMask)
{
    SettingsNode & node = owner.GetObjectNode();
    RefCounterPtr<TButtonCore> core(new TButtonCore(owner.GetObjectName(), typeName, owner.GetScreen(), owner, mouse,
                                                    touch, theme, coreMask));
    // Both sounds are optional; a null sound skips the sound handling in ApplyState and
    // HandlePress.
    LoadButtonSounds(node, owner.GetScreen(), core->m_pMouseOverSound, core->m_pPressedSound);
    TButtonAnimation & animation = core->GetAnimation();
    LoadRectPlacement(node, animation.Placement());
    ChangePlacementCenter(node, animation);
    // The look follows the owner's position censor until ReleaseOwner clears it.
    animation.Placement().SetPositionCensor(owner.GetPositionCensor());
    return core;
}

void TButtonCore::ReleaseOwner(TButtonCoreEventSink & sink)
{
    m_pAnimation->Placement().SetPositionCensor(nullptr);
    RemoveSink(sink);
}

void TButtonCore::CalcScene(float dt)
{
    m_pAnimation->Animate(dt);
    if (m_pAnimation->GetState() == e_TButtonState::MouseOver) {
        m_pScreen->GetCursorManager().SetCursor(e_Cursor::Animated, std::string());
    }
    // A long press needs Pressed for longer than the delay, without the code-set depressed flag.
    // Resetting the time repeats it while held: with 0.5 it fires after about 0.5, 1.0 and 1.5 s.
    if (m_pAnimation->GetState() == e_TButtonState::Pressed && !m_Depressed &&
        m_pAnimation->GetTimeInState() > m_LongPressTime) {
        m_pAnimation->ResetTimeInState();
        Signal(&TButtonCoreEventSink::OnButtonCoreLongPress, *this);
    }
}

bool TButtonCore::IsFaded() const
{
    return m_pAnimation->GetAlpha(e_ValueTerm::Combined) < c_MinimumAlpha;
}

bool TButtonCore::IsControlEnabled() const
{
    return m_pControl->IsEnabled();
}

bool TButtonCore::HitTest(const PointT<int> & windowPoint) const
{
    if (IsFaded() || !IsControlEnabled()) {
        return false;
    }
    return m_pAnimation->HitTestMask(m_pScreen->GetCoordConv().WindowToWorld(windowPoint), m_pCoreMask.Get());
}

bool TButtonCore::IsOnTop(const ObjectZPosition & z) const
{
    // The all-zero z position never matches this look.
    return z != ObjectZPosition(0, 0, 0) && z == m_pAnimation->GetZPosition();
}

e_TButtonState TButtonCore::CalcButtonState(const ObjectZPosition & z) const
{
    if (m_Disappeared) {
        return e_TButtonState::Disappearing;
    }
    if (m_Grayed) {
        return e_TButtonState::Grayed;
    }
    // A depressed button under the pointer shows MouseOver rather than Pressed until the left
    // button or a touch is down.
    if (IsOnTop(z) && m_pScreen->IsActive()) {
        Window & window = m_pScreen->GetWindow();
        const bool down = window.GetMouseInput().IsMouseButtonDown(e_MouseButton::Left) ||
                          window.GetTouchInput().IsTouchDown();
        return down ? e_TButtonState::Pressed : e_TButtonState::MouseOver;
    }
    if (m_Depressed) {
        return e_TButtonState::Pressed;
    }
    return m_Highlighted ? e_TButtonState::Highlighted : e_TButtonState::Normal;
}

void TButtonCore::UpdateState(const ObjectZPosition & z)
{
    ApplyState(CalcButtonState(z));
}

void TButtonCore::ApplyState(e_TButtonState state)
{
    // An unchanged state sends no signal and leaves the sound alone. Any state other than
    // MouseOver stops the mouse-over sound.
    if (state == m_pAnimation->GetState()) {
        return;
    }
    m_pAnimation->SetState(state);
    Signal(&TButtonCoreEventSink::OnButtonCoreStateChanged, *this, state);
    if (!m_pMouseOverSound) {
        return;
    }
    if (state == e_TButtonState::MouseOver) {
        m_pMouseOverSound->Play(true);
    } else {
        m_pMouseOverSound->Stop();
    }
}

void TButtonCore::ResetState()
{
    // A requested highlight comes back with the next evaluation, not here.
    if (m_Disappeared) {
        ApplyState(e_TButtonState::Disappearing);
    } else if (m_Grayed) {
        ApplyState(e_TButtonState::Grayed);
    } else {
        ApplyState(m_Depressed ? e_TButtonState::Pressed : e_TButtonState::Normal);
    }
}

void TButtonCore::UpdateMouseOver()
{
    MouseInput & mouse = m_pScreen->GetWindow().GetMouseInput();
    // Hit-tests afresh at the current mouse position, for changes made without an input event.
    UpdateState(mouse.HitTest(mouse.GetMousePosition()));
}

void TButtonCore::ReportHit(MouseHitTestInfo & info) const
{
    if (HitTest(info.GetMousePosition())) {
        info.SetHitTest(m_pAnimation->GetZPosition(), m_ObjectName, m_TypeName);
    }
}

void TButtonCore::HandlePress(const MouseHitTestInfo & info)
{
    // Faded or disabled buttons ignore presses. The pressed sound plays only when this look is hit
    // and is now Pressed; otherwise it is stopped.
    if (IsFaded() || !IsControlEnabled()) {
        return;
    }
    UpdateState(info.GetZPosition());
    if (!m_pPressedSound) {
        return;
    }
    if (info.GetZPosition() == m_pAnimation->GetZPosition() && m_pAnimation->GetState() == e_TButtonState::Pressed) {
        m_pPressedSound->Play(false);
    } else {
        m_pPressedSound->Stop();
    }
}

void TButtonCore::HandleRelease(const MouseHitTestInfo & info, e_MouseButton button)
{
    if (m_Disappeared || !IsControlEnabled()) {
        return;
    }
    // A release over another object only re-evaluates the state. Pressing the button, dragging off
    // and releasing gives no click.
    if (info.GetZPosition() != m_pAnimation->GetZPosition()) {
        UpdateState(info.GetZPosition());
        return;
    }
    // The listeners may close the screen or drop the control; both live until the end.
    const RefCounterPtr<Screen> screen(m_pScreen);
    const RefCounterPtr<TControl> control(m_pControl);
    const RefCounterPtr<TObject> parent(dynamic_cast<TObject *>(m_pControl->GetParent()));
    const RefCounterPtr<TButtonCore> self(this);
    Signal(&TButtonCoreEventSink::OnButtonCoreClickEx, *this, button);
    // The state is re-evaluated after the listeners, which may have grayed, depressed or hidden
    // the button.
    UpdateState(info.GetZPosition());
}

void TButtonCore::OnMouseButtonDown(MouseInput &, const MouseInputButtonEvent & event)
{
    HandlePress(event.GetHitTestInfo());
}

void TButtonCore::OnMouseButtonUp(MouseInput &, const MouseInputButtonEvent & event)
{
    HandleRelease(event.GetHitTestInfo(), event.GetButton());
}

void TButtonCore::OnMouseMove(MouseInput &, const MouseHitTestInfo & info)
{
    UpdateState(info.GetZPosition());
}

void TButtonCore::OnMouseLeave(MouseInput &)
{
    ResetState();
}

void TButtonCore::OnMouseHitTest(MouseInput &, MouseHitTestInfo * info)
{
    ReportHit(*info);
}

void TButtonCore::OnTouchesBegan(TouchInput &, const std::vector<TouchInfo> & touches)
{
    if (IsFirstTouchIn(touches, e_TouchPhase::Began)) {
        HandlePress(touches.front().GetHitTestInfo());
    }
}

void TButtonCore::OnTouchesEnded(TouchInput &, const std::vector<TouchInfo> & touches)
{
    if (IsFirstTouchIn(touches, e_TouchPhase::Ended)) {
        // A touch release is reported as a left click.
        HandleRelease(touches.front().GetHitTestInfo(), e_MouseButton::Left);
    }
}

void TButtonCore::OnTouchesMoved(TouchInput &, const std::vector<TouchInfo> & touches)
{
    if (IsFirstTouchIn(touches, e_TouchPhase::Moved)) {
        UpdateState(touches.front().GetHitTestInfo().GetZPosition());
    }
}

void TButtonCore::OnTouchHitTest(TouchInput &, MouseHitTestInfo * info)
{
    ReportHit(*info);
}

void TButtonCore::OnQuitScreenLoop(Screen &)
{
    // Leaving the loop drops any hover or pressed look, which no further input would clear.
    ResetState();
}

void TButtonCore::OnScreenDeactivate(Screen &)
{
    ResetState();
}

} // namespace zyn::impl
