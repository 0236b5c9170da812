#pragma once

#include "engine/animation/TimelineAnimation.h"
#include "engine/runtime/RefCounter.h"

namespace TarnelCore {

// The play state of a timeline that a location object runs (an animation case, a motion):
// started, paused, a stop frame at which it halts (negative: none), and the operations that
// scripts and saved games use on it.
class LocTimelinePlayer {
public:
    LocTimelinePlayer() : m_pTimeline(new zyn::TimelineAnimation) {}

    // From the start, after a fresh wait.
    void Start();
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }
    void SetReversed(bool reversed) { m_pTimeline->SetReversedDirection(reversed); }
    // Values of 0 and below are ignored.
    void SetSpeed(float speed) { m_pTimeline->SetSpeedMultiplier(speed); }
    void SetStopFrame(float frame) { m_StopFrame = frame; }
    float GetStopFrame() const { return m_StopFrame; }
    // Shows the frame and stays there.
    void ShowFrame(float frame);
    bool IsStarted() const { return m_Started; }
    zyn::TimelineAnimation & GetTimeline() const { return *m_pTimeline; }

protected:
    ~LocTimelinePlayer() = default;

    // Not started, not paused, no stop frame, forwards from the start.
    void ResetPlay();
    // Unless paused, the step of the frame time, held at the stop frame.
    void Advance(float frameTime);
    void SetStarted(bool started) { m_Started = started; }
    // The keys the kinds save under their own names: "Paused" when set, "StopFrame" unless
    // none, and the timeline position always; loading reads them back.
    void SavePlay(zyn::XmlNode & node, const char * startedKey) const;
    void LoadPlay(const zyn::XmlNode & node, const char * startedKey);

private:
    zyn::RefCounterPtr<zyn::TimelineAnimation> m_pTimeline;
    bool m_Started = false;
    bool m_Paused = false;
    float m_StopFrame = -1.0f;
};

} // namespace TarnelCore
