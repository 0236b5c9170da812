#pragma once

#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/graphics/drawables/SpriteTerms.h"
#include "engine/graphics/renderer/RenderingParams.h"

namespace zyn {

// The part of a CapableGraphic (Interface names which one) that draws with one set of
// rendering params: the scaling, rotation and alpha terms and the rotation centre. Scaling
// and rotation go straight into the params' model view, so that drawing only has to place
// it; alpha, colour and the blend mode setter are the drawable's own.
template <class Interface>
class ParamsGraphic : public Interface {
public:
    void SetScaling(float x, float y, e_ValueTerm term) override
    {
        m_Terms.SetScaling(x, y, term);
        m_Params.modelView.SetScaling(m_Terms.GetScaling(e_ValueTerm::Combined));
    }
    PointT<float> GetScaling(e_ValueTerm term) const override { return m_Terms.GetScaling(term); }
    void SetRotationCenter(float x, float y) override { m_RotationCenter = PointT<float>(x, y); }
    PointT<float> GetRotationCenter() const override { return m_RotationCenter; }
    void SetRotationAngle(float angle, e_ValueTerm term) override
    {
        m_Terms.SetRotationAngle(angle, term);
        m_Params.modelView.SetRotationAngle(m_Terms.GetEffectiveAngle());
    }
    float GetRotationAngle(e_ValueTerm term) const override { return m_Terms.GetRotationAngle(term); }
    float GetAlpha(e_ValueTerm term) const override { return m_Terms.GetAlpha(term); }
    void GetDrawBlendMode(e_BlendOp * op, e_Blend * source, e_Blend * destination) const override
    {
        WriteDrawBlendMode(m_Params.blendOp, m_Params.srcBlend, m_Params.destBlend, op, source, destination);
    }
    void SetInterpolation(e_Interpolation interpolation) override { m_Params.interpolation = interpolation; }
    e_Interpolation GetInterpolation() const override { return m_Params.interpolation; }

protected:
    ParamsGraphic() = default;
    ParamsGraphic(const ParamsGraphic & other) = default;
    ParamsGraphic & operator=(const ParamsGraphic & other) = default;

    RenderingParams m_Params;
    SpriteTerms m_Terms;
    PointT<float> m_RotationCenter{0.5f, 0.5f};
};

} // namespace zyn
