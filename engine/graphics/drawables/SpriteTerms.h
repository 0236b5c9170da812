#pragma once

#include "engine/graphics/view/ValueTerm.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"

namespace zyn {

class ModelView;
class RectPlacement;

// Anchors the model view for drawing an object of width x height: scaling keeps the
// placement's anchor fixed, rotation turns about rotationCenter (a fraction of the size).
// Answers the top-left corner the object is drawn from.
PointT<float> PlaceModelView(const RectPlacement & placement, float width, float height,
                             const PointT<float> & rotationCenter, ModelView & modelView);

// The scaling, alpha and rotation terms of the sprite kinds, combined as CapableGraphic
// prescribes: scaling and alpha by product, rotation by sum. Alpha terms are clamped.
class SpriteTerms {
public:
    SpriteTerms();

    void SetScaling(float x, float y, e_ValueTerm term);
    PointT<float> GetScaling(e_ValueTerm term) const;
    void SetRotationAngle(float angle, e_ValueTerm term);
    float GetRotationAngle(e_ValueTerm term) const;
    // The combined angle, 0 when it lies strictly within 0.001 of 0.
    float GetEffectiveAngle() const;
    void SetAlpha(float alpha, e_ValueTerm term);
    float GetAlpha(e_ValueTerm term) const;

    // The placement's rectangle for width x height, each side signed by its scale (-1, 0 or
    // 1): mirrored for a negative scale, collapsed for a scale of about zero.
    RectT<float> GetPlacementRect(const RectPlacement & placement, float width, float height, bool full) const;
    // The area the scaled object covers.
    RectT<float> GetScaledRect(const RectPlacement & placement, float width, float height, bool full) const;

private:
    PointT<float> m_Scaling[c_ValueTermCount];
    float m_Alpha[c_ValueTermCount];
    float m_Angle[c_ValueTermCount];
};

} // namespace zyn
