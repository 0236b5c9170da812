/*
 * Drives an object's own timeline motion from the layer tree. The constructor registers the motion
 * as a sink on the layer of the owner's design, and the destructor removes it, so each frame's
 * pre-calc steps the timeline. Read and Write keep the start condition and timeline settings. Save
 * and Load keep the play state.
 */
#include "game/locations/LocMotion.h"

#include "engine/runtime/XmlNode.h"
#include "game/locations/LocAnimationEffect.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocMotionSprite.h"
#include "game/locations/LocObject.h"

namespace TarnelCore {
namespace {

const char c_OnEnter[] = "OnEnter";
const char c_TimelineElement[] = "TimelineAnimation";

} // namespace

LocMotion::LocMotion(LocObject & owner)
    : m_Owner(owner),
      m_pLayer(&owner.GetDesign().GetLayer()),
      m_pSprite(new LocMotionSprite(owner)),
      m_pEffect(new LocAnimationEffect(owner))
{
    GetTimeline().SetSprite(*m_pSprite);
    GetTimeline().SetEffect(*m_pEffect);
    m_Owner.GetImage().SetInterpolation(zyn::e_Interpolation::Linear);
    // The layer's pre-calc pass calls OnLayerPreCalc on this motion until the destructor removes
    // it.
    m_pLayer->GetLayerEvents().AddSink(*this);
}

LocMotion::~LocMotion()
{
    m_pLayer->GetLayerEvents().RemoveSink(*this);
}

void LocMotion::Write(zyn::XmlNode & node) const
{
    // Only OnEnter is written, because Read treats a missing word as ByScript.
    if (m_StartCondition == StartOnEnter) {
        node.SetString("StartCondition", c_OnEnter);
    }
    zyn::RefCounterPtr<zyn::XmlNode> timeline;
    // AddChild makes the child element and hands it back through timeline, which the timeline then
    // fills.
    node.AddChild(c_TimelineElement, timeline);
    GetTimeline().Save(*timeline);
}

void LocMotion::Read(const zyn::XmlNode & node)
{
    m_StartCondition = node.GetString("StartCondition", std::string()) == c_OnEnter ? StartOnEnter : StartByScript;
    if (const zyn::RefCounterPtr<zyn::XmlNode> timeline = node.GetTiChildNode(c_TimelineElement)) {
        GetTimeline().Load(*timeline);
    }
}

void LocMotion::Save(zyn::XmlNode & node) const
{
    SavePlay(node, "AnimationStarted");
}

void LocMotion::Load(const zyn::XmlNode * node)
{
    if (!node) {
        Reset();
        return;
    }
    LoadPlay(*node, "AnimationStarted");
}

void LocMotion::OnLayerPreCalc(LocLayer & /*layer*/, float frameTime)
{
    const LocObjectGameState & state = m_Owner.GetGameState();
    // A motion that is not started, or whose object does not exist or is hidden, does not advance.
    // This is what halts it while hidden.
    if (!IsStarted() || !state.IsExisting() || state.IsHidden()) {
        return;
    }
    Advance(frameTime);
    if (GetTimeline().IsAnimationOver()) {
        // Started is cleared before the signal, so a sink that restarts the motion is not undone
        // afterwards.
        SetStarted(false);
        // Holds a reference so the motion outlives the signal even if a sink releases it.
        const zyn::RefCounterPtr<LocMotion> keep(this);
        m_Owner.GetObjectEvents().Signal(&LocObjectEventSink::OnMotionOver, m_Owner);
    }
}

} // namespace TarnelCore
