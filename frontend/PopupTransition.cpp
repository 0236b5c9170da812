/*
 * Builds and runs the animations of a popup's open or close transition. The constructor asks the
 * extractor for the background and the other parts, wraps each graphic in a timeline sprite and
 * looks up its animation in the catalogue. CalcScene then advances them all each frame alongside
 * the timed base transition.
 */
#include "frontend/PopupTransition.h"

#include "engine/animation/ScreenAnimationExtraLoader.h"
#include "engine/animation/TimelineSpriteCapableGraphic.h"
#include "engine/graphics/drawables/CapableGraphicComposition.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"
#include "frontend/PopupElementsExtractor.h"
#include "frontend/PopupGraphicPivot.h"

namespace Brim {

using namespace zyn;

namespace {

// Enters panels recursively and resets only enabled emitters, so a disabled emitter keeps its
// state.
void ResetVisibleEmitters(const TObjectList & list)
{
    for (const RefCounterPtr<TObjectBase> & object : list.GetObjectVector()) {
        if (const auto * panel = dynamic_cast<const TPanel *>(object.Get())) {
            ResetVisibleEmitters(panel->GetObjects());
        } else if (auto * emitter = dynamic_cast<TParticleEmitter *>(object.Get()); emitter && emitter->IsEnabled()) {
            emitter->GetEmitter().Reset();
        }
    }
}

} // namespace

PopupTransition::PopupTransition(ScreenAnimationExtraLoader & catalogue, const SettingsNode & node, Screen & screen,
                                 PopupElementsExtractor & extractor, bool open, float duration)
    : ScreenTransitionImpl(screen, open, duration), m_pScreen(dynamic_cast<TScreen *>(&screen))
{
    // A screen that is no TScreen gets no animations and no event sink; only the timed base
    // transition runs.
    if (!m_pScreen) {
        return;
    }
    // When the child is missing the node stays null, and only the names that parts carry
    // themselves are used.
    node.GetChild(open ? "InAnimations" : "OutAnimations", false, m_pAnimationNode);
    PopupElement background;
    if (extractor.GetBackground(background)) {
        AddElementAnimation(catalogue, "Background", background);
    }
    std::vector<PopupElement> elements;
    extractor.GetElements(elements);
    for (const PopupElement & element : elements) {
        AddElementAnimation(catalogue, "Element", element);
    }
    if (!open) {
        ResetVisibleEmitters(m_pScreen->GetObjects());
    }
    m_pScreen->GetEvents().AddSink(*this);
}

PopupTransition::~PopupTransition()
{
    if (m_pScreen) {
        m_pScreen->GetEvents().RemoveSink(*this);
    }
}

void PopupTransition::AddElementAnimation(ScreenAnimationExtraLoader & catalogue, const std::string & kind,
                                          const PopupElement & element)
{
    CapableGraphic & graphic = *element.graphic;
    // A composition already has its pivots set by its extractor, so it is not re-centred; any
    // other part turns and scales about its middle.
    if (!dynamic_cast<CapableGraphicComposition *>(&graphic)) {
        SetPivotInPlace(graphic, PointT<float>(0.5f, 0.5f));
    }
    const RefCounterPtr<TimelineSprite> sprite(new TimelineSpriteCapableGraphic(graphic, nullptr));
    std::string name = IsOpenTransition() ? element.openAnimation : element.closeAnimation;
    if (name.empty() && m_pAnimationNode) {
        name = m_pAnimationNode->GetString(kind, std::string());
    }
    // A part with no name on either level is not animated, though its pivot has already been
    // moved.
    if (name.empty()) {
        return;
    }
    RefCounterPtr<TimelineAnimation> animation;
    // The animation is bound to the second value term, apart from the first one that
    // SetPivotInPlace shifted; a name the catalogue cannot create is skipped.
    if (catalogue.CreateCacheAnimation(name, *sprite, nullptr, animation, e_ValueTerm::Term1)) {
        m_Animations.push_back(animation);
    }
}

bool PopupTransition::IsTransitionOver() const
{
    for (const RefCounterPtr<TimelineAnimation> & animation : m_Animations) {
        if (!animation->IsAnimationOver()) {
            return false;
        }
    }
    return ScreenTransitionImpl::IsTransitionOver();
}

void PopupTransition::CalcScene()
{
    const float dt = GetClock().GetTimeDelta();
    for (const RefCounterPtr<TimelineAnimation> & animation : m_Animations) {
        animation->Animate(dt);
    }
    ScreenTransitionImpl::CalcScene();
}

} // namespace Brim
