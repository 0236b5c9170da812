#pragma once

#include "engine/graphics/renderer/DrawModes.h"
#include "engine/runtime/Color.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {
class FragmentShader;
class TImage;
class WorldProjection;
} // namespace zyn

namespace TarnelCore {

class LocationInfoScreen;

// The darkness of a night location: while night is on, the screen draws the location only
// inside the flashlight's rectangle around the pointer, through a program that takes the
// colour out of it by "Saturation", and the drawer then darkens that rectangle around the
// light with the "FlashlightNormal" picture, tinting it by "MultColor" and "AddColor" of
// "project/Effects/FlashlightNight".
class LocationNightDrawer {
public:
    LocationNightDrawer(LocationInfoScreen & screen, bool nightOn);
    ~LocationNightDrawer();
    LocationNightDrawer(const LocationNightDrawer &) = delete;
    LocationNightDrawer & operator=(const LocationNightDrawer &) = delete;

    void SetNightOn(bool nightOn) { m_NightOn = nightOn; }
    bool IsNightOn() const { return m_NightOn; }

    // Follows the pointer.
    void Update();
    // The darkness around the light and the tints, under the current projection.
    void Render();
    // The flashlight's part of the view once the pointer was followed, else the screen's view.
    zyn::WorldProjection & GetProjection() const;
    // Null when "Saturation" is 1 or more.
    zyn::FragmentShader * GetShader() const { return m_pShader.Get(); }

    // The pixel program that mixes saturation parts of each texel's colour with the rest
    // of its grey.
    static std::string MakeShaderText(float saturation);

private:
    void FindSprite();
    void DrawPass(zyn::e_BlendOp op, zyn::e_Blend source, zyn::e_Blend destination, const zyn::Color & color);

    LocationInfoScreen & m_Screen;
    bool m_NightOn;
    zyn::RefCounterPtr<zyn::TImage> m_pSprite;
    zyn::Color m_MultColor = zyn::Color::White();
    zyn::Color m_AddColor = zyn::Color::Black();
    zyn::RefCounterPtr<zyn::FragmentShader> m_pShader;
    zyn::RefCounterPtr<zyn::WorldProjection> m_pProjection;
};

} // namespace TarnelCore
