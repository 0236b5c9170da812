/*
 * Each case joins its layer's events when constructed and leaves them when destroyed, so it steps
 * and draws on the layer's calc and render calls. OnLayerCalc advances a started timeline and
 * starts the sound event once the timeline leaves its wait before the start. When the timeline
 * ends, the case stops, falls silent and signals OnAnimationOver to the owner's object sinks;
 * after that it places the current frame at the composite image's position. OnLayerRender draws
 * only while playing, in editor mode or when set to always render, and when melting it blends
 * neighbouring frames.
 */
#include "game/locations/LocAnimationCase.h"

#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "engine/screens/GameContext.h"
#include "engine/sound/GameSound.h"
#include "game/locations/LocAnimation.h"
#include "game/locations/LocAnimationEffect.h"
#include "game/locations/LocAnimationSprite.h"
#include "game/locations/LocImageMask.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocXml.h"

#include <cmath>
#include <utility>

namespace TarnelCore {
namespace {

const char c_TimelineElement[] = "TimelineAnimation";

// A timeline waits either before a run, at its start, or after one, at its end.
bool IsWaitingBeforeStart(const zyn::TimelineAnimation & timeline)
{
    // Example: with 10 frames playing forward, the end is frame 9.999 or later; played in reverse,
    // it is frame 0.001 or earlier. Waiting at any other frame counts as waiting before the start.
    const float frame = timeline.GetFrame();
    const bool atEnd = timeline.GetReversedDirection() ? frame <= 0.001f : frame >= timeline.GetFrameCount() - 0.001f;
    return timeline.IsWaiting() && !atEnd;
}

} // namespace

LocAnimationCase::LocAnimationCase(LocAnimation & owner, LocLayer & layer, LocWarningList * warnings)
    : m_pLayer(&layer),
      m_Owner(owner),
      m_pSprite(new LocAnimationSprite(layer, warnings)),
      m_pEffect(new LocAnimationEffect(owner))
{
    GetTimeline().SetSprite(*m_pSprite);
    GetTimeline().SetEffect(*m_pEffect);
    // Joining the layer's events is what makes OnLayerCalc and OnLayerRender run.
    m_pLayer->GetLayerEvents().AddSink(*this);
}

LocAnimationCase::~LocAnimationCase()
{
    m_pLayer->GetLayerEvents().RemoveSink(*this);
}

LocObject & LocAnimationCase::GetObject() const
{
    return m_Owner;
}

void LocAnimationCase::SetMelting(bool melting)
{
    m_pSprite->SetMelting(melting);
}

bool LocAnimationCase::IsMelting() const
{
    return m_pSprite->IsMelting();
}

void LocAnimationCase::Write(zyn::XmlNode & node) const
{
    node.SetString("CaseName", m_CaseName);
    // Flags are written only when true, and Read takes a missing flag as false.
    if (IsMelting()) {
        node.SetValue("Melting", true);
    }
    if (m_AlwaysRender) {
        node.SetValue("AlwaysRender", true);
    }
    if (!m_CadiEvent.empty()) {
        node.SetString("CadiEvent", m_CadiEvent);
    }
    zyn::RefCounterPtr<zyn::XmlNode> timeline;
    node.AddChild(c_TimelineElement, timeline);
    GetTimeline().Save(*timeline);
}

void LocAnimationCase::Read(const zyn::XmlNode & node)
{
    // A missing name keeps the current one, so the main case stays "main"; a missing sound event,
    // by contrast, is cleared.
    m_CaseName = node.GetString("CaseName", m_CaseName);
    SetMelting(node.GetValue("Melting", false));
    m_AlwaysRender = node.GetValue("AlwaysRender", false);
    m_CadiEvent = node.GetString("CadiEvent", std::string());
    if (const zyn::RefCounterPtr<zyn::XmlNode> timeline = node.GetTiChildNode(c_TimelineElement)) {
        GetTimeline().Load(*timeline);
    }
}

void LocAnimationCase::Trigger(e_AnimationStartCondition condition, const std::string & objectName)
{
    if (IsStarted()) {
        return;
    }
    int startCondition = AnimationStartOnEnter;
    std::string parameter;
    bool multiStart = false;
    m_Owner.GetStartCondition(&startCondition, &parameter, &multiStart);
    // Example: a case that has played once without multi start ignores every later trigger, and a
    // condition other than the animation's own is always ignored.
    if ((m_WasStarted && !multiStart) || condition != startCondition) {
        return;
    }
    if (condition == AnimationStartOnClick || condition == AnimationStartOnMouseover) {
        // An empty parameter means the animation itself, so a click on this object starts it; a
        // set parameter names the object that must be clicked or hovered.
        const std::string & expected = parameter.empty() ? m_Owner.GetName() : parameter;
        if (objectName != expected) {
            return;
        }
    }
    Start();
}

void LocAnimationCase::Start()
{
    // Clearing the flag lets OnLayerCalc start the sound event again once the new run leaves its
    // wait.
    if (m_SoundPlaying) {
        StopSound();
    }
    LocTimelinePlayer::Start();
}

void LocAnimationCase::Reset()
{
    // Returns to the unplayed state, so a case without multi start can be triggered again.
    ResetPlay();
    m_CaseHidden = false;
    m_WasStarted = false;
    m_SoundPlaying = false;
}

void LocAnimationCase::Save(zyn::XmlNode & node) const
{
    if (m_CaseHidden) {
        node.SetValue("CaseHidden", true);
    }
    if (m_WasStarted) {
        node.SetValue("WasStarted", true);
    }
    SavePlay(node, "Started");
}

void LocAnimationCase::Load(const zyn::XmlNode & node)
{
    SetCaseHidden(node.GetValue("CaseHidden", false));
    m_WasStarted = node.GetValue("WasStarted", false);
    LoadPlay(node, "Started");
}

bool LocAnimationCase::IsShown() const
{
    return !m_CaseHidden && m_Owner.IsExisting() && !m_Owner.IsHidden();
}

void LocAnimationCase::StartSound()
{
    // The flag is set even without sound, so OnLayerCalc does not try again on every frame.
    m_SoundPlaying = true;
    const LocationInfoScreen * screen = m_Owner.GetScreen();
    if (screen && screen->GetContext().HasSound()) {
        screen->GetContext().GetSound().CadiEngine().StartSound(m_CadiEvent, false);
    }
}

void LocAnimationCase::StopSound()
{
    m_SoundPlaying = false;
    const LocationInfoScreen * screen = m_Owner.GetScreen();
    if (screen && screen->GetContext().HasSound()) {
        screen->GetContext().GetSound().CadiEngine().StopSound(m_CadiEvent, false);
    }
}

void LocAnimationCase::OnLayerCalc(LocLayer & /*layer*/, float frameTime)
{
    // A case that is not shown neither advances nor moves its frame, so its timeline stays where
    // it was.
    if (!IsShown()) {
        return;
    }
    if (IsStarted()) {
        // WasStarted is marked at the first shown step of a run, not at Start.
        m_WasStarted = true;
        if (!m_SoundPlaying && !IsWaitingBeforeStart(GetTimeline())) {
            StartSound();
        }
        Advance(frameTime);
        if (GetTimeline().IsAnimationOver()) {
            SetStarted(false);
            StopSound();
            // Holds the case while the sinks run, in case one of them drops it from its animation.
            const zyn::RefCounterPtr<LocAnimationCase> keep(this);
            m_Owner.GetObjectEvents().Signal(&LocObjectEventSink::OnAnimationOver, *this);
        }
    }
    // The frame is placed even when idle, so it follows the composite image's position and
    // translation.
    PlaceCurrentFrame();
}

void LocAnimationCase::PlaceCurrentFrame() const
{
    const zyn::RectPlacement & composite = m_Owner.GetImage().Placement();
    LocImage & frame = m_pSprite->GetCurrentImage();
    frame.Placement().SetPosition(composite.GetPosition(false) + composite.GetTranslation(), zyn::e_ValueTerm::Term0);
    // Melting frames are updated in RenderMelting, after their values have been copied.
    if (!IsMelting()) {
        frame.UpdateGraphics();
    }
}

void LocAnimationCase::OnLayerRender(LocLayer & /*layer*/, int renderLayer)
{
    LocImage & frame = m_pSprite->GetCurrentImage();
    if (!IsShown() || renderLayer != frame.GetRenderLayer()) {
        return;
    }
    const zyn::TimelineAnimation & timeline = GetTimeline();
    const bool playing = IsStarted() && !timeline.IsAnimationOver() && !IsWaitingBeforeStart(timeline);
    // An idle case, whether finished or still in its start wait, draws nothing outside editor mode
    // unless it always renders.
    if (!timeline.IsEditorMode() && !m_AlwaysRender && !playing) {
        return;
    }
    if (IsMelting()) {
        RenderMelting();
        return;
    }
    frame.Render();
}

void LocAnimationCase::RenderMelting() const
{
    const float value = m_pSprite->GetSpriteFrame();
    const int first = m_pSprite->GetFrameIndex(value, 1.0f);
    const int second = (first + 1) % static_cast<int>(m_pSprite->GetSpriteFrameCount());
    // Example: a fraction of 0.4 draws the first frame at 0.6 of the alpha and the next frame at
    // 0.4; after index 7 of 8 frames, the next is frame 0. A non-finite value draws the first
    // frame alone.
    const float fraction = std::isfinite(value) ? value - std::floor(value) : 0.0f;
    LocImage & current = m_pSprite->GetCurrentImage();
    LocImage & from = m_pSprite->GetFrame(first);
    LocImage & to = m_pSprite->GetFrame(second);
    // Both frames take the current frame's values, whose alpha they share between them.
    const float alpha = current.GetAlpha(zyn::e_ValueTerm::Combined);
    const std::pair<LocImage *, float> parts[] = {{&from, 1.0f - fraction}, {&to, fraction}};
    for (const auto & part : parts) {
        if (part.first != &current) {
            CopyLocGraphicValues(current, *part.first);
        }
        part.first->SetAlpha(part.second * alpha, zyn::e_ValueTerm::Term0);
        part.first->UpdateGraphics();
        part.first->Render();
        // Restores the shared alpha, so the frame keeps the current frame's values for the next
        // step.
        part.first->SetAlpha(alpha, zyn::e_ValueTerm::Term0);
    }
}

bool LocAnimationCase::HitTest(const zyn::PointT<float> & point, e_HitTestReason /*reason*/) const
{
    if (m_CaseHidden) {
        return false;
    }
    const LocImageMask * mask = m_Owner.GetHitMask();
    if (!mask) {
        // Without a mask, the test uses the layer's last child: the rectangle includes left and
        // top but excludes right and bottom, so with left 10 and right 20, x = 20 misses.
        const zyn::RectT<float> rect = m_pLayer->GetChildren().back()->GetRect();
        return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
    }
    const zyn::RectPlacement & placement = m_pSprite->GetCurrentImage().Placement();
    // The mask is tested in frame space: the point minus the current frame's position and
    // translation.
    return mask->HitTest(point - placement.GetPosition(false) - placement.GetTranslation());
}

} // namespace TarnelCore
