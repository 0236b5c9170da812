#pragma once

#include "engine/graphics/RenderingParams.h"
#include "engine/graphics/SpriteBase.h"
#include "engine/graphics/SpriteTerms.h"

namespace zyn {

// The capabilities of the sprite kinds that draw with one set of rendering params: the
// scaling, rotation and alpha terms, the rotation centre and the tint. Every change goes
// straight into the params, so that drawing only has to place the model view: the combined
// scaling and effective angle into the model view, the tint with its alpha weighed by the
// combined alpha into the colour.
class CapableSprite : public SpriteBase {
public:
    void SetScaling(float x, float y, e_ValueTerm term) override;
    PointT<float> GetScaling(e_ValueTerm term) const override { return m_Terms.GetScaling(term); }
    void SetRotationCenter(float x, float y) override { m_RotationCenter = PointT<float>(x, y); }
    PointT<float> GetRotationCenter() const override { return m_RotationCenter; }
    void SetRotationAngle(float angle, e_ValueTerm term) override;
    float GetRotationAngle(e_ValueTerm term) const override { return m_Terms.GetRotationAngle(term); }
    void SetAlpha(float alpha, e_ValueTerm term) override;
    float GetAlpha(e_ValueTerm term) const override { return m_Terms.GetAlpha(term); }
    void SetColor(const Color & color, e_EnvColorMode mode) override;
    Color GetColor() const override { return m_Tint; }
    e_EnvColorMode GetColorMode() const override { return m_Params.colorMode; }
    void SetDrawBlendMode(e_BlendOp op, e_Blend source, e_Blend destination) override;
    void GetDrawBlendMode(e_BlendOp * op, e_Blend * source, e_Blend * destination) const override;
    void SetInterpolation(e_Interpolation interpolation) override { m_Params.interpolation = interpolation; }
    e_Interpolation GetInterpolation() const override { return m_Params.interpolation; }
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

    RenderingParams m_Params;
    SpriteTerms m_Terms;
    PointT<float> m_RotationCenter{0.5f, 0.5f};

private:
    void UpdateSentColor();

    Color m_Tint = Color::White();
};

} // namespace zyn
