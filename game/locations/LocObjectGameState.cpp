/*
 * Keeps, resets, saves and loads one object's run-time state: existence, hidden and found flags,
 * shown advices, cursor, tooltip, action remarks, motion and image placement. Finding an object
 * hands its vanish effect to the EffectController, which listens to the effect and makes the
 * object vanish when the effect ends or vanishes. Save writes only what differs from the reset
 * state. Load sets every value, taking the reset value for a missing key, so a load fully replaces
 * the state.
 */
#include "game/locations/LocObjectGameState.h"

#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlValue.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocMotion.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocXml.h"

#include <cmath>

namespace TarnelCore {
namespace {

// A saved number that is not finite would poison the graphic's placement; it reads as the
// default instead.
float ReadFiniteFloat(const zyn::XmlNode & node, const char * key)
{
    const float value = node.GetValue<float>(key, 0.0f);
    return std::isfinite(value) ? value : 0.0f;
}

// Both coordinates must be finite, or the whole point reads as the origin.
zyn::PointT<float> ReadFinitePoint(const zyn::XmlNode & node, const char * key)
{
    const zyn::PointT<float> point = node.GetValue<zyn::PointT<float>>(key, zyn::PointT<float>());
    return std::isfinite(point.x) && std::isfinite(point.y) ? point : zyn::PointT<float>();
}

} // namespace

void LocObjectGameState::EffectController::TakeEffect(LocEffect & effect)
{
    // Only one effect is watched at a time; an earlier one stops being listened to.
    DropEffect();
    m_pEffect = &effect;
    m_pEffect->GetEffectEvents().AddSink(*this);
}

void LocObjectGameState::EffectController::DropEffect()
{
    // Unregistering before the reset keeps a later signal of the old effect from reaching this
    // controller. A second call does nothing.
    if (m_pEffect) {
        m_pEffect->GetEffectEvents().RemoveSink(*this);
        m_pEffect.Reset();
    }
}

void LocObjectGameState::EffectController::ClearAdvices(LocObjectGameState & state)
{
    // The kinds are fixed to glints and sparks; erasing a kind that is not shown leaves the set
    // unchanged.
    for (int kind : {LocAdviceGlints, LocAdviceSparks}) {
        state.m_ShownAdvices.erase(kind);
        state.m_Owner.StopAdvice(kind);
    }
}

void LocObjectGameState::EffectController::Vanish()
{
    // This goes through the kind's override, which stores the flag and then asks the screen to
    // look again under the pointer, before the vanished event goes out.
    m_Owner.GetGameState().SetExisting(false);
    DropEffect();
    m_Owner.SetActiveEffect(nullptr);
    m_Owner.GetObjectEvents().Signal(&LocObjectEventSink::OnObjectVanished, m_Owner);
}

void LocObjectGameState::SetExisting(bool /*existing*/)
{
    // The flag itself is stored by the kinds; without a screen nothing is refreshed.
    if (LocationInfoScreen * screen = m_Owner.GetScreen()) {
        screen->UpdateMouseOver();
    }
}

void LocObjectGameState::SetFound(bool found, bool special, const std::string & burstName)
{
    // Dropping first means that a new call, found or not, stops watching any vanish effect still
    // running.
    m_Controller.DropEffect();
    m_Found = found;
    if (!found) {
        return;
    }
    m_Owner.GetObjectEvents().Signal(&LocObjectEventSink::OnObjectFound, m_Owner);
    LocationInfoScreen * screen = m_Owner.GetScreen();
    if (screen && screen->IsActivationAllowed()) {
        const zyn::RefCounterPtr<LocEffect> effect = screen->CreateVanishEffect(m_Owner, special, burstName);
        // A null effect, or one already over, falls through to the immediate vanish below.
        if (effect && !effect->IsOver()) {
            m_Controller.TakeEffect(*effect);
            return;
        }
    }
    // Same steps as the controller's Vanish, for an object that has no lasting effect.
    SetExisting(false);
    m_Owner.SetActiveEffect(nullptr);
    m_Owner.GetObjectEvents().Signal(&LocObjectEventSink::OnObjectVanished, m_Owner);
}

void LocObjectGameState::Reset()
{
    SetExisting(m_Owner.GetSettings().IsInitiallyExisting());
    SetHidden(false);
    // Unfound drops any vanish effect and sends no event.
    SetFound(false, false, std::string());
    EffectController::ClearAdvices(*this);
    SetCursor(std::string());
    m_Owner.GetActionRemarks().clear();
    ResetImageState();
    if (LocMotion * motion = m_Owner.GetMotion()) {
        motion->Reset();
    }
}

void LocObjectGameState::Save(zyn::XmlNode & node) const
{
    // Existing is compared with the settings' initial value, so only a changed flag is written.
    if (IsExisting() != m_Owner.GetSettings().IsInitiallyExisting()) {
        node.SetValue("Existing", IsExisting());
    }
    if (IsHidden()) {
        node.SetValue("Hidden", true);
    }
    if (m_Found) {
        node.SetValue("Found", true);
    }
    if (!m_ShownAdvices.empty()) {
        std::string words;
        // The set is ordered, so the words come in ascending kind order with commas only between
        // them; two kinds give "first,second".
        for (int kind : m_ShownAdvices) {
            words += (words.empty() ? "" : ",") + MakeAdviceWord(kind);
        }
        node.SetString("ShownAdvices", words);
    }
    if (!m_Cursor.empty()) {
        node.SetString("Cursor", m_Cursor);
    }
    if (!m_TooltipId.empty()) {
        node.SetString("TooltipId", m_TooltipId);
    }
    if (!m_Owner.GetActionRemarks().empty()) {
        SaveActionRemarks(*TakeOrCreateChild(node, "Remarks"), m_Owner.GetActionRemarks());
    }
    if (const LocMotion * motion = m_Owner.GetMotion()) {
        motion->Save(*TakeOrCreateChild(node, "Motion"));
    }
    SaveImageState(node);
}

void LocObjectGameState::Load(const zyn::XmlNode & node)
{
    SetExisting(node.GetValue("Existing", m_Owner.GetSettings().IsInitiallyExisting()));
    SetHidden(node.GetValue("Hidden", false));
    // A saved Found runs the same path as a find: the found event goes out and the object
    // vanishes, at once or through its effect.
    SetFound(node.GetValue("Found", false), false, std::string());
    // Clearing first leaves exactly the loaded kinds shown.
    EffectController::ClearAdvices(*this);
    LoadShownAdvices(node.GetString("ShownAdvices", std::string()));
    m_Cursor = node.GetString("Cursor", std::string());
    m_TooltipId = node.GetString("TooltipId", std::string());
    LoadActionRemarks(m_Owner.GetActionRemarks(), node.GetTiChildNode("Remarks").Get());
    if (LocMotion * motion = m_Owner.GetMotion()) {
        motion->Load(node.GetTiChildNode("Motion").Get());
    }
    // Reset before reading, so a save with no "Image" child brings back the default placement.
    ResetImageState();
    if (const zyn::RefCounterPtr<zyn::XmlNode> image = node.GetTiChildNode("Image")) {
        LoadImageState(*image);
    }
}

void LocObjectGameState::LoadShownAdvices(const std::string & words)
{
    std::vector<std::string> parts;
    zyn::SplitString(words, parts, ',');
    for (const std::string & word : parts) {
        int kind = 0;
        // Words that do not parse are skipped without a report.
        if (!ParseAdviceType(word, kind)) {
            continue;
        }
        m_ShownAdvices.insert(kind);
        m_Owner.ShowAdvice(kind, true);
    }
}

void LocObjectGameState::ResetImageState()
{
    LocGraphic & image = m_Owner.GetImage();
    // Term 0 back to the origin and rotation 0, with an opaque white multiply colour, which leaves
    // the image as drawn.
    image.Placement().SetTranslation(zyn::PointT<float>(), zyn::e_ValueTerm::Term0);
    image.SetRenderLayer(LocRenderLayer);
    image.SetRotationAngle(0.0f, zyn::e_ValueTerm::Term0);
    image.SetColor(zyn::Color(255, 255, 255, 255), zyn::e_EnvColorMode::Multiply);
}

void LocObjectGameState::SaveImageState(zyn::XmlNode & node) const
{
    const LocGraphic & image = m_Owner.GetImage();
    const zyn::PointT<float> translation = image.Placement().GetTranslation();
    const float rotation = image.GetRotationAngle(zyn::e_ValueTerm::Combined);
    const int renderLayer = image.GetRenderLayer();
    // All three at their reset values writes no "Image" child at all.
    if (translation == zyn::PointT<float>() && rotation == 0.0f && renderLayer == LocRenderLayer) {
        return;
    }
    const zyn::RefCounterPtr<zyn::XmlNode> child = TakeOrCreateChild(node, "Image");
    if (translation != zyn::PointT<float>()) {
        child->SetValue("Translation", translation);
    }
    if (rotation != 0.0f) {
        child->SetValue("Rotation", rotation);
    }
    if (renderLayer != LocRenderLayer) {
        // The render layer is stored by its layer type name, not its number.
        child->SetString("RenderZOrder", LocLayer::MakeLayerTypeName(renderLayer));
    }
}

void LocObjectGameState::LoadImageState(const zyn::XmlNode & image)
{
    LocGraphic & graphic = m_Owner.GetImage();
    graphic.Placement().SetTranslation(ReadFinitePoint(image, "Translation"), zyn::e_ValueTerm::Term0);
    graphic.SetRotationAngle(ReadFiniteFloat(image, "Rotation"), zyn::e_ValueTerm::Term0);
    graphic.SetRenderLayer(LocLayer::ParseLayerType(image.GetString("RenderZOrder", std::string())));
}

} // namespace TarnelCore
