/*
 * Drives one screen through its opening or closing. Each frame, CalcScene tells the screen once
 * that the transition started and, once the subclass reports it over, tells it once of the end,
 * and only then calculates the screen. RenderScene only draws the screen. A clock is taken from
 * the screen's renderer for the transition's lifetime and handed back in the destructor.
 */
#include "engine/screens/ScreenTransition.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/Screen.h"

namespace zyn {

ScreenTransition::ScreenTransition(Screen & screen, bool open) : m_pScreen(&screen), m_Open(open)
{
    GetRenderer().CreateClock(m_pClock);
}

ScreenTransition::~ScreenTransition()
{
    GetRenderer().ReleaseClock(m_pClock.Get());
}

Renderer & ScreenTransition::GetRenderer() const
{
    return m_pScreen->GetRenderer();
}

bool ScreenTransition::CallScreenTransitionStarted()
{
    m_pScreen->TransitionStarted(*this);
    return true;
}

bool ScreenTransition::CallScreenTransitionOver()
{
    if (!IsTransitionOver()) {
        return false;
    }
    m_pScreen->TransitionOver(*this);
    return true;
}

void ScreenTransition::CalcScene()
{
    // Each flag is set before its call, so that a calculation entered again from inside the
    // call does not repeat it.
    if (!m_Started) {
        m_Started = true;
        m_Started = CallScreenTransitionStarted();
        // When the start call returns false, the flag falls back to false, so the start is tried
        // again on the next frame, and the end is not checked before a start has gone through.
        if (!m_Started) {
            m_pScreen->CalcScene();
            return;
        }
    }
    if (!m_Over) {
        m_Over = true;
        // The flag stays false while IsTransitionOver is false, so the end is polled again every
        // frame.
        m_Over = CallScreenTransitionOver();
    }
    m_pScreen->CalcScene();
}

void ScreenTransition::RenderScene()
{
    m_pScreen->RenderScene();
}

} // namespace zyn
