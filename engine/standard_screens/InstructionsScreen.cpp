/*
 * Pages the instruction slides from buttons and from horizontal swipes. Every frame, CalcScene
 * lets the slide show advance and then sets each optional button's enabled and grey state from the
 * style bits and the current slide. Touches from all three phases pass into OnClick, OnMove and
 * OnRelease, which share m_StartPoint, m_LastPoint and m_StartTime to track one swipe at a time.
 * Recreate carries the style over to the rebuilt screen.
 */
#include "engine/standard_screens/InstructionsScreen.h"

#include "engine/controls/TButton.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/tobjects/TObjectList.h"

#include <algorithm>
#include <cmath>

namespace zyn {
namespace {

// Marks that no swipe is being tracked; it equals the members' initial values, OnRelease resets to
// it, and OnMove and OnRelease ignore input while it is set.
const PointT<int> c_NoPoint(-1, -1);

// Values within 0.00001 of zero count as no direction. The callers pass integer differences, so
// any nonzero difference gives -1 or 1.
int Sign(float value)
{
    if (std::fabs(value) <= 0.00001f) {
        return 0;
    }
    return value < 0.0f ? -1 : 1;
}

// The first touch of the event in that phase; null when none is.
const TouchInfo * FirstInPhase(const std::vector<TouchInfo> & touches, e_TouchPhase phase)
{
    // The first touch in vector order that is in the phase; later touches of the same event are
    // ignored.
    const auto found = std::find_if(touches.begin(), touches.end(), TouchInPhase(phase));
    return found == touches.end() ? nullptr : &*found;
}

// Changes the state only when it differs, because this runs every frame; buttons the description
// lacks are null and skipped.
void SetShown(TButton * button, bool shown)
{
    if (button && button->IsEnabled() != shown) {
        button->SetEnabled(shown);
    }
}

void SetGrey(TButton * button, bool grey)
{
    if (button && button->IsGrayed() != grey) {
        button->SetGrayed(grey);
    }
}

} // namespace

InstructionsScreen::InstructionsScreen(GameContext & context, const XmlPath & path)
    : SlideShowScreen(context, path), m_Player(*this)
{
    SetSlideShowScreenStyle(0);
    // Each button is looked up by name and may be absent.
    const TObjectList & objects = GetObjects();
    objects.FindTypedObject("Menu", m_pMenu);
    objects.FindTypedObject("Back", m_pBack);
    objects.FindTypedObject("Forward", m_pForward);
    objects.FindTypedObject("Play", m_pPlay);
}

InstructionsScreen::~InstructionsScreen()
{
    WriteFrameworkRecord(e_LogRecord::Info, "InstructionsScreen destroyed.");
}

void InstructionsScreen::Recreate(ProgressInfo)
{
    // The progress argument is not used; the fresh screen is built from the same settings path.
    const RefCounterPtr<InstructionsScreen> replacement(new InstructionsScreen(GetContext(), GetSettingsPath()));
    HandleRecreate(replacement.Get());
}

void InstructionsScreen::HandleRecreate(Screen * replacement)
{
    // The style is copied before the base handling, and only when the replacement is an
    // instructions screen.
    if (auto * instructions = dynamic_cast<InstructionsScreen *>(replacement)) {
        instructions->SetInstructionsScreenStyle(m_Style);
    }
    SlideShowScreen::HandleRecreate(replacement);
}

void InstructionsScreen::CalcScene()
{
    // The base runs first so the first and last slide checks see the current slide.
    SlideShowScreen::CalcScene();
    UpdateButtons();
}

void InstructionsScreen::UpdateButtons()
{
    const bool first = IsFirstSlide();
    const bool last = IsLastSlide();
    // Example: style 3 on the first slide enables Menu and disables Back, but only if Menu exists;
    // without Menu, Back stays enabled so the page can still be left. With style 4, Back stays
    // enabled but grey on the first slide.
    const bool menuFirst = (m_Style & 1u) && first;
    const bool playLast = (m_Style & 2u) && last;
    SetShown(m_pMenu.Get(), menuFirst);
    SetShown(m_pBack.Get(), !(m_pMenu && menuFirst));
    SetGrey(m_pBack.Get(), (m_Style & 4u) && first);
    SetShown(m_pPlay.Get(), playLast);
    SetShown(m_pForward.Get(), !(m_pPlay && playLast));
    SetGrey(m_pForward.Get(), (m_Style & 8u) && last);
}

void InstructionsScreen::OnButtonClick(TButton & button)
{
    // Clicks during a transition are dropped, so a quick double press moves at most one slide.
    if (IsTransitionRunning()) {
        return;
    }
    if (&button == m_pBack.Get() && !IsFirstSlide()) {
        SelectSlide(-1);
        return;
    }
    if (&button == m_pForward.Get() && !IsLastSlide()) {
        Navigate(1);
        return;
    }
    // Menu, Play, Back on the first slide and Forward on the last all end the loop with the
    // button's name.
    QuitScreenLoop(ModalResult(button.GetObjectName()));
}

void InstructionsScreen::OnTouchesBegan(TouchInput &, const std::vector<TouchInfo> & touches)
{
    if (const TouchInfo * touch = FirstInPhase(touches, e_TouchPhase::Began)) {
        OnClick(touch->GetHitTestInfo());
    }
}

void InstructionsScreen::OnTouchesMoved(TouchInput &, const std::vector<TouchInfo> & touches)
{
    if (const TouchInfo * touch = FirstInPhase(touches, e_TouchPhase::Moved)) {
        OnMove(touch->GetHitTestInfo());
    }
}

void InstructionsScreen::OnTouchesEnded(TouchInput &, const std::vector<TouchInfo> & touches)
{
    if (const TouchInfo * touch = FirstInPhase(touches, e_TouchPhase::Ended)) {
        // The end position is applied as a move first, so it counts toward the swipe's distance
        // and direction.
        OnMove(touch->GetHitTestInfo());
        OnRelease(touch->GetHitTestInfo());
    }
}

void InstructionsScreen::OnClick(const MouseHitTestInfo & hit)
{
    // Starts tracking a swipe; distance and time are both measured from here.
    m_StartPoint = hit.GetMousePosition();
    m_LastPoint = m_StartPoint;
    m_StartTime = GetClock().GetTime();
}

void InstructionsScreen::OnMove(const MouseHitTestInfo & hit)
{
    if (m_StartPoint == c_NoPoint) {
        return;
    }
    const PointT<int> & point = hit.GetMousePosition();
    // before is the direction so far and now the direction of the latest step. Example: start 100,
    // last 140, new 130 gives 1 times -1, so the start moves to 130.
    const int before = Sign(static_cast<float>(m_LastPoint.x - m_StartPoint.x));
    const int now = Sign(static_cast<float>(point.x - m_LastPoint.x));
    // A reversed finger measures its distance afresh, but the clock keeps running.
    if (before * now < 0) {
        m_StartPoint = point;
    }
    m_LastPoint = point;
}

void InstructionsScreen::OnRelease(const MouseHitTestInfo &)
{
    if (m_StartPoint == c_NoPoint) {
        return;
    }
    // The distance must be strictly greater than 50, so exactly 50 is no swipe. Example: start
    // 300, last 240, released after 0.3 s: 60 > 50 and 0.3 < 0.5, and leftward travel goes to the
    // next slide.
    const bool far = std::abs(m_LastPoint.x - m_StartPoint.x) > c_SwipeDistance;
    const bool quick = GetClock().GetTime() - m_StartTime < c_SwipeTime;
    if (far && quick) {
        if (m_LastPoint.x < m_StartPoint.x && !IsLastSlide()) {
            Navigate(1);
        } else if (m_StartPoint.x < m_LastPoint.x && !IsFirstSlide()) {
            SelectSlide(-1);
        }
    }
    // Reset in every case, so each swipe needs a new began touch.
    m_StartPoint = c_NoPoint;
}

} // namespace zyn
