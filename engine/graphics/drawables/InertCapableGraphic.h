#pragma once

#include "engine/graphics/drawables/CapableGraphic.h"

namespace zyn {

// A capable graphic whose capabilities do nothing: every setter is ignored and the getters
// answer fixed neutral values. Base of the stand-ins that adapt or replace a graphic.
class InertCapableGraphic : public CapableGraphic {
public:
    void SetScaling(float, float, e_ValueTerm) override {}
    PointT<float> GetScaling(e_ValueTerm) const override { return PointT<float>(1.0f, 1.0f); }
    void SetRotationCenter(float, float) override {}
    PointT<float> GetRotationCenter() const override { return PointT<float>(); }
    void SetRotationAngle(float, e_ValueTerm) override {}
    float GetRotationAngle(e_ValueTerm) const override { return 0.0f; }
    void SetAlpha(float, e_ValueTerm) override {}
    float GetAlpha(e_ValueTerm) const override { return 1.0f; }
    void SetColor(const Color &, e_EnvColorMode) override {}
    Color GetColor() const override { return Color::NoColor(); }
    e_EnvColorMode GetColorMode() const override { return e_EnvColorMode::Multiply; }
    void SetDrawBlendMode(e_BlendOp, e_Blend, e_Blend) override {}
    void GetDrawBlendMode(e_BlendOp * op, e_Blend * source, e_Blend * destination) const override
    {
        GetDefaultDrawBlendMode(op, source, destination);
    }
    void SetInterpolation(e_Interpolation) override {}
    e_Interpolation GetInterpolation() const override { return c_DefaultInterpolation; }
    void Render() override {}
};

} // namespace zyn
