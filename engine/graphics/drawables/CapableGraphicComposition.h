/*
 * Declares a composite that keeps its primary in its own pointer and the rest in a vector.
 * Single-value queries and placement forward inline to the primary alone. The setters and Render
 * are defined out of line and loop over every member through ForEach.
 */
#pragma once

#include "engine/graphics/drawables/CapableGraphic.h"

#include <vector>

namespace zyn {

// Drives a primary graphic and further ones as one object: placed, hit-tested and stamped
// as the primary; every capability setter reaches all of them, primary first; getters
// answer the primary's values. Copies share the same graphics.
class CapableGraphicComposition : public CapableGraphic {
public:
    CapableGraphicComposition(CapableGraphic & primary, CapableGraphic & second);
    CapableGraphicComposition(CapableGraphic & primary, const std::vector<RefCounterPtr<CapableGraphic>> & others);

    ObjectZPosition GetZPosition() const override { return m_pPrimary->GetZPosition(); }
    // The const overload goes through Primary() so that only a const reference escapes.
    const RectPlacement & Placement() const override { return Primary().Placement(); }
    // Only the primary's placement is returned, so edits made through it are made on the primary.
    RectPlacement & Placement() override { return m_pPrimary->Placement(); }
    RectT<float> GetPlacementRect(bool full) const override { return m_pPrimary->GetPlacementRect(full); }
    // An external placement is installed on the primary only.
    void SetExternalPlacement(RectPlacement * placement) override { m_pPrimary->SetExternalPlacement(placement); }

    void SetScaling(float x, float y, e_ValueTerm term) override;
    PointT<float> GetScaling(e_ValueTerm term) const override { return Primary().GetScaling(term); }
    void SetRotationCenter(float x, float y) override;
    PointT<float> GetRotationCenter() const override { return Primary().GetRotationCenter(); }
    void SetRotationAngle(float angle, e_ValueTerm term) override;
    float GetRotationAngle(e_ValueTerm term) const override { return Primary().GetRotationAngle(term); }
    void SetAlpha(float alpha, e_ValueTerm term) override;
    float GetAlpha(e_ValueTerm term) const override { return Primary().GetAlpha(term); }
    void SetColor(const Color & color, e_EnvColorMode mode) override;
    Color GetColor() const override { return Primary().GetColor(); }
    e_EnvColorMode GetColorMode() const override { return Primary().GetColorMode(); }
    void SetDrawBlendMode(e_BlendOp op, e_Blend source, e_Blend destination) override;
    // The blend mode is read from the primary only; a member changed directly behind the
    // composition's back won't show here.
    void GetDrawBlendMode(e_BlendOp * op, e_Blend * source, e_Blend * destination) const override
    {
        Primary().GetDrawBlendMode(op, source, destination);
    }
    void SetInterpolation(e_Interpolation interpolation) override;
    e_Interpolation GetInterpolation() const override { return Primary().GetInterpolation(); }
    void Render() override;

private:
    // Gives const access to the primary for the const getters.
    const CapableGraphic & Primary() const { return *m_pPrimary; }
    // ForEach is non-const because it is used to call setters and Render.
    template <class Call>
    void ForEach(Call call);

    // Both the primary and the others are held by RefCounterPtr.
    RefCounterPtr<CapableGraphic> m_pPrimary;
    // Vector order is the order in which setters reach the others and in which they draw.
    std::vector<RefCounterPtr<CapableGraphic>> m_Others;
};

} // namespace zyn
