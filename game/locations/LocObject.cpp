/*
 * Implements what all location objects share, on top of the design, settings and game state that
 * the kinds supply: names, position, script matching, cursor and tooltip. AttachLayer binds the
 * location and the effects layer, Activate binds the screen and replays advices, and Deactivate
 * and the destructor drop them again. Advices sit in a vector indexed by kind. A stopped advice
 * that still plays waits in a second list until the next advice starts.
 */
#include "game/locations/LocObject.h"

#include "engine/runtime/CharConv.h"
#include "game/locations/LocAttributePivot.h"
#include "game/locations/LocEffectList.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocLayerId.h"
#include "game/locations/LocMotion.h"
#include "game/services/ProjectText.h"

namespace TarnelCore {
namespace {

// The hand cursor, which the search's filter hides.
const char * const c_HandCursor = "hnd";

} // namespace

// Only these four lowercased words match; on false, kind is left untouched.
bool ParseAdviceType(const std::string & word, int & kind)
{
    const std::string lower = zyn::CharConv::ToLower(word);
    if (lower == "g" || lower == "glints") {
        kind = LocAdviceGlints;
        return true;
    }
    if (lower == "s" || lower == "sparks") {
        kind = LocAdviceSparks;
        return true;
    }
    return false;
}

std::string MakeAdviceWord(int kind)
{
    switch (kind) {
    case LocAdviceGlints:
        return "Glints";
    case LocAdviceSparks:
        return "Sparks";
    default:
        return std::string();
    }
}

LocObject::~LocObject()
{
    // Unregistering from the effects layer first keeps the layer from signalling an object that is
    // being torn down.
    ReleaseEffectsLayer();
    m_AdviceEffects.clear();
    m_StoppedAdvices.clear();
    m_pActiveEffect.Reset();
    m_pMotion.Reset();
    m_ActionRemarks.clear();
    m_pScreen = nullptr;
}

bool LocObject::GetCursorName(std::string & cursor, bool filtered) const
{
    cursor = GetGameState().GetCursor();
    if (filtered && cursor == c_HandCursor) {
        cursor.clear();
    }
    return !cursor.empty();
}

void LocObject::GetTooltipText(std::string & text) const
{
    const std::string & id = GetGameState().GetTooltipId();
    text = id.empty() ? std::string() : ProjectText("LocationTootips/" + id);
}

void LocObject::AttachLayer(Location & location)
{
    m_pLocation = &location;
    // Releasing first unregisters from any earlier effects layer, so a second call never leaves
    // the object on two layers.
    ReleaseEffectsLayer();
    m_pEffectsLayer = &GetEffectsLayer();
    m_pEffectsLayer->GetLayerEvents().AddSink(*this);
    // A motion made before attaching was given a null location; it receives the location here.
    if (m_pMotion) {
        m_pMotion->SetLocation(&location);
    }
}

void LocObject::DetachGraphics()
{
    if (m_pMotion) {
        m_pMotion->SetLocation(nullptr);
    }
    m_pLocation = nullptr;
}

void LocObject::Activate(LocationInfoScreen & screen)
{
    m_pScreen = &screen;
    const std::set<int> & shown = GetGameState().GetShownAdvices();
    // Each kind is shown or stopped according to the list, so an advice that is not listed ends up
    // stopped.
    for (int kind : {LocAdviceGlints, LocAdviceSparks}) {
        ShowAdvice(kind, shown.count(kind) != 0);
    }
}

void LocObject::Deactivate()
{
    m_pScreen = nullptr;
    m_pActiveEffect.Reset();
    m_AdviceEffects.clear();
    m_StoppedAdvices.clear();
    GetGameState().GetEffectController().DropEffect();
}

std::string LocObject::GetName() const
{
    const std::string & scriptName = GetSettings().GetScriptName();
    return scriptName.empty() ? GetDesign().GetLayer().GetObjectName() : scriptName;
}

std::string LocObject::GetFullName() const
{
    return GetDesign().GetLayer().GetName(true);
}

LocLayer & LocObject::GetEffectsLayer() const
{
    LocLayer & layer = GetDesign().GetLayer();
    const std::string & path = GetSettings().GetEffectsLayer();
    if (!path.empty()) {
        if (LocLayer * found = layer.GetRoot().FindChild(path)) {
            return *found;
        }
    }
    return layer.GetLastLeaf();
}

zyn::PointT<float> LocObject::GetPosition() const
{
    // A multi-position object reads the pivot from the selected position's attributes and falls
    // back on that position's layer rectangle, not on the design's.
    if (const LocObjectMultiPos * multiPos = GetMultiPos()) {
        const int position = multiPos->GetSelectedPosition();
        return FindPivotOrCentre(multiPos->GetPositionAttributes(position), multiPos->GetPositionLayer(position).GetRect());
    }
    return FindPivotOrCentre(GetSettings().GetAttributes(), GetDesign().GetRect());
}

zyn::PointT<float> LocObject::GetCenter() const
{
    const zyn::RectPlacement & placement = GetImage().Placement();
    return GetPosition() + placement.GetPosition(false) + placement.GetTranslation();
}

bool LocObject::MatchesScriptReference(const std::string & reference) const
{
    if (reference == GetName()) {
        return true;
    }
    const std::string * textId = GetTextId();
    if (reference == (textId ? *textId : std::string())) {
        return true;
    }
    // Every layer id begins with "~": other references need not build one.
    if (!reference.empty() && reference[0] == '~' && reference == MakeLocLayerId(GetDesign().GetExtractId())) {
        return true;
    }
    // A multi-position object whose design layer has the object name "cup" matches "cup" even when
    // its script name differs.
    return GetMultiPos() && reference == GetDesign().GetLayer().GetObjectName();
}

void LocObject::SetActiveEffect(zyn::RefCounter * effect)
{
    m_pActiveEffect = GetGameState().IsFound() ? nullptr : effect;
}

void LocObject::StopAdvice(int kind)
{
    // The list grows to kind + 1 slots. StopAdvice(1) on an empty list resizes it to 2, which also
    // gives ShowAdvice the slot it writes.
    if (m_AdviceEffects.size() < static_cast<std::size_t>(kind) + 1) {
        m_AdviceEffects.resize(kind + 1);
    }
    if (!m_AdviceEffects[kind]) {
        return;
    }
    m_AdviceEffects[kind]->Stop();
    // An advice whose particles still play is kept, so it can die out instead of vanishing at
    // once.
    if (!m_AdviceEffects[kind]->IsOver()) {
        m_StoppedAdvices.push_back(m_AdviceEffects[kind]);
    }
    m_AdviceEffects[kind].Reset();
}

void LocObject::EndStoppedAdvices()
{
    std::vector<zyn::RefCounterPtr<LocStoppableEffect>> stopped;
    // Swapping empties the member list even without a screen; the taken effects are released when
    // the local list goes away.
    stopped.swap(m_StoppedAdvices);
    if (!m_pScreen) {
        return;
    }
    for (const zyn::RefCounterPtr<LocStoppableEffect> & effect : stopped) {
        m_pScreen->GetEffects().Remove(*effect);
    }
}

void LocObject::ShowAdvice(int kind, bool show)
{
    StopAdvice(kind);
    if (!show || !m_pScreen) {
        return;
    }
    // Takes every stopped advice off the screen, including one just stopped by the call above,
    // before the new advice is added.
    EndStoppedAdvices();
    m_AdviceEffects[kind] = m_pScreen->CreateAdviceEffect(*this, kind);
    // The screen may return no effect for a kind; then nothing is added and the slot stays empty.
    if (m_AdviceEffects[kind]) {
        m_pScreen->GetEffects().Add(*m_AdviceEffects[kind]);
    }
}

LocStoppableEffect * LocObject::GetAdviceEffect(int kind) const
{
    // A negative or never-used kind gives null instead of reading outside the list.
    return kind >= 0 && static_cast<std::size_t>(kind) < m_AdviceEffects.size() ? m_AdviceEffects[kind].Get() : nullptr;
}

LocMotion & LocObject::MakeMotion()
{
    if (!m_pMotion) {
        m_pMotion = new LocMotion(*this);
        // The motion takes whatever location is bound now, which is null before AttachLayer.
        m_pMotion->SetLocation(m_pLocation);
    }
    return *m_pMotion;
}

void LocObject::ReleaseMotion()
{
    m_pMotion.Reset();
}

void LocObject::ReleaseEffectsLayer()
{
    if (m_pEffectsLayer) {
        m_pEffectsLayer->GetLayerEvents().RemoveSink(*this);
        m_pEffectsLayer.Reset();
    }
}

} // namespace TarnelCore
