#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlNode.h"

#include <bitset>
#include <string>

namespace zyn {

class ScreenAnimationList;
class TimelineAnimation;
class TimelineEffect;
class TimelineSprite;
class TObject;

// When a screen animation starts.
enum class e_ScreenAnimationStartCondition : int {
    // A named event of the screen's code; the parameter is the event.
    OnExternalEvent = 0,
    OnOpenTransitionStart = 1,
    OnScreenShow = 2,
    // The end of another animation of the screen; the parameter is its name.
    OnAnimationOver = 3,
};

enum class e_ScreenAnimationFlag : int {
    // Advances by the global frame time even while its screen is inactive.
    AlwaysActive = 0,
    // Starts only at its first trigger during the player's life.
    PlayOnce = 1,
    // The timeline is built when the player is made, not at the first start.
    EarlyBinding = 2,
};

// Empty text for values outside the enumeration.
std::string ToString(e_ScreenAnimationStartCondition condition);
// Exact names; any other text is OnExternalEvent.
e_ScreenAnimationStartCondition ScreenAnimationStartConditionFromString(const std::string & text);
// True for the conditions whose parameter names something.
bool IsScreenAnimationStartConditionWithParam(e_ScreenAnimationStartCondition condition);
std::string ScreenAnimationFlagToString(e_ScreenAnimationFlag flag);

// One designed animation of a described screen: a timeline on one of the screen's objects
// with its start condition, delay and flags. The timeline is built from its description on
// first use and then kept.
class ScreenAnimation : public RefCounter {
public:
    ScreenAnimation(ScreenAnimationList & list, const std::string & name, TObject & object);
    ~ScreenAnimation() override;

    const std::string & GetName() const { return m_Name; }
    void SetName(const std::string & name) { m_Name = name; }
    TObject & GetObject() const { return *m_pObject; }

    e_ScreenAnimationStartCondition GetStartCondition() const { return m_StartCondition; }
    const std::string & GetStartConditionParam() const { return m_StartConditionParam; }
    void SetStartCondition(e_ScreenAnimationStartCondition condition, const std::string & param);
    float GetStartDelay() const { return m_StartDelay; }
    void SetStartDelay(float delay) { m_StartDelay = delay; }
    // A flag outside the enumeration throws std::out_of_range.
    bool GetFlag(e_ScreenAnimationFlag flag) const { return m_Flags.test(static_cast<std::size_t>(flag)); }
    void SetFlag(e_ScreenAnimationFlag flag, bool value) { m_Flags.set(static_cast<std::size_t>(flag), value); }
    const std::string & GetTimelineClone() const { return m_TimelineClone; }
    // Drops a timeline already built, so that the next GetTimeline builds it from the source.
    void SetTimelineClone(const std::string & name);

    // Built on first use: a copy of the clone source's timeline, else the stored description.
    TimelineAnimation & GetTimeline() const;
    bool IsTimelineBuilt() const { return !m_pTimeline.IsNull(); }
    // This animation's timeline on other objects; an empty one when there is nothing to copy.
    RefCounterPtr<TimelineAnimation> CloneTimeline(TimelineSprite * sprite, TimelineEffect * effect) const;

    // The keys from "StartCondition" on; Load keeps the timeline element for the first build.
    void Load(const XmlNode & node);
    void Save(XmlNode & node) const;

private:
    // A timeline on the given objects, read from the stored description when there is one;
    // a broken description leaves what was read before the fault.
    RefCounterPtr<TimelineAnimation> ReadTimeline(TimelineSprite * sprite, TimelineEffect * effect) const;

    ScreenAnimationList & m_List;
    RefCounterPtr<TObject> m_pObject;
    std::string m_Name;
    e_ScreenAnimationStartCondition m_StartCondition = e_ScreenAnimationStartCondition::OnExternalEvent;
    std::string m_StartConditionParam;
    float m_StartDelay = 0.0f;
    std::bitset<3> m_Flags;
    std::string m_TimelineClone;
    mutable RefCounterPtr<XmlNode> m_pDescription;
    mutable RefCounterPtr<TimelineAnimation> m_pTimeline;
};

} // namespace zyn
