/*
 * Advances a key-frame timeline through time. AnimateImpl spends the elapsed time first on the
 * wait before start, then on frames at the speed object's frame time, then on the wait after a
 * run, and for a loop restarts the cycle with what remains. Every frame change goes through
 * SetFrame, which hands the new frame to each object's track set, so the speed object, sprite and
 * effect move together. Load and Clone rebuild the track sets by matching each object's persist id
 * against saved or source track sets, and on success end with fresh waits and a restarted run, as
 * the constructor does.
 */
#include "engine/animation/TimelineAnimation.h"

#include "engine/animation/KeyFrames.h"
#include "engine/animation/TimelineEffect.h"
#include "engine/animation/TimelineSprite.h"
#include "engine/graphics/view/RandomInRange.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/XmlValue.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {

// How far the frame stays from a run's ends: a run never reaches frame count itself.
constexpr float c_FrameEpsilon = 0.00001f;
constexpr float c_MaxFrameDisplayScale = 10000.0f;

// Harmonic mean of two frame times: the time per frame of a segment along which the frame
// time runs from one to the other.
float SegmentFrameTime(float from, float to)
{
    // For frame times 0.1 and 0.3 that FloorFrameTime leaves unchanged: 2 / (10 + 3.33) = 0.15
    // seconds per frame.
    return 2.0f / (1.0f / FloorFrameTime(from) + 1.0f / FloorFrameTime(to));
}

// A saved speed that would hold the animation where it stands for good, named with its file
// and line: the game never saves one, so only a changed save holds it.
void NameUnusableSpeed(const XmlNode & node)
{
    RefCounterPtr<XmlNode> value;
    if (node.GetChild("SpeedMultiplier", value)) {
        DataMistakes::Report(ValueMistake(*value, value->GetString(), "a number above 0", "1 is used"));
    }
}

void SetIfNotZero(XmlNode & node, const char * child, float value)
{
    // Zero values are left out of the element; Load and LoadPosition read a missing child as 0, so
    // they come back the same.
    if (value != 0.0f) {
        node.SetValue(child, value);
    }
}

} // namespace

TimelineAnimation::TimelineAnimation(e_ValueTerm) : m_pSpeed(new TimelineSpeed(1.0f))
{
    // The speed object's track set goes in first and is never replaced by SetObject, so GetObjects
    // lists it first.
    m_ObjectAnimations.push_back(new TimelineObjectAnimation(m_ValueTerm, *m_pSpeed));
    DrawWaitBefore();
    RestartCycle();
}

template <class T>
void TimelineAnimation::SetObject(T & object)
{
    // The object takes the timeline's editor mode. A set already present for an object of kind T
    // is replaced in its place, keeping the order; otherwise the new one is appended.
    object.SetEditorMode(m_EditorMode);
    RefCounterPtr<TimelineObjectAnimation> animation = new TimelineObjectAnimation(m_ValueTerm, object);
    for (RefCounterPtr<TimelineObjectAnimation> & existing : m_ObjectAnimations) {
        if (dynamic_cast<T *>(&existing->GetObject())) {
            existing = animation;
            return;
        }
    }
    m_ObjectAnimations.push_back(animation);
}

void TimelineAnimation::SetSprite(TimelineSprite & sprite)
{
    SetObject(sprite);
    m_FrameCount = static_cast<float>(sprite.GetSpriteFrameCount());
}

void TimelineAnimation::SetEffect(TimelineEffect & effect)
{
    SetObject(effect);
}

void TimelineAnimation::GetObjects(std::vector<RefCounterPtr<TimelineObject>> & out) const
{
    for (const RefCounterPtr<TimelineObjectAnimation> & animation : m_ObjectAnimations) {
        out.push_back(&animation->GetObject());
    }
}

void TimelineAnimation::SetFrame(float frame)
{
    m_Frame = frame > 0.0f ? frame : 0.0f;
    for (const RefCounterPtr<TimelineObjectAnimation> & animation : m_ObjectAnimations) {
        animation->SetFrame(frame);
    }
}

void TimelineAnimation::SetFrameDisplayScale(float scale)
{
    // Counts below 1 count as 1. For 40 frames and a scale of 0, the default Load passes, the
    // scale becomes max(5, 0) = 5.
    const float frames = m_FrameCount > 1.0f ? m_FrameCount : 1.0f;
    m_FrameDisplayScale = std::max(200.0f / frames, std::min(scale, c_MaxFrameDisplayScale));
}

void TimelineAnimation::SetWaitBeforeStart(float minimum, float maximum)
{
    m_WaitBeforeStartMin = minimum;
    m_WaitBeforeStartMax = maximum;
}

void TimelineAnimation::GetWaitBeforeStart(float * minimum, float * maximum) const
{
    if (minimum) {
        *minimum = m_WaitBeforeStartMin;
    }
    if (maximum) {
        *maximum = m_WaitBeforeStartMax;
    }
}

void TimelineAnimation::SetWaitAfterPlay(float minimum, float maximum)
{
    m_WaitAfterPlayMin = minimum;
    m_WaitAfterPlayMax = maximum;
}

void TimelineAnimation::GetWaitAfterPlay(float * minimum, float * maximum) const
{
    if (minimum) {
        *minimum = m_WaitAfterPlayMin;
    }
    if (maximum) {
        *maximum = m_WaitAfterPlayMax;
    }
}

void TimelineAnimation::SetSpeedMultiplier(float multiplier)
{
    if (multiplier > 0.0f) {
        m_SpeedMultiplier = multiplier;
    }
}

void TimelineAnimation::RestartAnimation()
{
    DrawWaitBefore();
    RestartCycle();
}

void TimelineAnimation::Animate(float dt)
{
    // EditorAnimate is the path that ignores both the mode and the multiplier.
    if (!m_EditorMode) {
        AnimateImpl(m_SpeedMultiplier * dt);
    }
}

void TimelineAnimation::EditorAnimate(float dt)
{
    AnimateImpl(dt);
}

void TimelineAnimation::SetEditorMode(bool editorMode)
{
    m_EditorMode = editorMode;
    for (const RefCounterPtr<TimelineObjectAnimation> & animation : m_ObjectAnimations) {
        animation->GetObject().SetEditorMode(editorMode);
    }
}

bool TimelineAnimation::IsWaiting() const
{
    // Editor mode never counts as waiting; the wait after play counts only once the run has
    // reached its end.
    return !m_EditorMode && (m_WaitBefore > 0.0f || (IsAtEnd() && m_WaitAfter > 0.0f));
}

bool TimelineAnimation::IsAnimationOver() const
{
    return !m_Loop && m_WaitBefore <= 0.0f && IsAtEnd() && m_WaitAfter <= 0.0f;
}

float TimelineAnimation::GetDuration(bool includeWait) const
{
    const auto speedAnimation =
        std::find_if(m_ObjectAnimations.begin(), m_ObjectAnimations.end(),
                     [this](const RefCounterPtr<TimelineObjectAnimation> & a) { return &a->GetObject() == m_pSpeed.Get(); });
    // With no speed object the result is 0; with no speed keys the run is 0.
    if (speedAnimation == m_ObjectAnimations.end()) {
        return 0.0f;
    }
    const TimelineObjectAnimation::Track & keys = (*speedAnimation)->GetKeyFrames(e_KeyFrameType::Speed);
    const auto speedAt = [&keys](std::size_t i) { return static_cast<const SpeedKeyFrame &>(*keys[i]).GetValue(); };
    float run = 0.0f;
    // Key values are frame times. One key holds every frame at its time; with more, the frames
    // before the first key run at its time and each gap between keys at the harmonic mean of its
    // ends.
    if (keys.size() == 1) {
        run = m_FrameCount * FloorFrameTime(speedAt(0));
    } else if (keys.size() > 1) {
        run = keys[0]->GetFrame() * FloorFrameTime(speedAt(0));
        for (std::size_t i = 1; i < keys.size(); ++i) {
            run += (keys[i]->GetFrame() - keys[i - 1]->GetFrame()) * SegmentFrameTime(speedAt(i - 1), speedAt(i));
        }
        // The speed at the frame count is extended in a line from the last two keys, or is the
        // last key's when they share a frame. Keys at 0 (0.1) and 10 (0.3) with 20 frames give 10
        // x 0.15 = 1.5, an end speed of 0.1 + 0.2 x 20 / 10 = 0.5 and 10 x 0.375 = 3.75 after, so
        // 5.25 seconds when FloorFrameTime changes none of them.
        const std::size_t last = keys.size() - 1;
        const float lastFrame = keys[last]->GetFrame();
        const float previousFrame = keys[last - 1]->GetFrame();
        float speedAtEnd = speedAt(last);
        if (std::fabs(lastFrame - previousFrame) >= c_FrameEpsilon) {
            speedAtEnd = speedAt(last - 1) + (speedAt(last) - speedAt(last - 1)) * (m_FrameCount - previousFrame) /
                                                 (lastFrame - previousFrame);
        }
        run += (m_FrameCount - lastFrame) * SegmentFrameTime(speedAtEnd, speedAt(last));
    }
    // The wait added is the one drawn and still left, not its range.
    return includeWait ? run + m_WaitBefore : run;
}

RefCounterPtr<TimelineAnimation> TimelineAnimation::Clone(TimelineSprite * sprite, TimelineEffect * effect,
                                                          e_ValueTerm term) const
{
    RefCounterPtr<TimelineAnimation> copy = new TimelineAnimation(term);
    if (sprite) {
        copy->SetSprite(*sprite);
    }
    if (effect) {
        copy->SetEffect(*effect);
    }
    // Copied after SetSprite, so the source's count wins over the new sprite's.
    copy->m_FrameCount = m_FrameCount;
    copy->m_FrameDisplayScale = m_FrameDisplayScale;
    copy->m_Loop = m_Loop;
    copy->SetWaitBeforeStart(m_WaitBeforeStartMin, m_WaitBeforeStartMax);
    copy->SetWaitAfterPlay(m_WaitAfterPlayMin, m_WaitAfterPlayMax);
    copy->m_Reversed = m_Reversed;
    copy->m_SpeedMultiplier = m_SpeedMultiplier;

    std::vector<RefCounterPtr<TimelineObject>> objects;
    copy->GetObjects(objects);
    copy->m_ObjectAnimations.clear();
    // Each object of the copy, its own speed object included, takes the source's track set with
    // the same persist id.
    for (const RefCounterPtr<TimelineObject> & object : objects) {
        const std::string id = object->GetPersistId();
        const auto source = std::find_if(
            m_ObjectAnimations.begin(), m_ObjectAnimations.end(),
            [&id](const RefCounterPtr<TimelineObjectAnimation> & a) { return a->GetObject().GetPersistId() == id; });
        if (source == m_ObjectAnimations.end()) {
            // One unmatched object makes the whole clone null; nothing partial is returned.
            return RefCounterPtr<TimelineAnimation>();
        }
        copy->m_ObjectAnimations.push_back((*source)->Clone(*object));
    }
    copy->DrawWaitBefore();
    copy->RestartCycle();
    return copy;
}

void TimelineAnimation::Save(XmlNode & node) const
{
    node.SetValue("FrameCount", m_FrameCount);
    node.SetValue("FrameDisplayScale", m_FrameDisplayScale);
    if (m_Loop) {
        node.SetValue("Loop", true);
    }
    SetIfNotZero(node, "WaitBeforeStartMin", m_WaitBeforeStartMin);
    SetIfNotZero(node, "WaitBeforeStartMax", m_WaitBeforeStartMax);
    SetIfNotZero(node, "WaitAfterPlayMin", m_WaitAfterPlayMin);
    SetIfNotZero(node, "WaitAfterPlayMax", m_WaitAfterPlayMax);
    for (const RefCounterPtr<TimelineObjectAnimation> & animation : m_ObjectAnimations) {
        RefCounterPtr<XmlNode> child;
        node.AddChild("ObjectAnimation", child);
        animation->Save(*child);
    }
}

void TimelineAnimation::Load(const XmlNode & node)
{
    m_FrameCount = node.GetValue("FrameCount", 10.0f);
    if (m_FrameCount <= 0.0f) {
        // A run of no frames would end as soon as it starts, over and over. The check of the
        // document that holds the timeline names such a count, in the words of its limit.
        m_FrameCount = 1.0f;
    }
    // Through the setter, so a missing scale of 0 becomes the lower limit for this count.
    SetFrameDisplayScale(node.GetValue("FrameDisplayScale", 0.0f));
    m_Loop = node.GetValue("Loop", false);
    m_WaitBeforeStartMin = node.GetValue("WaitBeforeStartMin", 0.0f);
    m_WaitBeforeStartMax = node.GetValue("WaitBeforeStartMax", 0.0f);
    m_WaitAfterPlayMin = node.GetValue("WaitAfterPlayMin", 0.0f);
    m_WaitAfterPlayMax = node.GetValue("WaitAfterPlayMax", 0.0f);

    std::vector<RefCounterPtr<TimelineObject>> objects;
    GetObjects(objects);
    // Every object keeps an animation, also when its description cannot be read.
    std::vector<RefCounterPtr<TimelineObjectAnimation>> animations;
    for (const RefCounterPtr<TimelineObject> & object : objects) {
        const std::string id = object->GetPersistId();
        RefCounterPtr<XmlNode> element = node.GetFirstChild();
        // The first ObjectAnimation child with this object's id is taken; later ones with the same
        // id are not read.
        while (element && (element->GetName() != "ObjectAnimation" || element->GetString("ObjectId", "") != id)) {
            element = element->GetNextSibling();
        }
        // If building a track set throws, the settings read above keep their new values, but the
        // track sets stay as they were, since they are replaced only at the end.
        animations.push_back(element ? new TimelineObjectAnimation(m_ValueTerm, *object, *element)
                                     : new TimelineObjectAnimation(m_ValueTerm, *object));
        object->SetEditorMode(m_EditorMode);
    }
    m_ObjectAnimations = animations;
    DrawWaitBefore();
    RestartCycle();
}

void TimelineAnimation::SavePosition(XmlNode & node) const
{
    SetIfNotZero(node, "WaitBeforeStart", m_WaitBefore);
    SetIfNotZero(node, "WaitAfterPlay", m_WaitAfter);
    SetIfNotZero(node, "Frame", m_Frame);
    if (m_Reversed) {
        node.SetValue("Reversed", true);
    }
    if (m_SpeedMultiplier != 1.0f) {
        node.SetValue("SpeedMultiplier", m_SpeedMultiplier);
    }
}

void TimelineAnimation::LoadPosition(const XmlNode & node)
{
    // Restarts first for a clean run, then overwrites the drawn waits with the saved ones; a
    // non-looping run has no wait after, so none is read for it.
    RestartAnimation();
    m_WaitBefore = node.GetValue("WaitBeforeStart", 0.0f);
    m_WaitAfter = m_Loop ? node.GetValue("WaitAfterPlay", 0.0f) : 0.0f;
    m_Reversed = node.GetValue("Reversed", false);
    m_SpeedMultiplier = node.GetValue("SpeedMultiplier", 1.0f);
    if (m_SpeedMultiplier <= 0.0f) {
        NameUnusableSpeed(node);
        m_SpeedMultiplier = 1.0f;
    }
    // Set last: the restart placed the frame for the old direction, and this puts it at the saved
    // frame and applies the tracks there.
    SetFrame(node.GetValue("Frame", 0.0f));
}

void TimelineAnimation::RestartCycle()
{
    const float start = m_Reversed ? m_FrameCount - c_FrameEpsilon : 0.0f;
    SetFrame(start);
    // Only a loop draws a wait after, anew for each cycle.
    m_WaitAfter = m_Loop ? RandomInRange(m_WaitAfterPlayMin, m_WaitAfterPlayMax) : 0.0f;
}

void TimelineAnimation::DrawWaitBefore()
{
    m_WaitBefore = RandomInRange(m_WaitBeforeStartMin, m_WaitBeforeStartMax);
}

float TimelineAnimation::GetFrameLimit() const
{
    return m_Reversed ? c_FrameEpsilon : m_FrameCount - c_FrameEpsilon;
}

bool TimelineAnimation::IsAtEnd() const
{
    return m_Reversed ? m_Frame <= c_FrameEpsilon : m_Frame >= m_FrameCount - c_FrameEpsilon;
}

void TimelineAnimation::AnimateImpl(float time)
{
    bool restarted = false;
    // At a steady frame time of 0.1 with 10 frames, frame 9 and time 0.25 run to the end with 0.15
    // left; a wait after of 0.1 takes that to 0.05, which starts the next cycle at frame 0.5.
    while (time > 0.0f) {
        time = Wait(m_WaitBefore, time);
        if (time <= 0.0f) {
            return;
        }
        const float leftover = m_Reversed ? AnimateBackward(time) : AnimateForward(time);
        if (leftover <= 0.0f || !m_Loop) {
            return;
        }
        // A cycle that used none of the time (a frame count of 0 or too small to advance in
        // single precision, and no wait) would restart for ever: the rest is dropped.
        if (restarted && leftover >= time) {
            return;
        }
        // The wait before start is not drawn again: it comes before the first cycle only.
        RestartCycle();
        restarted = true;
        time = leftover;
    }
}

float TimelineAnimation::AnimateForward(float time)
{
    const float frameTime = m_pSpeed->GetSpeed();
    const float limit = GetFrameLimit();
    float leftover = time;
    if (m_Frame < limit) {
        // Time becomes frames at the speed object's current frame time; frames past the count go
        // back into time at the same rate.
        float frame = m_Frame + time / frameTime;
        leftover = 0.0f;
        if (frame > m_FrameCount) {
            leftover = (frame - m_FrameCount) * frameTime;
            frame = m_FrameCount;
        }
        SetFrame(frame >= m_FrameCount ? limit : frame);
        if (leftover <= 0.0f) {
            return 0.0f;
        }
    }
    // Once at the limit, what is left goes into the wait after play; what survives it starts a new
    // cycle.
    return m_Frame < limit ? 0.0f : Wait(m_WaitAfter, leftover);
}

float TimelineAnimation::AnimateBackward(float time)
{
    const float frameTime = m_pSpeed->GetSpeed();
    const float limit = GetFrameLimit();
    float leftover = time;
    if (m_Frame > limit) {
        const float frame = m_Frame - time / frameTime;
        // Frames below 0 go back into time: frame -0.5 at 0.1 seconds per frame leaves 0.05.
        leftover = frame < 0.0f ? -frame * frameTime : 0.0f;
        SetFrame(frame <= 0.0f ? limit : frame);
        if (leftover <= 0.0f) {
            return 0.0f;
        }
    }
    return m_Frame > limit ? 0.0f : Wait(m_WaitAfter, leftover);
}

float TimelineAnimation::Wait(float & wait, float time)
{
    // No wait, or one already spent, passes all the time through; a wait of 0.3 against time 0.5
    // drops to 0 and returns 0.2.
    if (wait <= 0.0f) {
        return time;
    }
    const float used = time < wait ? time : wait;
    wait -= used;
    return time - used;
}

} // namespace zyn
