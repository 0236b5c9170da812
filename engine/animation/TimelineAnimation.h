#pragma once

#include "engine/animation/TimelineObjectAnimation.h"
#include "engine/animation/TimelineSpeed.h"

#include <vector>

namespace zyn {

class TimelineEffect;
class TimelineSprite;

// Plays key frames on its own frame time, one sprite and one effect object: it advances its
// frame with the elapsed time, waits a random time before a run and after one, loops or
// stops, may run backwards, and applies every track at each new frame. Time is in seconds;
// one frame lasts the speed object's frame time.
class TimelineAnimation : public RefCounter {
public:
    // The term is not used: every timeline writes term 1 of its graphics.
    explicit TimelineAnimation(e_ValueTerm term = e_ValueTerm::Term1);
    TimelineAnimation(const TimelineAnimation &) = delete;
    TimelineAnimation & operator=(const TimelineAnimation &) = delete;

    // Replaces the track set of the current sprite, or adds one; the frame count becomes the
    // sprite's frame count.
    void SetSprite(TimelineSprite & sprite);
    void SetEffect(TimelineEffect & effect);
    // The speed object, then the sprite and the effect in the order they were first set.
    void GetObjects(std::vector<RefCounterPtr<TimelineObject>> & out) const;
    const std::vector<RefCounterPtr<TimelineObjectAnimation>> & GetObjectAnimations() const
    {
        return m_ObjectAnimations;
    }

    // The frame is kept at 0 or above; the tracks are applied at frame itself.
    void SetFrame(float frame);
    float GetFrame() const { return m_Frame; }
    void SetFrameCount(float frameCount) { m_FrameCount = frameCount; }
    float GetFrameCount() const { return m_FrameCount; }
    // The editor's zoom, kept between 200 / frame count and 10000.
    void SetFrameDisplayScale(float scale);
    float GetFrameDisplayScale() const { return m_FrameDisplayScale; }
    void SetLoop(bool loop) { m_Loop = loop; }
    bool GetLoop() const { return m_Loop; }
    // The ranges the waits are drawn from at the next restart.
    void SetWaitBeforeStart(float minimum, float maximum);
    void GetWaitBeforeStart(float * minimum, float * maximum) const;
    void SetWaitAfterPlay(float minimum, float maximum);
    void GetWaitAfterPlay(float * minimum, float * maximum) const;
    void SetReversedDirection(bool reversed) { m_Reversed = reversed; }
    bool GetReversedDirection() const { return m_Reversed; }
    // Ignores values of 0 and below.
    void SetSpeedMultiplier(float multiplier);
    float GetSpeedMultiplier() const { return m_SpeedMultiplier; }

    // A fresh wait before start, and the run from its start.
    void RestartAnimation();
    // Advances by multiplier x dt; nothing in editor mode.
    void Animate(float dt);
    // Advances by dt itself, whatever the editor mode.
    void EditorAnimate(float dt);
    void SetEditorMode(bool editorMode);
    bool IsEditorMode() const { return m_EditorMode; }
    bool IsWaiting() const;
    // Never for a looping timeline; otherwise at the end with no wait left.
    bool IsAnimationOver() const;
    // Seconds of one run from the speed track alone, with the wait before when asked.
    float GetDuration(bool includeWait) const;

    // A timeline of the same settings and key frames on other objects; null when one of them
    // has no track set of its kind here.
    RefCounterPtr<TimelineAnimation> Clone(TimelineSprite * sprite, TimelineEffect * effect, e_ValueTerm term) const;

    // The timeline element; the objects must be set before Load. Load throws on a broken key
    // frame, keeping what it has read.
    void Save(XmlNode & node) const;
    void Load(const XmlNode & node);
    // Where the timeline stands: remaining waits, frame, direction and speed multiplier.
    void SavePosition(XmlNode & node) const;
    void LoadPosition(const XmlNode & node);

private:
    // Replaces the track set of the object's kind (T), or appends one.
    template <class T>
    void SetObject(T & object);
    void RestartCycle();
    void DrawWaitBefore();
    // Where a run ends: frame count - 0.00001 forward, 0.00001 backward.
    float GetFrameLimit() const;
    bool IsAtEnd() const;
    void AnimateImpl(float time);
    // One run's step; the time left over for a new cycle, 0 when there is none.
    float AnimateForward(float time);
    float AnimateBackward(float time);
    // Takes what it can of time out of a remaining wait; the time left.
    static float Wait(float & wait, float time);

    float m_Frame = 0.0f;
    float m_FrameDisplayScale = 0.0f;
    float m_FrameCount = 10.0f;
    bool m_Loop = false;
    float m_WaitBeforeStartMin = 0.0f;
    float m_WaitBeforeStartMax = 0.0f;
    float m_WaitBefore = 0.0f;
    float m_WaitAfterPlayMin = 0.0f;
    float m_WaitAfterPlayMax = 0.0f;
    float m_WaitAfter = 0.0f;
    bool m_Reversed = false;
    float m_SpeedMultiplier = 1.0f;
    RefCounterPtr<TimelineSpeed> m_pSpeed;
    std::vector<RefCounterPtr<TimelineObjectAnimation>> m_ObjectAnimations;
    e_ValueTerm m_ValueTerm = e_ValueTerm::Term1;
    bool m_EditorMode = false;
};

} // namespace zyn
