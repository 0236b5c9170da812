/*
 * Names start conditions and flags through fixed tables indexed by enumeration value, and loads,
 * saves and builds one screen animation's timeline. Load keeps the "TimelineAnimation" element as
 * a detached description while no timeline is built and no clone source is named. GetTimeline
 * builds the timeline on its first call, either by copying the named source's timeline or by
 * reading that description, and then drops the description. Save writes the built timeline when
 * there is one, else the kept description.
 */
#include "engine/animation/ScreenAnimation.h"

#include "engine/animation/ScreenAnimationList.h"
#include "engine/animation/TimelineAnimation.h"
#include "engine/animation/TimelineEffectTObject.h"
#include "engine/animation/TimelineSpriteTObject.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlValue.h"
#include "engine/screens/TScreen.h"
#include "engine/tobjects/TObject.h"

#include <array>

namespace zyn {

namespace {

// Indexed by the enumeration's values 0 to 3, so the order here must match
// e_ScreenAnimationStartCondition.
const std::array<const char *, 4> c_ConditionNames = {"OnExternalEvent", "OnOpenTransitionStart", "OnScreenShow",
                                                      "OnAnimationOver"};
// c_FlagNames is indexed by flag value; c_Flags is the set of flags Load and Save walk.
const std::array<const char *, 3> c_FlagNames = {"AlwaysActive", "PlayOnce", "EarlyBinding"};
const std::array<e_ScreenAnimationFlag, 3> c_Flags = {
    e_ScreenAnimationFlag::AlwaysActive, e_ScreenAnimationFlag::PlayOnce, e_ScreenAnimationFlag::EarlyBinding};

const char c_TimelineElement[] = "TimelineAnimation";

} // namespace

std::string ToString(e_ScreenAnimationStartCondition condition)
{
    const auto index = static_cast<std::size_t>(condition);
    // A value outside the table, such as 7, gives "", which
    // ScreenAnimationStartConditionFromString reads back as OnExternalEvent.
    return index < c_ConditionNames.size() ? c_ConditionNames[index] : "";
}

e_ScreenAnimationStartCondition ScreenAnimationStartConditionFromString(const std::string & text)
{
    for (std::size_t index = 0; index < c_ConditionNames.size(); ++index) {
        if (text == c_ConditionNames[index]) {
            return static_cast<e_ScreenAnimationStartCondition>(index);
        }
    }
    // Empty or unknown text ends here, the same as Load's default.
    return e_ScreenAnimationStartCondition::OnExternalEvent;
}

bool IsScreenAnimationStartConditionWithParam(e_ScreenAnimationStartCondition condition)
{
    return condition == e_ScreenAnimationStartCondition::OnExternalEvent ||
           condition == e_ScreenAnimationStartCondition::OnAnimationOver;
}

std::string ScreenAnimationFlagToString(e_ScreenAnimationFlag flag)
{
    const auto index = static_cast<std::size_t>(flag);
    return index < c_FlagNames.size() ? c_FlagNames[index] : "";
}

ScreenAnimation::ScreenAnimation(ScreenAnimationList & list, const std::string & name, TObject & object)
    : m_List(list), m_pObject(&object), m_Name(name)
{
    // Load overwrites every flag from the node, so a loaded animation with no "EarlyBinding" key
    // ends up with this flag off.
    SetFlag(e_ScreenAnimationFlag::EarlyBinding, true);
}

ScreenAnimation::~ScreenAnimation() = default;

void ScreenAnimation::SetStartCondition(e_ScreenAnimationStartCondition condition, const std::string & param)
{
    m_StartCondition = condition;
    m_StartConditionParam = param;
}

void ScreenAnimation::SetTimelineClone(const std::string & name)
{
    m_TimelineClone = name;
    m_pTimeline.Reset();
}

TimelineAnimation & ScreenAnimation::GetTimeline() const
{
    if (m_pTimeline) {
        return *m_pTimeline;
    }
    // The sprite works on this animation's object; the effect works on the screen's objects with
    // the sprite's graphic.
    RefCounterPtr<TimelineSpriteTObject> sprite = new TimelineSpriteTObject(*m_pObject);
    RefCounterPtr<TimelineEffectTObject> effect =
        new TimelineEffectTObject(m_List.GetScreen().GetObjects(), sprite->GetGraphic());
    // A missing source, or a source naming this animation itself, falls back to the stored
    // description. The source's timeline is not built by this: CloneTimeline copies it only if
    // already built, else reads the source's description.
    const ScreenAnimation * source = m_TimelineClone.empty() ? nullptr : m_List.Get(m_TimelineClone);
    if (source && source != this) {
        m_pTimeline = source->CloneTimeline(sprite.Get(), effect.Get());
    }
    if (!m_pTimeline) {
        m_pTimeline = ReadTimeline(sprite.Get(), effect.Get());
    }
    // Once built, the timeline is what Load reloads and Save writes, so the description is not
    // kept.
    m_pDescription.Reset();
    return *m_pTimeline;
}

RefCounterPtr<TimelineAnimation> ScreenAnimation::CloneTimeline(TimelineSprite * sprite, TimelineEffect * effect) const
{
    if (m_pTimeline) {
        // Copied with Term1; a failed copy (null) falls back to reading this animation's
        // description.
        RefCounterPtr<TimelineAnimation> copy = m_pTimeline->Clone(sprite, effect, e_ValueTerm::Term1);
        if (copy) {
            return copy;
        }
    }
    return ReadTimeline(sprite, effect);
}

RefCounterPtr<TimelineAnimation> ScreenAnimation::ReadTimeline(TimelineSprite * sprite, TimelineEffect * effect) const
{
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation();
    // One frame before loading, so a timeline with no description still has a frame count; Load
    // may replace it.
    timeline->SetFrameCount(1.0f);
    if (sprite) {
        timeline->SetSprite(*sprite);
    }
    if (effect) {
        timeline->SetEffect(*effect);
    }
    if (m_pDescription) {
        try {
            timeline->Load(*m_pDescription);
        } catch (const Exception &) {
            // The exception has logged the fault; the timeline keeps its objects as they were.
        }
    }
    return timeline;
}

void ScreenAnimation::Load(const XmlNode & node)
{
    m_StartCondition = ScreenAnimationStartConditionFromString(
        node.GetString("StartCondition", ToString(e_ScreenAnimationStartCondition::OnExternalEvent)));
    m_StartConditionParam = node.GetString("StartConditionParam", "");
    m_StartDelay = node.GetValue("StartDelay", 0.0f);
    m_TimelineClone = node.GetString("TimelineClone", "");
    // Absent keys read as false, so every flag is set from the node, not merged.
    for (e_ScreenAnimationFlag flag : c_Flags) {
        SetFlag(flag, node.GetValue(ScreenAnimationFlagToString(flag), false));
    }
    m_pDescription.Reset();
    // With a clone source this animation's own timeline element is ignored and a built timeline is
    // dropped, so the next GetTimeline copies the source.
    if (!m_TimelineClone.empty()) {
        m_pTimeline.Reset();
        return;
    }
    RefCounterPtr<XmlNode> element;
    if (!node.GetChild(c_TimelineElement, element)) {
        return;
    }
    // A built timeline is reloaded in place, so holders of the reference from GetTimeline see the
    // new keys; no description is kept then.
    if (m_pTimeline) {
        m_pTimeline->Load(*element);
        return;
    }
    // Copied into a fresh root so the description does not depend on the node it came from.
    XmlFactory::CreateNewRoot(c_TimelineElement, m_pDescription);
    element->DuplicateTo(*m_pDescription);
}

void ScreenAnimation::Save(XmlNode & node) const
{
    node.SetString("StartCondition", ToString(m_StartCondition));
    // Values equal to Load's defaults (empty parameter, zero delay, false flags) are left out;
    // StartCondition is always written.
    if (!m_StartConditionParam.empty()) {
        node.SetString("StartConditionParam", m_StartConditionParam);
    }
    if (m_StartDelay != 0.0f) {
        node.SetValue("StartDelay", m_StartDelay);
    }
    for (e_ScreenAnimationFlag flag : c_Flags) {
        if (GetFlag(flag)) {
            node.SetValue(ScreenAnimationFlagToString(flag), true);
        }
    }
    if (!m_TimelineClone.empty()) {
        node.SetString("TimelineClone", m_TimelineClone);
        return;
    }
    // Nothing built and nothing described: no timeline element is written.
    if (!m_pTimeline && !m_pDescription) {
        return;
    }
    RefCounterPtr<XmlNode> element;
    node.AddChild(c_TimelineElement, element);
    if (m_pTimeline) {
        m_pTimeline->Save(*element);
    } else {
        m_pDescription->DuplicateTo(*element);
    }
}

} // namespace zyn
