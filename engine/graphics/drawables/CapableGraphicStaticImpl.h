#pragma once

#include "engine/graphics/drawables/CapableGraphic.h"

namespace zyn {

// Keeps the capability values as plain fields and leaves Render to its subclass. It keeps
// no blend mode or filtering: it always answers the engine's defaults for them.
class CapableGraphicStaticImpl : public CapableGraphic {
public:
    CapableGraphicStaticImpl();

    void SetScaling(float x, float y, e_ValueTerm term) override;
    PointT<float> GetScaling(e_ValueTerm term) const override;
    void SetRotationCenter(float x, float y) override { m_RotationCenter = PointT<float>(x, y); }
    PointT<float> GetRotationCenter() const override { return m_RotationCenter; }
    void SetRotationAngle(float angle, e_ValueTerm term) override;
    float GetRotationAngle(e_ValueTerm term) const override;
    void SetAlpha(float alpha, e_ValueTerm term) override;
    float GetAlpha(e_ValueTerm term) const override;
    void SetColor(const Color & color, e_EnvColorMode mode) override;
    Color GetColor() const override { return m_Color; }
    e_EnvColorMode GetColorMode() const override { return m_ColorMode; }
    void SetDrawBlendMode(e_BlendOp, e_Blend, e_Blend) override {}
    void GetDrawBlendMode(e_BlendOp * op, e_Blend * source, e_Blend * destination) const override;
    void SetInterpolation(e_Interpolation) override {}
    e_Interpolation GetInterpolation() const override { return c_DefaultInterpolation; }

private:
    PointT<float> m_Scaling[c_ValueTermCount];
    PointT<float> m_RotationCenter;
    float m_RotationAngle[c_ValueTermCount];
    float m_Alpha[c_ValueTermCount];
    Color m_Color;
    e_EnvColorMode m_ColorMode = e_EnvColorMode::Multiply;
};

// Alpha as stored: above 1 becomes 1, 0 or below becomes 0.
float ClampAlphaTerm(float alpha);

// Product of the five terms, in the order 0 to 4.
float MultiplyValueTerms(const float (&terms)[c_ValueTermCount]);
PointT<float> MultiplyValueTerms(const PointT<float> (&terms)[c_ValueTermCount]);

} // namespace zyn
