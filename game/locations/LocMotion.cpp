#include "game/locations/LocMotion.h"

#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "game/locations/LocAnimationEffect.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocMotionSprite.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocStopFrame.h"

namespace TarnelCore {
namespace {

const char c_OnEnter[] = "OnEnter";
const char c_TimelineElement[] = "TimelineAnimation";

} // namespace

LocMotion::LocMotion(LocObject & owner)
    : m_Owner(owner),
      m_Layer(&owner.GetDesign().GetLayer()),
      m_Sprite(new LocMotionSprite(owner)),
      m_Effect(new LocAnimationEffect(owner)),
      m_Timeline(new zyn::TimelineAnimation)
{
    m_Timeline->SetSprite(*m_Sprite);
    m_Timeline->SetEffect(*m_Effect);
    m_Owner.GetImage().SetInterpolation(zyn::e_Interpolation::Linear);
    m_Layer->GetLayerEvents().AddSink(*this);
}

LocMotion::~LocMotion()
{
    m_Layer->GetLayerEvents().RemoveSink(*this);
}

void LocMotion::Write(zyn::XmlNode & node) const
{
    if (m_StartCondition == StartOnEnter) {
        node.SetString("StartCondition", c_OnEnter);
    }
    zyn::RefCounterPtr<zyn::XmlNode> timeline;
    node.AddChild(c_TimelineElement, timeline);
    m_Timeline->Save(*timeline);
}

void LocMotion::Read(const zyn::XmlNode & node)
{
    m_StartCondition = node.GetString("StartCondition", std::string()) == c_OnEnter ? StartOnEnter : StartByScript;
    if (const zyn::RefCounterPtr<zyn::XmlNode> timeline = node.GetTiChildNode(c_TimelineElement)) {
        m_Timeline->Load(*timeline);
    }
}

void LocMotion::Start()
{
    m_Started = true;
    m_Timeline->RestartAnimation();
}

void LocMotion::SetReversed(bool reversed)
{
    m_Timeline->SetReversedDirection(reversed);
}

void LocMotion::SetSpeed(float speed)
{
    m_Timeline->SetSpeedMultiplier(speed);
}

void LocMotion::ShowFrame(float frame)
{
    m_Started = true;
    m_StopFrame = frame;
    m_Timeline->RestartAnimation();
    m_Timeline->SetFrame(frame);
}

void LocMotion::Reset()
{
    m_StopFrame = -1.0f;
    m_Started = false;
    m_Paused = false;
    m_Timeline->SetReversedDirection(false);
    m_Timeline->RestartAnimation();
}

void LocMotion::Save(zyn::XmlNode & node) const
{
    if (m_Started) {
        node.SetValue("AnimationStarted", true);
    }
    if (m_Paused) {
        node.SetValue("Paused", true);
    }
    if (m_StopFrame >= 0.0f) {
        node.SetValue("StopFrame", m_StopFrame);
    }
    m_Timeline->SavePosition(node);
}

void LocMotion::Load(const zyn::XmlNode * node)
{
    if (!node) {
        Reset();
        return;
    }
    m_Started = node->GetValue("AnimationStarted", false);
    m_Paused = node->GetValue("Paused", false);
    m_StopFrame = node->GetValue("StopFrame", -1.0f);
    m_Timeline->LoadPosition(*node);
}

void LocMotion::OnLayerPreCalc(LocLayer & /*layer*/, float frameTime)
{
    const LocObjectGameState & state = m_Owner.GetGameState();
    if (!m_Started || !state.IsExisting() || state.IsHidden()) {
        return;
    }
    if (!m_Paused) {
        AdvanceToStopFrame(*m_Timeline, m_StopFrame, frameTime);
    }
    if (m_Timeline->IsAnimationOver()) {
        m_Started = false;
        const zyn::RefCounterPtr<LocMotion> keep(this);
        m_Owner.GetObjectEvents().Signal(&LocObjectEventSink::OnMotionOver, m_Owner);
    }
}

} // namespace TarnelCore
