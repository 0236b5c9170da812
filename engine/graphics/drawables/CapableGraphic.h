#pragma once

#include "engine/graphics/drawables/Graphic.h"
#include "engine/graphics/renderer/DrawModes.h"
#include "engine/graphics/view/ValueTerm.h"
#include "engine/runtime/Color.h"
#include "engine/runtime/Point.h"

namespace zyn {

// A drawable whose scaling, rotation, alpha, colour, blending and filtering animations and
// controls may change. Scaling and alpha combine their terms by product, rotation by sum.
class CapableGraphic : public Graphic {
public:
    virtual void SetScaling(float x, float y, e_ValueTerm term) = 0;
    virtual PointT<float> GetScaling(e_ValueTerm term) const = 0;
    // Pivot as a fraction of the object's size.
    virtual void SetRotationCenter(float x, float y) = 0;
    virtual PointT<float> GetRotationCenter() const = 0;
    // Degrees.
    virtual void SetRotationAngle(float angle, e_ValueTerm term) = 0;
    virtual float GetRotationAngle(e_ValueTerm term) const = 0;
    // Clamped to [0, 1] when stored.
    virtual void SetAlpha(float alpha, e_ValueTerm term) = 0;
    virtual float GetAlpha(e_ValueTerm term) const = 0;
    virtual void SetColor(const Color & color, e_EnvColorMode mode) = 0;
    virtual Color GetColor() const = 0;
    virtual e_EnvColorMode GetColorMode() const = 0;
    virtual void SetDrawBlendMode(e_BlendOp op, e_Blend source, e_Blend destination) = 0;
    // Each out-pointer may be null.
    virtual void GetDrawBlendMode(e_BlendOp * op, e_Blend * source, e_Blend * destination) const = 0;
    virtual void SetInterpolation(e_Interpolation interpolation) = 0;
    virtual e_Interpolation GetInterpolation() const = 0;
    // Draws the object with the current renderer.
    virtual void Render() = 0;
};

// Copies the capabilities of source to target through their virtual accessors (so the
// target's own clamping applies), never the placement. Nothing happens when both are the
// same object.
void CopyParameters(const CapableGraphic & source, CapableGraphic & target);

// Writes the default blend mode (1, 4, 5) to the non-null out-pointers.
void GetDefaultDrawBlendMode(e_BlendOp * op, e_Blend * source, e_Blend * destination);

// Writes op, source and destination to the non-null out-pointers, as GetDrawBlendMode answers.
void WriteDrawBlendMode(e_BlendOp op, e_Blend source, e_Blend destination, e_BlendOp * opOut, e_Blend * sourceOut,
                        e_Blend * destinationOut);

} // namespace zyn
