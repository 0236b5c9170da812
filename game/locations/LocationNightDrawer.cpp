/*
 * Draws a night location as a flashlight around the pointer. The constructor finds the flashlight
 * picture, hides it from the screen's own drawing, reads the tints and builds a greying pixel
 * program when "Saturation" is below 1. Update should run before GetProjection and Render each
 * frame. It centres the picture on the pointer and clips the view to the light's rectangle. Render
 * drops the program and draws the picture in up to three blended passes.
 */
#include "game/locations/LocationNightDrawer.h"

#include "engine/graphics/renderer/FragmentShader.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/resources/SettingsNode.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/XmlValue.h"
#include "engine/shell/Window.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "game/locations/LocationInfoScreen.h"

#include <sstream>

namespace TarnelCore {
namespace {

const char c_SpriteName[] = "FlashlightNormal";
const char c_SettingsPath[] = "project/Effects/FlashlightNight";

} // namespace

LocationNightDrawer::LocationNightDrawer(LocationInfoScreen & screen, bool nightOn)
    : m_Screen(screen), m_NightOn(nightOn)
{
    FindSprite();
    // A missing "Saturation" reads as 0, so the program is built and greys fully. The default
    // white and black tints make their passes skip.
    const zyn::RefCounterPtr<zyn::SettingsNode> node = zyn::EasySettings(c_SettingsPath);
    const float saturation = node->GetFloat("Saturation", 0.0f);
    m_MultColor = node->GetValue<zyn::Color>("MultColor", zyn::Color::White());
    m_AddColor = node->GetValue<zyn::Color>("AddColor", zyn::Color::Black());
    // At 1 the mix would leave every colour as it is, so no program is made.
    if (saturation < 1.0f) {
        m_pShader = new zyn::FragmentShader(MakeShaderText(saturation), std::string());
    }
}

LocationNightDrawer::~LocationNightDrawer() = default;

std::string LocationNightDrawer::MakeShaderText(float saturation)
{
    std::ostringstream text;
    // c0 holds the usual luma weights. dp3 writes the grey into r0, and lrp gives saturation times
    // the texel plus (1 - saturation) times the grey. Example: a red texel (1, 0, 0) has grey
    // 0.30; at 0.25 it becomes (0.475, 0.225, 0.225). The stream prints the saturation with its
    // default precision of six significant digits.
    text << "ps.1.0 "
         << "def c0, 0.30f, 0.59f, 0.11f, 1.0f "
         << "def c1, " << saturation << "f, " << saturation << "f, " << saturation << "f, 1.0f "
         << "tex t0 "
         << "mov r0, t0 "
         << "mov r1, r0 "
         << "dp3 r0.rgb, r0, c0 "
         << "lrp r0.rgb, c1, r1, r0";
    return text.str();
}

void LocationNightDrawer::FindSprite()
{
    // Without the picture, Update and the passes do nothing, though the program may still exist.
    if (!m_Screen.GetObjects().FindTypedObject(c_SpriteName, m_pSprite)) {
        return;
    }
    // The drawer draws it in its passes; the screen's own drawing leaves it out.
    m_pSprite->SetEnabled(false);
    zyn::RectPlacement & placement = m_pSprite->GetSprite()->Placement();
    // With an absolute origin and a centred anchor, SetPosition in Update puts the picture's
    // middle on the pointer.
    placement.SetAbsoluteOrigin();
    placement.SetCenter(0.5f, 0.5f);
}

void LocationNightDrawer::Update()
{
    if (!m_NightOn || !m_pSprite) {
        return;
    }
    zyn::WorldProjection & view = m_Screen.GetWorldProjection();
    const zyn::PointT<int> pointer = m_Screen.GetWindow().GetMouseInput().GetMousePosition();
    const zyn::PointT<float> spot = m_Screen.GetCoordConv().WindowToWorld(pointer);
    const zyn::Sprite & sprite = *m_pSprite->GetSprite();
    // The light is the picture less 2 pixels per axis; a picture 258 wide gives a half width of
    // 128.
    const float halfWidth = static_cast<float>(sprite.GetWidth() - 2) / 2.0f;
    const float halfHeight = static_cast<float>(sprite.GetHeight() - 2) / 2.0f;
    const zyn::RectT<float> light(spot.x - halfWidth, spot.y - halfHeight, spot.x + halfWidth, spot.y + halfHeight);
    zyn::RectT<float> lit;
    // When the light misses the view, the last clip projection stays in use, or none if there was
    // never one.
    if (light.Intersect(view.GetViewRect(), lit)) {
        zyn::MakeClipProjection(view, lit, m_pProjection);
    }
    m_pSprite->GetSprite()->Placement().SetPosition(spot, zyn::e_ValueTerm::Term0);
}

zyn::WorldProjection & LocationNightDrawer::GetProjection() const
{
    // Before the first clip, the screen's own view is used.
    return m_pProjection ? *m_pProjection : m_Screen.GetWorldProjection();
}

void LocationNightDrawer::Render()
{
    if (!m_NightOn) {
        return;
    }
    // The desaturation belongs to the location alone, not to what is drawn over it.
    m_Screen.GetRenderer().SetFragmentShader(nullptr);
    if (!m_pSprite) {
        return;
    }
    // The picture tinted black under normal alpha blending darkens the scene by the picture's
    // alpha.
    DrawPass(zyn::e_BlendOp::Add, zyn::e_Blend::SrcAlpha, zyn::e_Blend::InvSrcAlpha, zyn::Color::Black());
    if (m_MultColor != zyn::Color::White()) {
        // Zero/SrcColor multiplies what is drawn by the picture's colour times the tint; white
        // would change nothing, so the pass is skipped.
        DrawPass(zyn::e_BlendOp::Add, zyn::e_Blend::Zero, zyn::e_Blend::SrcColor, m_MultColor);
    }
    const zyn::Color & add = m_AddColor;
    // The additive pass is skipped only for opaque black, the default.
    if (add.r != 0 || add.g != 0 || add.b != 0 || add.a != 255) {
        DrawPass(zyn::e_BlendOp::Add, zyn::e_Blend::SrcAlpha, zyn::e_Blend::One, add);
    }
}

void LocationNightDrawer::DrawPass(zyn::e_BlendOp op, zyn::e_Blend source, zyn::e_Blend destination,
                                   const zyn::Color & color)
{
    // Callers check the picture first. Blend mode and colour are set on every pass because the
    // sprite keeps them between passes.
    zyn::Sprite & sprite = *m_pSprite->GetSprite();
    sprite.SetDrawBlendMode(op, source, destination);
    sprite.SetColor(color, zyn::e_EnvColorMode::Multiply);
    sprite.Render();
}

} // namespace TarnelCore
