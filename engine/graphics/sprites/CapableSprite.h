#pragma once

#include "engine/graphics/drawables/ParamsGraphic.h"
#include "engine/graphics/sprites/SpriteBase.h"

namespace zyn {

// The capabilities of the sprite kinds that draw with one set of rendering params. Every
// change goes straight into the params: the tint with its alpha weighed by the combined
// alpha into the colour, and the blend mode as it is set.
class CapableSprite : public ParamsGraphic<SpriteBase> {
public:
    void SetAlpha(float alpha, e_ValueTerm term) override;
    void SetColor(const Color & color, e_EnvColorMode mode) override;
    Color GetColor() const override { return m_Tint; }
    e_EnvColorMode GetColorMode() const override { return m_Params.colorMode; }
    void SetDrawBlendMode(e_BlendOp op, e_Blend source, e_Blend destination) override;
    // The colour the draws send: the tint with its alpha weighed by the combined alpha.
    const RenderingParams & GetRenderingParams() const { return m_Params; }

    // The placement's rectangle for the current size, mirrored for a negative scale and
    // collapsed for a scale of about zero.
    RectT<float> GetPlacementRect(bool full) const override;
    // The area the scaled sprite covers.
    RectT<float> GetScaledRect(bool full) const;

protected:
    CapableSprite() = default;
    // Copies the capabilities and the whole graphic: stamp and placement.
    CapableSprite(const CapableSprite & other) = default;
    CapableSprite & operator=(const CapableSprite & other) = default;

    // Takes the capabilities of other, leaving the graphic (stamp and placement) alone.
    void CopyCapabilities(const CapableSprite & other);

private:
    void UpdateSentColor();

    Color m_Tint = Color::White();
};

} // namespace zyn
