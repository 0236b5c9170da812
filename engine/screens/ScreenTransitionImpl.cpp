/*
 * Advances the progress once per calculation by the clock's time delta over the duration. An
 * opening screen is calculated before the step and a closing one after it.
 */
#include "engine/screens/ScreenTransitionImpl.h"

#include <algorithm>

namespace zyn {

ScreenTransitionImpl::ScreenTransitionImpl(Screen & screen, bool open, float duration)
    : ScreenTransition(screen, open), m_Direction(open ? 1 : -1), m_Duration(duration), m_Progress(open ? 0.0f : 1.0f)
{
}

void ScreenTransitionImpl::CalcScene()
{
    if (IsOpenTransition()) {
        ScreenTransition::CalcScene();
    }
    StepProgress();
    if (IsCloseTransition()) {
        ScreenTransition::CalcScene();
    }
}

void ScreenTransitionImpl::StepProgress()
{
    const bool atEnd = m_Direction > 0 ? m_Progress >= 1.0f : m_Progress <= 0.0f;
    // A duration that is not above 0 (NaN included) keeps the starting progress.
    if (!(m_Duration > 0.0f) || atEnd) {
        // Each call made at the end raises the count and freezes the progress. At a count of 2,
        // IsTransitionOver reports over. For example, an open with duration 0.5 and deltas of 0.25
        // reaches 1 on the second call, and its third and fourth calls bring the count to 2.
        ++m_OverCount;
    }
    if (m_OverCount != 0) {
        return;
    }
    m_Progress += GetClock().GetTimeDelta() * static_cast<float>(m_Direction) / m_Duration;
    m_Progress = std::clamp(m_Progress, 0.0f, 1.0f);
}

} // namespace zyn
